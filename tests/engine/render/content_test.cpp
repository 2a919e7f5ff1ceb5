// What a page paints: merged areas, covered cells, displayed values, alignment and how far an
// unwrapped text may run over its neighbours.
#include <gtest/gtest.h>

#include "engine/model/workbook.h"
#include "engine/render/page_content.h"
#include "engine/render/paper_job.h"

namespace engine::render {
namespace {

// Returns the first painted cell whose displayed text matches exactly, or nullptr, so each test
// keeps its texts unique on the page.
const CellPaint* withText(const std::vector<CellPaint>& cells, const std::string& text) {
  for (const CellPaint& c : cells)
    if (c.text == text) return &c;
  return nullptr;
}

TEST(PageContent, ValuesAsTheirFormatShowThemAlignedAsGeneralAligns) {
  Workbook book;
  Worksheet& ws = book.addSheet("Sheet1");
  Style money;
  money.numberFormat = "#,##0.00";
  ws.setCellStyle({1, 1}, book.styles().intern(money));
  ws.setValue({1, 1}, Value::number(1234.5));
  ws.setValue({1, 2}, Value::text("text"));
  ws.setValue({1, 3}, Value::boolean(true));
  // The formula paints its computed result, 1234.5 * 2 = 2469, in General form, since only A1
  // carries the money format.
  ws.enterText({1, 4}, "=A1*2");
  Style centred;
  centred.alignment.horizontal = HAlign::Center;
  ws.setCellStyle({1, 5}, book.styles().intern(centred));
  ws.setValue({1, 5}, Value::number(7));
  const SheetLayout layout = layOutSheet(ws);
  PageContents contents(ws, layout);
  const auto cells = contents.page(layout.pages.at(0));
  // General alignment puts the number right, the text left and the boolean centred, while an
  // explicit Center overrides it for the number 7.
  const struct {
    const char* text;
    HAlign align;
  } expected[] = {{"1,234.50", HAlign::Right},
                  {"text", HAlign::Left},
                  {"TRUE", HAlign::Center},
                  {"2469", HAlign::Right},
                  {"7", HAlign::Center}};
  for (const auto& e : expected) {
    const CellPaint* c = withText(cells, e.text);
    ASSERT_TRUE(c) << e.text;
    EXPECT_EQ(c->align, e.align) << e.text;
  }
}

TEST(PageContent, MergedAreaShowsItsFirstCellOverTheWholeAreaOnEveryPageItCrosses) {
  Workbook book;
  Worksheet& ws = book.addSheet("Sheet1");
  // Rows 1 to 60 are 20 points high, so every vertical offset below is a multiple of 20.
  ws.setRowHeight(1, 60, 20);
  for (int r = 1; r <= 60; ++r) ws.setValue({r, 1}, Value::number(r));
  ws.setValue({30, 2}, Value::text("merged"));
  // B30:C40 spans 11 rows and 2 default-width columns, and the break at row 35 splits it across
  // the first two pages.
  ws.merge({{30, 2}, {40, 3}});
  ws.addRowBreak(35);
  const SheetLayout layout = layOutSheet(ws);
  ASSERT_GE(layout.pages.size(), 2u);
  PageContents contents(ws, layout);
  for (int p = 0; p < 2; ++p) {
    const auto cells = contents.page(layout.pages[static_cast<std::size_t>(p)]);
    const CellPaint* m = withText(cells, "merged");
    ASSERT_TRUE(m) << "page " << p + 1;
    // On both pages the rect covers the whole area, 11 * 20 = 220 points high, not only the part
    // that falls on that page.
    EXPECT_DOUBLE_EQ(m->rect.height, 11 * 20);
    EXPECT_DOUBLE_EQ(m->rect.width, 2 * columnWidthPoints(8.43));
  }
  // The first page's top is row 1, so the area starts 29 rows down; the second's starts above it.
  const auto second = contents.page(layout.pages[1]);
  // Page 2 begins at row 35, five rows below the area's top at row 30, so the rect starts 5 * 20 =
  // 100 points above the page origin.
  EXPECT_DOUBLE_EQ(withText(second, "merged")->rect.y, layout.pages[1].originY - 5 * 20);
}

TEST(PageContent, CoveredCellsKeepTheirBordersButShowNothing) {
  Workbook book;
  Worksheet& ws = book.addSheet("Sheet1");
  Style boxed;
  boxed.borders.right.style = BorderStyle::Medium;
  ws.setValue({1, 1}, Value::text("head"));
  ws.setValue({1, 2}, Value::text("lost under the merge"));
  ws.setCellStyle({1, 2}, book.styles().intern(boxed));
  ws.merge({{1, 1}, {1, 2}});
  const SheetLayout layout = layOutSheet(ws);
  PageContents contents(ws, layout);
  const auto cells = contents.page(layout.pages.at(0));
  // Both cells of A1:B1 are painted, A1 first; B1 is marked covered, so its text is dropped while
  // its style and border stay.
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_FALSE(withText(cells, "lost under the merge"));
  EXPECT_TRUE(cells[1].covered);
  EXPECT_EQ(cells[1].style->borders.right.style, BorderStyle::Medium);
  // Each cell draws only the sides on the area's outline, along its own edges.
  EXPECT_EQ(cells[0].sides, kLeftSide | kTopSide | kBottomSide);
  EXPECT_EQ(cells[1].sides, kRightSide | kTopSide | kBottomSide);
  // The merged rect spans both columns, twice A1's own border rect, and B1's border rect starts
  // where A1's ends.
  EXPECT_DOUBLE_EQ(cells[0].rect.width, 2 * cells[0].borderRect.width);
  EXPECT_DOUBLE_EQ(cells[1].borderRect.x, cells[0].borderRect.x + cells[0].borderRect.width);
}

TEST(PageContent, UnwrappedTextRunsOverEmptyNeighboursTheWayItIsAlignedUpToTheNextValue) {
  const struct {
    HAlign align;
    bool left, right;  // whether it may run that way
  } cases[] = {{HAlign::General, false, true}, {HAlign::Right, true, false}, {HAlign::Center, true, true}};
  for (const auto& k : cases) {
    Workbook book;
    Worksheet& ws = book.addSheet("Sheet1");
    Style aligned;
    aligned.alignment.horizontal = k.align;
    ws.setCellStyle({1, 2}, book.styles().intern(aligned));
    ws.setValue({1, 2}, Value::text("a long text that needs room"));
    Style boxed;
    boxed.borders.bottom.style = BorderStyle::Thin;
    ws.setCellStyle({1, 3}, book.styles().intern(boxed));  // a border does not stop it
    // The number in E1 is the next value to the right, so a rightward spill stops at E1's left
    // edge, whatever the border on C1.
    ws.setValue({1, 5}, Value::number(1));
    const SheetLayout layout = layOutSheet(ws);
    PageContents contents(ws, layout);
    const auto cells = contents.page(layout.pages.at(0));
    const CellPaint* c = withText(cells, "a long text that needs room");
    ASSERT_TRUE(c);
    const Page& page = layout.pages[0];
    EXPECT_DOUBLE_EQ(c->spillLeft, k.left ? page.originX : c->rect.x);  // column A is empty
    EXPECT_DOUBLE_EQ(c->spillRight,
                     k.right ? layout.cellRect(page, {{1, 5}, {1, 5}}).x : c->rect.x + c->rect.width);
  }
}

TEST(PaperJob, PagesAreNumberedThroughTheJob) {
  Workbook book;
  Worksheet& a = book.addSheet("A");
  Worksheet& b = book.addSheet("B");
  a.setValue({1, 1}, Value::text("a"));
  a.setValue({2, 1}, Value::text("a"));
  a.addRowBreak(2);
  b.setValue({1, 1}, Value::text("b"));
  b.pageSetup().footerText = "&C&P of &N, &A";
  book.addSheet("empty");
  // The empty sheet adds no pages: A gives two because of its break at row 2 and B one, three in
  // all.
  PaperJob job({&a, &b, book.findSheet("empty")}, "book.xlsx");
  ASSERT_EQ(job.pageCount(), 3);
  EXPECT_EQ(job.page(1).sheet->sheet, &a);
  // Job pages count from zero, so page 2 is B's only page: &P gives 3, &N the job's total of 3 and
  // &A the sheet name; A sets no footer, so page 0 has none.
  EXPECT_EQ(job.footer(2).center.at(0).text, "3 of 3, B");
  EXPECT_TRUE(job.footer(0).empty());
}

}  // namespace
}  // namespace engine::render
