// The five generated sheets. A fresh workbook holds them as clearing leaves them: hidden,
// unprotected, a placeholder text in the cell clearing writes. The generators delete every
// row before they paste pages, so only what rows do not carry survives a run: column widths,
// which the generators set again anyway, and the page setup, which they never touch. The page
// setup is therefore the one place where these sheets decide how the papers print.

#include "library/core/workbook_model.h"
#include "library/layout/pages.h"
#include "template/builder/kit.h"
#include "template/builder/sheets.h"

namespace xlt {

namespace model = core::model;

void buildGeneratedSheets(engine::Workbook& book) {
  for (const layout::PageLayout* g : layout::kPageLayouts) {
    engine::Worksheet& ws = *book.findSheet(g->generatedSheet);
    Paper p(ws);
    p.widths("A", g->columnWidths);
    // Clearing the machinery papers also sets the font colour of every cell to index 0.
    Look look = Look().size(11).left();
    if (g->generatedSheet == model::kMachineryPapers) look.color(model::kColorCleared);
    p.text(g->placeholderCell, g->placeholder, look);
    // One paper per page: the generators put a manual break after every paper, so the
    // sheet is fitted one page wide and as many pages tall as it has papers.
    p.printA4(false, 0, 2.0, 1.5);
    ws.pageSetup().footerText = "&C&\"宋体\"&9第 &P 页，共 &N 页";
  }
}

}  // namespace xlt
