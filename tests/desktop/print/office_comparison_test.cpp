// Our PDF of an appraisal workbook against LibreOffice's PDF export of the same saved file:
// the machinery, imported and vehicle working papers and the condition surveys made from the
// shipped samples (with the sheets the jobs leave shown), and every sheet of the template shown at once, page
// templates included. Both PDFs must have the same number of pages, the same text on each page, and pages
// that look alike.
//
// Text: pdftotext of the page with all white space taken out, compared as a multiset of
// characters, since the order pdftotext reads lines in changes with a point of height. A text
// cut off at a neighbour is cut within a character by one and at a whole one by the other, so
// kTextSlack characters may differ on a page (6 at most were seen, on the parameter sheets the
// jobs fill, fitted to one page at about 30 %); papers and surveys must match exactly.
//
// Likeness: each page is rendered at 36 dpi in grey, both pictures are blurred with a 5x5 box
// twice (so a line a pixel or two off still meets its partner), and the mean absolute difference
// of the grey values is taken, as a fraction of full scale. Working papers and surveys score
// 0.003 to 0.004 and must stay below kPaperLikeness; every page must stay below kLikeness (the
// imported and vehicle papers score up to 0.010, a few points apart down the page). A page one
// percent apart in scale scores about 0.025, a blank page against a working paper about 0.08.
//
// Needs soffice, pdftotext and pdftoppm; skipped without them. Label: slow.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"
#include "library/core/protection_password.h"
#include "tests/desktop/print/pdf_tools.h"
#include "tests/support/libreoffice.h"

namespace {

namespace fs = std::filesystem;

constexpr double kLikeness = 0.015;
constexpr double kPaperLikeness = 0.006;
constexpr std::size_t kTextSlack = 8;

using testing::pdf::pageCount;
using testing::pdf::run;

bool ok(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// The characters of page `page`, white space left out, in code point order.
std::u32string pageText(const fs::path& pdf, int page) {
  const std::string utf8 = testing::pdf::pageText(pdf, page);
  std::u32string text;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    char32_t u = len == 1 ? c : c & (0x7F >> len);
    for (int k = 1; k < len && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      u = (u << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(len);
    if (u != ' ' && u != '\n' && u != '\f' && u != '\r' && u != '\t') text += u;
  }
  std::sort(text.begin(), text.end());
  return text;
}

// How many characters one page has that the other lacks.
std::size_t textDifference(const std::u32string& a, const std::u32string& b) {
  std::u32string onlyA, onlyB;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
  std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
  return onlyA.size() + onlyB.size();
}

struct Picture {
  int width = 0, height = 0;
  std::vector<double> grey;
};

// Page `page` as a grey picture at 36 dpi (pdftoppm's PGM).
Picture render(const fs::path& pdf, int page, const fs::path& dir) {
  const fs::path stem = dir / "page";
  const std::string n = std::to_string(page);
  run("pdftoppm -r 36 -gray -singlefile -f " + n + " -l " + n + " '" + pdf.string() + "' '" + stem.string() +
      "'");
  std::ifstream in(stem.string() + ".pgm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  Picture p;
  in >> magic >> p.width >> p.height >> maxValue;
  in.get();
  std::vector<unsigned char> bytes(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  p.grey.assign(bytes.begin(), bytes.end());
  return p;
}

void blur(Picture& p) {
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<double> out(p.grey.size());
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        double sum = 0;
        int n = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const int xx = x + dx, yy = y + dy;
            if (xx < 0 || yy < 0 || xx >= p.width || yy >= p.height) continue;
            sum += p.grey[static_cast<std::size_t>(yy) * static_cast<std::size_t>(p.width) +
                          static_cast<std::size_t>(xx)];
            ++n;
          }
        out[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)] =
            sum / n;
      }
    p.grey = std::move(out);
  }
}

// Mean absolute difference of the blurred pictures, 0 (same) to 1.
double difference(Picture a, Picture b) {
  if (a.width != b.width || a.height != b.height || a.grey.empty()) return 1;
  blur(a);
  blur(b);
  double sum = 0;
  for (std::size_t i = 0; i < a.grey.size(); ++i) sum += std::abs(a.grey[i] - b.grey[i]);
  return sum / static_cast<double>(a.grey.size()) / 255.0;
}

class OfficeComparison : public testing::Test {
protected:
  static void SetUpTestSuite() {
    if (!ok("command -v soffice") || !ok("command -v pdftoppm")) return;
    dir_ = fs::temp_directory_path() / ("papergen-office-comparison-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    makeBooks();
  }
  static void TearDownTestSuite() {
    if (!dir_.empty() && !std::getenv("PAPERGEN_KEEP_TEST_FILES")) fs::remove_all(dir_);
  }
  void SetUp() override {
    PAPERGEN_NEED(test_support::haveSoffice(), "soffice");
    PAPERGEN_NEED(test_support::haveProgram("pdftoppm"), "pdftoppm");
  }

  static std::string papergen(const std::string& args) {
    return "PAPERGEN_REGISTRY='" + (dir_ / "registry").string() + "' '" + PAPERGEN_CLI + "' " + args;
  }

  // The demo's job on the sample: a new workbook, the machinery pasted in, papers and surveys.
  // "papers.xlsx" is it as the job leaves it; "template.xlsx" has every sheet shown.
  static void makeBooks() {
    const std::string book = "'" + (dir_ / "papers.xlsx").string() + "'";
    const std::string steps[] = {
        "new " + book,
        "run " + book + " qidongshiyincangcanshubiao",
        "run " + book + " xspapergencs --yes",
        "fill " + book + " 机器设备参数表 '" PAPERGEN_SAMPLES "/machinery.csv' --at C5",
        "set " + book + " \"'首页'!E3\" 2023-12-31",
        "run " + book + " xuanzhongshebeidigao --answer 1 --yes",
        "run " + book + " shengchengjiqishebeidigao --sheet 机器设备参数表 --yes",
        "run " + book + " shengchengshebeiyucheliangdigao --sheet 机器设备参数表 --yes",
        "run " + book + " xsjksbdgcs --yes",
        "fill " + book + " 进口设备参数表 '" PAPERGEN_SAMPLES "/imported.csv' --at C5",
        "fill " + book + " 进口设备参数表 '" PAPERGEN_SAMPLES "/imported-condition.csv' --at AC5",
        "run " + book + " xuanzhongshebeidigao --answer 1 --yes",
        "run " + book + " shengchengjiqishebeidigao --sheet 进口设备参数表 --yes",
        "run " + book + " xsjtdgcs --yes",
        "fill " + book + " 交通车辆参数表 '" PAPERGEN_SAMPLES "/vehicles.csv' --at C5",
        "run " + book + " xuanzhongshebeidigao --sheet 交通车辆参数表 --answer 1 --yes",
        "run " + book + " shengchengjiqishebeidigao --sheet 交通车辆参数表 --yes",
        "run " + book + " shengchengshebeiyucheliangdigao --sheet 交通车辆参数表 --answer 1 --yes",
    };
    for (const auto& s : steps) ASSERT_TRUE(ok(papergen(s))) << s;
    auto loaded = engine::xlsx::load(dir_ / "papers.xlsx");
    engine::Workbook& all = *loaded.workbook;
    all.unprotectStructure(core::protectionPassword());
    for (std::size_t i = 0; i < all.sheetCount(); ++i)
      all.setSheetVisibility(all.sheet(i), engine::Visibility::Visible);
    engine::xlsx::save(all, dir_ / "template.xlsx");
  }

  static void officePdf(const fs::path& book) {
    // A profile and a pipe of its own, so no other office is ever met.
    const fs::path profile = dir_ / "lo-profile";
    ok("timeout 300 soffice --headless --norestore -env:UserInstallation=file://" + profile.string() +
       " --convert-to pdf --outdir '" + (dir_ / "office").string() + "' '" + book.string() + "'");
  }

  // Our PDF of the sheets LibreOffice prints: the visible ones, in the workbook's order.
  static fs::path ourPdf(const fs::path& book) {
    auto loaded = engine::xlsx::load(book);
    std::string sheets;
    for (std::size_t i = 0; i < loaded.workbook->sheetCount(); ++i)
      if (loaded.workbook->sheet(i).visibility() == engine::Visibility::Visible)
        sheets += " --sheet '" + loaded.workbook->sheet(i).name() + "'";
    fs::path pdf = dir_ / ("ours-" + book.stem().string() + ".pdf");
    EXPECT_TRUE(ok(papergen("pdf '" + book.string() + "' '" + pdf.string() + "'" + sheets)));
    return pdf;
  }

  // `papers` names the sheets whose pages must match exactly.
  void compare(const fs::path& book, const std::vector<std::string>& papers) {
    officePdf(book);
    const fs::path theirs = dir_ / "office" / (book.stem().string() + ".pdf");
    ASSERT_TRUE(fs::exists(theirs)) << "LibreOffice made no PDF of " << book;
    const fs::path ours = ourPdf(book);
    const int pages = pageCount(theirs);
    ASSERT_GT(pages, 0);
    ASSERT_EQ(pageCount(ours), pages);
    for (int p = 1; p <= pages; ++p) {
      const std::u32string ourText = pageText(ours, p);
      const bool paper = std::any_of(papers.begin(), papers.end(), [&](const std::string& marker) {
        return testing::pdf::pageText(theirs, p).find(marker) != std::string::npos;
      });
      const std::size_t textDiff = textDifference(ourText, pageText(theirs, p));
      EXPECT_LE(textDiff, paper ? 0 : kTextSlack) << "page " << p;
      const double d = difference(render(ours, p, dir_), render(theirs, p, dir_));
      EXPECT_LT(d, paper ? kPaperLikeness : kLikeness) << "page " << p;
      std::printf("%s page %d%s: characters differing %zu, picture difference %.4f\n", book.stem().c_str(), p,
                  paper ? " (paper)" : "", textDiff, d);
    }
  }

  static inline fs::path dir_;
};

// Machinery working papers and surveys carry their number in the page's head. The imported and
// vehicle papers are held to the measures of the other sheets: they land a point or two apart
// down the page (both about 0.008 to 0.010).
const std::vector<std::string> kPaperMarks = {"设备底稿编号", "调查表编号"};

TEST_F(OfficeComparison, WorkingPapersAndSurveys) { compare(dir_ / "papers.xlsx", kPaperMarks); }

TEST_F(OfficeComparison, EverySheetOfTheTemplate) { compare(dir_ / "template.xlsx", kPaperMarks); }

}  // namespace
