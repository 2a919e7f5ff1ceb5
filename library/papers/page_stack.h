#pragma once
// The named steps every generator of pages shares: list the
// generated sheet as shown in the home directory, clear the pages of the last run, give the
// sheet its formats, fill the page template from a parameter row, stack the template's blocks
// down the sheet one page after another with a page break after each, and close the batch with
// its message. Each generator calls them in its own order, between its own screen updates,
// selections and messages; every step inside is skipped on failure and remembered in `steps`.

#include <string_view>

#include "library/host/host.h"
#include "library/layout/types.h"
#include "library/papers/batch_report.h"
#include "library/papers/named_sheet.h"
#include "library/papers/skipped_steps.h"

namespace papers {

// Unprotect "首页", mark the directory row of the page's sheet as shown, protect "首页" again.
void listGeneratedSheetAsShown(SkippedSteps& steps, NamedSheet& home, const layout::PageLayout& page);

// The pages of the last run go, every cell with them: select every cell, delete them upwards,
// no interior colour, and the margin columns grey.
void clearPages(SkippedSteps& steps, NamedSheet& sheet, const layout::PageLayout& page);

// Every cell selected, the row height of every row and the column widths of the page.
void setSheetFormats(SkippedSteps& steps, NamedSheet& sheet, const layout::PageLayout& page);

// Writes the page's values of parameter row `row` into the page template, in the map's order.
void fillPageTemplate(SkippedSteps& steps, int row, NamedSheet& parameters, NamedSheet& pageTemplate,
                      const layout::PageLayout& page);

// Writes the number text (the page's prefix and the row's paper number from `numberColumn`)
// into the page template.
void writeNumberText(SkippedSteps& steps, int row, NamedSheet& parameters, int numberColumn,
                     NamedSheet& pageTemplate, const layout::PageLayout& page);

// How a block leaves the page template: copied from the range, or selected first (the
// template sheet, then the range) and copied, as the survey forms are.
enum class BlockCopy { Direct, ThroughSelection };

// Where the pages of one run go on the generated sheet, one after another from row 1.
class PageStack {
public:
  PageStack(host::Application& app, NamedSheet& sheet, const layout::PageLayout& page)
      : app_(app), sheet_(sheet), page_(page) {}

  // The first row of the page being built.
  int pageRow() const { return pageRow_; }
  // Where the next block goes.
  int nextRow() const { return nextRow_; }

  // Copies `block` of the page template and pastes it at the next row; the next row advances
  // by the block's rows whether or not the paste went through. Steps are noted against `row`.
  bool putBlock(SkippedSteps& steps, int row, NamedSheet& pageTemplate, const layout::Block& block,
                BlockCopy how = BlockCopy::Direct);
  // The page's own row heights, from its first row.
  void setPageHeights(SkippedSteps& steps, int row);
  // Ends the page: counted as built when both blocks went down, a manual page break above the
  // row after it (a missing break is told in the closing report), the next page starts there.
  void endPage(BatchTally& tally, bool built);

private:
  host::Application& app_;
  NamedSheet& sheet_;
  const layout::PageLayout& page_;
  int pageRow_ = 1;
  int nextRow_ = 1;
};

// The closing message of a batch: `done` when every step went through, otherwise the report
// of what fell short, counted in `unit`. Then the status bar goes back to the host.
struct Closing {
  std::string text;
  int style;
  std::string_view title;
};
void closeBatch(host::Application& app, const BatchTally& tally, const SkippedSteps& steps,
                const Closing& done, std::string_view unit);
// The closing message alone, for a generator that gives the status bar back before it.
void showClosing(const BatchTally& tally, const SkippedSteps& steps, const Closing& done,
                 std::string_view unit);

}  // namespace papers
