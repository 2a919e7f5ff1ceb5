#include "engine/model/worksheet.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/number_format.h"
#include "engine/base/unicode.h"
#include "engine/model/limits.h"
#include "engine/model/recalc.h"
#include "engine/model/typed_input.h"
#include "engine/model/workbook.h"

namespace engine {
namespace {

constexpr std::uint8_t kDirty = 1;

std::string where(const std::string& sheet, CellAddr a) { return "'" + sheet + "'!" + toA1(a); }
std::string where(const std::string& sheet, const RangeAddr& r) { return "'" + sheet + "'!" + toA1(r); }

auto byColumn = [](const CellEntry& e, int col) { return e.col < col; };

// Text that is not valid UTF-8 would make a file no reader opens again; it never gets in.
void requireUnicode(std::string_view text, const std::string& cell) {
  if (auto at = invalidUtf8At(text))
    throw Refused("the text written to " + cell + " is not valid Unicode (" + describeInvalidUtf8(text, *at) +
                  "); nothing was written");
}

// Text a cell may hold: Unicode, and no longer than a desktop spreadsheet keeps in a cell.
void requireText(std::string_view text, const std::string& cell) {
  requireUnicode(text, cell);
  if (limits::textTooLong(text))
    throw Refused("the text written to " + cell + " is " + std::to_string(limits::textLength(text)) +
                  " characters long, more than the " + std::to_string(limits::kMaxTextLength) +
                  " a cell holds; nothing was written");
}

// Display width of text in character units: CJK and other wide characters take two.
double textWidth(std::string_view s) {
  double w = 0;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    std::uint32_t cp = c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    if (extra) cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < s.size(); ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(extra) + 1;
    if (cp == '\n') continue;
    const bool wide = (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
                      (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
                      (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
                      (cp >= 0xFFE0 && cp <= 0xFFE6) || cp >= 0x20000;
    w += wide ? 2 : 1;
  }
  return w;
}

}  // namespace

Worksheet::Worksheet(Workbook& book, std::string name) : book_(book), name_(std::move(name)) {}

// ---------------------------------------------------------------- storage

const Cell* Worksheet::cellAt(CellAddr a) const { return const_cast<Worksheet*>(this)->findCell(a); }

Cell* Worksheet::findCell(CellAddr a) {
  RowStore* row = rows_.find(a.row);
  if (!row) return nullptr;
  auto& cells = row->cells;
  auto it = std::lower_bound(cells.begin(), cells.end(), a.col, byColumn);
  if (it == cells.end() || it->col != a.col) return nullptr;
  return &it->cell;
}

Cell& Worksheet::touchCell(CellAddr a) {
  if (a.row < 1 || a.row > kMaxRows || a.col < 1 || a.col > kMaxColumns)
    throw Refused(Refused::Kind::OutsideSheet, name_, "",
                  "cell row " + std::to_string(a.row) + ", column " + std::to_string(a.col) +
                      " is outside the sheet '" + name_ + "'");
  auto [cell, needsColumnStyle] = rows_.touchCell(a.row, a.col);
  if (needsColumnStyle) cell.style = columnInfo(a.col).style.value_or(kDefaultStyle);
  return cell;
}

RowStore& Worksheet::touchRow(int row) {
  if (row < 1 || row > kMaxRows)
    throw Refused(Refused::Kind::OutsideSheet, name_, "",
                  "row " + std::to_string(row) + " is outside the sheet '" + name_ + "'");
  return rows_.touch(row);
}

std::span<const CellEntry> Worksheet::rowCells(int row) const {
  const RowStore* store = rows_.find(row);
  if (!store) return {};
  return store->cells;
}

const RowInfo& Worksheet::rowInfo(int row) const {
  static const RowInfo none;
  const RowStore* store = rows_.find(row);
  return store ? store->info : none;
}

const ColumnInfo& Worksheet::columnInfo(int col) const {
  static const ColumnInfo none;
  if (col < 1 || col > maxColumn()) return none;
  return columns_[static_cast<std::size_t>(col - 1)];
}

std::optional<RangeAddr> Worksheet::usedRange() const {
  std::optional<RangeAddr> r;
  for (int row = nextRow(0); row; row = nextRow(row)) {
    const auto& cells = rows_.find(row)->cells;
    if (cells.empty()) continue;
    if (!r) {
      r = RangeAddr{{row, cells.front().col}, {row, cells.back().col}};
      continue;
    }
    r->last.row = row;
    r->first.col = std::min(r->first.col, cells.front().col);
    r->last.col = std::max(r->last.col, cells.back().col);
  }
  return r;
}

std::optional<CellAddr> Worksheet::findLastValue() {
  for (int row = maxRow(); row >= 1; row = previousRow(row)) {
    const auto& cells = rows_.find(row)->cells;
    for (auto it = cells.rbegin(); it != cells.rend(); ++it) {
      // "*" matches any displayed value but an empty one; formulas count by their result.
      if (!value({row, it->col}).toDisplayText().empty()) return CellAddr{row, it->col};
    }
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- reading

Value Worksheet::value(CellAddr a) { return book_.recalc().value(*this, a); }

std::string Worksheet::formulaA1(CellAddr a) const {
  const Cell* c = cellAt(a);
  if (!c) return {};
  if (c->formula) return c->formula.toA1(a);
  return c->value.isNumber() || c->value.isBoolean() || c->value.isError() ? c->value.toDisplayText()
         : c->value.isText()                                               ? c->value.asText()
                                                                           : std::string();
}

std::string Worksheet::formulaR1C1(CellAddr a) const {
  const Cell* c = cellAt(a);
  if (c && c->formula) return c->formula.toR1C1();
  return formulaA1(a);
}

StyleId Worksheet::effectiveStyle(CellAddr a) const {
  if (const Cell* c = cellAt(a)) return c->style;
  if (const auto& r = rowInfo(a.row); r.style) return *r.style;
  if (const auto& col = columnInfo(a.col); col.style) return *col.style;
  return kDefaultStyle;
}

// ---------------------------------------------------------------- protection rules

void Worksheet::requireUnlocked(CellAddr a, const char* action) const {
  if (!protection_.enabled || !protection_.options.contents) return;
  if (book_.styles().get(effectiveStyle(a)).locked)
    throw Refused(Refused::Kind::LockedCells, name_, toA1(a),
                  std::string("cannot ") + action + " " + where(name_, a) +
                      ": the cell is locked and the sheet is protected");
}

void Worksheet::requireUnlocked(const RangeAddr& r, const char* action) const {
  if (!protection_.enabled || !protection_.options.contents) return;
  const auto& styles = book_.styles();
  // Cells that are stored decide for themselves; empty cells take the row, column or
  // default format, so a huge range is checked by what can differ, not cell by cell.
  const bool defaultLocked = styles.get(kDefaultStyle).locked;
  auto refuse = [&] {
    throw Refused(Refused::Kind::LockedCells, name_, toA1(r),
                  std::string("cannot ") + action + " " + where(name_, r) +
                      ": it holds locked cells and the sheet is protected");
  };
  const long long area = static_cast<long long>(r.rows()) * r.cols();
  if (area <= 4096) {
    for (int row = r.first.row; row <= r.last.row; ++row)
      for (int col = r.first.col; col <= r.last.col; ++col)
        if (styles.get(effectiveStyle({row, col})).locked) refuse();
    return;
  }
  for (int row = nextRow(r.first.row - 1); row && row <= r.last.row; row = nextRow(row)) {
    const auto& store = *rows_.find(row);
    for (const auto& e : store.cells)
      if (e.col >= r.first.col && e.col <= r.last.col && styles.get(e.cell.style).locked) refuse();
    if (store.info.style && styles.get(*store.info.style).locked) refuse();
  }
  for (int col = r.first.col; col <= r.last.col; ++col) {
    const auto& info = columnInfo(col);
    if (info.style ? styles.get(*info.style).locked : defaultLocked) refuse();
    if (col > maxColumn() && !defaultLocked) break;  // the rest are default columns
  }
}

void Worksheet::requireFormatting(const char* action) const {
  if (protection_.enabled && !protection_.options.allowFormattingCells)
    throw Refused(Refused::Kind::ProtectedSheet, name_, "",
                  std::string("cannot ") + action + " on '" + name_ + "': the sheet is protected");
}

// ---------------------------------------------------------------- writing cells

void Worksheet::storeValue(CellAddr a, const Value& v) {
  Cell& c = touchCell(a);
  const formula::Formula previous = c.formula;
  const bool registered = Recalc::isRegistered(c);
  c.formula = {};
  c.value = v;
  c.calcState = 0;
  if (previous) book_.recalc().formulaChanged(*this, a, previous, registered);
  else book_.recalc().valueChanged(*this, a);
}

void Worksheet::storeFormula(CellAddr a, const formula::Formula& f, const Value* cached) {
  Cell& c = touchCell(a);
  const formula::Formula previous = c.formula;
  const bool registered = Recalc::isRegistered(c);
  c.formula = f;
  c.value = cached ? *cached : Value();
  // A file's cached result is still computed once on first read, which also puts the
  // formula into the dependency index; until then the cached value is what it shows.
  c.calcState = kDirty;
  book_.recalc().formulaChanged(*this, a, previous, registered);
}

void Worksheet::clearCell(CellAddr a) {
  Cell* c = findCell(a);
  if (!c || (c->value.isEmpty() && !c->formula)) return;
  storeValue(a, Value());
}

void Worksheet::setValue(CellAddr a, const Value& v) {
  requireUnlocked(a, "write to");
  if (v.isText()) requireText(v.asText(), where(name_, a));
  storeValue(a, v);
}

void Worksheet::setFormula(CellAddr a, const formula::Formula& f) {
  requireUnlocked(a, "write to");
  storeFormula(a, f, nullptr);
}

void Worksheet::setFormulaWithCachedValue(CellAddr a, const formula::Formula& f, const Value& cached) {
  requireUnlocked(a, "write to");
  storeFormula(a, f, &cached);
}

void Worksheet::enterText(CellAddr a, std::string_view text) {
  requireUnlocked(a, "write to");
  requireUnicode(text, where(name_, a));
  TypedInput in = readTypedInput(text);
  if (in.isFormula) {
    if (limits::formulaTooLong(in.formulaText))
      throw Refused(Refused::Kind::InvalidFormula, name_, toA1(a),
                    "the formula written to " + where(name_, a) + " is longer than " +
                        std::to_string(limits::kMaxFormulaLength) + " characters");
    formula::Formula f;
    try {
      f = formula::Formula::parse(in.formulaText, a);
    } catch (const formula::ParseError& e) {
      throw Refused(Refused::Kind::InvalidFormula, name_, toA1(a),
                    "the formula written to " + where(name_, a) + " is not valid: " + e.what() +
                        " (at character " + std::to_string(e.position() + 1) + " of \"" + in.formulaText +
                        "\")");
    }
    storeFormula(a, f, nullptr);
    return;
  }
  if (in.value.isText()) requireText(in.value.asText(), where(name_, a));
  storeValue(a, in.value);
  if (in.numberFormat) {
    Cell& c = touchCell(a);
    // Typing a percentage or a date into a General cell gives it that format; a cell that
    // already has a format keeps it.
    const Style& current = book_.styles().get(c.style);
    if (current.numberFormat == "General") {
      Style s = current;
      s.numberFormat = *in.numberFormat;
      c.style = book_.styles().intern(s);
    }
  }
}

void Worksheet::clearContents(const RangeAddr& r) {
  requireUnlocked(r, "clear");
  for (int row = nextRow(r.first.row - 1); row && row <= r.last.row; row = nextRow(row)) {
    const auto& cells = rows_.find(row)->cells;
    // Collect first: clearing notifies dependents, which must not disturb this loop.
    std::vector<int> cols;
    for (const auto& e : cells)
      if (e.col >= r.first.col && e.col <= r.last.col) cols.push_back(e.col);
    for (int col : cols) clearCell({row, col});
  }
}

// ---------------------------------------------------------------- formats

void Worksheet::setCellStyle(CellAddr a, StyleId style) {
  requireFormatting("format cells");
  touchCell(a).style = style;
}

void Worksheet::setColumnStyle(int firstCol, int lastCol, StyleId style) {
  requireFormatting("format columns");
  if (lastCol > maxColumn()) columns_.resize(static_cast<std::size_t>(lastCol));
  for (int c = firstCol; c <= lastCol; ++c) columns_[static_cast<std::size_t>(c - 1)].style = style;
}

void Worksheet::setRowStyle(int firstRow, int lastRow, StyleId style) {
  requireFormatting("format rows");
  for (int r = firstRow; r <= lastRow; ++r) touchRow(r).info.style = style;
}

void Worksheet::editStyle(const RangeAddr& r, const std::function<void(Style&)>& edit) {
  requireFormatting("format cells");
  auto& styles = book_.styles();
  std::unordered_map<StyleId, StyleId> edited;  // the same change maps each format once
  auto apply = [&](StyleId id) {
    if (auto it = edited.find(id); it != edited.end()) return it->second;
    Style s = styles.get(id);
    edit(s);
    const StyleId out = styles.intern(s);
    edited.emplace(id, out);
    return out;
  };
  const bool wholeColumns = r.isWholeColumns();
  const bool wholeRows = r.isWholeRows();
  if (wholeColumns) {
    const StyleId fromDefault = apply(kDefaultStyle);
    const int last = fromDefault == kDefaultStyle ? std::min(r.last.col, maxColumn()) : r.last.col;
    if (last > maxColumn()) columns_.resize(static_cast<std::size_t>(last));
    for (int c = r.first.col; c <= last; ++c) {
      auto& info = columns_[static_cast<std::size_t>(c - 1)];
      const StyleId now = apply(info.style.value_or(kDefaultStyle));
      if (info.style || now != kDefaultStyle) info.style = now;
    }
  }
  if (wholeRows) {
    const StyleId fromDefault = apply(kDefaultStyle);
    auto editRow = [&](int row) {
      auto& info = touchRow(row).info;
      const StyleId now = apply(info.style.value_or(kDefaultStyle));
      if (info.style || now != kDefaultStyle) info.style = now;
    };
    // Rows without a format of their own stay without one when the default does not change.
    if (fromDefault == kDefaultStyle)
      for (int row = nextRow(r.first.row - 1); row && row <= r.last.row; row = nextRow(row)) editRow(row);
    else
      for (int row = r.first.row; row <= r.last.row; ++row) editRow(row);
  }
  if (wholeColumns || wholeRows) {
    // Stored cells of the range change with their rows and columns.
    for (int row = nextRow(r.first.row - 1); row && row <= r.last.row; row = nextRow(row))
      for (auto& e : rows_.find(row)->cells)
        if (e.col >= r.first.col && e.col <= r.last.col) e.cell.style = apply(e.cell.style);
    return;
  }
  for (int row = r.first.row; row <= r.last.row; ++row)
    for (int col = r.first.col; col <= r.last.col; ++col) {
      Cell& c = touchCell({row, col});
      c.style = apply(c.style);
    }
}

void Worksheet::setColumnWidth(int firstCol, int lastCol, double width) {
  if (!(width >= 0 && width <= 255))
    throw Refused(Refused::Kind::OutOfRange, name_, "",
                  "column width " + formatGeneralNumber(width) + " for '" + name_ + "' is outside 0 to 255");
  if (protection_.enabled && !protection_.options.allowFormattingColumns)
    throw Refused(Refused::Kind::ProtectedSheet, name_, "",
                  "cannot change column widths on '" + name_ + "': the sheet is protected");
  if (firstCol <= 1 && lastCol >= kMaxColumns) {
    defaultColumnWidth_ = width;
    for (auto& c : columns_) c.width.reset();
    return;
  }
  if (lastCol > maxColumn()) columns_.resize(static_cast<std::size_t>(lastCol));
  for (int c = firstCol; c <= lastCol; ++c) columns_[static_cast<std::size_t>(c - 1)].width = width;
}

void Worksheet::setRowHeight(int firstRow, int lastRow, double height) {
  if (!(height >= 0 && height <= 409))
    throw Refused(Refused::Kind::OutOfRange, name_, "",
                  "row height " + formatGeneralNumber(height) + " for '" + name_ + "' is outside 0 to 409");
  if (protection_.enabled && !protection_.options.allowFormattingRows)
    throw Refused(Refused::Kind::ProtectedSheet, name_, "",
                  "cannot change row heights on '" + name_ + "': the sheet is protected");
  if (firstRow <= 1 && lastRow >= kMaxRows) {
    // Every row: the sheet's default changes, no row keeps a height of its own.
    defaultRowHeight_ = height;
    for (int r = nextRow(0); r; r = nextRow(r)) rows_.find(r)->info.height.reset();
    return;
  }
  for (int r = firstRow; r <= lastRow; ++r) touchRow(r).info.height = height;
}

double Worksheet::columnWidth(int col) const { return columnInfo(col).width.value_or(defaultColumnWidth_); }
double Worksheet::rowHeight(int row) const { return rowInfo(row).height.value_or(defaultRowHeight_); }

void Worksheet::setDefaultRowHeight(double points) {
  if (!(points >= 0 && points <= 409)) throw Refused("default row height out of range 0 to 409");
  defaultRowHeight_ = points;
}

void Worksheet::setDefaultColumnWidth(double width) {
  if (!(width >= 0 && width <= 255)) throw Refused("default column width out of range 0 to 255");
  defaultColumnWidth_ = width;
}

void Worksheet::autofitColumns(int firstCol, int lastCol) {
  if (protection_.enabled && !protection_.options.allowFormattingColumns)
    throw Refused(Refused::Kind::ProtectedSheet, name_, "",
                  "cannot fit column widths on '" + name_ + "': the sheet is protected");
  lastCol = std::min(lastCol, kMaxColumns);
  std::unordered_map<int, double> widest;
  auto inMerge = [&](CellAddr a) {
    const auto [begin, end] = mergesTouchingRows(a.row, a.row);
    for (std::size_t i = begin; i < end; ++i)
      if (merges_[i].contains(a)) return true;
    return false;
  };
  for (int row = nextRow(0); row; row = nextRow(row)) {
    for (const auto& e : rows_.find(row)->cells) {
      if (e.col < firstCol || e.col > lastCol || inMerge({row, e.col})) continue;
      const Value v = value({row, e.col});
      const Style& style = book_.styles().get(e.cell.style);
      const std::string shown = formatValue(v, style.numberFormat);
      if (shown.empty()) continue;
      // The widest line of the text, scaled by the font size against the 11-point default.
      double w = 0;
      std::size_t start = 0;
      while (start <= shown.size()) {
        const auto nl = shown.find('\n', start);
        const auto line =
            std::string_view(shown).substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        w = std::max(w, textWidth(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
      }
      w = w * style.font.size / 11.0 * (style.font.bold ? 1.1 : 1.0) + 0.75;
      double& best = widest[e.col];
      best = std::max(best, w);
    }
  }
  for (int col = firstCol; col <= lastCol && col <= std::max(maxColumn(),
                                                             [&] {
                                                               int m = 0;
                                                               for (auto& [c, w] : widest) m = std::max(m, c);
                                                               return m;
                                                             }());
       ++col) {
    auto it = widest.find(col);
    if (col > maxColumn()) columns_.resize(static_cast<std::size_t>(col));
    auto& info = columns_[static_cast<std::size_t>(col - 1)];
    if (it == widest.end()) info.width.reset();
    else info.width = std::min(255.0, std::round(it->second * 100) / 100);
  }
}

void Worksheet::setColumnsHidden(int firstCol, int lastCol, bool hidden) {
  if (protection_.enabled && !protection_.options.allowFormattingColumns)
    throw Refused(Refused::Kind::ProtectedSheet, name_, "",
                  "cannot hide or show columns on '" + name_ + "': the sheet is protected");
  lastCol = std::min(lastCol, kMaxColumns);
  if (lastCol > maxColumn()) columns_.resize(static_cast<std::size_t>(lastCol));
  for (int c = firstCol; c <= lastCol; ++c) columns_[static_cast<std::size_t>(c - 1)].hidden = hidden;
}

void Worksheet::setRowsHidden(int firstRow, int lastRow, bool hidden) {
  if (protection_.enabled && !protection_.options.allowFormattingRows)
    throw Refused(Refused::Kind::ProtectedSheet, name_, "",
                  "cannot hide or show rows on '" + name_ + "': the sheet is protected");
  lastRow = std::min(lastRow, kMaxRows);
  for (int r = firstRow; r <= lastRow; ++r) touchRow(r).info.hidden = hidden;
}

void Worksheet::setRowsOutline(int firstRow, int lastRow, int level, bool collapsed) {
  lastRow = std::min(lastRow, kMaxRows);
  for (int r = firstRow; r <= lastRow; ++r) {
    RowInfo& info = touchRow(r).info;
    info.outlineLevel = static_cast<std::uint8_t>(std::clamp(level, 0, 7));
    info.collapsed = collapsed;
  }
}

void Worksheet::setColumnsOutline(int firstCol, int lastCol, int level, bool collapsed) {
  lastCol = std::min(lastCol, kMaxColumns);
  if (lastCol > maxColumn()) columns_.resize(static_cast<std::size_t>(lastCol));
  for (int c = firstCol; c <= lastCol; ++c) {
    ColumnInfo& info = columns_[static_cast<std::size_t>(c - 1)];
    info.outlineLevel = static_cast<std::uint8_t>(std::clamp(level, 0, 7));
    info.collapsed = collapsed;
  }
}

void Worksheet::setFittedRowHeight(int row, double height) { touchRow(row).info.fittedHeight = height; }

// ---------------------------------------------------------------- blocks

Clipboard Worksheet::copy(const RangeAddr& r) const {
  Clipboard clip;
  clip.book = &book_;
  clip.source = r;
  const long long area = static_cast<long long>(r.rows()) * r.cols();
  if (area <= 65536) {
    clip.cells.reserve(static_cast<std::size_t>(area));
    // Empty cells carry their row or column format along, as a copied block does.
    for (int row = r.first.row; row <= r.last.row; ++row) {
      const auto cells = rowCells(row);
      auto it = std::lower_bound(cells.begin(), cells.end(), r.first.col, byColumn);
      for (int col = r.first.col; col <= r.last.col; ++col) {
        const CellAddr rel{row - r.first.row, col - r.first.col};
        if (it != cells.end() && it->col == col) {
          clip.cells.emplace_back(rel, it->cell);
          ++it;
        } else if (const StyleId s = effectiveStyle({row, col}); s != kDefaultStyle) {
          Cell empty;
          empty.style = s;
          clip.cells.emplace_back(rel, std::move(empty));
        }
      }
    }
  } else {
    for (int row = nextRow(r.first.row - 1); row && row <= r.last.row; row = nextRow(row))
      for (const auto& e : rowCells(row))
        if (e.col >= r.first.col && e.col <= r.last.col)
          clip.cells.emplace_back(CellAddr{row - r.first.row, e.col - r.first.col}, e.cell);
  }
  const auto [mergeBegin, mergeEnd] = mergesTouchingRows(r.first.row, r.last.row);
  for (std::size_t i = mergeBegin; i < mergeEnd; ++i)
    if (const auto& m = merges_[i]; r.contains(m.first) && r.contains(m.last))
      clip.merges.push_back({{m.first.row - r.first.row, m.first.col - r.first.col},
                             {m.last.row - r.first.row, m.last.col - r.first.col}});
  return clip;
}

void Worksheet::paste(const Clipboard& clip, CellAddr topLeft) {
  const RangeAddr target{topLeft,
                         {topLeft.row + clip.source.rows() - 1, topLeft.col + clip.source.cols() - 1}};
  if (target.last.row > kMaxRows || target.last.col > kMaxColumns)
    throw Refused(Refused::Kind::OutsideSheet, name_, toA1(topLeft),
                  "cannot paste " + toA1(clip.source) + " at " + where(name_, topLeft) +
                      ": the block would run off the sheet");
  requireUnlocked(target, "paste into");
  {
    const auto [begin, end] = mergesTouchingRows(target.first.row, target.last.row);
    for (std::size_t i = begin; i < end; ++i)
      if (const auto& m = merges_[i];
          m.intersects(target) && !(target.contains(m.first) && target.contains(m.last)))
        throw Refused(Refused::Kind::MergedCells, name_, toA1(target),
                      "cannot paste into " + where(name_, target) +
                          ": it would change part of the merged cells " + toA1(m));
    const auto first = merges_.begin() + static_cast<std::ptrdiff_t>(begin);
    const auto last = merges_.begin() + static_cast<std::ptrdiff_t>(end);
    merges_.erase(std::remove_if(first, last, [&](const RangeAddr& m) { return target.contains(m.first); }),
                  last);
  }

  // Styles belong to a workbook; a block from another workbook brings its formats along.
  std::unordered_map<StyleId, StyleId> styleMap;
  auto mapStyle = [&](StyleId s) {
    if (clip.book == &book_ || !clip.book) return s;
    if (auto it = styleMap.find(s); it != styleMap.end()) return it->second;
    const StyleId mapped = book_.styles().intern(clip.book->styles().get(s));
    styleMap.emplace(s, mapped);
    return mapped;
  };

  Recalc& recalc = book_.recalc();
  // Remove what the block replaces, formulas unregistered so nothing reads stale trees.
  clearContents(target);
  std::size_t i = 0;
  for (int row = target.first.row; row <= target.last.row; ++row) {
    // Rows the block leaves empty are not made.
    RowStore* store = rows_.find(row);
    const bool arrives = i < clip.cells.size() && clip.cells[i].first.row == row - target.first.row;
    if (!store && !arrives) continue;
    auto& cells = (store ? *store : touchRow(row)).cells;
    std::erase_if(cells,
                  [&](const CellEntry& e) { return e.col >= target.first.col && e.col <= target.last.col; });
    std::vector<CellEntry> incoming;
    incoming.reserve(static_cast<std::size_t>(target.cols()));
    for (; i < clip.cells.size() && clip.cells[i].first.row == row - target.first.row; ++i) {
      const auto& [rel, src] = clip.cells[i];
      Cell c;
      c.value = src.value;
      c.formula = src.formula;  // relative references move with the block: the tree is shared
      c.style = mapStyle(src.style);
      c.calcState = src.formula ? kDirty : 0;
      incoming.push_back(CellEntry{target.first.col + rel.col, std::move(c)});
    }
    if (incoming.empty()) continue;
    if (cells.empty()) {
      cells = std::move(incoming);  // the usual case: pages go onto fresh rows
      continue;
    }
    auto pos = std::lower_bound(cells.begin(), cells.end(), target.first.col, byColumn);
    cells.insert(pos, std::make_move_iterator(incoming.begin()), std::make_move_iterator(incoming.end()));
  }
  // Register the pasted formulas and tell readers of the block that it changed.
  for (int row = nextRow(target.first.row - 1); row && row <= target.last.row; row = nextRow(row)) {
    for (const auto& e : rows_.find(row)->cells) {
      if (e.col < target.first.col || e.col > target.last.col) continue;
      if (e.cell.formula || !e.cell.value.isEmpty()) recalc.valueChanged(*this, {row, e.col});
    }
  }
  for (const auto& m : clip.merges)
    insertMerge({{topLeft.row + m.first.row, topLeft.col + m.first.col},
                 {topLeft.row + m.last.row, topLeft.col + m.last.col}});
}

void Worksheet::deleteRows(int firstRow, int count) {
  if (count <= 0) return;
  if (firstRow < 1 || firstRow + count - 1 > kMaxRows)
    throw Refused(Refused::Kind::OutsideSheet, name_, "",
                  "cannot delete rows " + std::to_string(firstRow) + " to " +
                      std::to_string(firstRow + count - 1) + " of '" + name_ + "': outside the sheet");
  if (protection_.enabled && !protection_.options.allowDeletingRows)
    throw Refused(Refused::Kind::ProtectedSheet, name_, "",
                  "cannot delete rows of '" + name_ + "': the sheet is protected");
  ++structureEdits_;
  const int lastDeleted = firstRow + count - 1;

  if (firstRow <= maxRow()) rows_.erase(firstRow, count);
  // Merges inside the deleted rows vanish, those below move up, those across them shrink.
  std::vector<RangeAddr> merges;
  for (auto m : merges_) {
    if (m.first.row >= firstRow && m.last.row <= lastDeleted) continue;
    auto moveRow = [&](int r, bool isFirst) {
      if (r > lastDeleted) return r - count;
      if (r >= firstRow) return isFirst ? firstRow : firstRow - 1;
      return r;
    };
    m.first.row = moveRow(m.first.row, true);
    m.last.row = moveRow(m.last.row, false);
    if (m.first.row <= m.last.row && !(m.first == m.last)) merges.push_back(m);
  }
  std::sort(merges.begin(), merges.end(), [](const RangeAddr& a, const RangeAddr& b) {
    return std::pair(a.first.row, a.first.col) < std::pair(b.first.row, b.first.col);
  });
  merges_ = std::move(merges);
  std::vector<int> breaks;
  for (int b : rowBreaks_) {
    if (b >= firstRow && b <= lastDeleted) continue;
    breaks.push_back(b > lastDeleted ? b - count : b);
  }
  rowBreaks_ = std::move(breaks);

  // Formulas everywhere follow the moved rows.
  for (std::size_t s = 0; s < book_.sheetCount(); ++s) {
    Worksheet& sheet = book_.sheet(s);
    for (int row = sheet.nextRow(0); row; row = sheet.nextRow(row)) {
      for (auto& e : sheet.rows_.find(row)->cells) {
        if (!e.cell.formula) continue;
        const CellAddr now{row, e.col};
        CellAddr before = now;
        if (&sheet == this && row >= firstRow) before.row += count;
        e.cell.formula = e.cell.formula.afterRowsDeleted(sheet.name_, before, now, name_, firstRow, count);
      }
    }
  }
  book_.recalc().rebuild();
}

void Worksheet::deleteCellsShiftUp(const RangeAddr& r) {
  if (!r.isWholeRows())
    throw Refused("cannot delete " + where(name_, r) + " with shift up: only whole rows can be deleted");
  deleteRows(r.first.row, r.rows());
}

void Worksheet::merge(const RangeAddr& r) {
  requireFormatting("merge cells");
  if (r.first == r.last) return;
  const auto [begin, end] = mergesTouchingRows(r.first.row, r.last.row);
  for (std::size_t i = begin; i < end; ++i)
    if (merges_[i].intersects(r))
      throw Refused(Refused::Kind::MergedCells, name_, toA1(r),
                    "cannot merge " + where(name_, r) + ": it overlaps the merged cells " + toA1(merges_[i]));
  insertMerge(r);
}

std::pair<std::size_t, std::size_t> Worksheet::mergesTouchingRows(int first, int last) const {
  // A merge touching these rows starts at most tallestMerge_ - 1 rows above them.
  auto byTop = [](const RangeAddr& m, int row) { return m.first.row < row; };
  const auto begin = std::lower_bound(merges_.begin(), merges_.end(), first - tallestMerge_ + 1, byTop);
  const auto end = std::lower_bound(begin, merges_.end(), last + 1, byTop);
  return {static_cast<std::size_t>(begin - merges_.begin()), static_cast<std::size_t>(end - merges_.begin())};
}

void Worksheet::insertMerge(const RangeAddr& r) {
  tallestMerge_ = std::max(tallestMerge_, r.rows());
  const auto key = std::pair(r.first.row, r.first.col);
  // Pages and files add merges top to bottom, so this is nearly always an append.
  auto it = merges_.end();
  while (it != merges_.begin() && std::pair((it - 1)->first.row, (it - 1)->first.col) > key) --it;
  merges_.insert(it, r);
}

void Worksheet::addRowBreak(int beforeRow) {
  if (beforeRow < 2 || beforeRow > kMaxRows)
    throw Refused(Refused::Kind::OutsideSheet, name_, "",
                  "cannot add a page break before row " + std::to_string(beforeRow) + " of '" + name_ + "'");
  auto it = std::lower_bound(rowBreaks_.begin(), rowBreaks_.end(), beforeRow);
  if (it != rowBreaks_.end() && *it == beforeRow) return;
  if (static_cast<int>(rowBreaks_.size()) >= kMaxRowBreaks)
    throw Refused(Refused::Kind::PageBreakLimit, name_, "",
                  "cannot add a page break before row " + std::to_string(beforeRow) + " of '" + name_ +
                      "': a sheet holds at most " + std::to_string(kMaxRowBreaks) + " manual page breaks");
  rowBreaks_.insert(it, beforeRow);
}

// ---------------------------------------------------------------- protection

void Worksheet::protect(std::string_view password, const ProtectionOptions& options) {
  if (protection_.enabled) {
    // The host re-protects with new options only when the password matches.
    if (!verifyPassword(protection_.password, password))
      throw Refused(Refused::Kind::WrongPassword, name_, "",
                    "the password does not match the protection of '" + name_ + "'");
  }
  protection_.enabled = true;
  protection_.password = hashPassword(password);
  protection_.options = options;
}

void Worksheet::unprotect(std::string_view password) {
  if (!protection_.enabled) return;
  if (!verifyPassword(protection_.password, password))
    throw Refused(Refused::Kind::WrongPassword, name_, "",
                  "the password is not correct: '" + name_ + "' stays protected");
  protection_ = SheetProtection{};
}

}  // namespace engine
