// "状况调查表": the page template of the domestic equipment condition survey, A1:K27, copied
// in two blocks (A1:K11 and A12:K27) onto "国产设备状况调查表" for every selected machine.
//
// A site-visit form: the generator fills what is already known (C5 G5 C6 G6 J6 C7 G7 and the
// form number in I1); the rest is boxes to tick and lines to write by hand, plus the score
// total of the inspection of its main components.

#include <array>
#include <string>

#include "library/layout/pages.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace {

struct Component {
  std::string_view name;
  int points;
};

constexpr std::array<Component, 9> kComponents = {{
    {"机身及基础", 10},
    {"传动系统", 15},
    {"动力及电气系统", 15},
    {"液压、气动系统", 10},
    {"润滑及冷却系统", 10},
    {"操纵及控制系统", 10},
    {"安全防护装置", 10},
    {"精度及工作性能", 15},
    {"外观及附件", 5},
}};

}  // namespace

void buildDomesticSurveyPage(engine::Worksheet& sheet) {
  Paper p(sheet);
  p.pageSizes(layout::kDomesticSurvey);

  const Look label = Look().size(9).center().wrap();
  const Look value = Look().size(9.5).center().wrap();
  const Look ticks = Look().size(9.5).left().wrap();

  // ---- block 1: heading, particulars and state of use (rows 1 to 11)
  p.text("A1:D1", "资产评估操作类工作底稿", Look().size(8).left().color(16));
  p.field("I1:K1", Look().size(8).right());  // 调查表编号：00n
  p.text("A2:K2", "国产设备状况调查表", looks::title().size(16));
  p.lineBelow("A2:K2", engine::BorderStyle::Double);
  p.text("A3:B3", "被评估单位", Look().size(9).left());
  p.formula("C3:F3", "=" + std::string(kClientCell) + "&\"\"", Look().size(9).left());
  p.text("G3:H3", "评估基准日", Look().size(9).right());
  p.formula("I3:K3", "='机器设备参数表'!$C$1", Look().size(9).center().format("yyyy\"年\"m\"月\"d\"日\";;"));
  p.text("A4:B4", "索 引 号", Look().size(9).left());
  p.field("C4:F4", Look().size(9).left());
  p.text("G4:H4", "勘察日期", Look().size(9).right());
  p.text("I4:K4", "　　年　　月　　日", Look().size(9).center());
  p.lineBelow("C3:F3");
  p.lineBelow("I3:K3");
  p.lineBelow("C4:F4");
  p.lineBelow("I4:K4");

  p.text("A5:B5", "设备名称", label);
  p.field("C5:E5", value);
  p.text("F5", "规格型号", Look(label).size(8));
  p.field("G5:H5", value);
  p.text("I5", "设备编号", label);
  p.field("J5:K5", value);

  p.text("A6:B6", "计量单位", label);
  p.field("C6:E6", value);
  p.text("F6", "启用日期", Look(label).size(8));
  p.field("G6:H6", Look(value).format("yyyy-mm-dd;;"));
  p.text("I6", "生产厂家", label);
  p.field("J6:K6", Look(value).size(8.5));

  p.text("A7:B7", "投入使用日期（核实）", label);
  p.field("C7:E7", Look(value).format("yyyy-mm-dd;;"));
  p.text("F7", "尚可使用年限", Look(label).size(8));
  p.field("G7:H7", Look(value).format("0.0\"年\";;"));
  p.text("I7", "存放地点", label);
  p.field("J7:K7", value);

  p.text("A8:B8", "使用状况", label);
  p.text("C8:K8", "□在用　　□停用　　□闲置　　□待修　　□待报废", ticks);
  p.text("A9:B9", "维护保养", label);
  p.text("C9:K9", "□良好　　□一般　　□较差　　　　保养制度：□健全　□不健全", ticks);
  p.text("A10:B10", "工作环境", label);
  p.text("C10:K10", "□良好　　□一般　　□较差（□高温　□潮湿　□腐蚀　□粉尘）", ticks);
  p.text("A11:B11", "运行及修理", label);
  p.text("C11:K11", "每日　　班，每班　　小时；已大修　　次，最近一次大修：　　年　　月", ticks);

  // ---- block 2: description, parts inspection, conclusion, sign-off (rows 12 to 27)
  p.text("A12:B12", "设备概况", label);
  p.text("C12:K12", "（主要用途、结构、主要技术参数、附属装置）", Look().size(8).left().top().color(16));

  const Look heading = Look(label).bold().fill(15);
  p.text("A13:B13", "检查项目（标准分）", heading);
  p.text("C13:G13", "现场检查情况", heading);
  p.text("H13:I13", "技术状况", heading);
  p.text("J13:K13", "评分", heading);
  int row = 14;
  for (const auto& part : kComponents) {
    const std::string r = std::to_string(row);
    p.text("A" + r + ":B" + r, std::string(part.name) + "（" + std::to_string(part.points) + "）", label);
    p.field("C" + r + ":G" + r, ticks);
    p.text("H" + r + ":I" + r, "□好　□中　□差", Look().size(9).center());
    p.field("J" + r + ":K" + r, Look(value).bold());
    ++row;
  }
  p.text("A23:B23", "勘察得分合计", Look(label).bold());
  p.text("C23:I23", "九项评分之和，即勘察成新率（%），填入参数表V列时按百分数录入",
         Look().size(8.5).left().color(16));
  p.formula("J23:K23", "=IF(COUNT(J14:J22)=0,\"\",SUM(J14:J22))", Look(value).bold());
  p.text("A24:B24", "综合技术状况", label);
  p.text("C24:K24", "□良好　　□一般　　□较差　　□待报废", ticks);
  p.text("A25:B25", "勘察结论及存在问题", label);
  p.field("C25:K25", Look().size(9.5).left().top().wrap());
  p.text("A26:B26", "现场勘察人员", label);
  p.field("C26:E26", value);
  p.text("F26:H26", "被评估单位陪同人员", label);
  p.field("I26:K26", value);
  p.text("A27:B27", "勘察日期", label);
  p.text("C27:E27", "　　年　　月　　日", value);
  p.text("F27:H27", "复 核 人", label);
  p.field("I27:K27", value);

  p.grid("A5:K11");
  p.outline("A5:K11", engine::BorderStyle::Medium);
  p.grid("A12:K27");
  p.outline("A12:K27", engine::BorderStyle::Medium);

  p.printA4(false, 1, 2.0, 1.5);
}

}  // namespace xlt
