// "进口设备参数表": one imported machine per row from row 5. The row pass writes A, B and the
// formulas of AH (unit landed cost), AE (replacement cost), AF (newness rate) and AG (value).
//
// Fixed cells: A1 start number, B1 number of selected rows, C1 base date, AJ3 summary text for
// the confirmation before generating, AK1 suggested number of batches.

#include <string>

#include "library/layout/parameter_sheets.h"
#include "template/builder/parameter_sheet.h"
#include "template/builder/sheets.h"

namespace xlt {

void buildImportedParameters(engine::Worksheet& sheet) {
  namespace cells = layout::imported_parameters;
  Paper p(sheet);
  const ParameterSheet layout{
      "进口设备评估参数表",
      "◀ A1 底稿起始编号　B1 已选中份数　C1 评估基准日（默认取首页，可改录）。"
      "自第5行起每行录入一台（套）进口设备；标“%”的费率录入百分数的数值，如 5 表示 5%。",
      {
          {"A", "底稿编号", 8, Kind::PaperNumber, false},
          {"B", "选中", 5, Kind::Mark, false},
          {"C", "设备名称", 18, Kind::Text, true},
          {"D", "规格型号", 14, Kind::Text, true},
          {"E", "计量单位", 6, Kind::Text, true},
          {"F", "数量", 6, Kind::Quantity, true},
          {"G", "存放地点", 10, Kind::Text, true},
          {"H", "制造厂商", 14, Kind::Text, true},
          {"I", "启用日期", 11, Kind::Date, true},
          {"J", "产地国别", 9, Kind::Text, true},
          {"K", "合同号", 12, Kind::Text, true},
          {"L", "账面净值", 12, Kind::Money, true},
          {"M", "离岸价 FOB（外币）", 12, Kind::Money, true},
          {"N", "国外运费率%", 8, Kind::Percent, true},
          {"O", "国外运输保险费率%", 9, Kind::Percent, true},
          {"P", "汇率", 8, Kind::Rate, true},
          {"Q", "关税税率%", 8, Kind::Percent, true},
          {"R", "增值税率%", 8, Kind::Percent, true},
          {"S", "外贸手续费率%", 8, Kind::Percent, true},
          {"T", "商检费率%", 8, Kind::Percent, true},
          {"U", "其他费用", 10, Kind::Money, true},
          {"V", "国内运杂费率%", 8, Kind::Percent, true},
          {"W", "安装调试费率%", 8, Kind::Percent, true},
          {"X", "资金成本率%", 8, Kind::Percent, true},
          {"Y", "合理工期（年）", 8, Kind::Years, true},
          {"Z", "基础费", 10, Kind::Money, true},
          {"AA", "前期及其他费用", 10, Kind::Money, true},
          // No command reads it; it is the appraiser's own, so a row pasted across it goes in.
          {"AB", "备注", 10, Kind::Text, true},
          {"AC", "勘察成新率%", 8, Kind::Percent, true},
          {"AD", "尚可使用年限（年）", 8, Kind::Years, true},
          {"AE", "重置全价", 13, Kind::Whole, false},
          {"AF", "综合成新率%", 9, Kind::Newness, false},
          {"AG", "评估值", 13, Kind::Whole, false},
          {"AH", "进口设备到岸完税价（单价）", 14, Kind::Money, false},
      },
      {
          {"C3:L3", "设备基本情况"},
          {"M3:U3", "到岸完税价计算参数"},
          {"V3:AA3", "国内费用及资金成本"},
          {"AC3:AD3", "成新率参数"},
          {"AE3:AH3", "评估结果（系统计算）"},
      },
      {},
  };
  layoutParameterSheet(p, layout);

  placeStartNumberAndBaseDate(p);
  p.formula(cells::kCountCell, "=COUNTIF($B$5:$B$65536,\"√\")", fixed::number());
  p.text("B2", "选中份数", fixed::caption());

  // The summary and the batches sit right of the data columns.
  sheet.setColumnWidth(35, 35, 2);   // AI
  sheet.setColumnWidth(36, 36, 34);  // AJ
  sheet.setColumnWidth(37, 37, 9);   // AK
  p.text("AJ1", "建议分批数", fixed::caption().right());
  p.formula(cells::kBatchesCell, "=ROUNDUP(B1/500,0)", fixed::number());
  p.text("AJ2", "选中汇总（生成底稿前提示）", fixed::caption().left());
  p.formula(cells::kSummaryBlock,
            "=\"本系统将为您生成\"&B1&\"份进口设备评估工作底稿，所选设备重置全价合计\"&"
            "TEXT(SUM($AE$5:$AE$65536),\"#,##0\")&\"元，评估值合计\"&TEXT(SUM($AG$5:$AG$65536),\"#,##0\")&"
            "\"元（按最近一次“选中底稿”计算）。\"",
            fixed::summary());
}

}  // namespace xlt
