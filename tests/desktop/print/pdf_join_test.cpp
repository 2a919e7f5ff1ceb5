// Joining documents written by QPdfWriter, each with its own page size and embedded fonts,
// read back with poppler's tools.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "desktop/print/devices.h"
#include "desktop/print/pdf_join.h"
#include "tests/desktop/print/pdf_tools.h"
#include "tests/support/files.h"

namespace {

namespace fs = std::filesystem;
using testing::pdf::pageCount;
using testing::pdf::run;

// A document of one page per text, every page of size `size`.
std::string document(QPageSize::PageSizeId size, const std::vector<std::string>& pages) {
  print::ensureApplication();
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(size));
    writer.setTitle("join");
    QPainter painter(&writer);
    painter.setFont(QFont("Noto Sans CJK SC", 14));
    for (std::size_t i = 0; i < pages.size(); ++i) {
      if (i > 0) writer.newPage();
      painter.drawText(QPointF(300, 600), QString::fromStdString(pages[i]));
    }
  }
  return bytes.toStdString();
}

std::string pageText(const fs::path& pdf, int page) {
  return testing::pdf::pageTextWithout(pdf, page, "\n\f");
}

class PdfJoin : public testing::Test {
protected:
  fs::path save(const std::string& name, const std::string& bytes) const {
    fs::path file = dir_ / name;
    test_support::writeFile(file, bytes);
    return file;
  }

  test_support::TempFolder dir_{"papergen-pdf-join-test"};
};

TEST_F(PdfJoin, PagesFollowInOrderWithTheirTextSizesAndFonts) {
  const std::vector<std::string> documents = {
      document(QPageSize::A4, {"Alpha one", "Alpha two"}),
      document(QPageSize::A5, {"资产评估 Beta one", "底稿编号 Beta two", "Beta three"}),
      document(QPageSize::Letter, {"Gamma 评估"}),
  };
  const std::string bytes = print::joinPdfs({documents.begin(), documents.end()});
  const fs::path joined = save("joined.pdf", bytes);

  // Poppler does not need a page's way up to its tree, so that is checked in the bytes: each of
  // the six pages names the one page tree the catalog names.
  std::smatch tree;
  ASSERT_TRUE(std::regex_search(bytes, tree, std::regex(R"(/Pages (\d+ \d+ R))")));
  std::vector<std::string> parents;
  const std::regex parent(R"(/Parent (\d+ \d+ R))");
  for (auto m = std::sregex_iterator(bytes.begin(), bytes.end(), parent); m != std::sregex_iterator(); ++m)
    parents.push_back((*m)[1]);
  EXPECT_EQ(parents, std::vector<std::string>(6, tree[1]));

  ASSERT_EQ(pageCount(joined), 6);
  const std::vector<std::string> texts = {"Alpha one",         "Alpha two",  "资产评估 Beta one",
                                          "底稿编号 Beta two", "Beta three", "Gamma 评估"};
  for (int page = 1; page <= 6; ++page) EXPECT_EQ(pageText(joined, page), texts[page - 1]) << "page " << page;

  const std::string info = run("pdfinfo -f 1 -l 6 '" + joined.string() + "' 2>&1");
  std::vector<std::string> sizes;
  const std::regex size(R"(Page +\d+ size: +([0-9.]+ x [0-9.]+) pts)");
  for (auto m = std::sregex_iterator(info.begin(), info.end(), size); m != std::sregex_iterator(); ++m)
    sizes.push_back((*m)[1]);
  const std::string a4 = "595 x 842", a5 = "420 x 595", letter = "612 x 792";
  EXPECT_EQ(sizes, (std::vector<std::string>{a4, a4, a5, a5, a5, letter})) << info;
  // Poppler mends a broken cross-reference table quietly but for a line on stderr.
  EXPECT_EQ(info.find("Error"), std::string::npos) << info;
  EXPECT_EQ(info.find("Warning"), std::string::npos) << info;

  // Each document keeps its own embedded font (pdffonts lists one per object, under two header
  // lines), and a page of the second renders cleanly.
  const std::string fonts = run("pdffonts '" + joined.string() + "' 2>&1");
  EXPECT_GE(std::count(fonts.begin(), fonts.end(), '\n'), 2 + 3) << fonts;
  // No two of them go by one name: a viewer that knows fonts by name would mix their glyphs.
  std::istringstream lines(fonts);
  std::set<std::string> names;
  std::string line;
  for (int header = 0; header < 2 && std::getline(lines, line); ++header) {
  }
  while (std::getline(lines, line)) {
    const std::string name = line.substr(0, line.find(' '));
    EXPECT_TRUE(names.insert(name).second) << name << " twice in\n" << fonts;
  }
  const std::string render =
      run("pdftoppm -f 3 -l 3 -r 20 -png '" + joined.string() + "' '" + (dir_ / "page").string() + "' 2>&1");
  EXPECT_EQ(render, "");
  EXPECT_TRUE(fs::exists(dir_ / "page-3.png"));
}

TEST_F(PdfJoin, OneDocumentIsReturnedAsItIs) {
  const std::string only = document(QPageSize::A4, {"Alone"});
  EXPECT_EQ(print::joinPdfs({only}), only);
}

TEST_F(PdfJoin, InputItCannotReadIsRefusedNamingTheDocument) {
  const std::string good = document(QPageSize::A4, {"Good"});
  // The catalog's xref entry pointing one byte late.
  std::string wrongOffset = good;
  const std::size_t entries = good.find('\n', good.rfind("\nxref\n") + 6) + 1;
  const std::size_t catalog = entries + 2 * 20;
  std::string late = std::to_string(std::stoll(good.substr(catalog, 10)) + 1);
  wrongOffset.replace(catalog, 10, std::string(10 - late.size(), '0') + late);
  std::string updated = good;
  updated.insert(updated.rfind("/Root"), "/Prev 9\n");
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"garbage", "hello, not a PDF", "PDF document 2 cannot be joined: it does not begin with '%PDF-'"},
      {"truncated", good.substr(0, good.size() / 2),
       "PDF document 2 cannot be joined: no 'startxref' near its end"},
      {"offset one byte late", wrongOffset,
       "PDF document 2 cannot be joined: object 1 at byte 15 does not end"},
      {"updated", updated, "PDF document 2 cannot be joined: it was updated incrementally"},
  };
  for (const auto& c : cases) {
    try {
      print::joinPdfs({good, c.bytes});
      ADD_FAILURE() << c.name << ": joined";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.name << ": " << e.what();
    }
  }
}

}  // namespace
