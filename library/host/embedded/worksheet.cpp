#include <algorithm>
#include <vector>

#include "engine/base/address.h"
#include "engine/base/number_format.h"
#include "engine/base/text.h"
#include "engine/base/unicode.h"
#include "engine/formula/formula.h"
#include "engine/model/errors.h"
#include "engine/model/limits.h"
#include "engine/model/typed_input.h"
#include "library/host/embedded/embedded_objects.h"
#include "library/host/embedded/translate.h"
#include "library/host/sheet_activation.h"

namespace host::embedded {

namespace {

// More cells than one write may touch: whole columns and rows are written through their
// formats or by clearing, never cell by cell.
constexpr long long kMaxCellsPerWrite = 1 << 20;

engine::RangeAddr toRange(const Area& a) { return {{a.firstRow, a.firstColumn}, {a.lastRow, a.lastColumn}}; }

Area toArea(const engine::RangeAddr& r) { return {r.first.row, r.first.col, r.last.row, r.last.col}; }

std::string describe(const engine::Worksheet& sheet, const Area& a) {
  return "'" + sheet.name() + "'!" + engine::toA1(toRange(a));
}

void forEachCell(const Area& a, const engine::Worksheet& sheet, const auto& visit) {
  const long long count = static_cast<long long>(a.rows()) * a.columns();
  if (count > kMaxCellsPerWrite)
    throw Error("cannot write " + std::to_string(count) + " cells of " + describe(sheet, a) + " one by one");
  for (int r = a.firstRow; r <= a.lastRow; ++r)
    for (int c = a.firstColumn; c <= a.lastColumn; ++c) visit(engine::CellAddr{r, c});
}

std::optional<int> paletteIndexOf(const engine::Color& color) {
  switch (color.kind) {
    case engine::Color::Kind::Indexed:
      return color.index;
    case engine::Color::Kind::Auto:
      return std::nullopt;
    case engine::Color::Kind::Theme:
      return std::nullopt;  // the theme's colours are the file's
    case engine::Color::Kind::Rgb:
      for (int i = 1; i <= 56; ++i)
        if (engine::paletteRgb(i) == color.rgb) return i;
      return std::nullopt;
  }
  return std::nullopt;
}

void requirePaletteIndex(int index, const char* what) {
  if (index < 0 || index > 56)
    throw Error(
        Refusal::OutOfRange, {},
        std::string(what) + " colour index " + std::to_string(index) + " is not a palette index (0 to 56)");
}

// Wildcard match of the host's Find: "*" any run, "?" one character, any case, anywhere in the
// text (the whole text need not match).
bool matchesPart(std::string_view text, std::string_view pattern) {
  std::function<bool(std::size_t, std::size_t)> match = [&](std::size_t t, std::size_t p) -> bool {
    if (p == pattern.size()) return true;  // the rest of the text may follow
    if (pattern[p] == '*') {
      for (std::size_t k = t; k <= text.size(); ++k)
        if (match(k, p + 1)) return true;
      return false;
    }
    if (t == text.size()) return false;
    if (pattern[p] != '?' && engine::asciiLower(pattern[p]) != engine::asciiLower(text[t])) return false;
    return match(t + 1, p + 1);
  };
  for (std::size_t start = 0; start <= text.size(); ++start)
    if (match(start, 0)) return true;
  return false;
}

}  // namespace

bool EmbeddedWorksheet::isActive() const {
  return book_.application().isActive(book_) && &book_.model().activeSheet() == &sheet_;
}

void EmbeddedWorksheet::changed() { book_.markChanged(); }

void EmbeddedWorksheet::requireActive(const Area& a, const char* action) const {
  if (!isActive())
    throw Error(
        Refusal::NotActiveSheet, {sheet_.name(), engine::toA1(toRange(a))},
        std::string("cannot ") + action + " " + describe(sheet_, a) + ": the sheet is not the active sheet");
}

Workbook& EmbeddedWorksheet::workbook() { return book_; }

void EmbeddedWorksheet::setVisible(bool visible) {
  const engine::Worksheet* activeBefore = &book_.model().activeSheet();
  guarded([&] {
    book_.model().setSheetVisibility(sheet_,
                                     visible ? engine::Visibility::Visible : engine::Visibility::Hidden);
  });
  changed();
  // Hiding the active sheet makes the next visible one active.
  engine::Worksheet& activeAfter = book_.model().activeSheet();
  if (&activeAfter != activeBefore && book_.application().isActive(book_))
    raiseSheetActivated(book_.application(), book_.wrap(activeAfter));
}

void EmbeddedWorksheet::select() {
  const bool wasActive = isActive();
  guarded([&] { book_.model().activateSheet(sheet_); });
  book_.application().activate(book_);
  if (!wasActive) raiseSheetActivated(book_.application(), *this);
}

void EmbeddedWorksheet::protect(std::string_view password) {
  guarded([&] { sheet_.protect(password); });
  changed();
}

void EmbeddedWorksheet::protect(std::string_view password, const ProtectOptions& options) {
  engine::ProtectionOptions o;
  o.drawingObjects = options.drawingObjects;
  o.contents = options.contents;
  o.scenarios = options.scenarios;
  o.allowFormattingCells = options.allowFormattingCells;
  guarded([&] { sheet_.protect(password, o); });
  changed();
}

void EmbeddedWorksheet::unprotect(std::string_view password) {
  if (!sheet_.isProtected()) return;
  guarded([&] { sheet_.unprotect(password); });
  changed();
}

bool EmbeddedWorksheet::protectContents() const {
  return sheet_.isProtected() && sheet_.protection().options.contents;
}

void EmbeddedWorksheet::printPreview() {
  book_.application().print({book_.name(), sheet_.name(), 1, true, true}, sheet_);
}

void EmbeddedWorksheet::printOut(int copies, bool collate) {
  if (copies < 1)
    throw Error("cannot print " + std::to_string(copies) + " copies of '" + sheet_.name() + "'");
  book_.application().print({book_.name(), sheet_.name(), copies, collate, false}, sheet_);
}

void EmbeddedWorksheet::paste() {
  const auto cursor = sheet_.view().activeCell;
  requireActive(Area::cell(cursor.row, cursor.col), "paste at");
  const auto& clip = book_.application().clipboard();
  if (!clip)
    throw Error(Refusal::NothingCopied, {sheet_.name(), {}},
                "nothing to paste on '" + sheet_.name() + "': no block was copied");
  guarded([&] { sheet_.paste(*clip, cursor); });
  sheet_.view().selection = {cursor,
                             {cursor.row + clip->source.rows() - 1, cursor.col + clip->source.cols() - 1}};
  changed();
}

Range EmbeddedWorksheet::range(std::string_view address) {
  const auto r = engine::parseA1Range(address);
  if (!r)
    throw Error(
        Refusal::BadAddress, {sheet_.name(), std::string(address)},
        "\"" + std::string(address) + "\" is not a cell or range address (on '" + sheet_.name() + "')");
  return Range(*this, toArea(*r));
}

Range EmbeddedWorksheet::columns(std::string_view address) {
  if (address.find(':') == std::string_view::npos) {
    if (const auto c = engine::parseColumnName(address)) return Range(*this, {1, *c, kMaxRows, *c});
  } else if (const auto r = engine::parseA1Range(address); r && r->isWholeColumns()) {
    return Range(*this, toArea(*r));
  }
  throw Error(Refusal::BadAddress, {sheet_.name(), std::string(address)},
              "\"" + std::string(address) + "\" names no columns (on '" + sheet_.name() + "')");
}

Range EmbeddedWorksheet::rows(std::string_view address) {
  std::string text(address);
  if (address.find(':') == std::string_view::npos) text += ":" + text;
  if (const auto r = engine::parseA1Range(text); r && r->isWholeRows()) return Range(*this, toArea(*r));
  throw Error(Refusal::BadAddress, {sheet_.name(), std::string(address)},
              "\"" + std::string(address) + "\" names no rows (on '" + sheet_.name() + "')");
}

// ---- contents

Variant EmbeddedWorksheet::value(const Area& a) {
  const engine::CellAddr cell{a.firstRow, a.firstColumn};
  return guarded([&] {
    const engine::Value v = sheet_.value(cell);
    const bool date =
        v.isNumber() &&
        engine::isDateFormat(book_.model().styles().get(sheet_.effectiveStyle(cell)).numberFormat);
    return toVariant(v, date);
  });
}

void EmbeddedWorksheet::setValue(const Area& a, const Variant& v) {
  if (v.isEmpty() || (v.isText() && v.asText().empty())) return clearContents(a);
  guarded([&] {
    forEachCell(a, sheet_, [&](engine::CellAddr cell) {
      if (v.isText()) {
        sheet_.enterText(cell, v.asText());  // the host reads a text as typed
      } else if (v.isDate() && v.asNumber() == static_cast<double>(static_cast<long long>(v.asNumber()))) {
        sheet_.enterText(cell, v.toText());  // a whole date: typed, so it gets a date format
      } else {
        sheet_.setValue(cell, toEngineValue(v));
      }
    });
  });
  changed();
}

std::string EmbeddedWorksheet::formula(const Area& a, bool r1c1) {
  const engine::CellAddr cell{a.firstRow, a.firstColumn};
  return guarded([&] { return r1c1 ? sheet_.formulaR1C1(cell) : sheet_.formulaA1(cell); });
}

void EmbeddedWorksheet::setFormula(const Area& a, std::string_view text, bool r1c1) {
  // What the model refuses keeps its kind; anything else wrong with the text is the text's fault.
  const auto invalid = [&](const Error& e) {
    return Error(Refusal::InvalidFormula, {sheet_.name(), engine::toA1(toRange(a))}, e.what());
  };
  try {
    writeFormula(a, text, r1c1);
  } catch (const Error& e) {
    if (e.kind() != Refusal::Unclassified) throw;
    throw invalid(e);
  }
  changed();
}

void EmbeddedWorksheet::writeFormula(const Area& a, std::string_view text, bool r1c1) {
  guarded([&] {
    const engine::CellAddr origin{a.firstRow, a.firstColumn};
    const bool isFormula = text.size() > 1 && text.front() == '=';
    if (isFormula && (r1c1 || a.rows() > 1 || a.columns() > 1)) {
      if (auto at = engine::invalidUtf8At(text))
        throw engine::Refused("the formula is not valid Unicode (" + engine::describeInvalidUtf8(text, *at) +
                              ")");
      if (engine::limits::formulaTooLong(text))
        throw engine::Refused("the formula is longer than " +
                              std::to_string(engine::limits::kMaxFormulaLength) + " characters");
      // One formula for the whole range, its relative references moving from cell to cell as
      // if filled from the top-left corner.
      const auto f = r1c1 ? engine::formula::Formula::parse(text, origin, engine::formula::Notation::R1C1)
                          : engine::formula::Formula::parse(text, origin);
      forEachCell(a, sheet_, [&](engine::CellAddr cell) { sheet_.setFormula(cell, f); });
    } else {
      forEachCell(a, sheet_, [&](engine::CellAddr cell) { sheet_.enterText(cell, text); });
    }
  });
}

void EmbeddedWorksheet::clearContents(const Area& a) {
  guarded([&] { sheet_.clearContents(toRange(a)); });
  changed();
}

// ---- formats

int EmbeddedWorksheet::fontColorIndex(const Area& a) {
  const auto& style = book_.model().styles().get(sheet_.effectiveStyle({a.firstRow, a.firstColumn}));
  return paletteIndexOf(style.font.color).value_or(kColorIndexAutomatic);
}

void EmbeddedWorksheet::setFontColorIndex(const Area& a, int index) {
  const bool automatic = index == kColorIndexAutomatic || index == kColorIndexNone;
  if (!automatic) requirePaletteIndex(index, "font");
  guarded([&] {
    sheet_.editStyle(toRange(a), [&](engine::Style& s) {
      s.font.color = automatic ? engine::Color::automatic() : engine::Color::indexed(index);
    });
  });
  changed();
}

int EmbeddedWorksheet::interiorColorIndex(const Area& a) {
  const auto& fill = book_.model().styles().get(sheet_.effectiveStyle({a.firstRow, a.firstColumn})).fill;
  if (fill.pattern == engine::Pattern::None) return kColorIndexNone;
  return paletteIndexOf(fill.foreground).value_or(kColorIndexAutomatic);
}

void EmbeddedWorksheet::setInteriorColorIndex(const Area& a, int index) {
  const bool none = index == kColorIndexNone || index == kColorIndexAutomatic;
  if (!none) requirePaletteIndex(index, "interior");
  guarded([&] {
    sheet_.editStyle(toRange(a), [&](engine::Style& s) {
      if (none) {
        s.fill = engine::Fill{};
        return;
      }
      s.fill.foreground = engine::Color::indexed(index);
      if (s.fill.pattern == engine::Pattern::None) s.fill.pattern = engine::Pattern::Solid;
    });
  });
  changed();
}

int EmbeddedWorksheet::interiorPattern(const Area& a) {
  const auto& fill = book_.model().styles().get(sheet_.effectiveStyle({a.firstRow, a.firstColumn})).fill;
  return fill.pattern == engine::Pattern::None ? kPatternNone : kPatternSolid;
}

void EmbeddedWorksheet::setInteriorPattern(const Area& a, int pattern) {
  if (pattern != kPatternSolid && pattern != kPatternNone)
    throw Error("interior pattern " + std::to_string(pattern) +
                " is not one this host draws (solid 1, none -4142)");
  guarded([&] {
    sheet_.editStyle(toRange(a), [&](engine::Style& s) {
      s.fill.pattern = pattern == kPatternSolid ? engine::Pattern::Solid : engine::Pattern::None;
    });
  });
  changed();
}

double EmbeddedWorksheet::columnWidth(const Area& a) { return sheet_.columnWidth(a.firstColumn); }

void EmbeddedWorksheet::setColumnWidth(const Area& a, double width) {
  guarded([&] { sheet_.setColumnWidth(a.firstColumn, a.lastColumn, width); });
  changed();
}

double EmbeddedWorksheet::rowHeight(const Area& a) { return sheet_.rowHeight(a.firstRow); }

void EmbeddedWorksheet::setRowHeight(const Area& a, double height) {
  guarded([&] {
    if (a.isWholeColumns()) {
      // Every row of the sheet: the rows in use get the height, and so does every row to come.
      sheet_.setRowHeight(1, std::max(1, sheet_.maxRow()), height);
      sheet_.setDefaultRowHeight(height);
    } else {
      sheet_.setRowHeight(a.firstRow, a.lastRow, height);
    }
  });
  changed();
}

void EmbeddedWorksheet::autofitColumns(const Area& a) {
  guarded([&] { sheet_.autofitColumns(a.firstColumn, a.lastColumn); });
  changed();
}

bool EmbeddedWorksheet::hidden(const Area& a) {
  if (a.isWholeRows()) return sheet_.rowInfo(a.firstRow).hidden;
  if (a.isWholeColumns()) return sheet_.columnInfo(a.firstColumn).hidden;
  throw Error("Hidden belongs to whole rows or columns, not to " + describe(sheet_, a));
}

void EmbeddedWorksheet::setHidden(const Area& a, bool hidden) {
  guarded([&] {
    if (a.isWholeRows()) sheet_.setRowsHidden(a.firstRow, a.lastRow, hidden);
    else if (a.isWholeColumns()) sheet_.setColumnsHidden(a.firstColumn, a.lastColumn, hidden);
    else throw Error("Hidden belongs to whole rows or columns, not to " + describe(sheet_, a));
  });
  changed();
}

// ---- cursor and blocks

void EmbeddedWorksheet::select(const Area& a) {
  requireActive(a, "select");
  sheet_.view().selection = toRange(a);
  sheet_.view().activeCell = {a.firstRow, a.firstColumn};
}

void EmbeddedWorksheet::activate(const Area& a) {
  requireActive(a, "activate");
  const engine::CellAddr cell{a.firstRow, a.firstColumn};
  if (!sheet_.view().selection.contains(cell)) sheet_.view().selection = engine::RangeAddr::cell(cell);
  sheet_.view().activeCell = cell;
}

void EmbeddedWorksheet::copy(const Area& a) {
  book_.application().setClipboard(guarded([&] { return sheet_.copy(toRange(a)); }));
}

void EmbeddedWorksheet::remove(const Area& a, Shift shift) {
  if (shift != Shift::Up)
    throw Error("cannot delete " + describe(sheet_, a) + " shifting cells left: this host shifts up only");
  guarded([&] {
    if (a.isWholeRows()) sheet_.deleteRows(a.firstRow, a.rows());
    else sheet_.deleteCellsShiftUp(toRange(a));
  });
  changed();
}

std::optional<Area> EmbeddedWorksheet::find(const Area& a, std::string_view what, LookIn lookIn,
                                            SearchDirection direction) {
  return guarded([&]() -> std::optional<Area> {
    auto hit = [&](const engine::CellAddr cell) {
      const std::string text =
          lookIn == LookIn::Values ? sheet_.value(cell).toDisplayText() : sheet_.formulaA1(cell);
      // An empty text shows nothing, and the host's search passes it by.
      return !text.empty() && matchesPart(text, what);
    };
    const int lastRow = std::min(a.lastRow, sheet_.maxRow());
    if (direction == SearchDirection::Previous) {
      // Searching back from the top-left cell wraps straight to the end, so the answer is the
      // last hit: scan from the bottom and stop at the first one (the generators' search for
      // the last row with a value would otherwise read every cell of the sheet).
      for (int row = lastRow; row >= a.firstRow; row = sheet_.previousRow(row)) {
        const auto cells = sheet_.rowCells(row);
        for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
          if (it->col < a.firstColumn || it->col > a.lastColumn) continue;
          if (hit({row, it->col})) return Area::cell(row, it->col);
        }
      }
      return std::nullopt;
    }
    std::vector<engine::CellAddr> hits;  // in row order
    for (int row = sheet_.nextRow(a.firstRow - 1); row && row <= lastRow; row = sheet_.nextRow(row)) {
      for (const auto& entry : sheet_.rowCells(row)) {
        if (entry.col < a.firstColumn || entry.col > a.lastColumn) continue;
        if (hit({row, entry.col})) hits.push_back({row, entry.col});
      }
    }
    if (hits.empty()) return std::nullopt;
    // The search starts after (or before) the top-left cell and wraps around; that cell comes last.
    const engine::CellAddr start{a.firstRow, a.firstColumn};
    auto it = std::upper_bound(hits.begin(), hits.end(), start);
    const engine::CellAddr found = it != hits.end() ? *it : hits.front();
    return Area::cell(found.row, found.col);
  });
}

}  // namespace host::embedded
