// "交通车辆参数表": one vehicle per row from row 5. The row pass writes A, B and the formulas
// of AD (replacement cost), AG (score total), AE (newness rate) and AF (value).
//
// Fixed cells: A1 paper start number, A3 survey start number, B1 the number the row pass adds
// 500 to for its last row, C1 base date, AI1 number of selected rows, AJ1 suggested batches,
// AI3 summary before generating papers, AJ3 summary before generating surveys.

#include <string>

#include "library/layout/parameter_sheets.h"
#include "template/builder/parameter_sheet.h"
#include "template/builder/sheets.h"

namespace xlt {

void buildVehicleParameters(engine::Worksheet& sheet) {
  namespace cells = layout::vehicle_parameters;
  Paper p(sheet);
  const ParameterSheet layout{
      "交通车辆评估参数表",
      "◀ A1 底稿起始编号　B1 已录入车辆数　C1 评估基准日（默认取首页，可改录）。"
      "自第5行起每行录入一辆车；手续费率按百分数录入，如 1%；九项勘察评分合计不超过100分。",
      {
          {"A", "底稿编号", 8, Kind::PaperNumber, false},
          {"B", "选中", 5, Kind::Mark, false},
          {"C", "车辆名称", 16, Kind::Text, true},
          {"D", "规格型号", 14, Kind::Text, true},
          {"E", "车辆牌照号", 10, Kind::Text, true},
          {"F", "数量", 6, Kind::Quantity, true},
          {"G", "使用部门", 10, Kind::Text, true},
          {"H", "生产厂家", 14, Kind::Text, true},
          {"I", "登记日期", 11, Kind::Date, true},
          {"J", "出厂日期", 11, Kind::Date, true},
          {"K", "发动机号", 12, Kind::Text, true},
          {"L", "车架号", 18, Kind::Text, true},
          {"M", "购置价", 12, Kind::Money, true},
          {"N", "购置税计征系数", 9, Kind::Rate, true},
          {"O", "上牌及其他费用", 10, Kind::Money, true},
          {"P", "手续费率", 8, Kind::Fraction, true},
          {"Q", "规定行驶里程（km）", 10, Kind::Distance, true},
          {"R", "已行驶里程（km）", 10, Kind::Distance, true},
          {"S", "规定使用年限（年）", 8, Kind::Years, true},
          {"T", "整车外观（10分）", 7.5, Kind::Score, true},
          {"U", "车架（10分）", 7.5, Kind::Score, true},
          {"V", "前后桥（10分）", 7.5, Kind::Score, true},
          {"W", "发动机（20分）", 7.5, Kind::Score, true},
          {"X", "变速箱（10分）", 7.5, Kind::Score, true},
          {"Y", "转向系统（10分）", 7.5, Kind::Score, true},
          {"Z", "制动系统（15分）", 7.5, Kind::Score, true},
          {"AA", "电气系统（5分）", 7.5, Kind::Score, true},
          {"AB", "轮胎及内饰（10分）", 7.5, Kind::Score, true},
          {"AC", "备注", 16, Kind::Text, true},
          {"AD", "重置全价", 13, Kind::Whole, false},
          {"AE", "综合成新率%", 9, Kind::Newness, false},
          {"AF", "评估值", 13, Kind::Whole, false},
          {"AG", "勘察得分合计", 9, Kind::Score, false},
      },
      {
          {"C3:L3", "车辆基本情况"},
          {"M3:P3", "重置全价计算参数"},
          {"Q3:S3", "里程与年限"},
          {"T3:AB3", "勘察评分（技术鉴定）"},
          {"AC3", "说明"},
          {"AD3:AG3", "评估结果（系统计算）"},
      },
      {},
  };
  layoutParameterSheet(p, layout);

  placeStartNumberAndBaseDate(p);
  // The row pass visits rows 5 to this number plus 500: the count of entered vehicles keeps
  // the last row in reach as long as the gaps between them add up to fewer than 500 rows.
  p.formula(cells::kEnteredCountCell, "=COUNTA($C$5:$C$65536)", fixed::number());
  p.text("B2", "已录车辆", fixed::caption());
  // The survey numbering writes its own start number here.
  p.number(cells::kSurveyStartNumberCell, 1, fixed::number().size(10).format("\"调查\"0"));

  sheet.setColumnWidth(34, 34, 2);   // AH
  sheet.setColumnWidth(35, 36, 30);  // AI, AJ
  p.formula(cells::kCountCell, "=COUNTIF($B$5:$B$65536,\"√\")", fixed::number());
  p.text("AI2", "选中份数", fixed::caption());
  p.formula(cells::kBatchesCell, "=ROUNDUP(AI1/500,0)", fixed::number());
  p.text("AJ2", "建议分批数", fixed::caption());
  p.formula(cells::kSummaryBlock,
            "=\"本系统将为您生成\"&AI1&\"份交通车辆评估工作底稿，所选车辆重置全价合计\"&"
            "TEXT(SUM($AD$5:$AD$65536),\"#,##0\")&\"元，评估值合计\"&TEXT(SUM($AF$5:$AF$65536),\"#,##0\")&"
            "\"元（按最近一次“选中底稿”计算）。\"",
            fixed::summary());
  p.formula(cells::kSurveySummaryBlock,
            "=\"本系统将为您创建\"&AI1&\"份运输车辆状况调查表，请检查车辆名称、牌照、里程、"
            "年限等基本信息是否录入完整。\"",
            fixed::summary());
}

}  // namespace xlt
