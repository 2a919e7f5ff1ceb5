// "交通": the page template of the vehicle working paper, A1:K34, copied in two blocks (A1:K8
// and A9:K34) onto "交通车辆底稿" for every selected vehicle.
//
// The generator writes B4 B5 B6 B7 F4 F5 F6 F7 J4 J5, the nine inspection scores K11 to K19,
// the newness rate K24, the cost items D26 to D29, the remark B32 and the paper number into J3.
// The page adds up the scores and rebuilds the replacement cost and the value from those cells
// with the parameter sheet's own expressions.

#include <array>
#include <string>

#include "library/layout/pages.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace {

struct Inspection {
  std::string_view item;
  std::string_view standard;
  int points;
};

// In the order of the parameter sheet's columns T to AB; the points add up to 100.
constexpr std::array<Inspection, 9> kInspections = {{
    {"整车外观", "车身、漆面无明显锈蚀变形，门窗玻璃完好", 10},
    {"车　　架", "车架无变形、裂纹及严重锈蚀，连接可靠", 10},
    {"前 后 桥", "前后桥、悬架及减震器工作正常，无漏油", 10},
    {"发 动 机", "启动容易，怠速平稳，加速良好，无异响、漏油，排烟正常", 20},
    {"变 速 箱", "换挡轻便，无跳挡、乱挡及异响", 10},
    {"转向系统", "转向轻便灵活，无摆振、跑偏，自由行程符合规定", 10},
    {"制动系统", "制动可靠，无跑偏、拖滞，驻车制动有效", 15},
    {"电气系统", "灯光、仪表、喇叭、雨刮等工作正常", 5},
    {"轮胎及内饰", "轮胎花纹深度符合要求，座椅及内饰完好", 10},
}};

}  // namespace

void buildVehiclePage(engine::Worksheet& sheet) {
  Paper p(sheet);
  p.pageSizes(layout::kVehiclePaper);

  const Look label = Look().size(9).center().wrap();
  const Look value = Look().size(9).center().wrap();
  const Look money = Look().size(9).right().format("#,##0.00;-#,##0.00;");
  const Look whole = Look().size(9).right().format("#,##0;-#,##0;");
  const Look how = Look().size(8).left().wrap().color(16);

  // ---- block 1: heading and particulars (rows 1 to 8)
  p.text("A1:K1", "运输车辆评估工作底稿", looks::title());
  p.lineBelow("A1:K1", engine::BorderStyle::Double);
  p.text("A2", "被评估单位", Look().size(9).left());
  p.formula("B2:F2", "=" + std::string(kClientCell) + "&\"\"", Look().size(9).left());
  p.text("G2:H2", "评估基准日", Look().size(9).right());
  p.formula("I2:K2", "='交通车辆参数表'!$C$1", Look().size(9).center().format("yyyy\"年\"m\"月\"d\"日\";;"));
  p.text("A3", "索 引 号", Look().size(9).left());
  p.field("B3:C3", Look().size(9).left());
  p.text("D3", "页次", Look().size(9).center());
  p.field("E3", Look().size(9).center());
  p.text("F3:H3", "金额单位：人民币元", Look().size(9).center());
  p.field("J3:K3", Look().size(9).right());  // 底稿编号：00n
  p.lineBelow("B2:F2");
  p.lineBelow("I2:K2");
  p.lineBelow("B3:C3");
  p.lineBelow("E3");

  p.text("A4", "车辆名称", label);
  p.field("B4:D4", value);
  p.text("E4", "牌照号码", Look(label).size(8.5));
  p.field("F4:G4", value);
  p.text("H4:I4", "生产厂家", label);
  p.field("J4:K4", Look(value).size(8.5));

  p.text("A5", "规格型号", label);
  p.field("B5:D5", value);
  p.text("E5", "发动机号", Look(label).size(8.5));
  p.field("F5:G5", Look(value).size(8.5));
  p.text("H5:I5", "规定使用年限", Look(label).size(8.5));
  p.field("J5:K5", Look(value).format("0\"年\";;"));

  p.text("A6", "数　　量", label);
  p.field("B6:D6", value);
  p.text("E6", "车 架 号", Look(label).size(8.5));
  p.field("F6:G6", Look(value).size(8));
  p.text("H6:I6", "重置全价", Look(label).bold());
  p.formula("J6:K6", "=J30", Look(whole).bold());

  p.text("A7", "规定行驶里程", label);
  p.field("B7:D7", Look(value).format("#,##0\" km\";;"));
  p.text("E7", "已行驶里程", Look(label).size(8));
  p.field("F7:G7", Look(value).format("#,##0\" km\";;"));
  p.text("H7:I7", "评 估 值", Look(label).bold());
  p.formula("J7:K7", "=J31", Look(whole).bold());

  p.text("A8:K8", "一、技术状况鉴定（现场勘察打分）", looks::section().size(9.5));

  // ---- block 2: inspection, newness, replacement cost, value, sign-off (rows 9 to 34)
  p.text("A9", "使用状况", label);
  p.text("B9:K9", "□正常使用　□停用　□待修　□待报废　　　使用性质：□营运　□非营运", Look().size(9).left());
  const Look heading = Look(label).bold().fill(15);
  p.text("A10", "鉴定项目", heading);
  p.text("B10:H10", "鉴定内容及标准", heading);
  p.text("I10:J10", "标准分", heading);
  p.text("K10", "评分", heading);
  int row = 11;
  for (const auto& i : kInspections) {
    const std::string r = std::to_string(row);
    p.text("A" + r, i.item, label);
    p.text("B" + r + ":H" + r, i.standard, Look().size(8.5).left().wrap());
    p.number("I" + r + ":J" + r, i.points, value);
    p.field("K" + r, Look(value).bold());
    ++row;
  }
  p.text("A20", "合　　计", Look(label).bold());
  p.text("B20:H20", "勘察得分合计，即勘察成新率（%）", Look().size(8.5).left());
  p.formula("I20:J20", "=SUM(I11:I19)", value);
  p.formula("K20", "=IF(COUNT(K11:K19)=0,\"\",SUM(K11:K19))", Look(value).bold());
  p.text("A21", "技术状况", label);
  p.formula("B21:H21",
            "=IF(K20=\"\",\"□良好　□一般　□较差\",IF(K20>=80,\"良好\",IF(K20>=60,\"一般\",\"较差\")))",
            Look().size(9).left());
  p.text("I21:K21", "80分以上良好，60～80分一般", Look(how).size(7.5));

  p.text("A22:K22", "二、成新率", looks::section().size(9.5));
  p.text("A23", "里程成新率", label);
  p.text("B23:H23", "（规定行驶里程－已行驶里程）÷规定行驶里程", how);
  p.field("I23:J23", value);
  p.formula("K23", "=IF(B7>0,(B7-F7)/B7*100,\"\")", Look(value).format("0.00\"%\""));
  p.text("A24", "综合成新率", Look(label).bold());
  p.text("B24:J24",
         "评分、年限、里程三项俱全按40%、30%、30%加权；无里程按评分60%、年限40%；"
         "无评分按年限60%、里程40%",
         how);
  p.field("K24", Look(value).bold().format("0\"%\""));

  p.text("A25:K25", "三、重置全价及评估值", looks::section().size(9.5));
  p.text("A26:C26", "车辆购置价（元）", label);
  p.field("D26:E26", money);
  p.text("F26:I26", "现行市场购置价", how);
  p.formula("J26:K26", "=D26", money);
  p.text("A27:C27", "购置税计征系数", label);
  p.field("D27:E27", Look(value).format("0.0000;-0.0000;"));
  p.text("F27:I27", "车辆购置税＝购置价×10%×计征系数", how);
  p.formula("J27:K27", "=D26*10/100*D27", money);
  p.text("A28:C28", "上牌及其他费用（元）", label);
  p.field("D28:E28", money);
  p.text("F28:I28", "牌照、检测等费用", how);
  p.formula("J28:K28", "=D28", money);
  p.text("A29:C29", "手续费率", label);
  p.field("D29:E29", Look(value).format("0.00%;-0.00%;"));
  p.text("F29:I29", "手续费＝购置价×手续费率", how);
  p.formula("J29:K29", "=D26*D29", money);
  p.text("A30:C30", "重置全价（元）", Look(label).bold());
  p.text("D30:I30", "（购置价＋购置税＋上牌及其他费用＋手续费）取整到元×数量", how);
  // The same expression as the parameter sheet's AD.
  p.formula("J30:K30", "=ROUND(D26+D26*10/100*D27+D28+D26*D29,0)*B6", Look(whole).bold());
  p.text("A31:C31", "评估值（元）", Look(label).bold());
  p.text("D31:I31", "重置全价×综合成新率，取整到元", how);
  p.formula("J31:K31", "=ROUND(J30*K24/100,0)", Look(whole).bold());

  p.text("A32", "备　　注", label);
  p.field("B32:K32", Look().size(9).left().top().wrap());

  p.text("A33", "评估人员", label);
  p.field("B33:E33", value);
  p.text("F33", "日　期", label);
  p.field("G33:K33", value);
  p.text("A34", "复 核 人", label);
  p.field("B34:E34", value);
  p.text("F34", "日　期", label);
  p.field("G34:K34", value);

  p.grid("A4:K8");
  p.outline("A4:K7", engine::BorderStyle::Medium);
  p.grid("A9:K34");
  p.outline("A8:K34", engine::BorderStyle::Medium);

  p.printA4(false, 1, 2.0, 1.5);
}

}  // namespace xlt
