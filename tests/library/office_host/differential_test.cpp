// The same commands on both hosts, from the same file, compared cell by cell. The test starts a
// headless office of its own (its own pipe and profile) and stops it at the end; every command
// runs through the papergen command, once with the embedded host and once with the office host.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/style.h"
#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"
#include "library/host/office/office_host.h"
#include "tests/support/files.h"
#include "tests/support/papergen_process.h"

namespace fs = std::filesystem;

namespace {

std::string read(const fs::path& file) { return test_support::readFile(file); }

// A colour as the palette index the commands read, or -4105 for automatic.
int paletteIndexOf(const engine::Color& c) {
  if (c.kind == engine::Color::Kind::Indexed) return c.index == 0 ? 1 : c.index;  // 0 renders black
  if (c.kind == engine::Color::Kind::Auto) return -4105;
  for (int i = 1; i <= 56; ++i)
    if (engine::paletteRgb(i) == c.rgb) return i;
  return -1;
}

std::string show(const engine::Value& v) {
  switch (v.type()) {
    case engine::Value::Type::Empty:
      return "(empty)";
    case engine::Value::Type::Number: {
      std::ostringstream s;
      s.precision(15);
      s << v.asNumber();
      return s.str();
    }
    case engine::Value::Type::Text:
      return "\"" + v.asText() + "\"";
    case engine::Value::Type::Boolean:
      return v.asBoolean() ? "TRUE" : "FALSE";
    case engine::Value::Type::Error:
      return std::string(engine::errorText(v.asError()));
  }
  return "?";
}

bool sameValue(const engine::Value& a, const engine::Value& b) {
  const bool aBlank = a.isEmpty() || (a.isText() && a.asText().empty());
  const bool bBlank = b.isEmpty() || (b.isText() && b.asText().empty());
  if (aBlank || bBlank) return aBlank && bBlank;
  if (a.isNumber() && b.isNumber())
    return std::fabs(a.asNumber() - b.asNumber()) <= 1e-9 * std::max(1.0, std::fabs(a.asNumber()));
  if (a.isBoolean() && b.isNumber())
    return (a.asBoolean() ? 1.0 : 0.0) == b.asNumber();  // the office has no booleans
  return show(a) == show(b);
}

// Every difference between the workbook the embedded host wrote and the one the office wrote.
std::vector<std::string> differences(const fs::path& embeddedFile, const fs::path& officeFile) {
  const std::set<std::string> knownUnprotected = {"机器设备评估工作底稿", "国产设备状况调查表"};
  auto e = engine::xlsx::load(embeddedFile).workbook;
  auto o = engine::xlsx::load(officeFile).workbook;
  std::vector<std::string> diffs;
  auto differ = [&](const std::string& where, const std::string& a, const std::string& b) {
    if (a != b && diffs.size() < 60) diffs.push_back(where + ": embedded " + a + ", office " + b);
  };
  differ("sheet count", std::to_string(e->sheetCount()), std::to_string(o->sheetCount()));
  if (diffs.size()) return diffs;
  for (std::size_t i = 0; i < e->sheetCount(); ++i) {
    engine::Worksheet& a = e->sheet(i);
    engine::Worksheet& b = o->sheet(i);
    const std::string s = "'" + a.name() + "'";
    differ(s + " name", a.name(), b.name());
    differ(s + " visible", std::to_string(a.visibility() == engine::Visibility::Visible),
           std::to_string(b.visibility() == engine::Visibility::Visible));
    // Known difference (README): the office's file drops the protection of the sheets the
    // commands fill by block copies, though the office reports them protected.
    if (!knownUnprotected.count(a.name()))
      differ(s + " protected", std::to_string(a.isProtected()), std::to_string(b.isProtected()));
    std::ostringstream breaksA, breaksB;
    for (int r : a.rowBreaks()) breaksA << r << ' ';
    for (int r : b.rowBreaks()) breaksB << r << ' ';
    differ(s + " page breaks", breaksA.str(), breaksB.str());
    std::set<std::pair<int, int>> cells;
    for (auto* sheet : {&a, &b})
      for (int r = 1; r <= sheet->maxRow(); ++r)
        for (const auto& entry : sheet->rowCells(r)) cells.insert({r, entry.col});
    for (const auto& [r, c] : cells) {
      const engine::CellAddr at{r, c};
      const std::string where = s + "!" + engine::toA1(at);
      const engine::Cell* ca = a.cellAt(at);
      const engine::Cell* cb = b.cellAt(at);
      const engine::Value va = ca ? ca->value : engine::Value();  // as the host computed it
      const engine::Value vb = cb ? cb->value : engine::Value();
      if (!sameValue(va, vb)) differ(where + " value", show(va), show(vb));
      differ(where + " formula", a.formulaA1(at), b.formulaA1(at));
      const auto& sa = e->styles().get(a.effectiveStyle(at));
      const auto& sb = o->styles().get(b.effectiveStyle(at));
      differ(where + " font colour", std::to_string(paletteIndexOf(sa.font.color)),
             std::to_string(paletteIndexOf(sb.font.color)));
      const bool fillA = sa.fill.pattern != engine::Pattern::None,
                 fillB = sb.fill.pattern != engine::Pattern::None;
      differ(where + " fill colour", fillA ? std::to_string(paletteIndexOf(sa.fill.foreground)) : "none",
             fillB ? std::to_string(paletteIndexOf(sb.fill.foreground)) : "none");
    }
    const int rows = std::max(a.maxRow(), b.maxRow());
    for (int r = 1; r <= rows; ++r) {
      // Known difference (README): a row at its sheet's default height on both sides is a
      // default row; the defaults differ after rows were deleted.
      if (a.rowHeight(r) == a.defaultRowHeight() && b.rowHeight(r) == b.defaultRowHeight()) continue;
      char ha[32], hb[32];
      std::snprintf(ha, sizeof ha, "%.2f", a.rowHeight(r));
      std::snprintf(hb, sizeof hb, "%.2f", b.rowHeight(r));
      differ(s + " row " + std::to_string(r) + " height", ha, hb);
      differ(s + " row " + std::to_string(r) + " hidden", std::to_string(a.rowInfo(r).hidden),
             std::to_string(b.rowInfo(r).hidden));
    }
    const int columns = std::max(a.maxColumn(), b.maxColumn());
    for (int c = 1; c <= columns; ++c) {
      differ(s + " column " + std::to_string(c) + " hidden", std::to_string(a.columnInfo(c).hidden),
             std::to_string(b.columnInfo(c).hidden));
    }
  }
  return diffs;
}

class Differential : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder_ = new test_support::TempFolder("papergen-differential");
    dir_ = new fs::path(folder_->path());
    settings_ = new host::office::OfficeSettings;
    settings_->pipe = "papergen-differential-" + std::to_string(::getpid());
    settings_->profile = (*dir_ / "office-profile").string();
    settings_->headless = true;
    office_ = new host::office::OwnOffice(*settings_);
  }
  static void TearDownTestSuite() {
    delete office_;  // stops the office it started
    delete settings_;
    delete dir_;
    delete folder_;
  }

  // Runs papergen on the given host, with no terminal and a registry of the test's own.
  static Result papergen(const std::string& hostName, const std::vector<std::string>& args) {
    return runPapergen(*dir_, args, "",
                       {{"PAPERGEN_HOST", hostName},
                        {"PAPERGEN_OFFICE_PIPE", settings_->pipe},
                        {"PAPERGEN_OFFICE_PROFILE", settings_->profile},
                        {"PAPERGEN_OFFICE_HEADLESS", "1"}});
  }

  // Runs one step on a copy of the workbook per host and expects the same answer from both;
  // the copies then go on separately.
  void onBoth(const std::vector<std::string>& argsWithBook, const fs::path& embeddedBook,
              const fs::path& officeBook) {
    auto with = [&](const fs::path& book) {
      std::vector<std::string> args = argsWithBook;
      for (auto& a : args)
        if (a == "BOOK") a = book.string();
      return args;
    };
    const Result e = papergen("embedded", with(embeddedBook));
    const Result o = papergen("office", with(officeBook));
    const std::string step = argsWithBook[0] + " " + argsWithBook[2];
    EXPECT_EQ(e.status, o.status) << step << "\nembedded: " << e.err << "\noffice: " << o.err;
    EXPECT_EQ(e.out, o.out) << step;
  }

  // Widths through the hosts: the office's file counts characters of its own default font.
  static void expectSameColumnWidths(const fs::path& embeddedBook, const fs::path& officeBook,
                                     const std::string& sheet) {
    auto e = engine::xlsx::load(embeddedBook).workbook;
    host::office::OfficeApplication app(*settings_);
    host::Workbook& book = app.open(officeBook);
    host::Worksheet& o = book.worksheet(sheet);
    for (int c = 1; c <= 12; ++c)
      EXPECT_NEAR(o.cells(1, c).columnWidth(), e->findSheet(sheet)->columnWidth(c), 0.011)
          << sheet << " column " << c;
    book.close();
    app.disconnect();
  }

  static inline test_support::TempFolder* folder_ = nullptr;
  static inline fs::path* dir_ = nullptr;
  static inline host::office::OfficeSettings* settings_ = nullptr;
  static inline host::office::OwnOffice* office_ = nullptr;
};

TEST_F(Differential, MachineryScenarioGivesTheSameWorkbookOnBothHosts) {
  // Assets on rows 5, 6 and 9 of the parameter sheet; rows 7 and 8 stay empty.
  const fs::path start = *dir_ / "start.xlsx";
  ASSERT_EQ(papergen("embedded", {"new", start.string()}).status, 0);
  ASSERT_EQ(papergen("embedded", {"run", start.string(), "qidongshiyincangcanshubiao"}).status, 0);
  ASSERT_EQ(papergen("embedded", {"run", start.string(), "xspapergencs", "--yes"}).status, 0);
  std::ifstream sample(fs::path(PAPERGEN_SAMPLES) / "machinery.csv");
  std::string line1, line2, line3;
  std::getline(sample, line1);
  std::getline(sample, line2);
  std::getline(sample, line3);
  std::ofstream(*dir_ / "rows5-6.csv") << line1 << "\n" << line2 << "\n";
  std::ofstream(*dir_ / "row9.csv") << line3 << "\n";
  ASSERT_EQ(papergen("embedded", {"fill", start.string(), "机器设备参数表", (*dir_ / "rows5-6.csv").string(),
                                  "--at", "C5"})
                .status,
            0);
  ASSERT_EQ(papergen("embedded",
                     {"fill", start.string(), "机器设备参数表", (*dir_ / "row9.csv").string(), "--at", "C9"})
                .status,
            0);
  ASSERT_EQ(papergen("embedded", {"set", start.string(), "'首页'!E3", "2023-12-31"}).status, 0);

  const fs::path embeddedBook = *dir_ / "embedded.xlsx", officeBook = *dir_ / "office.xlsx";
  fs::copy_file(start, embeddedBook);
  fs::copy_file(start, officeBook);
  const std::vector<std::vector<std::string>> steps = {
      {"run", "BOOK", "xuanzhongshebeidigao", "--answer", "7", "--yes"},
      {"run", "BOOK", "shengchengjiqishebeidigao", "--sheet", "机器设备参数表", "--yes"},
      {"run", "BOOK", "shengchengshebeiyucheliangdigao", "--sheet", "机器设备参数表", "--yes"},
      {"run", "BOOK", "qingkongjiqishebeidigao", "--sheet", "机器设备参数表", "--yes"},
  };
  for (const auto& step : steps) {
    onBoth(step, embeddedBook, officeBook);
    if (step[2] == "shengchengjiqishebeidigao")
      expectSameColumnWidths(embeddedBook, officeBook, "机器设备评估工作底稿");
    const auto diffs = differences(embeddedBook, officeBook);
    std::string all;
    for (const auto& d : diffs) all += "  " + d + "\n";
    EXPECT_TRUE(diffs.empty()) << "after " << step[2] << ":\n" << all;
  }
}

// The other two asset types, every row of their samples: select, papers, surveys where the type
// has them, and clearing, compared after each step. Their pages differ from the machinery page
// in blocks, heights and cells, which the office host stacks by the same devices.
TEST_F(Differential, ImportedAndVehicleScenariosGiveTheSameWorkbookOnBothHosts) {
  struct Scenario {
    const char* name;
    const char* showMethod;
    const char* sheet;
    const char* samples;
    bool surveys;
  };
  for (const Scenario& scenario :
       {Scenario{"imported", "xsjksbdgcs", "进口设备参数表", "imported.csv", false},
        Scenario{"vehicles", "xsjtdgcs", "交通车辆参数表", "vehicles.csv", true}}) {
    SCOPED_TRACE(scenario.name);
    const fs::path start = *dir_ / (std::string(scenario.name) + "-start.xlsx");
    ASSERT_EQ(papergen("embedded", {"new", start.string()}).status, 0);
    ASSERT_EQ(papergen("embedded", {"run", start.string(), "qidongshiyincangcanshubiao"}).status, 0);
    ASSERT_EQ(papergen("embedded", {"run", start.string(), scenario.showMethod, "--yes"}).status, 0);
    ASSERT_EQ(papergen("embedded", {"fill", start.string(), scenario.sheet,
                                    (fs::path(PAPERGEN_SAMPLES) / scenario.samples).string(), "--at", "C5"})
                  .status,
              0);
    ASSERT_EQ(papergen("embedded", {"set", start.string(), "'首页'!E3", "2023-12-31"}).status, 0);

    const fs::path embeddedBook = *dir_ / (std::string(scenario.name) + "-embedded.xlsx"),
                   officeBook = *dir_ / (std::string(scenario.name) + "-office.xlsx");
    fs::copy_file(start, embeddedBook);
    fs::copy_file(start, officeBook);
    std::vector<std::vector<std::string>> steps = {
        {"run", "BOOK", "xuanzhongshebeidigao", "--answer", "7", "--yes"},
        {"run", "BOOK", "shengchengjiqishebeidigao", "--sheet", scenario.sheet, "--yes"},
    };
    if (scenario.surveys)
      steps.push_back({"run", "BOOK", "shengchengshebeiyucheliangdigao", "--sheet", scenario.sheet, "--yes"});
    steps.push_back({"run", "BOOK", "qingkongjiqishebeidigao", "--sheet", scenario.sheet, "--yes"});
    for (const auto& step : steps) {
      onBoth(step, embeddedBook, officeBook);
      const auto diffs = differences(embeddedBook, officeBook);
      std::string all;
      for (const auto& d : diffs) all += "  " + d + "\n";
      EXPECT_TRUE(diffs.empty()) << "after " << step[2] << ":\n" << all;
    }
  }
}

// A batch's row heights, many short runs of a few heights, go in once per height through the
// office's view: every row gets its height, and the person's view stays on the sheet it showed.
TEST_F(Differential, ManyRowHeightsGoInAtOnceAndLeaveTheViewAsItWas) {
  const fs::path file = *dir_ / "heights.xlsx";
  engine::Workbook wb;
  wb.addSheet("shown").setValue({1, 1}, engine::Value::text("here"));
  wb.addSheet("rows");
  engine::xlsx::save(wb, file);
  // A first command through a papergen process, as the other tests begin: an office on a fresh
  // profile can drop the first bridge a process makes while it finishes starting.
  ASSERT_EQ(papergen("office", {"set", file.string(), "'shown'!B1", "first"}).status, 0);
  auto expected = [](int row) { return row == 41 ? 20.0 : row % 2 ? 12.75 : 33.0; };
  {
    host::office::OfficeApplication app(*settings_);
    host::Worksheet& rows = app.open(file).worksheet("rows");
    host::Worksheet& shown = app.activeWorkbook().worksheet("shown");
    std::vector<double> before;
    for (int r = 1; r <= 41; ++r) before.push_back(shown.cells(r, 1).rowHeight());
    for (int r = 1; r <= 41; ++r) rows.cells(r, 1).setRowHeight(expected(r));
    app.flush();
    for (int r = 1; r <= 41; ++r) {
      EXPECT_NEAR(rows.cells(r, 1).rowHeight(), expected(r), 0.01) << "row " << r;
      EXPECT_EQ(shown.cells(r, 1).rowHeight(), before[static_cast<std::size_t>(r - 1)])
          << "row " << r << " of the sheet the view shows";
    }
    app.disconnect();
  }
  // The document stays open in the office: its view is read afresh.
  host::office::OfficeApplication again(*settings_);
  ASSERT_EQ(again.workbookCount(), 1u);
  EXPECT_EQ(again.activeWorkbook().activeSheet().name(), "shown");
  again.activeWorkbook().close();
  again.disconnect();
}

TEST_F(Differential, ForeignWorkbookAndRefusalsUnderProtectionAreTheSame) {
  const fs::path foreign = *dir_ / "foreign.xlsx";
  engine::Workbook other;
  other.addSheet("数据").setValue({1, 1}, engine::Value::number(1));
  engine::xlsx::save(other, foreign);
  const fs::path foreignE = *dir_ / "foreign-e.xlsx", foreignO = *dir_ / "foreign-o.xlsx";
  fs::copy_file(foreign, foreignE);
  fs::copy_file(foreign, foreignO);
  const std::string bytesE = read(foreignE), bytesO = read(foreignO);
  onBoth({"run", "BOOK", "shengchengjiqishebeidigao", "--yes"}, foreignE, foreignO);
  EXPECT_EQ(read(foreignE), bytesE);
  EXPECT_EQ(read(foreignO), bytesO);

  // A locked cell of a protected sheet, and a formula that does not parse: refused alike, and
  // the files stay as they were.
  const fs::path book = *dir_ / "protected.xlsx";
  engine::Workbook wb;
  auto& locked = wb.addSheet("cs");
  locked.setValue({1, 1}, engine::Value::text("kept"));
  locked.protect("pw");
  wb.addSheet("open").setValue({1, 1}, engine::Value::number(2));
  engine::xlsx::save(wb, book);
  const fs::path bookE = *dir_ / "protected-e.xlsx", bookO = *dir_ / "protected-o.xlsx";
  fs::copy_file(book, bookE);
  fs::copy_file(book, bookO);
  const std::string before = read(bookO);
  const Result e = papergen("embedded", {"set", bookE.string(), "'cs'!A1", "changed"});
  const Result o = papergen("office", {"set", bookO.string(), "'cs'!A1", "changed"});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("cannot write to 'cs'!A1: the cell is locked and the sheet is protected"),
            std::string::npos)
      << o.err;
  EXPECT_EQ(e.err, o.err);
  EXPECT_EQ(read(bookO), before);
  const Result badE = papergen("embedded", {"set", bookE.string(), "'open'!B2", "=1+"});
  const Result badO = papergen("office", {"set", bookO.string(), "'open'!B2", "=1+"});
  EXPECT_EQ(badE.status, 1);
  EXPECT_EQ(badO.status, 1);
  EXPECT_EQ(read(bookO), before);
}

// A command starts where the person is: the active sheet and cell that the workbook opens with,
// read from the office's view as the embedded host reads them from the file. Ctrl+D (xzdg) on
// the directory row under the cursor shows, then hides, its paper on both hosts alike.
TEST_F(Differential, ACommandStartsAtThePersonsCursor) {
  const fs::path start = *dir_ / "cursor.xlsx";
  ASSERT_EQ(papergen("embedded", {"new", start.string()}).status, 0);
  // Saved with "首页" active and its cursor on the directory row 12.
  ASSERT_EQ(papergen("embedded", {"run", start.string(), "xzdg", "--sheet", "首页", "--cell", "C12"}).status,
            0);
  const fs::path embeddedBook = *dir_ / "cursor-e.xlsx", officeBook = *dir_ / "cursor-o.xlsx";
  fs::copy_file(start, embeddedBook);
  fs::copy_file(start, officeBook);
  onBoth({"run", "BOOK", "xzdg"}, embeddedBook, officeBook);
  const Result o = papergen("office", {"dump", officeBook.string(), "--sheet", "首页", "--range", "D12"});
  EXPECT_EQ(o.out.find("选择超出范围"), std::string::npos);
  const auto diffs = differences(embeddedBook, officeBook);
  std::string all;
  for (const auto& d : diffs) all += "  " + d + "\n";
  EXPECT_TRUE(diffs.empty()) << all;
  auto e = engine::xlsx::load(embeddedBook).workbook;
  EXPECT_TRUE(e->findSheet("首页")->value(*engine::parseA1Cell("D12")).isEmpty() ||
              e->findSheet("首页")->value(*engine::parseA1Cell("D12")).asText().empty())
      << "the second Ctrl+D hid the paper the first one showed";
}

}  // namespace
