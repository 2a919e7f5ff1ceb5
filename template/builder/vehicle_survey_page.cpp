// "车辆调查": the page template of the vehicle condition survey, A1:J27, copied in two blocks
// (A1:J11 and A12:J27) onto "运输车辆状况调查表" for every selected vehicle.
//
// The generator fills D5 F5 I5 D6 G6 I6 D7 F7 I7 and the form number in I1; the appraiser
// scores the nine inspection items on site, in the order of the parameter sheet's columns T
// to AB, and the form adds them up.

#include <array>
#include <string>

#include "library/layout/pages.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace {

struct Inspection {
  std::string_view item;
  std::string_view what;
  int points;
};

constexpr std::array<Inspection, 9> kInspections = {{
    {"整车外观", "车身、漆面、门窗玻璃、锈蚀变形情况", 10},
    {"车　　架", "有无变形、裂纹、锈蚀", 10},
    {"前 后 桥", "前后桥、悬架、减震器，有无漏油", 10},
    {"发 动 机", "启动、怠速、加速、异响、漏油、排烟", 20},
    {"变 速 箱", "换挡、跳挡、乱挡、异响", 10},
    {"转向系统", "转向轻便性、摆振、跑偏、自由行程", 10},
    {"制动系统", "行车制动、驻车制动、跑偏、拖滞", 15},
    {"电气系统", "灯光、仪表、喇叭、雨刮", 5},
    {"轮胎及内饰", "轮胎花纹深度、座椅及内饰", 10},
}};

}  // namespace

void buildVehicleSurveyPage(engine::Worksheet& sheet) {
  Paper p(sheet);
  p.pageSizes(layout::kVehicleSurvey);

  const Look label = Look().size(9).center().wrap();
  const Look value = Look().size(9).center().wrap();
  const Look ticks = Look().size(9).left().wrap();

  // ---- block 1: heading, particulars and state of use (rows 1 to 11)
  p.text("A1:E1", "资产评估操作类工作底稿", Look().size(8).left().color(16));
  p.field("I1:J1", Look().size(8).right());  // 车辆调查表编号：00n
  p.text("A2:J2", "运输车辆状况调查表", looks::title().size(15));
  p.lineBelow("A2:J2", engine::BorderStyle::Double);
  p.text("A3:C3", "被评估单位", Look().size(8.5).left());
  p.formula("D3:F3", "=" + std::string(kClientCell) + "&\"\"", Look().size(8.5).left());
  p.text("G3", "评估基准日", Look().size(8.5).right());
  p.formula("H3:J3", "='交通车辆参数表'!$C$1",
            Look().size(8.5).center().format("yyyy\"年\"m\"月\"d\"日\";;"));
  p.text("A4:C4", "索 引 号", Look().size(9).left());
  p.field("D4:E4", Look().size(9).left());
  p.text("F4", "勘察日期", Look().size(9).right());
  p.text("G4:J4", "　　年　　月　　日", Look().size(9).center());
  p.lineBelow("D3:F3");
  p.lineBelow("H3:J3");
  p.lineBelow("D4:E4");
  p.lineBelow("G4:J4");

  p.text("A5:C5", "序　　号", label);
  p.field("D5", value);
  p.text("E5", "车辆名称", label);
  p.field("F5:G5", value);
  p.text("H5", "规格型号", label);
  p.field("I5:J5", value);

  p.text("A6:C6", "牌照号码", label);
  p.field("D6", Look(value).size(8.5));
  p.text("E6:F6", "已行驶里程（km）", label);
  p.field("G6", Look(value).format("#,##0;;"));
  p.text("H6", "规定行驶里程（km）", Look(label).size(8));
  p.field("I6:J6", Look(value).format("#,##0;;"));

  p.text("A7:C7", "生产厂家", label);
  p.field("D7", Look(value).size(8));
  p.text("E7", "登记日期", label);
  p.field("F7:G7", Look(value).format("yyyy-mm-dd;;"));
  p.text("H7", "规定使用年限", Look(label).size(8));
  p.field("I7:J7", Look(value).format("0\"年\";;"));

  p.text("A8:C8", "使用性质", label);
  p.text("D8:J8", "□营运　□非营运　　　燃料种类：□汽油　□柴油　□其他", ticks);
  p.text("A9:C9", "使用状况", label);
  p.text("D9:J9", "□正常使用　□停用　□待修　□待报废　　　行驶证：□相符　□不符", ticks);
  p.text("A10:C10", "年检情况", label);
  p.text("D10:J10", "检验有效期至：　　年　　月　　　□已年检　□未年检", ticks);
  p.text("A11:J11", "技术鉴定（现场勘察打分）", looks::section().size(9));

  // ---- block 2: inspection scores, grade, remarks, sign-off (rows 12 to 27)
  const Look heading = Look(label).bold().fill(15);
  p.text("A12:C12", "鉴定项目", heading);
  p.text("D12:G12", "检查内容", heading);
  p.text("H12", "标准分", heading);
  p.text("I12", "评分", heading);
  p.text("J12", "备注", heading);
  int row = 13;
  for (const auto& i : kInspections) {
    const std::string r = std::to_string(row);
    p.text("A" + r + ":C" + r, i.item, label);
    p.text("D" + r + ":G" + r, i.what, Look().size(8.5).left().wrap());
    p.number("H" + r, i.points, value);
    p.field("I" + r, Look(value).bold());
    p.field("J" + r, value);
    ++row;
  }
  p.text("A22:C22", "勘察得分合计", Look(label).bold());
  p.text("D22:G22", "九项评分之和，填入参数表T至AB列", Look().size(8.5).left().color(16));
  p.formula("H22", "=SUM(H13:H21)", value);
  p.formula("I22", "=IF(COUNT(I13:I21)=0,\"\",SUM(I13:I21))", Look(value).bold());
  p.field("J22", value);
  p.text("A23:C23", "技术状况等级", label);
  p.text("D23:J23", "□良好（80分以上）　□一般（60～80分）　□较差（60分以下）", ticks);
  p.text("A24:C25", "勘察说明及存在问题", label);
  p.field("D24:J25", Look().size(9).left().top().wrap());
  p.text("A26:C26", "现场勘察人员", label);
  p.field("D26:E26", value);
  p.text("F26:G26", "被评估单位陪同人员", label);
  p.field("H26:J26", value);
  p.text("A27:C27", "复 核 人", Look(label).size(8));
  p.field("D27:E27", value);
  p.text("F27:G27", "复核日期", Look(label).size(8));
  p.field("H27:J27", value);

  p.grid("A5:J11");
  p.outline("A5:J10", engine::BorderStyle::Medium);
  p.grid("A12:J27");
  p.outline("A11:J27", engine::BorderStyle::Medium);

  p.printA4(false, 1, 2.0, 1.5);
}

}  // namespace xlt
