// The built workbook template, read back from its file as every new workbook will be: the
// sheets, fixed cells, directory and protection the commands rely on, the formulas of the
// parameter sheets' fixed cells, and the page templates' own arithmetic.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/base/dates.h"
#include "engine/xlsx/xlsx.h"
#include "library/core/protection_password.h"
#include "library/core/workbook_model.h"
#include "library/layout/pages.h"
#include "library/layout/parameter_sheets.h"

namespace {

namespace model = core::model;
using engine::CellAddr;
using engine::Value;
using engine::Visibility;
using engine::Workbook;
using engine::Worksheet;

// The setting the builder read when it protected the template.
using core::protectionPassword;

// Turns an A1 address such as "C5" into the engine's cell address.
CellAddr at(std::string_view a1) { return *engine::parseA1Cell(a1); }

// Reads the built template file again on every call, so each test changes a copy of its own. The
// content kind and load warnings are handed back only when asked for.
std::unique_ptr<Workbook> loadTemplate(engine::xlsx::ContentKind* kind = nullptr,
                                       std::vector<std::string>* warnings = nullptr) {
  auto loaded = engine::xlsx::load(PAPERGEN_TEMPLATE_FILE);
  if (kind) *kind = loaded.kind;
  if (warnings) *warnings = loaded.warnings;
  return std::move(loaded.workbook);
}

// Throws with the sheet's name, so a missing sheet fails the test with a readable message instead
// of a null dereference.
Worksheet& sheetOf(Workbook& book, std::string_view name) {
  Worksheet* ws = book.findSheet(name);
  if (!ws) throw std::runtime_error("no sheet " + std::string(name));
  return *ws;
}

// A cell is free when it has no record, or a record with neither a value nor a formula. Formatting
// alone does not occupy it.
bool isFree(const Worksheet& ws, std::string_view a1) {
  const engine::Cell* c = ws.cellAt(at(a1));
  return !c || (c->value.isEmpty() && c->formula.empty());
}

// Reads the lock flag from the style in effect at the cell, not only from a style set on the cell
// itself.
bool isLocked(const Worksheet& ws, std::string_view a1) {
  return ws.workbook().styles().get(ws.effectiveStyle(at(a1))).locked;
}

// A non-number records a failure that shows the cell's text and yields 0, so the test runs on and
// reports every wrong cell.
double num(Worksheet& ws, std::string_view a1) {
  const Value v = ws.value(at(a1));
  if (!v.isNumber()) ADD_FAILURE() << a1 << " holds " << v.toDisplayText();
  return v.isNumber() ? v.asNumber() : 0;
}

// ---------------------------------------------------------------- sheets and protection

enum class Guard { None, Plain, Full };

// None means unprotected. Plain means protected with default options. Full means protected while
// also allowing cells to be formatted.
struct SheetExpectation {
  std::string_view name;
  Visibility visibility;
  Guard guard;
};

TEST(Template, HoldsEverySheetOfTheWorkbookModelWithItsVisibilityAndProtection) {
  engine::xlsx::ContentKind kind{};
  std::vector<std::string> warnings;
  auto book = loadTemplate(&kind, &warnings);
  EXPECT_EQ(kind, engine::xlsx::ContentKind::Template);
  // GoogleTest builds the message only when the check fails, so front() is never read from an
  // empty vector.
  EXPECT_TRUE(warnings.empty()) << warnings.front();  // nothing the model does not hold

  const SheetExpectation expected[] = {
      {model::kHomeSheet, Visibility::Visible, Guard::Plain},
      {model::kInstructionsSheet, Visibility::Visible, Guard::Plain},
      {model::kSettingsSheet, Visibility::Hidden, Guard::Plain},
      {model::kMachineryParameters, Visibility::Hidden, Guard::Full},
      {model::kImportedParameters, Visibility::Hidden, Guard::Full},
      {model::kVehicleParameters, Visibility::Hidden, Guard::Full},
      {model::kMachineryPapers, Visibility::Hidden, Guard::None},
      {model::kDomesticSurveys, Visibility::Hidden, Guard::None},
      {model::kImportedPapers, Visibility::Hidden, Guard::None},
      {model::kVehiclePapers, Visibility::Hidden, Guard::None},
      {model::kVehicleSurveys, Visibility::Hidden, Guard::None},
      // The generators write the page templates without unprotecting them.
      {model::kMachineryPageTemplate, Visibility::Hidden, Guard::None},
      {model::kDomesticSurveyTemplate, Visibility::Hidden, Guard::None},
      {model::kImportedPageTemplate, Visibility::Hidden, Guard::None},
      {model::kVehiclePageTemplate, Visibility::Hidden, Guard::None},
      {model::kVehicleSurveyTemplate, Visibility::Hidden, Guard::None},
  };
  // Every protected sheet and the workbook structure must open with this one setting.
  const std::string password = protectionPassword();
  // Apart from allowing cell formatting, full protection keeps the default options.
  engine::ProtectionOptions full;
  full.allowFormattingCells = true;
  for (const auto& e : expected) {
    SCOPED_TRACE(std::string(e.name));
    const Worksheet* ws = book->findSheet(e.name);
    ASSERT_NE(ws, nullptr);
    EXPECT_EQ(ws->visibility(), e.visibility);
    EXPECT_EQ(ws->isProtected(), e.guard != Guard::None);
    if (e.guard == Guard::None) continue;
    EXPECT_TRUE(engine::verifyPassword(ws->protection().password, password));
    EXPECT_EQ(ws->protection().options, e.guard == Guard::Full ? full : engine::ProtectionOptions{});
  }
  EXPECT_TRUE(book->isStructureProtected());
  EXPECT_TRUE(engine::verifyPassword(book->protection().password, password));
  // The wrong password must be rejected, so verifyPassword is shown to tell passwords apart.
  EXPECT_FALSE(engine::verifyPassword(book->protection().password, password + "x"));
  // A new workbook opens on the home sheet.
  EXPECT_EQ(book->activeSheet().name(), model::kHomeSheet);
}

TEST(Template, SettingsSheetKeepsItsColumnsAndHeadingsOutOfSight) {
  auto book = loadTemplate();
  const Worksheet& cs = sheetOf(*book, model::kSettingsSheet);
  // Columns 1 to 21 (A to U) are hidden. Column 22 (V) must stay visible, which pins the hidden
  // stretch to exactly 21 columns.
  for (int col = 1; col <= 21; ++col) EXPECT_TRUE(cs.columnInfo(col).hidden) << col;
  EXPECT_FALSE(cs.columnInfo(22).hidden);
  EXPECT_FALSE(cs.view().showHeadings);
}

// ---------------------------------------------------------------- fixed cells

enum class Holds { Text, Number, Nothing, NumberFormula, TextFormula };

// text is read only for Holds::Text and number only for Holds::Number. Other rows leave them at
// their defaults.
struct FixedCell {
  std::string_view sheet;
  std::string_view cell;
  Holds holds;
  bool typed = false;  // a person types here: unlocked on the protected sheet
  std::string_view text = {};
  double number = 0;
};

TEST(Template, FixedCellsHoldWhatTheCommandsRead) {
  auto book = loadTemplate();
  // The directory's last row is fixed at 40 in the settings sheet. Each parameter sheet's A1
  // starts at 1, and each C1 is a formula that stays unlocked for typing.
  const FixedCell cells[] = {
      {model::kSettingsSheet, model::kMarkerCell, Holds::Text, false, model::kWorkbookMarker},
      {model::kSettingsSheet, model::kTypeCodeCell, Holds::Nothing},
      {model::kSettingsSheet, model::kLastDirectoryRowCell, Holds::Number, false, {}, 40},
      {model::kSettingsSheet, model::kShownPapersCell, Holds::NumberFormula},
      {model::kSettingsSheet, model::kShowHideGuardCell, Holds::Number, false, {}, 0},
      {model::kHomeSheet, "C3", Holds::Nothing, true},  // 被评估单位
      {model::kHomeSheet, "E3", Holds::Nothing, true},  // 评估基准日

      {model::kMachineryParameters, "A1", Holds::Number, true, {}, 1},
      {model::kMachineryParameters, "B1", Holds::NumberFormula},
      {model::kMachineryParameters, "C1", Holds::NumberFormula, true},
      {model::kMachineryParameters, "J1", Holds::TextFormula},
      {model::kMachineryParameters, "M1", Holds::NumberFormula},
      {model::kMachineryParameters, "B3", Holds::NumberFormula},

      {model::kImportedParameters, "A1", Holds::Number, true, {}, 1},
      {model::kImportedParameters, "B1", Holds::NumberFormula},
      {model::kImportedParameters, "C1", Holds::NumberFormula, true},
      {model::kImportedParameters, "AJ3", Holds::TextFormula},
      {model::kImportedParameters, "AK1", Holds::NumberFormula},

      {model::kVehicleParameters, "A1", Holds::Number, true, {}, 1},
      {model::kVehicleParameters, "A3", Holds::Number, false, {}, 1},
      {model::kVehicleParameters, "B1", Holds::NumberFormula},
      {model::kVehicleParameters, "C1", Holds::NumberFormula, true},
      {model::kVehicleParameters, "AI1", Holds::NumberFormula},
      {model::kVehicleParameters, "AI3", Holds::TextFormula},
      {model::kVehicleParameters, "AJ1", Holds::NumberFormula},
      {model::kVehicleParameters, "AJ3", Holds::TextFormula},

      {model::kMachineryPapers, "A3", Holds::Text, false,
       "您目前尚未生成设备底稿，请返回“机器设备参数表”页录入基本信息后制作此底稿"},
      {model::kDomesticSurveys, "B1", Holds::Text, false,
       "您目前尚未生成设备调查表，请返回“机器设备参数表”页录入基本信息后制作此底稿"},
      {model::kImportedPapers, "A1", Holds::Text, false,
       "您目前尚未生成此底稿，请返回“进口设备参数表”页录入基本信息后制作此底稿"},
      {model::kVehiclePapers, "B1", Holds::Text, false,
       "您目前尚未生成此底稿，请返回“交通车辆参数表”页录入基本信息后制作此底稿"},
      {model::kVehicleSurveys, "B1", Holds::Text, false,
       "您目前尚未生成调查表，请返回“交通车辆参数表”页录入基本信息后制作此底稿"},
  };
  for (const auto& f : cells) {
    SCOPED_TRACE(std::string(f.sheet) + "!" + std::string(f.cell));
    Worksheet& ws = sheetOf(*book, f.sheet);
    const engine::Cell* c = ws.cellAt(at(f.cell));
    const Value v = ws.value(at(f.cell));
    // A formula cell is a record whose formula text is not empty. Its value is the computed result
    // that the Holds cases check.
    const bool formula = c && !c->formula.empty();
    switch (f.holds) {
      case Holds::Text:
        EXPECT_FALSE(formula);
        ASSERT_TRUE(v.isText());
        EXPECT_EQ(v.asText(), f.text);
        break;
      case Holds::Number:
        EXPECT_FALSE(formula);
        ASSERT_TRUE(v.isNumber());
        EXPECT_EQ(v.asNumber(), f.number);
        break;
      case Holds::Nothing:
        EXPECT_TRUE(isFree(ws, f.cell));
        break;
      case Holds::NumberFormula:
        EXPECT_TRUE(formula);
        EXPECT_TRUE(v.isNumber()) << v.toDisplayText();
        break;
      case Holds::TextFormula:
        EXPECT_TRUE(formula);
        EXPECT_TRUE(v.isText()) << v.toDisplayText();
        break;
    }
    // Locking is checked only on protected sheets. Elsewhere the flag has no effect and may take
    // any value.
    if (ws.isProtected()) {
      EXPECT_EQ(isLocked(ws, f.cell), !f.typed);
    }
  }
  // The base dates follow the home sheet's until someone types over them.
  Worksheet& home = sheetOf(*book, model::kHomeSheet);
  // enterText parses "2024-6-30" as typed input. The loop below expects the result to be a date
  // serial.
  home.unprotect(protectionPassword());
  home.enterText(at("E3"), "2024-6-30");
  for (auto name : model::kParameterSheets) {
    Worksheet& ws = sheetOf(*book, name);
    // Every parameter sheet's C1 formula must yield the same serial as the home sheet, shown
    // through a format containing yyyy.
    EXPECT_EQ(ws.value(at("C1")).asNumber(), *engine::dateSerial(2024, 6, 30)) << name;
    EXPECT_NE(book->styles().get(ws.effectiveStyle(at("C1"))).numberFormat.find("yyyy"), std::string::npos);
  }
}

// ---------------------------------------------------------------- the directory

TEST(Template, DirectoryListsEveryPaperSheetWithItsShownState) {
  auto book = loadTemplate();
  Worksheet& home = sheetOf(*book, model::kHomeSheet);
  Worksheet& cs = sheetOf(*book, model::kSettingsSheet);
  // Directory rows run from kFirstDirectoryRow to the row stored in the settings sheet, which must
  // reach at least the row of the vehicle surveys.
  const int last = static_cast<int>(cs.value(at(model::kLastDirectoryRowCell)).asNumber());
  ASSERT_GE(last, model::kVehicleSurveysRow);

  // Sheets that must never appear in the directory: the home, settings and instructions sheets,
  // the parameter sheets and the page templates.
  const std::set<std::string_view> unlisted = {model::kHomeSheet,
                                               model::kSettingsSheet,
                                               model::kInstructionsSheet,
                                               model::kMachineryParameters,
                                               model::kImportedParameters,
                                               model::kVehicleParameters,
                                               model::kMachineryPageTemplate,
                                               model::kDomesticSurveyTemplate,
                                               model::kImportedPageTemplate,
                                               model::kVehiclePageTemplate,
                                               model::kVehicleSurveyTemplate};
  // Each generated paper sheet sits on its own fixed directory row.
  const std::pair<int, std::string_view> generated[] = {{model::kMachineryPapersRow, model::kMachineryPapers},
                                                        {model::kDomesticSurveysRow, model::kDomesticSurveys},
                                                        {model::kImportedPapersRow, model::kImportedPapers},
                                                        {model::kVehiclePapersRow, model::kVehiclePapers},
                                                        {model::kVehicleSurveysRow, model::kVehicleSurveys}};

  std::set<std::string> names;
  int shown = 0;
  for (int row = model::kFirstDirectoryRow; row <= last; ++row) {
    const std::string r = std::to_string(row);
    SCOPED_TRACE("row " + r);
    // The paper chooser stops at the first empty name, so none may be empty before row 40.
    const Value name = home.value(at("C" + r));
    ASSERT_TRUE(name.isText());
    const Worksheet* paper = book->findSheet(name.asText());
    ASSERT_NE(paper, nullptr) << name.asText();
    // insert returns false for a name already seen, which catches a sheet listed twice.
    EXPECT_TRUE(names.insert(name.asText()).second) << "listed twice";
    EXPECT_EQ(unlisted.count(name.asText()), 0u);

    const Value mark = home.value(at("D" + r));
    const bool visible = paper->visibility() == Visibility::Visible;
    // The mark in column D must equal kShownMark exactly when the listed sheet is visible. Any
    // other text, or none, means hidden.
    EXPECT_EQ(mark.isText() && mark.asText() == model::kShownMark, visible);
    if (visible) ++shown;
    const auto& font = book->styles().get(home.effectiveStyle(at("C" + r))).font;
    // Rows from kMachineryPapersRow down always use the cleared colour. Rows above it use the
    // shown colour or the hidden-by-user colour, according to the sheet's visibility.
    const int colour = row >= model::kMachineryPapersRow ? model::kColorCleared
                       : visible                         ? model::kColorShown
                                                         : model::kColorHiddenByUser;
    EXPECT_EQ(font.color, engine::Color::indexed(colour));
  }
  for (const auto& [row, sheet] : generated) {
    EXPECT_EQ(home.value(at("C" + std::to_string(row))).asText(), sheet);
  }
  EXPECT_GE(shown, 1);
  // The settings sheet's formula count must match the visible sheets counted above.
  EXPECT_EQ(cs.value(at(model::kShownPapersCell)).asNumber(), shown);

  // The count in cs F5 follows the marks.
  home.unprotect(protectionPassword());
  // The test relies on D36 being unmarked, so marking it raises the formula's count by exactly
  // one.
  home.setValue(at("D36"), Value::text(model::kShownMark));
  EXPECT_EQ(cs.value(at(model::kShownPapersCell)).asNumber(), shown + 1);
}

// ---------------------------------------------------------------- parameter sheets

struct ParameterLayout {
  std::string_view sheet;
  std::vector<std::string_view> typed;    // unlocked from row 5 down
  std::vector<std::string_view> written;  // the row pass's columns, locked
};

// Typed columns need a heading in row 4 and must be unlocked from row 5 down to row 9999, while
// row 2 above stays locked. Written columns are locked from row 5.
TEST(Template, ParameterSheetsHoldOnlyFormatsFromRowFiveAndLetPeopleType) {
  auto book = loadTemplate();
  const ParameterLayout layouts[] = {
      {model::kMachineryParameters,
       {"C", "D", "E", "F", "H", "I", "J", "K", "L", "M", "N",
        "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "AH"},
       {"A", "B", "AI", "AJ", "AK"}},
      {model::kImportedParameters,
       {"C", "D", "E", "F", "H", "I", "J", "K", "M", "N",  "O",  "P",  "Q",
        "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC", "AD"},
       {"A", "B", "AE", "AF", "AG", "AH"}},
      {model::kVehicleParameters,
       {"C", "D", "E", "F", "H", "I", "J", "K", "L", "M", "N",  "O",  "P",
        "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC"},
       {"A", "B", "AD", "AE", "AF", "AG"}},
  };
  for (const auto& l : layouts) {
    SCOPED_TRACE(std::string(l.sheet));
    Worksheet& ws = sheetOf(*book, l.sheet);
    // The generators search backwards for the last value: nothing may sit below the heading.
    auto lastValue = ws.findLastValue();
    ASSERT_TRUE(lastValue.has_value());
    // Everything holding a value must end by row 4, the last frozen heading row.
    EXPECT_LE(lastValue->row, 4);
    EXPECT_EQ(ws.view().frozenRows, 4);
    for (auto col : l.typed) {
      SCOPED_TRACE(std::string(col));
      const Value heading = ws.value(at(std::string(col) + "4"));
      EXPECT_TRUE(heading.isText() && !heading.asText().empty());
      EXPECT_FALSE(isLocked(ws, std::string(col) + "5"));
      EXPECT_FALSE(isLocked(ws, std::string(col) + "9999"));
      EXPECT_TRUE(isLocked(ws, std::string(col) + "2"));
    }
    for (auto col : l.written) {
      SCOPED_TRACE(std::string(col));
      EXPECT_TRUE(isLocked(ws, std::string(col) + "5"));
      EXPECT_TRUE(ws.value(at(std::string(col) + "4")).isText());
    }
  }
}

// Names the cells holding the count of marked rows, the number of batches and the text summary,
// plus the columns the summary adds up.
struct Counting {
  std::string_view sheet;
  std::string_view count, batches, summary;
  std::string_view cost, value;  // replacement cost and appraised value columns
};

TEST(Template, CountBatchesAndSummaryFollowTheMarkedRows) {
  const Counting sheets[] = {
      {model::kMachineryParameters, "B1", "M1", "J1", "AI", "AK"},
      {model::kImportedParameters, "B1", "AK1", "AJ3", "AE", "AG"},
      {model::kVehicleParameters, "AI1", "AJ1", "AI3", "AD", "AF"},
  };
  for (const auto& s : sheets) {
    SCOPED_TRACE(std::string(s.sheet));
    // A fresh template for each sheet, so the hundreds of marks below start from nothing.
    auto book = loadTemplate();
    Worksheet& ws = sheetOf(*book, s.sheet);
    ws.unprotect(protectionPassword());
    auto put = [&](std::string_view col, int row, std::string_view text) {
      ws.enterText(at(std::string(col) + std::to_string(row)), text);
    };
    auto number = [&](std::string_view a1) { return ws.value(at(a1)).asNumber(); };

    EXPECT_EQ(number(s.count), 0);
    EXPECT_EQ(number(s.batches), 0);
    for (int row = 5; row <= 7; ++row) {
      put("C", row, "设备" + std::to_string(row));
      // Rows 5 to 7 are named, marked as chosen, and given a cost of 1000 and a value of 600 each.
      put("B", row, model::kShownMark);
      put(s.cost, row, "1000");
      put(s.value, row, "600");
    }
    put("C", 9, "未选中");
    put("B", 9, "x");  // any other text is no selection
    // Three marked rows make one batch. The summary must show 3份, a cost of 3 x 1000 = 3,000 and a
    // value of 3 x 600 = 1,800, with thousands separators.
    EXPECT_EQ(number(s.count), 3);
    EXPECT_EQ(number(s.batches), 1);
    const std::string summary = ws.value(at(s.summary)).asText();
    EXPECT_NE(summary.find("3份"), std::string::npos) << summary;
    EXPECT_NE(summary.find("3,000"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1,800"), std::string::npos) << summary;
    if (s.sheet == model::kVehicleParameters) {
      // On the vehicle sheet B1 counts entered rows, so the unmarked named row 9 counts too: rows
      // 5, 6, 7 and 9 make 4. The marked count lives in AI1.
      EXPECT_EQ(number("B1"), 4);  // entered rows
    }

    // Batches of at most 500.
    for (int row = 10; row < 10 + 497; ++row) put("B", row, model::kShownMark);
    EXPECT_EQ(number(s.count), 500);
    EXPECT_EQ(number(s.batches), 1);
    put("B", 600, model::kShownMark);
    EXPECT_EQ(number(s.count), 501);
    EXPECT_EQ(number(s.batches), 2);
  }
}

// Sheet number s (1 to 3) gets s rows, each with a cost of 1000s and a value of 400s. Its summary
// row must show s, 1000s², 400s² and a ratio of 0.4. The total row then holds 1 + 2 + 3 = 6, 1000
// x 14 = 14000 and 400 x 14 = 5600.
TEST(Template, ResultsSummaryAddsUpTheThreeParameterSheets) {
  struct Source {
    std::string_view sheet;
    std::string_view cost, value;
    int row;  // its row on the summary
  };
  const Source sources[] = {
      {model::kMachineryParameters, "AI", "AK", 5},
      {model::kImportedParameters, "AE", "AG", 6},
      {model::kVehicleParameters, "AD", "AF", 7},
  };
  auto book = loadTemplate();
  // This summary sheet is found by its literal name.
  Worksheet& summary = sheetOf(*book, "评估结果汇总表");
  double costs = 0, values = 0;
  int scale = 1;
  for (const auto& s : sources) {
    Worksheet& ws = sheetOf(*book, s.sheet);
    ws.unprotect(protectionPassword());
    for (int row = 5; row < 5 + scale; ++row) {
      ws.setValue(at(std::string(s.cost) + std::to_string(row)), Value::number(1000.0 * scale));
      ws.setValue(at(std::string(s.value) + std::to_string(row)), Value::number(400.0 * scale));
    }
    const std::string r = std::to_string(s.row);
    EXPECT_EQ(num(summary, "D" + r), scale) << s.sheet;
    EXPECT_EQ(num(summary, "F" + r), 1000.0 * scale * scale) << s.sheet;
    EXPECT_EQ(num(summary, "G" + r), 400.0 * scale * scale) << s.sheet;
    // Value over cost is 400s² / 1000s² = 0.4 for every s.
    EXPECT_DOUBLE_EQ(num(summary, "H" + r), 0.4) << s.sheet;
    costs += 1000.0 * scale * scale;
    values += 400.0 * scale * scale;
    ++scale;
  }
  EXPECT_EQ(num(summary, "D8"), 6);
  EXPECT_EQ(num(summary, "F8"), costs);
  EXPECT_EQ(num(summary, "G8"), values);
}

// ---------------------------------------------------------------- page templates

// The cells each generator writes into its page template, and its two blocks.
struct PageMap {
  // block1 and block2 are the two ranges each generator copies on its own. cells lists the
  // addresses it writes.
  std::string_view sheet;
  std::string_view block1, block2;
  std::vector<std::string_view> cells;
};

const PageMap kPageMaps[] = {
    {model::kMachineryPageTemplate, "A1:L9", "A10:L26", {"C5",  "G5",  "K5",  "C6",  "C7",  "D8",
                                                         "K8",  "G6",  "G7",  "K6",  "A10", "D11",
                                                         "D12", "D13", "D14", "J11", "J12", "J13",
                                                         "J14", "D22", "D23", "G23", "C26", "J1"}},
    {model::kDomesticSurveyTemplate, "A1:K11", "A12:K27", {"C5", "G5", "C6", "G6", "J6", "C7", "G7", "I1"}},
    {model::kImportedPageTemplate, "A1:J8", "A9:J39", {"C4",  "F4",  "C5",  "G5",  "G7",  "D7",  "J6",
                                                       "J7",  "D6",  "H11", "G12", "G13", "G14", "G15",
                                                       "G16", "G17", "G18", "H19", "G21", "G22", "F24",
                                                       "F25", "H26", "H27", "E36", "H35", "H36", "I3"}},
    {model::kVehiclePageTemplate, "A1:K8", "A9:K34", {"B4",  "B5",  "B6",  "B7",  "F4",  "F5",  "F6",
                                                      "F7",  "J4",  "J5",  "K11", "K12", "K13", "K14",
                                                      "K15", "K16", "K17", "K18", "K19", "K24", "D26",
                                                      "D27", "D28", "D29", "B32", "J3"}},
    {model::kVehicleSurveyTemplate,
     "A1:J11",
     "A12:J27",
     {"D5", "F5", "I5", "D6", "G6", "I6", "D7", "F7", "I7", "I1"}},
};

TEST(Template, PageTemplatesLeaveTheirCellMapsFreeInsideTheirBlocks) {
  auto book = loadTemplate();
  for (const auto& m : kPageMaps) {
    SCOPED_TRACE(std::string(m.sheet));
    const Worksheet& ws = sheetOf(*book, m.sheet);
    const auto b1 = *engine::parseA1Range(m.block1);
    const auto b2 = *engine::parseA1Range(m.block2);
    for (auto a1 : m.cells) {
      SCOPED_TRACE(std::string(a1));
      // The generators write into these cells, so the template must leave them empty.
      EXPECT_TRUE(isFree(ws, a1));
      // A written cell may head a merged block but never hide inside one.
      for (const auto& merge : ws.merges())
        if (merge.contains(at(a1))) {
          EXPECT_EQ(merge.first, at(a1));
        }
    }
    // Each block is pasted on its own: no merge may straddle them, and nothing lies outside.
    for (const auto& merge : ws.merges()) {
      // A merge that straddled the two blocks would be cut when each block is pasted separately.
      EXPECT_TRUE((b1.contains(merge.first) && b1.contains(merge.last)) ||
                  (b2.contains(merge.first) && b2.contains(merge.last)))
          << engine::toA1(merge);
    }
    auto used = ws.usedRange();
    ASSERT_TRUE(used.has_value());
    // The used range must start inside the first block and end inside the second, so nothing lies
    // outside the two pasted areas.
    EXPECT_TRUE(b1.contains(used->first) && b2.contains(used->last)) << engine::toA1(*used);
    EXPECT_EQ(ws.pageSetup().paperSize, 9);
    EXPECT_TRUE(ws.pageSetup().fitToPage);
    EXPECT_EQ(ws.pageSetup().fitToWidth, 1);
  }
}

// Writes `text` as the generators write a value into a page: as typed input.
void type(Worksheet& ws, std::string_view a1, std::string_view text) { ws.enterText(at(a1), text); }

// Pastes the page's two blocks at `row` of `target`, as the generators build page k.
void pastePage(const Worksheet& page, std::string_view block1, std::string_view block2, Worksheet& target,
               int row) {
  // The second block goes directly below the first. For example, the machinery page A1:L9 pasted
  // at row 27 fills rows 27 to 35, and A10:L26 then starts at row 36.
  const auto b1 = *engine::parseA1Range(block1);
  target.paste(page.copy(b1), {row, 1});
  target.paste(page.copy(*engine::parseA1Range(block2)), {row + b1.rows(), 1});
}

// The row pass's formulas, as it writes them into row 5: the one source the generators use.
// The worked examples below are the independent expectation.
namespace machinery_sheet = layout::machinery_parameters;
namespace imported_sheet = layout::imported_parameters;
namespace vehicle_sheet = layout::vehicle_parameters;
constexpr std::string_view kMachineryCost = machinery_sheet::kReplacementCost;
constexpr std::string_view kMachineryNewness = machinery_sheet::kNewnessRate;
constexpr std::string_view kMachineryValue = machinery_sheet::kAppraisedValue;

// The rates fill P to U as percent text. daysInUse is subtracted from the base date to give the
// start date. cost, newness and value are the expected row-5 results, and 0 means only the page is
// compared with the sheet.
struct MachineryCase {
  const char* price;
  const char* rates[6];  // P Q R S T U
  const char* quantity;
  int daysInUse;
  const char* remainingLife;
  const char* rating;
  double cost, newness, value;
};

TEST(Template, MachineryPageComputesTheParameterSheetsFiguresFromItsOwnCells) {
  const double base = *engine::dateSerial(2024, 6, 30);
  // The value is cost times newness: 235750 x 68% = 160310. Without a rating, newness is 50 and
  // 235750 x 50% = 117875. Days are counted 360 to the year, so 3600 days make 10 years.
  const MachineryCase cases[] = {
      // 100000 x 1.15 = 115000 plus half of 5% = 117875, two of them; 10 years used of 20.
      {"100000", {"3%", "5%", "2%", "4%", "5%", "1%"}, "2", 3600, "10", "80%", 235750, 68, 160310},
      {"100000", {"3%", "5%", "2%", "4%", "5%", "1%"}, "2", 3600, "10", "", 235750, 50, 117875},
      {"86543.21", {"2.5%", "6%", "0%", "3.7%", "8%", "1.2%"}, "3", 1234, "7.5", "65%", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.price);
    auto book = loadTemplate();
    Worksheet& params = sheetOf(*book, model::kMachineryParameters);
    Worksheet& page = sheetOf(*book, model::kMachineryPageTemplate);
    params.unprotect(protectionPassword());
    params.setValue(at("C1"), Value::number(base));
    // The start date is typed as the plain serial number, as a person's date would end up after
    // entry.
    const std::string start = engine::formatGeneralNumber(base - c.daysInUse);
    const std::pair<const char*, std::string> row[] = {
        {"C5", "数控车床"}, {"F5", c.quantity}, {"I5", start},      {"O5", c.price},
        {"P5", c.rates[0]}, {"Q5", c.rates[1]}, {"R5", c.rates[2]}, {"S5", c.rates[3]},
        {"T5", c.rates[4]}, {"U5", c.rates[5]}, {"V5", c.rating},   {"W5", c.remainingLife}};
    for (const auto& [a1, text] : row) type(params, a1, text);
    // The row pass's own formulas go into AI5 to AK5, so the sheet's figures are the ones the
    // generators would produce.
    type(params, "AI5", kMachineryCost);
    type(params, "AJ5", kMachineryNewness);
    type(params, "AK5", kMachineryValue);
    // A zero cost marks a case without worked numbers. Only the page is compared with the sheet.
    if (c.cost) {
      EXPECT_EQ(num(params, "AI5"), c.cost);
      EXPECT_EQ(num(params, "AJ5"), c.newness);
      EXPECT_EQ(num(params, "AK5"), c.value);
    }

    // The generator's value copy: the text of each value, read back as typed input.
    const std::pair<const char*, const char*> map[] = {
        {"C5", "C5"},  {"F5", "C7"},  {"I5", "K6"},  {"O5", "D12"}, {"P5", "D13"},
        {"Q5", "D14"}, {"R5", "J11"}, {"S5", "J12"}, {"T5", "J13"}, {"U5", "J14"},
        {"V5", "D22"}, {"W5", "D23"}, {"AJ5", "G23"}};
    for (const auto& [from, to] : map) {
      const Value v = params.value(at(from));
      // Numbers are written in general format and anything else as its display text, so the page
      // parses each one as typed input.
      type(page, to, v.isNumber() ? engine::formatGeneralNumber(v.asNumber()) : v.toDisplayText());
    }

    // Page 1 in the template itself, page 2 pasted 26 rows down on the generated sheet.
    Worksheet& papers = sheetOf(*book, model::kMachineryPapers);
    pastePage(page, layout::kMachineryPaper.block1.range, layout::kMachineryPaper.block2.range, papers, 27);
    // The same checks run on the template, with offset 0, and on the copy pasted 26 rows down.
    // Passing on both shows the page's formulas move with the paste.
    for (auto [ws, top] : {std::pair<Worksheet*, int>{&page, 0}, {&papers, 26}}) {
      auto cell = [offset = top](const char* col, int r) {
        return std::string(col) + std::to_string(r + offset);
      };
      EXPECT_EQ(num(*ws, cell("J", 18)), num(params, "AI5"));           // 重置全价
      EXPECT_EQ(num(*ws, cell("D", 24)), num(params, "AK5"));           // 评估值
      EXPECT_EQ(num(*ws, cell("J", 22)), num(params, "AJ5"));           // 加权成新率
      EXPECT_NEAR(num(*ws, cell("D", 20)), c.daysInUse / 360.0, 1e-9);  // 已使用年限
      // The price with fees plus the cost of capital only has to land within 0.5 of the unit
      // replacement cost.
      EXPECT_NEAR(num(*ws, cell("J", 16)) + num(*ws, cell("L", 13)), num(params, "AI5") / num(params, "F5"),
                  0.5);  // 含费价格 + 资金成本
    }
  }
}

constexpr std::string_view kImportedUnitCost = imported_sheet::kUnitCost;
constexpr std::string_view kImportedCost = imported_sheet::kReplacementCost;

TEST(Template, ImportedPageComputesTheParameterSheetsFiguresFromItsOwnCells) {
  // values holds the texts for columns M to AA and then F, the quantity. Each goes both into row 5
  // of the sheet and into the matching page cell.
  struct Case {
    // M N O P Q R S T U V W X Y Z AA F
    const char* values[16];
    double unitCost, cost;  // 0: compare with the sheet only
  };
  const Case cases[] = {
      // 7000 x 1.1 x 1.17 = 9009, plus 1000 x 7 / 100 = 70; two of them.
      {{"1000", "0", "0", "7", "10", "17", "0", "0", "0", "0", "0", "0", "0", "0", "0", "2"}, 9079, 18158},
      {{"23456.7", "5", "0.3", "7.1234", "8", "13", "1.5", "0.3", "1200", "2", "3", "4.35", "1.5", "3000",
        "5000", "3"},
       0,
       0},
  };
  const char* columns[] = {"M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "F"};
  const char* pageCells[] = {"H11", "G12", "G13", "G14", "G15", "G16", "G17", "G18",
                             "H19", "G21", "G22", "F24", "F25", "H26", "H27", "F4"};
  for (const auto& c : cases) {
    auto book = loadTemplate();
    Worksheet& params = sheetOf(*book, model::kImportedParameters);
    Worksheet& page = sheetOf(*book, model::kImportedPageTemplate);
    params.unprotect(protectionPassword());
    // Sheet and page get the same sixteen texts, so any difference in their results comes from the
    // formulas.
    for (int i = 0; i < 16; ++i) {
      type(params, std::string(columns[i]) + "5", c.values[i]);
      type(page, pageCells[i], c.values[i]);
    }
    type(params, "AH5", kImportedUnitCost);
    type(params, "AE5", kImportedCost);
    if (c.unitCost) {
      EXPECT_EQ(num(params, "AH5"), c.unitCost);
      EXPECT_EQ(num(params, "AE5"), c.cost);
    }
    // A rate of 68 on H36 makes H37 the replacement cost times 68%, rounded.
    type(page, "H36", "68");
    Worksheet& papers = sheetOf(*book, model::kImportedPapers);
    // The imported page spans rows 1 to 39, so pasting it at row 40 shifts every cell by 39.
    pastePage(page, layout::kImportedPaper.block1.range, layout::kImportedPaper.block2.range, papers, 40);
    for (auto [ws, top] : {std::pair<Worksheet*, int>{&page, 0}, {&papers, 39}}) {
      auto cell = [offset = top](const char* col, int r) {
        return std::string(col) + std::to_string(r + offset);
      };
      EXPECT_EQ(num(*ws, cell("H", 20)), num(params, "AH5"));  // 到岸完税价
      EXPECT_EQ(num(*ws, cell("H", 31)), num(params, "AE5"));  // 重置全价
      EXPECT_EQ(num(*ws, cell("H", 37)), std::round(num(params, "AE5") * 68 / 100));
      // The items shown add up to the landed cost.
      double items = 0;
      for (int r = 14; r <= 19; ++r) items += num(*ws, cell("H", r));
      items += num(*ws, cell("D", 20));
      // H14 to H19 plus D20 must add up to the landed cost, allowing a relative error of one in a
      // million.
      EXPECT_NEAR(items, num(params, "AH5"), 1e-6 * num(params, "AH5"));
    }
  }
}

TEST(Template, VehiclePageComputesTheParameterSheetsFiguresAndAddsUpTheScores) {
  struct Case {
    const char* m;
    const char* n;
    const char* o;
    const char* p;
    const char* f;
    double cost;  // 0: compare with the sheet only
  };
  // The cost scales with quantity F: 220 for one and 440 for two. The third case is compared with
  // the sheet only.
  const Case cases[] = {
      {"200", "1", "0", "0", "1", 220},
      {"200", "1", "0", "0", "2", 440},
      {"236543.5", "0.885", "1200", "1.5%", "3", 0},
  };
  // The nine scores add up to 8 + 9 + 8 + 16 + 8 + 8 + 12 + 4 + 7 = 80, the total expected in K20.
  const char* scores[] = {"8", "9", "8", "16", "8", "8", "12", "4", "7"};
  for (const auto& c : cases) {
    auto book = loadTemplate();
    Worksheet& params = sheetOf(*book, model::kVehicleParameters);
    Worksheet& page = sheetOf(*book, model::kVehiclePageTemplate);
    params.unprotect(protectionPassword());
    const std::pair<const char*, const char*> values[] = {
        {"M5", c.m}, {"N5", c.n}, {"O5", c.o}, {"P5", c.p}, {"F5", c.f}};
    for (const auto& [a1, text] : values) type(params, a1, text);
    type(params, "AD5", vehicle_sheet::kReplacementCost);
    if (c.cost) {
      EXPECT_EQ(num(params, "AD5"), c.cost);
    }

    const std::pair<const char*, const char*> map[] = {
        {"M5", "D26"}, {"N5", "D27"}, {"O5", "D28"}, {"P5", "D29"}, {"F5", "B6"}};
    for (const auto& [from, to] : map)
      type(page, to, engine::formatGeneralNumber(params.value(at(from)).asNumber()));
    // The total stays blank until scores are entered.
    EXPECT_EQ(page.value(at("K20")).toDisplayText(), "");  // no scores yet: no total
    for (int i = 0; i < 9; ++i) type(page, "K" + std::to_string(11 + i), scores[i]);
    // A rate of 72 on K24 makes J31 the replacement cost times 72%, rounded.
    type(page, "K24", "72");

    Worksheet& papers = sheetOf(*book, model::kVehiclePapers);
    // The vehicle page spans rows 1 to 34, so pasting it at row 35 shifts every cell by 34.
    pastePage(page, layout::kVehiclePaper.block1.range, layout::kVehiclePaper.block2.range, papers, 35);
    for (auto [ws, top] : {std::pair<Worksheet*, int>{&page, 0}, {&papers, 34}}) {
      auto cell = [offset = top](const char* col, int r) {
        return std::string(col) + std::to_string(r + offset);
      };
      EXPECT_EQ(num(*ws, cell("J", 30)), num(params, "AD5"));  // 重置全价
      EXPECT_EQ(num(*ws, cell("J", 31)), std::round(num(params, "AD5") * 72 / 100));
      EXPECT_EQ(num(*ws, cell("K", 20)), 80);   // 勘察得分合计
      EXPECT_EQ(num(*ws, cell("I", 20)), 100);  // the standard points add up to 100
    }
  }
}

TEST(Template, SurveyFormsAddUpTheScoresWrittenOnSite) {
  struct Survey {
    std::string_view sheet;
    std::string_view first, total, standard;  // first score cell, total, standard total
  };
  // The domestic form has no standard-total cell. The empty name skips that check.
  const Survey surveys[] = {
      {model::kDomesticSurveyTemplate, "J14", "J23", ""},
      {model::kVehicleSurveyTemplate, "I13", "I22", "H22"},
  };
  for (const auto& s : surveys) {
    SCOPED_TRACE(std::string(s.sheet));
    auto book = loadTemplate();
    Worksheet& form = sheetOf(*book, s.sheet);
    EXPECT_EQ(form.value(at(s.total)).toDisplayText(), "");
    const CellAddr first = at(s.first);
    // The nine scores 2 to 10 go down the score column from the first score cell.
    for (int i = 0; i < 9; ++i) form.enterText({first.row + i, first.col}, std::to_string(i + 2));
    EXPECT_EQ(num(form, s.total), 54);  // 2 + 3 + ... + 10
    if (!s.standard.empty()) {
      EXPECT_EQ(num(form, s.standard), 100);
    }
  }
}

}  // namespace
