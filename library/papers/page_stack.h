#pragma once
// The named steps every generator of pages shares: open the batch on its parameter sheet, read
// the count of pages to make, list the generated sheet as shown in the home directory, clear the
// pages of the last run, give the sheet its formats, take the marked rows one by one, fill the
// page template from a row, stack the template's blocks down the sheet one page after another
// with a page break after each, and close the batch with its message. Each generator calls them
// in its own order, between its own screen updates, selections and messages; every step inside
// is skipped on failure and remembered in the batch's steps.

#include <functional>
#include <string>
#include <string_view>

#include "library/host/host.h"
#include "library/layout/types.h"
#include "library/papers/batch_report.h"
#include "library/papers/named_sheet.h"
#include "library/papers/skipped_steps.h"

namespace papers {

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

// What one run of a generator works with: the host, the steps it skipped and what it made, its
// parameter sheet, the page template and the generated sheet of `page`, and where the pages go.
// The sheets are looked up by name when a step first uses them.
class PageBatch {
public:
  PageBatch(host::Application& hostApp, std::string_view parameterSheet, const layout::PageLayout& pageLayout)
      : app(hostApp),
        page(pageLayout),
        parameters(hostApp, parameterSheet),
        pageTemplate(hostApp, pageLayout.pageTemplate),
        sheet(hostApp, pageLayout.generatedSheet),
        pages(app, sheet, page) {}
  PageBatch(const PageBatch&) = delete;
  PageBatch& operator=(const PageBatch&) = delete;

  // One step of the command, skipped and remembered when a host call fails.
  template <class Step>
  bool skipFailure(Step&& step) {
    return steps.skipFailure(step);
  }
  // The same for a step that works on parameter row `row`.
  template <class Step>
  bool skipFailure(int row, Step&& step) {
    return steps.skipFailure(row, step);
  }
  // Reads `cell` of the parameter sheet into `value`, which keeps what it held when the read fails.
  void readParameter(std::string_view cell, host::Variant& value);
  // The numbering pass run before the pages, named in the closing report when it failed and in
  // the batch's outcome when the person cancelled it.
  void noteRowPass(const RowPassEnd& pass, const PassWords& words);

  host::Application& app;
  const layout::PageLayout& page;
  SkippedSteps steps;
  BatchTally tally;
  NamedSheet parameters;
  NamedSheet pageTemplate;
  NamedSheet sheet;
  PageStack pages;
  // The last row of the parameter sheet that shows a value, found when the batch opens.
  int lastRow = 0;
};

// The opening: the last row with a value found, the workbook marker checked silently, the
// user told when the command was started away from its parameter sheet (`needsParameterSheet`
// names the sheet, `jumpLine` says what happens next), the parameter sheet selected. A foreign
// workbook ends the command, refused, and is left as it was.
core::Stop openBatch(PageBatch& batch, std::string_view typeCode, std::string_view needsParameterSheet,
                     std::string_view jumpLine);

// Reads the count cell into `count`; when it says there is nothing to make, shows `nothingText`
// under `nothingTitle` and ends the command, refused: no row is selected.
core::Stop somethingToMake(PageBatch& batch, std::string_view countCell, host::Variant& count,
                           std::string_view nothingText, std::string_view nothingTitle);

// Unprotect "首页", mark the directory row of the generated sheet as shown, protect "首页" again.
void listGeneratedSheetAsShown(PageBatch& batch);

// The pages of the last run go, every cell with them: select every cell, delete them upwards,
// no interior colour, and the margin columns grey.
void clearPages(PageBatch& batch);

// Every cell selected, the row height of every row and the column widths of the page.
void setSheetFormats(PageBatch& batch);

// Whether parameter row `row` carries any mark in `markColumn`; a marked row is counted as
// selected. A mark that cannot be read is noted and passes the row over.
bool rowMarked(PageBatch& batch, int row, int markColumn);

// Every parameter row up to the last one with a value, told to a front end that listens; a row
// whose mark in `markColumn` is `tick` is counted as selected and handed to `pageSteps`.
void forEachTickedRow(PageBatch& batch, int markColumn, std::string_view tick,
                      const std::function<void(int row)>& pageSteps);

// Writes the page's values of parameter row `row` into the page template, in the map's order.
void fillPageTemplate(PageBatch& batch, int row);

// Writes the number text (the page's prefix and the row's paper number from `numberColumn`)
// into the page template.
void writeNumberText(PageBatch& batch, int row, int numberColumn);

// One page from the template's two blocks: the first block and the page's row heights with the
// screen frozen, the new page shown to the user from `shownBelowTop` rows below its top, the
// second block with the screen frozen again, then the page ended. Steps are noted against `row`.
void putPage(PageBatch& batch, int row, BlockCopy how = BlockCopy::Direct, int shownBelowTop = 0);

// The generated sheet selected with its rest cell, where the user finds it after the batch.
void selectRestCell(PageBatch& batch);

// The closing message of a batch: `done` when every step went through (with a note on the page
// breaks the sheet had no room for), otherwise the report of what fell short, counted in `unit`.
// Then the status bar goes back to the host. Returns how the batch ended.
struct Closing {
  std::string text;
  int style;
  std::string_view title;
};
core::Outcome closeBatch(PageBatch& batch, const Closing& done, std::string_view unit);
// The closing message alone, for a generator that gives the status bar back before it.
core::Outcome showClosing(const PageBatch& batch, const Closing& done, std::string_view unit);

}  // namespace papers
