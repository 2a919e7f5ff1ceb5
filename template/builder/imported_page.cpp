// "进口": the page template of the imported-equipment working paper, A1:J39, copied in two
// blocks (A1:J8 and A9:J39) onto "进口设备底稿" for every selected machine.
//
// The generator writes C4 F4 C5 G5 G7 D7 J6 J7 D6 H11 G12 G13 G14 G15 G16 G17 G18 H19 G21 G22
// F24 F25 H26 H27 E36 H35 H36 and the paper number into I3. The page builds the landed cost
// and the replacement cost from them with the very expressions the parameter sheet's AH and AE
// formulas use, so the paper and the sheet agree to the yuan.

#include <string>

#include "library/layout/pages.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

void buildImportedPage(engine::Worksheet& sheet) {
  Paper p(sheet);
  p.pageSizes(layout::kImportedPaper);

  const Look label = Look().size(9).center().wrap();
  const Look item = Look().size(9).left().wrap();
  const Look value = Look().size(9).center().wrap();
  const Look percent = Look().size(9).center().format("0.00;-0.00;");
  const Look money = Look().size(9).right().format("#,##0.00;-#,##0.00;");
  const Look note = Look().size(8).left().wrap().color(16);

  // ---- block 1: heading and particulars (rows 1 to 8)
  p.text("A1:J1", "进口设备评估工作底稿", looks::title());
  p.lineBelow("A1:J1", engine::BorderStyle::Double);
  p.text("A2:C2", "被评估单位", Look().size(9).left());
  p.formula("D2:F2", "=" + std::string(kClientCell) + "&\"\"", Look().size(9).left());
  p.text("G2", "评估基准日", Look().size(9).right());
  p.formula("H2:J2", "='进口设备参数表'!$C$1", Look().size(9).center().format("yyyy\"年\"m\"月\"d\"日\";;"));
  p.text("A3:C3", "索 引 号", Look().size(9).left());
  p.field("D3", Look().size(9).left());
  p.text("E3:G3", "金额单位：人民币元", Look().size(9).center());
  p.field("I3:J3", Look().size(9).right());  // 底稿编号：00n
  p.lineBelow("D2:F2");
  p.lineBelow("H2:J2");
  p.lineBelow("D3");

  p.text("A4:B4", "设备名称", label);
  p.field("C4:D4", value);
  p.text("E4", "数量", Look(label).size(8));
  p.field("F4", value);
  p.text("G4:I4", "到岸完税价（单价）", label);
  p.formula("J4", "=H20", money);

  p.text("A5:B5", "规格型号", label);
  p.field("C5:E5", value);
  p.text("F5", "制造厂商", label);
  p.field("G5:J5", value);

  p.text("A6:C6", "前期及其他费用", Look(label).size(8.5));
  p.field("D6", money);
  p.text("E6:F6", "已使用年限", label);
  p.formula("G6", "=H33", Look(value).format("0.00\"年\";;"));
  p.text("H6:I6", "产地国别", label);
  p.field("J6", value);

  p.text("A7:C7", "计量单位", label);
  p.field("D7", value);
  p.text("E7:F7", "启用日期", label);
  p.field("G7", Look(value).format("yyyy-mm-dd;;"));
  p.text("H7:I7", "合同号", label);
  p.field("J7", value);

  p.text("A8:C8", "重置全价", Look(label).bold());
  p.formula("D8", "=H31", Look(money).bold());
  p.text("E8:F8", "综合成新率", Look(label).bold());
  p.formula("G8", "=H36", Look(value).bold().format("0\"%\";;"));
  p.text("H8:I8", "评估值", Look(label).bold());
  p.formula("J8", "=H37", Look(money).bold());

  // ---- block 2: the cost build-up, the newness rate and the value (rows 9 to 39)
  p.text("A9:F9", "一、重置全价计算", looks::section().size(9.5));
  p.text("G9", "费率%／汇率", Look(label).bold());
  p.text("H9:J9", "金额", Look(label).bold());
  p.text("A10:F10", "项　　目", Look(label).bold());
  p.field("G10", label);
  p.text("H10:J10", "外币或人民币元", Look(label).size(8));

  p.text("A11:F11", "离岸价 FOB（外币）", item);
  p.field("G11", value);
  p.field("H11:J11", money);
  p.text("A12:F12", "国外运费（外币）＝离岸价×国外运费率", item);
  p.field("G12", percent);
  p.formula("H12:J12", "=H11*G12/100", money);
  p.text("A13:F13", "国外运输保险费（外币）＝（离岸价＋国外运费）×保险费率", item);
  p.field("G13", percent);
  p.formula("H13:J13", "=(H11+H12)*G13/100", money);
  p.text("A14:F14", "到岸价 CIF 折合人民币＝（离岸价＋运费＋保险费）×汇率", item);
  p.field("G14", Look(value).format("0.0000;-0.0000;"));
  p.formula("H14:J14", "=(H11+H12+H13)*G14", money);
  p.text("A15:F15", "关税＝到岸价×关税税率", item);
  p.field("G15", percent);
  p.formula("H15:J15", "=H14*G15/100", money);
  p.text("A16:F16", "增值税＝（到岸价＋关税）×增值税率", item);
  p.field("G16", percent);
  p.formula("H16:J16", "=(H14+H15)*G16/100", money);
  p.text("A17:F17", "外贸手续费＝离岸价×外贸手续费率", item);
  p.field("G17", percent);
  p.formula("H17:J17", "=H11*G17/100", money);
  p.text("A18:F18", "商检费＝到岸价×商检费率", item);
  p.field("G18", percent);
  p.formula("H18:J18", "=H14*G18/100", money);
  p.text("A19:F19", "其他费用", item);
  p.field("G19", value);
  p.field("H19:J19", money);
  p.text("A20:C20", "银行财务费", Look(item).size(8.5));
  p.formula("D20", "=H11*G14/100", money);
  p.text("E20:G20", "进口设备到岸完税价（单价）", Look(label).bold());
  // The same expression as the parameter sheet's AH, cell for cell.
  p.formula("H20:J20",
            "=(H11*G12/100+(H11+H11*G12/100)*G13/100+H11)*G14"
            "+(H11*G12/100+(H11+H11*G12/100)*G13/100+H11)*G14*G15/100"
            "+((H11*G12/100+(H11+H11*G12/100)*G13/100+H11)*G14"
            "+(H11*G12/100+(H11+H11*G12/100)*G13/100+H11)*G14*G15/100)*G16/100"
            "+(H11*G14/100+H11*G17/100)+H19"
            "+((H11*G12/100+(H11+H11*G12/100)*G13/100+H11)*G14)*G18/100",
            Look(money).bold());

  p.text("A21:F21", "国内运杂费＝到岸完税价×国内运杂费率", item);
  p.field("G21", percent);
  p.formula("H21:J21", "=H20*G21/100", money);
  p.text("A22:F22", "安装调试费＝到岸完税价×安装调试费率", item);
  p.field("G22", percent);
  p.formula("H22:J22", "=H20*G22/100", money);
  p.text("A23:F23", "到岸完税价＋国内运杂费＋安装调试费", item);
  p.field("G23", value);
  p.formula("H23:J23", "=H20+H21+H22", money);
  p.text("A24:E24", "资金成本率（%）", item);
  p.field("F24", percent);
  p.text("G24:J24", "资金成本按合理工期的一半计息", note);
  p.text("A25:E25", "合理工期（年）", item);
  p.field("F25", Look(value).format("0.00;-0.00;"));
  p.field("G25:J25", note);
  p.text("A26:F26", "基础费", item);
  p.field("G26", value);
  p.field("H26:J26", money);
  p.text("A27:F27", "前期及其他费用", item);
  p.field("G27", value);
  p.field("H27:J27", money);
  p.text("A28:F28", "资金成本＝（上列小计＋基础费＋前期及其他费用）×资金成本率×合理工期÷2", item);
  p.field("G28", value);
  p.formula("H28:J28", "=(H23+H26+H27)*F24/100*F25/2", money);
  p.text("A29:F29", "重置单价", item);
  p.field("G29", value);
  p.formula("H29:J29", "=H23+H26+H27+H28", money);
  p.text("A30:F30", "数量", item);
  p.field("G30", value);
  p.formula("H30:J30", "=IF(F4=\"\",\"\",F4)", value);
  p.text("A31:F31", "重置全价＝重置单价×数量（取整到元）", Look(item).bold());
  p.field("G31", value);
  // The same expression as the parameter sheet's AE.
  p.formula("H31:J31",
            "=ROUND((H20+H20*G21/100+H20*G22/100+(H20+(H20*G21/100+H20*G22/100)+H26+H27)"
            "*F24/100*F25/2+H26+H27)*F4,0)",
            Look(money).bold());

  p.text("A32:J32", "二、成新率及评估值", looks::section().size(9.5));
  p.text("A33:G33", "已使用年限＝（评估基准日－启用日期）÷360", item);
  p.formula("H33:J33", "=IF(H2*G7=0,\"\",(H2-G7)/360)", Look(value).format("0.00"));
  p.text("A34:G34", "年限法成新率＝尚可使用年限÷（已使用年限＋尚可使用年限）", item);
  p.formula("H34:J34", "=IF(H33=\"\",\"\",IF(H33+H35=0,\"\",H35/(H33+H35)*100))",
            Look(value).format("0.00\"%\""));
  p.text("A35:G35", "尚可使用年限（年）", item);
  p.field("H35:J35", Look(value).format("0.0"));
  p.text("A36:D36", "勘察成新率（%）", item);
  p.field("E36:F36", Look(value).format("0;-0;"));
  p.text("G36", "综合成新率", Look(label).bold());
  p.field("H36:J36", Look(value).bold().format("0\"%\""));
  p.text("A37:G37", "评估值＝重置全价×综合成新率（取整到元）", Look(item).bold().size(10));
  p.formula("H37:J37", "=ROUND(H31*H36/100,0)", Look(money).bold().size(10));

  p.text("A38:C38", "评估人员", label);
  p.field("D38", value);
  p.text("E38:F38", "日　　期", label);
  p.field("G38:J38", value);
  p.text("A39:C39", "复 核 人", label);
  p.field("D39", value);
  p.text("E39:F39", "日　　期", label);
  p.field("G39:J39", value);

  p.grid("A4:J8");
  p.outline("A4:J8", engine::BorderStyle::Medium);
  p.grid("A9:J39");
  p.outline("A9:J39", engine::BorderStyle::Medium);

  p.printA4(false, 1, 2.0, 1.5);
}

}  // namespace xlt
