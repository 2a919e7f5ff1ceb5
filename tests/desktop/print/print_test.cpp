// The page painter on its devices. PDF files are read back with pdfinfo and pdftotext.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/print/devices.h"
#include "desktop/print/page_painter.h"
#include "desktop/print/pdf_painting.h"
#include "desktop/print/pdf_text.h"
#include "engine/model/workbook.h"
#include "engine/render/page_layout.h"
#include "tests/desktop/print/pdf_tools.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;

using testing::pdf::pageCount;
using testing::pdf::run;

// The text of page `page` with every space and line break taken out.
std::string pageText(const fs::path& pdf, int page) {
  return testing::pdf::pageTextWithout(pdf, page, " \n\f\r");
}

class Print : public testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("papergen-print-test-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    engine::Worksheet& ws = book_.addSheet("底稿");
    ws.setColumnWidth(1, 1, 30);
    ws.setColumnWidth(2, 2, 15);
    engine::Style bold;
    bold.font.bold = true;
    bold.font.size = 14;
    bold.borders.bottom.style = engine::BorderStyle::Double;
    ws.setCellStyle({1, 1}, book_.styles().intern(bold));
    ws.setValue({1, 1}, engine::Value::text("机器设备评估工作底稿"));
    engine::Style money;
    money.numberFormat = "#,##0.00";
    money.fill.pattern = engine::Pattern::Solid;
    money.fill.foreground = engine::Color::indexed(15);
    ws.setCellStyle({2, 2}, book_.styles().intern(money));
    ws.setValue({2, 2}, engine::Value::number(185000));
    ws.setValue({3, 1}, engine::Value::text("second page"));
    ws.addRowBreak(3);
    ws.pageSetup().footerText = "&C&\"宋体\"&9第 &P 页，共 &N 页";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A sheet of `pages` pages, enough for two painters: each page an asset and its footer.
  engine::Worksheet& longSheet(int pages) {
    engine::Worksheet& ws = book_.addSheet("长");
    for (int page = 1; page <= pages; ++page) {
      ws.setValue({page, 1}, engine::Value::text("资产" + std::to_string(page)));
      if (page > 1) ws.addRowBreak(page);
    }
    ws.pageSetup().footerText = "&C第 &P 页，共 &N 页";
    return ws;
  }
  // Every page of that sheet once, in order, numbered through the whole job, across the seam
  // between the halves.
  static void expectEveryPageInOrder(const fs::path& pdf, int pages) {
    ASSERT_EQ(pageCount(pdf), pages);
    for (int page : {1, 2, pages / 2, pages / 2 + 1, pages / 2 + 2, pages}) {
      SCOPED_TRACE(page);
      const std::string n = std::to_string(page);
      EXPECT_EQ(pageText(pdf, page), "资产" + n + "第" + n + "页，共" + std::to_string(pages) + "页");
    }
  }

  engine::Workbook book_;
  fs::path dir_;
};

TEST_F(Print, PdfHoldsEveryPageWithItsTextAndFooter) {
  const fs::path pdf = dir_ / "out.pdf";
  EXPECT_EQ(print::writePdf({book_.findSheet("底稿")}, "book.xlsx", pdf), 2);
  ASSERT_EQ(pageCount(pdf), 2);
  EXPECT_EQ(pageText(pdf, 1), "机器设备评估工作底稿185,000.00第1页，共2页");
  EXPECT_EQ(pageText(pdf, 2), "secondpage第2页，共2页");
  EXPECT_NE(run("pdfinfo '" + pdf.string() + "'").find("595 x 842 pts (A4)"), std::string::npos);
}

// A job of many pages is painted in two halves on two threads and joined.
TEST_F(Print, ALongJobKeepsEveryPageInOrder) {
  constexpr int kPages = 71;
  engine::Worksheet& ws = longSheet(kPages);
  const fs::path pdf = dir_ / "long.pdf";
  EXPECT_EQ(print::writePdf({&ws}, "book.xlsx", pdf), kPages);
  expectEveryPageInOrder(pdf, kPages);
}

// Halves the join cannot read (another Qt's PDF writer, say) are not an export's failure: one
// painter makes the document again, whole.
TEST_F(Print, HalvesThatCannotBeJoinedArePaintedAgainByOnePainter) {
  constexpr int kPages = 71;
  engine::Worksheet& ws = longSheet(kPages);
  print::ensureApplication();
  engine::render::PaperJob job({&ws}, "book.xlsx");
  std::vector<std::size_t> halves;
  std::string bytes = print::paintPdf(
      job, "book.xlsx", [&halves](const std::vector<std::string_view>& documents) -> std::string {
        halves.push_back(documents.size());
        throw std::runtime_error("PDF document 2 cannot be joined: it was updated incrementally");
      });
  EXPECT_EQ(halves, std::vector<std::size_t>{2});  // the two painters ran, and their join failed
  print::mendCjkTextMaps(bytes);                   // as writePdf does with what it paints
  const fs::path pdf = dir_ / "one-painter.pdf";
  test_support::writeFile(pdf, bytes);
  expectEveryPageInOrder(pdf, kPages);
}

// The width pdftotext gives the word `word` on the first page, in points; 0 when absent.
double wordWidth(const fs::path& pdf, const std::string& word) {
  const std::string boxes = run("pdftotext -bbox -f 1 -l 1 '" + pdf.string() + "' - 2>/dev/null");
  const std::regex box("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">" + word +
                       "<");
  std::smatch m;
  return std::regex_search(boxes, m, box) ? std::stod(m[2]) - std::stod(m[1]) : 0;
}

TEST_F(Print, TextScalesWithThePageAndALabelThatJustFitsItsCellStaysOnOneLine) {
  // A label 3 points narrower than its wrapping cell: a point each side leaves it whole.
  print::ensureApplication();
  engine::Worksheet& ws = book_.addSheet("标签");
  engine::Style wrapped;
  wrapped.font.size = 9;
  wrapped.alignment.wrap = true;
  wrapped.alignment.horizontal = engine::HAlign::Center;
  const std::string label = "尚可使用年限";
  const double digit = print::digitWidth(book_);
  const double width = print::textWidth()(wrapped, label) + 3;
  ws.setColumnWidth(1, 1, width / digit - 5.0 / 7.0);
  ASSERT_NEAR(engine::render::columnWidthPoints(ws.columnWidth(1), digit), width, 0.01);
  ws.setCellStyle({1, 1}, book_.styles().intern(wrapped));
  ws.setValue({1, 1}, engine::Value::text(label));
  ws.setValue({2, 1}, engine::Value::text("Proportional"));
  const fs::path whole = dir_ / "whole.pdf";
  print::writePdf({&ws}, "book.xlsx", whole);
  EXPECT_NE(testing::pdf::pageText(whole, 1).find(label), std::string::npos)
      << testing::pdf::pageText(whole, 1);

  // Shrunk to 30 %, a word keeps its proportions: no advance is rounded to a whole point.
  ws.pageSetup().scale = 30;
  const fs::path small = dir_ / "small.pdf";
  print::writePdf({&ws}, "book.xlsx", small);
  const double full = wordWidth(whole, "Proportional");
  ASSERT_GT(full, 0);
  EXPECT_NEAR(wordWidth(small, "Proportional") / full, 0.30, 0.005);
}

TEST_F(Print, ANumberIsShownWholeOrAsHashesByItsMeasure) {
  // Cells half a point wider and narrower than the number's text: the painter measures the
  // text as the layout does.
  print::ensureApplication();
  engine::Worksheet& ws = book_.addSheet("数字");
  engine::Style money;
  money.numberFormat = "#,##0.00";
  const engine::StyleId style = book_.styles().intern(money);
  const std::string shown = "1,234,567.89";
  const double digit = print::digitWidth(book_);
  const double width = print::textWidth()(book_.styles().get(style), shown);
  const struct {
    double slack;
    const char* expected;
  } cases[] = {{0.5, "1,234,567.89"}, {-0.5, "###"}};
  for (int i = 0; i < 2; ++i) {
    const int col = i + 1;
    ws.setColumnWidth(col, col, (width + cases[i].slack) / digit - 5.0 / 7.0);
    ws.setCellStyle({1, col}, style);
    ws.setValue({1, col}, engine::Value::number(1234567.89));
  }
  const fs::path pdf = dir_ / "numbers.pdf";
  print::writePdf({&ws}, "book.xlsx", pdf);
  EXPECT_EQ(pageText(pdf, 1), "1,234,567.89###");
}

TEST_F(Print, AFailedPdfLeavesNoFileAndAnEmptySheetIsRefused) {
  EXPECT_THROW(print::writePdf({book_.findSheet("底稿")}, "book.xlsx", dir_ / "missing" / "out.pdf"),
               std::runtime_error);
  EXPECT_TRUE(fs::is_empty(dir_));
  engine::Worksheet& empty = book_.addSheet("空");
  try {
    print::writePdf({&empty}, "book.xlsx", dir_ / "empty.pdf");
    ADD_FAILURE() << "an empty sheet printed";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("'空'"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(fs::exists(dir_ / "empty.pdf"));
}

TEST_F(Print, PrinterPathMakesCopiesCollatedOrNot) {
  struct Case {
    int copies;
    bool collate;
    std::vector<std::string> pages;
  };
  const std::string one = "机器设备评估工作底稿185,000.00第1页，共2页", two = "secondpage第2页，共2页";
  const Case cases[] = {
      {1, true, {one, two}}, {2, true, {one, two, one, two}}, {2, false, {one, one, two, two}}};
  for (const Case& c : cases) {
    const fs::path pdf = dir_ / ("printed-" + std::to_string(c.copies) + (c.collate ? "c" : "u") + ".pdf");
    print::PrinterOptions options;
    options.copies = c.copies;
    options.collate = c.collate;
    options.outputFile = pdf;
    EXPECT_EQ(print::printSheets({book_.findSheet("底稿")}, "book.xlsx", options), 2);
    ASSERT_EQ(pageCount(pdf), static_cast<int>(c.pages.size())) << c.copies << c.collate;
    for (std::size_t p = 0; p < c.pages.size(); ++p)
      EXPECT_EQ(pageText(pdf, static_cast<int>(p) + 1), c.pages[p]) << c.copies << c.collate << p;
  }
}

TEST_F(Print, AnUnknownPrinterIsNamed) {
  print::PrinterOptions options;
  options.printer = "no-such-printer";
  try {
    print::printSheets({book_.findSheet("底稿")}, "book.xlsx", options);
    ADD_FAILURE() << "printed on a printer that does not exist";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no-such-printer"), std::string::npos) << e.what();
  }
}

}  // namespace
