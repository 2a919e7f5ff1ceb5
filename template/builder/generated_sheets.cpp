// The five generated sheets. A fresh workbook holds them as clearing leaves them: hidden,
// unprotected, a placeholder text in the cell clearing writes. The generators delete every
// row before they paste pages, so only what rows do not carry survives a run: column widths,
// which the generators set again anyway, and the page setup, which they never touch. The page
// setup is therefore the one place where these sheets decide how the papers print.

#include <array>
#include <string_view>
#include <vector>

#include "library/core/workbook_model.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace model = core::model;

namespace {

struct Generated {
  std::string_view sheet;
  std::string_view placeholderCell;
  std::string_view placeholder;
  std::vector<double> widths;  // from column A, as the generator sets them
};

}  // namespace

void buildGeneratedSheets(engine::Workbook& book) {
  const std::array<Generated, 5> sheets = {{
      {model::kMachineryPapers, "A3",
       "您目前尚未生成设备底稿，请返回“机器设备参数表”页录入基本信息后制作此底稿",
       {3.75, 5.88, 6.38, 9.25, 8, 1.75, 12.38, 2.38, 5.5, 3, 4.38, 9.13}},
      {model::kDomesticSurveys, "B1",
       "您目前尚未生成设备调查表，请返回“机器设备参数表”页录入基本信息后制作此底稿",
       {4.75, 13, 5.5, 8.25, 6.25, 6.75, 4, 7.88, 12, 8.75, 5}},
      {model::kImportedPapers, "A1",
       "您目前尚未生成此底稿，请返回“进口设备参数表”页录入基本信息后制作此底稿",
       {3.38, 5, 2.13, 18.75, 3.63, 12.63, 11.38, 3.5, 5.63, 12}},
      {model::kVehiclePapers, "B1",
       "您目前尚未生成此底稿，请返回“交通车辆参数表”页录入基本信息后制作此底稿",
       {11.13, 6.75, 6.75, 6.75, 6.75, 6.75, 4.38, 8.38, 2.75, 5.75, 8.88}},
      {model::kVehicleSurveys, "B1",
       "您目前尚未生成调查表，请返回“交通车辆参数表”页录入基本信息后制作此底稿",
       {3, 3.75, 10.5, 8.38, 9.63, 9.38, 8.38, 9.25, 9.13, 6.75}},
  }};

  for (const auto& g : sheets) {
    engine::Worksheet& ws = *book.findSheet(g.sheet);
    Paper p(ws);
    p.widths("A", g.widths);
    // Clearing the machinery papers also sets the font colour of every cell to index 0.
    Look look = Look().size(11).left();
    if (g.sheet == model::kMachineryPapers) look.color(model::kColorCleared);
    p.text(g.placeholderCell, g.placeholder, look);
    // One paper per page: the generators put a manual break after every paper, so the
    // sheet is fitted one page wide and as many pages tall as it has papers.
    p.printA4(false, 0, 2.0, 1.5);
    ws.pageSetup().footerText = "&C&\"宋体\"&9第 &P 页，共 &N 页";
  }
}

}  // namespace xlt
