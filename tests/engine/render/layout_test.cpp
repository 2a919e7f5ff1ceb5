// Sheets cut into pages: breaks, sizes, hidden rows and columns, scaling and centring.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/model/workbook.h"
#include "engine/render/header_footer.h"
#include "engine/render/page_layout.h"
#include "engine/render/paper_job.h"

namespace engine::render {
namespace {

// A4 in points; the one-inch margins take 144 points off each dimension in the arithmetic below.
constexpr double kA4Width = 595.2756, kA4Height = 841.8898;

// A sheet of `rows` rows of text in columns A to `cols`, margins of one inch all round.
Worksheet& filledSheet(Workbook& book, int rows, int cols, double rowHeight = 20) {
  Worksheet& ws = book.addSheet("Sheet1");
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c) ws.setValue({r, c}, Value::text("x"));
  ws.setRowHeight(1, rows, rowHeight);
  PageSetup& p = ws.pageSetup();
  // Margins are in inches: 72 points on each side.
  p.marginLeft = p.marginRight = p.marginTop = p.marginBottom = 1;
  return ws;
}

// Each page's top row, in layout order, which shows where the row breaks fell.
std::vector<int> firstRows(const SheetLayout& layout) {
  std::vector<int> rows;
  for (const Page& p : layout.pages) rows.push_back(p.cells.first.row);
  return rows;
}

TEST(Layout, PaperIsA4InPointsAndTurnsForLandscape) {
  PageSetup p;
  EXPECT_NEAR(paperSize(p).width, kA4Width, 0.01);
  EXPECT_NEAR(paperSize(p).height, kA4Height, 0.01);
  p.landscape = true;
  EXPECT_NEAR(paperSize(p).width, kA4Height, 0.01);
  p.paperSize = 8;  // A3
  EXPECT_NEAR(paperSize(p).height, 841.8898, 0.01);
}

TEST(Layout, RowsBreakWhereThePageIsFullAndAtManualBreaks) {
  Workbook book;
  Worksheet& ws = filledSheet(book, 100, 2);
  // (841.89 - 144) / 20 = 34.9: 34 rows to a page.
  EXPECT_EQ(firstRows(layOutSheet(ws)), (std::vector<int>{1, 35, 69}));
  // A manual break at row n starts a page at n: breaks at 11 and 12 make a one-row page, and
  // counting resumes from 12, so 12 + 34 = 46 and 46 + 34 = 80.
  ws.addRowBreak(11);
  ws.addRowBreak(12);
  EXPECT_EQ(firstRows(layOutSheet(ws)), (std::vector<int>{1, 11, 12, 46, 80}));
  const SheetLayout layout = layOutSheet(ws);
  EXPECT_EQ(layout.pages.back().cells.last.row, 100);
}

TEST(Layout, HiddenRowsTakeNoSpaceAndAPageOfThemIsLeftOut) {
  Workbook book;
  Worksheet& ws = filledSheet(book, 100, 2);
  ws.setRowsHidden(1, 10, true);
  // The first page holds rows 1 to 44, ten hidden plus 34 shown, so the next starts at 45.
  EXPECT_EQ(firstRows(layOutSheet(ws)), (std::vector<int>{1, 45, 79}));
  ws.setRowsHidden(1, 10, false);
  ws.addRowBreak(21);
  ws.addRowBreak(31);
  ws.setRowsHidden(21, 30, true);  // the page between the breaks has nothing to show
  // The page from break 21 to break 31 would hold only hidden rows and is dropped, leaving pages
  // at 1, 31, 31 + 34 = 65 and 99.
  EXPECT_EQ(firstRows(layOutSheet(ws)), (std::vector<int>{1, 31, 65, 99}));
}

TEST(Layout, ColumnsPastThePageWidthGoOnPagesAcrossDownThenOver) {
  Workbook book;
  Worksheet& ws = filledSheet(book, 40, 12);
  ws.setColumnWidth(1, 12, 10);  // 56.25 points each; 451 points of room: 8 to a page
  ws.setColumnsHidden(2, 2, true);
  const SheetLayout layout = layOutSheet(ws);
  // Pages go down the first band of columns before the next: columns 1 to 9 hold eight visible
  // ones since B is hidden, so rows 1 to 34 and 35 to 40 come first, then columns 10 to 12.
  ASSERT_EQ(layout.pages.size(), 4u);
  EXPECT_EQ(layout.pages[0].cells, (RangeAddr{{1, 1}, {34, 9}}));
  EXPECT_EQ(layout.pages[1].cells, (RangeAddr{{35, 1}, {40, 9}}));
  EXPECT_EQ(layout.pages[2].cells, (RangeAddr{{1, 10}, {34, 12}}));
  // A hidden column has zero width, so C starts where B does.
  EXPECT_DOUBLE_EQ(layout.columnX(3) - layout.columnX(2), 0);
  EXPECT_DOUBLE_EQ(layout.columnX(2) - layout.columnX(1), columnWidthPoints(10));
}

TEST(Layout, FitToWidthScalesByAWholePercentageAndCentres) {
  Workbook book;
  Worksheet& ws = filledSheet(book, 60, 12);
  ws.setColumnWidth(1, 12, 10);
  PageSetup& p = ws.pageSetup();
  p.fitToPage = true;
  p.fitToWidth = 1;
  p.fitToHeight = 0;
  p.centerHorizontally = true;
  const SheetLayout layout = layOutSheet(ws);
  // The scale is the largest whole percentage that fits all 12 columns into the width between the
  // margins, rounded down so they never overflow.
  const double width = 12 * columnWidthPoints(10), room = kA4Width - 144;
  EXPECT_DOUBLE_EQ(layout.scale, std::floor(100 * room / width) / 100);
  for (const Page& page : layout.pages) {
    EXPECT_EQ(page.cells.first.col, 1);
    EXPECT_EQ(page.cells.last.col, 12);
    // Centring splits the unused width equally, so the origin is the left margin plus half of what
    // the scaled columns leave.
    EXPECT_NEAR(page.originX, 72 + (room - width * layout.scale) / 2, 1e-3);
    EXPECT_DOUBLE_EQ(page.originY, 72);
  }
  // Rows per page grow as the page shrinks: 34 / 0.67.
  EXPECT_EQ(layout.pages[0].cells.last.row, static_cast<int>((kA4Height - 144) / (20 * layout.scale)));

  p.fitToHeight = 1;  // everything on one page
  const SheetLayout one = layOutSheet(ws);
  ASSERT_EQ(one.pages.size(), 1u);
  // With one page down as well, the scale is the largest hundredth at which 60 rows of 20 points
  // fit the printable height; one hundredth more would not fit.
  EXPECT_LE(60 * 20 * one.scale, kA4Height - 144);
  EXPECT_GT(60 * 20 * (one.scale + 0.01), kA4Height - 144);
}

TEST(Layout, FitToHeightCountsManualBreaks) {
  Workbook book;
  Worksheet& ws = filledSheet(book, 30, 2);
  ws.addRowBreak(21);
  PageSetup& p = ws.pageSetup();
  p.fitToPage = true;
  p.fitToWidth = 1;
  p.fitToHeight = 2;
  const SheetLayout layout = layOutSheet(ws);
  // Twenty rows before the break and ten after fit two pages at full size, so nothing shrinks and
  // the break is the only split.
  EXPECT_DOUBLE_EQ(layout.scale, 1);
  EXPECT_EQ(firstRows(layout), (std::vector<int>{1, 21}));
}

TEST(Layout, ScaleAndVerticalCentring) {
  Workbook book;
  Worksheet& ws = filledSheet(book, 10, 2);
  ws.pageSetup().scale = 50;
  ws.pageSetup().centerVertically = true;
  const SheetLayout layout = layOutSheet(ws);
  EXPECT_DOUBLE_EQ(layout.scale, 0.5);
  // At 50 percent the ten rows take 100 points, and vertical centring puts half of the remaining
  // height above them.
  EXPECT_NEAR(layout.pages[0].originY, 72 + (kA4Height - 144 - 100) / 2, 1e-3);
  const auto r = layout.cellRect(layout.pages[0], {{2, 2}, {3, 2}});
  // Rects are in scaled page points: column B starts half a default column width past the margin,
  // and rows 2 to 3, 40 points at full size, are 20 high.
  EXPECT_DOUBLE_EQ(r.x, 72 + columnWidthPoints(8.43) / 2);
  EXPECT_DOUBLE_EQ(r.height, 20);
}

TEST(Layout, PrintedAreaRunsFromA1OverValuesBordersFillsAndMergesButNotWholeColumnFormats) {
  Workbook book;
  Worksheet& ws = book.addSheet("Sheet1");
  EXPECT_FALSE(printedArea(ws));
  EXPECT_TRUE(layOutSheet(ws).pages.empty());
  Style grey;
  grey.fill.pattern = Pattern::Solid;
  grey.fill.foreground = Color::indexed(15);
  ws.setColumnStyle(13, 256, book.styles().intern(grey));  // the grey margin beside the pages
  Style bold;
  bold.font.bold = true;
  ws.setCellStyle({30, 20}, book.styles().intern(bold));  // a format that shows nothing
  ws.setValue({2, 2}, Value::text("a"));
  // The whole-column fill and the bold empty cell add nothing, so the area runs from A1 only to
  // the one value at B2.
  EXPECT_EQ(printedArea(ws), (RangeAddr{{1, 1}, {2, 2}}));
  Style boxed;
  boxed.borders.bottom.style = BorderStyle::Thin;
  ws.setCellStyle({5, 4}, book.styles().intern(boxed));
  ws.merge({{7, 1}, {8, 3}});
  // The border at D5 and the merge A7:C8 both count, so the area grows to A1:D8.
  EXPECT_EQ(printedArea(ws), (RangeAddr{{1, 1}, {8, 4}}));
}

TEST(HeaderFooter, CodesExpandIntoSectionsOfRuns) {
  const PageFields fields{3, 12, "底稿", "book.xlsx", "2026-12-13", "14:00"};
  const HeaderFooterLine line = expandHeaderFooter("&C&\"宋体\"&9第 &P 页，共 &N 页", fields);
  ASSERT_EQ(line.center.size(), 1u);
  // The centre section takes the quoted font and the &9 size, and &P and &N become the page number
  // and count from the fields.
  EXPECT_EQ(line.center[0].text, "第 3 页，共 12 页");
  EXPECT_EQ(line.center[0].font, "宋体");
  EXPECT_EQ(line.center[0].size, 9);
  EXPECT_TRUE(line.left.empty() && line.right.empty());

  const HeaderFooterLine three = expandHeaderFooter("&L&A&C&\"-,Bold\"&F &&&R&P/&N&X", fields);
  ASSERT_EQ(three.left.size(), 1u);
  EXPECT_EQ(three.left[0].text, "底稿");
  ASSERT_EQ(three.center.size(), 1u);
  // && prints one ampersand, and a font of - with Bold sets bold while leaving the font name
  // empty.
  EXPECT_EQ(three.center[0].text, "book.xlsx &");
  EXPECT_TRUE(three.center[0].bold);
  EXPECT_TRUE(three.center[0].font.empty());
  ASSERT_EQ(three.right.size(), 1u);
  EXPECT_EQ(three.right[0].text, "3/12");  // unknown codes print nothing
  EXPECT_TRUE(expandHeaderFooter("", fields).empty());
  EXPECT_EQ(expandHeaderFooter("plain", fields).center.at(0).text, "plain");
}

// A sheet whose cells reach far out would print hundreds of thousands of empty pages: refused
// before a page is laid out, naming the sheet, the count and the furthest cell.
TEST(Layout, AJobOfTooManyPagesIsRefused) {
  Workbook book;
  Worksheet& ws = book.addSheet("远");
  ws.setValue({1, 1}, Value::text("a"));
  // From A1 to ZZ300000 the sheet would need far more pages than the 50000 bound the error names.
  ws.setValue({300000, 702}, Value::text("z"));
  try {
    layOutSheet(ws);
    FAIL() << "laid out";
  } catch (const TooManyPages& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("the sheet '远' would print "), std::string::npos) << what;
    EXPECT_NE(what.find("its cells reaching ZZ300000), more than the 50000 a job may have"),
              std::string::npos)
        << what;
  }
  // Within the bound, sheet by sheet, but not all together.
  Worksheet& tall = filledSheet(book, 1, 1);
  tall.setValue({500000, 1}, Value::text("z"));
  tall.setRowHeight(1, 500000, 40);
  // Rows of 40 points leave 17 to a page, since 697.9 / 40 = 17.4, so 500000 rows need ceil(500000
  // / 17) = 29412 pages, under the bound.
  EXPECT_EQ(layOutSheet(tall).pages.size(), 29412U);
  // Two copies of that sheet in one job make 58824 pages, past the bound, so the job is refused as
  // a whole.
  EXPECT_THROW(PaperJob({&tall, &tall}, "book.xlsx"), TooManyPages);
}

}  // namespace
}  // namespace engine::render
