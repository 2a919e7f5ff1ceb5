// "评估结果汇总表": the replacement costs and appraised values of the three parameter sheets,
// added up live, so the totals follow every selection without a command.

#include <array>
#include <string>

#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace {

// One summary row: the sheet to read and the two column letters summed from it.
struct AssetClass {
  std::string_view name;
  std::string_view sheet;
  std::string_view replacement;  // column of the replacement cost
  std::string_view value;        // column of the appraised value
  std::string_view unit;
};

constexpr std::array<AssetClass, 3> kClasses = {{
    {"机器设备（国产）", "机器设备参数表", "AI", "AK", "台（套）"},
    {"进口设备", "进口设备参数表", "AE", "AG", "台（套）"},
    {"运输车辆", "交通车辆参数表", "AD", "AF", "辆"},
}};

// The range runs from row 5 to row 65536, so the headings in rows 1 to 4 stay out of the sums;
// column("交通车辆参数表", "AD") gives '交通车辆参数表'!$AD$5:$AD$65536.
std::string column(std::string_view sheet, std::string_view col) {
  return "'" + std::string(sheet) + "'!$" + std::string(col) + "$5:$" + std::string(col) + "$65536";
}

}  // namespace

void buildSummary(engine::Worksheet& sheet) {
  Paper p(sheet);
  p.widths("A", {2, 6, 20, 10, 11, 17, 17, 12, 16, 2});

  p.height(1, 40);
  p.text("B1:I1", "设备评估结果汇总表", looks::title());
  p.lineBelow("B1:I1", engine::BorderStyle::Double);
  p.height(2, 22);
  p.text("B2:C2", "被评估单位：", Look().size(10.5).left());
  // Appending an empty string shows an empty client cell as blank instead of 0.
  p.formula("D2:F2", "=" + std::string(kClientCell) + "&\"\"", Look().size(10.5).left());
  p.text("G2", "评估基准日：", Look().size(10.5).right());
  // The empty second and third format sections hide negative and zero values, so nothing shows
  // before a base date is entered.
  p.formula("H2:I2", "=" + std::string(kBaseDateCell),
            Look().size(10.5).left().format("yyyy\"年\"m\"月\"d\"日\";;"));
  p.height(3, 22);
  p.text("B3:C3", "索引号：", Look().size(10.5).left());
  p.text("G3:I3", "金额单位：人民币元", Look().size(10.5).right());

  p.height(4, 36);
  const Look heading = Look().size(10.5).bold().center().wrap().fill(15);
  p.text("B4", "序号", heading);
  p.text("C4", "资产类别", heading);
  p.text("D4", "已估算项数", heading);
  p.text("E4", "计量单位", heading);
  p.text("F4", "重置全价", heading);
  p.text("G4", "评估值", heading);
  p.text("H4", "平均成新率", heading);
  p.text("I4", "备注", heading);

  const Look centred = Look().size(10.5).center();
  const Look money = Look().size(10.5).right().format("#,##0.00");
  const Look percent = Look().size(10.5).center().format("0.00%");
  // Each asset class takes one row from row 5 down and is numbered row minus 4, so the three
  // classes fill rows 5 to 7 as 1 to 3.
  int row = 5;
  for (const auto& c : kClasses) {
    const std::string r = std::to_string(row);
    p.heights(row, row, 30);
    p.number("B" + r, row - 4, centred);
    p.text("C" + r, c.name, Look().size(10.5).left());
    // Rows the selection has valued carry a replacement cost.
    p.formula("D" + r, "=COUNT(" + column(c.sheet, c.replacement) + ")", centred);
    p.text("E" + r, c.unit, centred);
    p.formula("F" + r, "=SUM(" + column(c.sheet, c.replacement) + ")", money);
    p.formula("G" + r, "=SUM(" + column(c.sheet, c.value) + ")", money);
    // Blank when there is no replacement cost, which avoids a division by zero; with F at 200,000
    // and G at 150,000 it shows 75.00%.
    p.formula("H" + r, "=IF(F" + r + "=0,\"\",G" + r + "/F" + r + ")", percent);
    p.text("I" + r, std::string("取自“") + std::string(c.sheet) + "”", Look().size(9).left().wrap());
    ++row;
  }
  // The totals row sits right under the three class rows, and its sums cover exactly rows 5 to 7.
  p.height(8, 30);
  p.text("B8:C8", "合　　计", Look().size(10.5).bold().center());
  p.formula("D8", "=SUM(D5:D7)", Look(centred).bold());
  p.field("E8", centred);
  p.formula("F8", "=SUM(F5:F7)", Look(money).bold());
  p.formula("G8", "=SUM(G5:G7)", Look(money).bold());
  // A ratio of the summed values, so each class weighs by its replacement cost rather than H5 to
  // H7 being averaged.
  p.formula("H8", "=IF(F8=0,\"\",G8/F8)", Look(percent).bold());
  p.field("I8", centred);
  p.grid("B4:I8");
  p.outline("B4:I8", engine::BorderStyle::Medium);

  p.height(9, 48);
  p.text("B9:I9",
         "注：本表随三张参数表自动汇总，只计入已执行“选中底稿”、写入估算公式的资产；"
         "平均成新率为评估值与重置全价之比。参数表修改后请重新“选中底稿”，再核对本表。",
         looks::note().size(9.5));
  p.height(10, 30);
  p.text("B10:I10", "编制人：　　　　　　　　日期：　　　　　　　　复核人：　　　　　　　　日期：",
         Look().size(10.5).left());
  sheet.view().showGridLines = false;
  // Portrait and one page tall, matching the flag that the parameter sheet call names as
  // landscape.
  p.printA4(false, 1);
}

}  // namespace xlt
