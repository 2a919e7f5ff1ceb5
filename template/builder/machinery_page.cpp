// "设备": the page template of the machinery working paper, A1:L26, copied by the generator in
// two blocks (A1:L9 and A10:L26) onto "机器设备评估工作底稿" for every selected machine.
//
// The generator writes the machine's values into C5 G5 K5 C6 G6 K6 C7 G7 D8 K8 A10 D11 D12 D13
// D14 J11 J12 J13 J14 D22 D23 G23 C26 and the paper number into J1; everything else on the page
// is the page's own: labels, boxes, and formulas that recompute the replacement cost from those
// cells with references relative to the page, so every pasted page works from its own cells.
// Widths and heights are the ones the generator gives the generated sheet, so the template
// prints as the pages will.

#include <string>

#include "library/layout/pages.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

void buildMachineryPage(engine::Worksheet& sheet) {
  Paper p(sheet);
  p.pageSizes(layout::kMachineryPaper);

  const Look label = Look().size(9.5).center().wrap();
  const Look value = Look().size(9.5).center().wrap();
  const Look date = Look().size(9.5).center().format("yyyy-mm-dd;;");
  const Look rate = Look().size(9.5).center().format("0.00%;-0.00%;");
  const Look money = Look().size(9.5).right().format("#,##0.00;-#,##0.00;");
  const Look item = Look().size(9).right().format("#,##0;-#,##0;");
  const Look how = Look().size(8).left().wrap().color(16);
  const Look small = Look().size(8).center();

  // ---- block 1: heading and the machine's particulars (rows 1 to 9)
  p.text("A1:F1", "资产评估操作类工作底稿", Look().size(9).left().color(16));
  p.field("J1:L1", Look().size(9).right());  // 设备底稿编号：00n
  p.text("A2:L2", "机器设备评估工作底稿", looks::title());
  p.lineBelow("A2:L2", engine::BorderStyle::Double);

  p.text("A3:B3", "被评估单位", Look().size(9.5).left());
  p.formula("C3:F3", "=" + std::string(kClientCell) + "&\"\"", Look().size(9.5).left());
  p.text("G3", "评估基准日", Look().size(9.5).right());
  p.formula("H3:L3", "='机器设备参数表'!$C$1",
            Look().size(9.5).center().format("yyyy\"年\"m\"月\"d\"日\";;"));
  p.text("A4:B4", "索 引 号", Look().size(9.5).left());
  p.field("C4:D4", Look().size(9.5).left());
  p.text("E4:F4", "页次", Look().size(9.5).center());
  p.field("G4", Look().size(9.5).center());
  p.text("H4:J4", "金额单位", Look().size(9.5).center());
  p.text("K4:L4", "人民币元", Look().size(9.5).center());
  p.lineBelow("C3:F3");
  p.lineBelow("H3:L3");
  p.lineBelow("C4:D4");
  p.lineBelow("G4");
  p.lineBelow("K4:L4");

  p.text("A5:B5", "设备名称", label);
  p.field("C5:D5", value);
  p.text("E5:F5", "设备编号", label);
  p.field("G5", value);
  p.text("H5:J5", "购置日期", label);
  p.field("K5:L5", date);

  p.text("A6:B6", "规格型号", label);
  p.field("C6:D6", value);
  p.text("E6:F6", "生产厂家", label);
  p.field("G6", Look(value).size(8));  // a maker's full name runs long
  p.text("H6:J6", "启用日期", label);
  p.field("K6:L6", date);

  p.text("A7:B7", "数　　量", label);
  p.field("C7:D7", value);
  p.text("E7:F7", "计量单位", label);
  p.field("G7", value);
  p.text("H7:J7", "已用年限", label);
  p.formula("K7:L7", "=D20", Look().size(9.5).center().format("0.00\"年\";;"));

  p.text("A8:C8", "账面原值（元）", label);
  p.field("D8:F8", money);
  p.text("G8:J8", "账面净值（元）", label);
  p.field("K8:L8", money);

  p.text("A9:L9", "一、设备概况及技术状况", looks::section().size(10));

  // ---- block 2: the description, the cost build-up, the newness rate, the value (rows 10-26)
  p.field("A10:L10", Look().size(9.5).left().top().wrap());

  p.text("A11:A18", "重\n置\n全\n价", looks::caption());
  p.text("B11:C11", "价格来源", label);
  p.field("D11:F11", Look().size(9.5).left().wrap());
  p.text("G11:I11", "基础费率", label);
  p.field("J11:K11", rate);
  p.formula("L11", "=D12*J11", item);

  p.text("B12:C12", "设备购置价", label);
  p.field("D12:F12", money);
  p.text("G12:I12", "前期及其他费用率", label);
  p.field("J12:K12", rate);
  p.formula("L12", "=D12*J12", item);

  p.text("B13:C13", "运杂费率", label);
  p.field("D13", rate);
  p.formula("E13:F13", "=D12*D13", item);
  p.text("G13:I13", "资金成本率", label);
  p.field("J13:K13", rate);
  // Interest over half the construction period, on the price with its fees.
  p.formula("L13", "=J16*J13/2", item);

  // Row 14 is the generator's short row: everything in it is set small.
  p.text("B14:C14", "安装调试费率", small);
  p.field("D14", Look(rate).size(8));
  p.formula("E14:F14", "=D12*D14", Look(item).size(8));
  p.text("G14:I14", "其他费率", small);
  p.field("J14:K14", Look(rate).size(8));
  p.formula("L14", "=D12*J14", Look(item).size(8));

  p.text("B15:C15", "各项费用合计", label);
  p.text("D15:I15", "运杂费＋安装调试费＋基础费＋前期及其他费用＋其他费用", how);
  p.formula("J15:L15", "=E13+E14+L11+L12+L14", money);

  p.text("B16:C16", "含费价格", label);
  p.text("D16:I16", "设备购置价×（1＋各项费率之和）", how);
  p.formula("J16:L16", "=D12*(1+D13+D14+J11+J12+J14)", money);

  p.text("B17:C17", "重置单价", label);
  p.text("D17:I17", "含费价格＋资金成本（含费价格×资金成本率÷2），取整到元", how);
  p.formula("J17:L17", "=ROUND((D12*(1+D13+D14+J11+J12+J14)+D12*(1+D13+D14+J11+J12+J14)*J13/2),0)", money);

  p.text("B18:C18", "重置全价", Look(label).bold());
  p.text("D18:I18", "重置单价×数量", how);
  p.formula("J18:L18", "=J17*C7", Look(money).bold());

  p.text("A19:A23", "成\n新\n率", looks::caption());
  p.text("B19:C19", "评估基准日", label);
  p.formula("D19:F19", "=H3", date);
  p.text("G19:I19", "启用日期", label);
  p.formula("J19:L19", "=K6", date);

  p.text("B20:C20", "已使用年限", label);
  p.formula("D20:F20", "=IF(D19*J19=0,\"\",(D19-J19)/360)", Look(value).format("0.00"));
  p.text("G20:L20", "（评估基准日－启用日期）÷360", how);

  p.text("B21:C21", "年限法成新率", label);
  p.formula("D21:F21", "=IF(D20=\"\",\"\",IF(D20+D23=0,\"\",D23/(D20+D23)*100))",
            Look(value).format("0.00\"%\""));
  p.text("G21:L21", "尚可使用年限÷（已使用年限＋尚可使用年限）", how);

  p.text("B22:C22", "勘察成新率", label);
  p.field("D22:F22", Look(value).format("0%;-0%;"));
  p.text("G22:I22", "加权成新率", label);
  p.formula("J22:L22", "=IF(D21=\"\",\"\",IF(D22<>0,ROUND(D21*0.4+D22*0.6*100,0),ROUND(D21,0)))",
            Look(value).format("0\"%\""));

  p.text("B23:C23", "尚可使用年限", label);
  p.field("D23", Look(value).format("0.0"));
  p.text("E23:F23", "综合成新率", label);
  p.field("G23", Look(value).bold().format("0\"%\""));
  p.text("H23:L23", "年限法40%与勘察60%加权，最低15%", how);

  p.text("A24:C24", "评　估　值", Look().size(11).bold().center());
  p.formula("D24:G24", "=ROUND(J18*G23/100,0)", Look().size(12).bold().right().format("#,##0.00;-#,##0.00;"));
  p.text("H24:L24", "重置全价×综合成新率，取整到元", how);

  p.text("A25:G25", "现场勘察及评定估算记录：", Look().size(9.5).left().top().wrap());
  p.text("H25:L25", "评估人员：\n\n日　　期：\n\n复 核 人：\n\n日　　期：", looks::signature().size(9.5));

  p.text("A26:B26", "估算说明", label);
  p.field("C26:L26", Look().size(9.5).left().wrap());

  p.grid("A5:L26");
  p.outline("A5:L8", engine::BorderStyle::Medium);
  p.outline("A9:L26", engine::BorderStyle::Medium);

  p.printA4(false, 1, 2.0, 1.5);
}

}  // namespace xlt
