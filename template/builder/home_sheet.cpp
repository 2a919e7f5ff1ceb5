// "首页": the home sheet. A title, the project block every paper's header reads (被评估单位,
// 评估基准日), and the directory: rows 6 to 40, sheet name in C, shown mark in D, the font colour
// of C telling the state (3 shown, 1 hidden by the user, 0 a cleared generated sheet).

#include <array>
#include <string>

#include "library/core/workbook_model.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace model = core::model;

namespace {

struct GeneratedRow {
  int row;
  std::string_view sheet;
  std::string_view purpose;
};

constexpr std::array<GeneratedRow, 5> kGeneratedRows = {{
    {model::kMachineryPapersRow, model::kMachineryPapers,
     "每台设备一页评估工作底稿，由“生成底稿”按机器设备参数表生成"},
    {model::kDomesticSurveysRow, model::kDomesticSurveys,
     "现场勘察用调查表，由“生成调查表”按机器设备参数表生成"},
    {model::kImportedPapersRow, model::kImportedPapers,
     "每台进口设备一页评估工作底稿，由“生成底稿”按进口设备参数表生成"},
    {model::kVehiclePapersRow, model::kVehiclePapers,
     "每辆车一页评估工作底稿，由“生成底稿”按交通车辆参数表生成"},
    {model::kVehicleSurveysRow, model::kVehicleSurveys,
     "现场勘察用车辆调查表，由“生成调查表”按交通车辆参数表生成"},
}};

}  // namespace

void buildHome(engine::Worksheet& home) {
  Paper p(home);
  p.widths("A", {2, 10, 34, 10, 46, 2});

  p.height(1, 40);
  p.text("B1:E1", "鹿岗设备评估底稿", looks::title().size(20));
  p.height(2, 22);
  p.text("B2:E2", "机器设备 · 进口设备 · 运输车辆　操作类评估工作底稿", Look().size(11).center());

  // The project block: the only cells a person types into on this sheet.
  p.height(3, 26);
  p.text("B3", "被评估单位", looks::label().bold());
  p.field("C3", looks::fieldLeft().unlocked().fill(19));
  p.text("D3", "评估基准日", looks::label().bold());
  p.field("E3", looks::fieldLeft().format("yyyy\"年\"m\"月\"d\"日\"").unlocked().fill(19));
  p.grid("B3:E3");

  p.height(4, 44);
  p.text("B4:E4",
         "目录使用：单击底稿名称所在行的任一单元格，再按 Ctrl+D 显示或隐藏该底稿，“√”表示已显示；"
         "工具条上的“多项隐藏或显示设备底稿表格”可一次选择多张。第36至40行的底稿由系统生成，"
         "“清空底稿”后自动隐藏。先在上方录入被评估单位和评估基准日，各底稿表头将自动引用。",
         looks::note().size(9.5));

  p.height(5, 24);
  const Look heading = Look().size(10.5).bold().center().fill(15);
  p.text("B5", "序号", heading);
  p.text("C5", "底稿名称", heading);
  p.text("D5", "显示", heading);
  p.text("E5", "内容说明", heading);

  const Look number = Look().size(10).center();
  const Look purpose = Look().size(9.5).left();
  auto entry = [&](int row, std::string_view sheet, std::string_view what, bool shown, int colour) {
    const std::string r = std::to_string(row);
    p.number("B" + r, row - model::kFirstDirectoryRow + 1, number);
    p.text("C" + r, sheet, Look().size(10.5).left().color(colour));
    if (shown) p.text("D" + r, model::kShownMark, Look().size(10.5).center().color(model::kColorShown));
    else p.field("D" + r, Look().size(10.5).center().color(model::kColorShown));
    p.text("E" + r, what, purpose);
  };

  int row = model::kFirstDirectoryRow;
  for (const auto& paper : listedPapers()) {
    entry(row, paper.sheet, paper.purpose, paper.shownAtStart,
          paper.shownAtStart ? model::kColorShown : model::kColorHiddenByUser);
    ++row;
  }
  // A fresh workbook's generated sheets are in the state clearing leaves them.
  for (const auto& g : kGeneratedRows) entry(g.row, g.sheet, g.purpose, false, model::kColorCleared);

  const int last = model::kVehicleSurveysRow;
  p.heights(model::kFirstDirectoryRow, last, 18);
  p.grid("B5:E" + std::to_string(last));
  p.outline("B5:E" + std::to_string(last), engine::BorderStyle::Medium);
  p.lineAbove(
      "B" + std::to_string(model::kMachineryPapersRow) + ":E" + std::to_string(model::kMachineryPapersRow),
      engine::BorderStyle::Double);

  p.height(last + 1, 30);
  p.text("B" + std::to_string(last + 1) + ":E" + std::to_string(last + 1),
         "第6至35行为本模板预置的底稿，第36至40行为系统生成的底稿与调查表。"
         "名称为红色表示已显示，黑色表示已隐藏。",
         looks::note());

  home.view().activeCell = cell("C6");
  home.view().selection = engine::RangeAddr::cell(cell("C6"));
  home.view().showGridLines = false;
  p.printA4();
}

}  // namespace xlt
