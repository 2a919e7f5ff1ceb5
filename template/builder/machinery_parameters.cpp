// "机器设备参数表": one domestic machine per row from row 5. The row pass writes the paper
// number (A), the selection mark (B) and the formulas of AI, AJ and AK; the appraiser types or
// pastes everything else.
//
// Fixed cells: A1 start number, B1 number of selected rows, C1 base date, J1 summary text for
// the confirmation before generating, M1 suggested number of batches, B3 the number shown while
// surveys are made.

#include <string>

#include "library/layout/parameter_sheets.h"
#include "template/builder/parameter_sheet.h"
#include "template/builder/sheets.h"

namespace xlt {

void buildMachineryParameters(engine::Worksheet& sheet) {
  namespace cells = layout::machinery_parameters;
  Paper p(sheet);
  const ParameterSheet layout{
      "机器设备评估参数表",
      "◀ A1 底稿起始编号（“选中底稿”时输入）　B1 已选中份数　C1 评估基准日（默认取首页，可改录）。"
      "自第5行起每行录入一台（套）设备；费率按百分数录入，如 5%。",
      {
          {"A", "底稿编号", 8, Kind::PaperNumber, false},
          {"B", "选中", 5, Kind::Mark, false},
          {"C", "设备名称", 18, Kind::Text, true},
          {"D", "规格型号", 14, Kind::Text, true},
          {"E", "计量单位", 6, Kind::Text, true},
          {"F", "数量", 6, Kind::Quantity, true},
          {"G", "存放地点", 10, Kind::Text, true},
          {"H", "生产厂家", 14, Kind::Text, true},
          {"I", "启用日期", 11, Kind::Date, true},
          {"J", "设备编号", 10, Kind::Text, true},
          {"K", "购置日期", 11, Kind::Date, true},
          {"L", "账面原值", 12, Kind::Money, true},
          {"M", "账面净值", 12, Kind::Money, true},
          {"N", "价格来源", 12, Kind::Text, true},
          {"O", "设备购置价（不含税）", 13, Kind::Money, true},
          {"P", "运杂费率", 8, Kind::Fraction, true},
          {"Q", "安装调试费率", 8, Kind::Fraction, true},
          {"R", "基础费率", 8, Kind::Fraction, true},
          {"S", "前期及其他费用率", 9, Kind::Fraction, true},
          {"T", "资金成本率（按合理工期一半计）", 10, Kind::Fraction, true},
          {"U", "其他费率", 8, Kind::Fraction, true},
          {"V", "勘察成新率", 8, Kind::Fraction, true},
          {"W", "尚可使用年限（年）", 8, Kind::Years, true},
          {"X", "设备概况及技术状况", 30, Kind::Text, true},
          {"AH", "评定估算说明", 30, Kind::Text, true},
          {"AI", "重置全价", 13, Kind::Whole, false},
          {"AJ", "综合成新率（%）", 9, Kind::Newness, false},
          {"AK", "评估值", 13, Kind::Whole, false},
      },
      {
          {"C3:N3", "设备基本情况"},
          {"O3:U3", "重置全价计算参数"},
          {"V3:W3", "成新率参数"},
          {"X3", "技术状况"},
          {"AH3", "底稿说明"},
          {"AI3:AK3", "评估结果（系统计算）"},
      },
      {"Y:AG"},
  };
  layoutParameterSheet(p, layout);

  placeStartNumberAndBaseDate(p);
  p.formula(cells::kCountCell, "=COUNTIF($B$5:$B$65536,\"√\")", fixed::number());
  p.text("B2", "选中份数", fixed::caption());

  p.formula(cells::kSummaryBlock,
            "=\"本系统将为您生成\"&B1&\"份机器设备评估工作底稿，所选设备重置全价合计\"&"
            "TEXT(SUM($AI$5:$AI$65536),\"#,##0\")&\"元，评估值合计\"&TEXT(SUM($AK$5:$AK$65536),\"#,##0\")&"
            "\"元（按最近一次“选中底稿”计算）。\"",
            fixed::summary());
  p.formula(cells::kBatchesCell, "=ROUNDUP(B1/500,0)", fixed::number());
  p.text("M2", "建议分批数", fixed::caption());

  // Surveys are made for the same selection; the status bar shows this count while they are.
  p.text("A3", "调查份数", fixed::caption().right());
  p.formula(cells::kSurveyCountCell, "=B1", fixed::number().size(10));
}

}  // namespace xlt
