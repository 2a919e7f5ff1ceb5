// Lookups and references: finding a value in a table (VLOOKUP, MATCH, XLOOKUP, ...), and the
// functions that name cells (INDEX, OFFSET, INDIRECT, CHOOSE) or describe them (ROW, ADDRESS).
#include <algorithm>
#include <array>
#include <string>

#include "engine/formula/criteria.h"
#include "engine/formula/function_args.h"
#include "engine/formula/function_tables.h"
#include "engine/formula/printer.h"
#include "engine/formula/references.h"

namespace engine::formula {
namespace {

using namespace args;

// Orders a table value against the value looked for when they are of one kind (numbers,
// text, truth values); nullopt when they are not comparable.
std::optional<int> lookupOrder(const Value& v, const Value& x) {
  // Numbers compare by value, text through compareTextNoCase, and FALSE sorts below TRUE; values
  // of different kinds are not comparable, so such a cell is neither a match nor a step in the
  // order.
  if (v.isNumber() && x.isNumber())
    return v.asNumber() < x.asNumber() ? -1 : (v.asNumber() > x.asNumber() ? 1 : 0);
  if (v.isText() && x.isText()) return compareTextNoCase(v.asText(), x.asText());
  if (v.isBoolean() && x.isBoolean()) return v.asBoolean() == x.asBoolean() ? 0 : (v.asBoolean() ? 1 : -1);
  return std::nullopt;
}

bool exactMatch(const Value& v, const Value& x, bool wildcards) {
  // Wildcards apply only when asked for and when the text looked for contains *, ? or ~; otherwise
  // text matches through lookupOrder.
  if (wildcards && x.isText() && v.isText() && x.asText().find_first_of("*?~") != std::string::npos)
    return wildcardMatch(x.asText(), v.asText());
  auto o = lookupOrder(v, x);
  return o && *o == 0;
}

// The 0-based position of `x` in a line of `count` values got by `at`: mode 0 the first equal
// value (wildcards in text), 1 the last value not above it in ascending data, -1 the last value
// not below it in descending data. -1 when there is none.
template <class At>
long long findInLine(const Value& x, long long count, int mode, At&& at) {
  long long found = -1;
  for (long long i = 0; i < count; ++i) {
    const Value v = at(i);
    if (mode == 0) {
      // Exact mode returns the first match at once.
      if (exactMatch(v, x, true)) return i;
      continue;
    }
    auto o = lookupOrder(v, x);
    // A value of another kind is skipped without ending the search.
    if (!o) continue;
    // An equal value is kept but the search goes on, so the last of equal neighbours wins; a value
    // on the near side is kept too, and the first past `x` ends the search. Looking for 4 in 1, 3,
    // 5 keeps 0, then 1, and stops at 5, giving 1.
    if (*o == 0) found = i;
    else if (mode > 0 ? *o < 0 : *o > 0) found = i;
    else break;
  }
  return found;
}

OptError lookupValue(Interpreter& in, const Node& n, Value& x) {
  x = in.eval(n);
  if (x.isError()) return x.asError();
  // An empty lookup value is looked for as 0.
  if (x.isEmpty()) x = Value::number(0);
  return std::nullopt;
}

Value fnMatch(Interpreter& in, Args a) {
  Value x;
  if (auto e = lookupValue(in, *a[0], x)) return err(*e);
  Table t;
  if (auto e = tableArg(in, *a[1], t)) return err(*e);
  double mode = 1;
  if (auto e = numberArgOr(in, a, 2, 1, mode)) return err(*e);
  // MATCH searches one row or one column; a block of several rows and columns gives #N/A.
  if (t.rows() > 1 && t.cols() > 1) return err(ErrorCode::NA);
  // A one-cell table counts as a column.
  const bool byRow = t.cols() == 1;
  const long long i =
      findInLine(x, byRow ? t.rows() : t.cols(), mode > 0 ? 1 : (mode < 0 ? -1 : 0), [&](long long k) {
        return byRow ? t.at(in, static_cast<int>(k), 0) : t.at(in, 0, static_cast<int>(k));
      });
  if (i < 0) return err(ErrorCode::NA);
  // Positions are 1-based, so a match in the first cell returns 1.
  return num(static_cast<double>(i + 1));
}

// VLOOKUP and HLOOKUP.
Value tableLookup(Interpreter& in, Args a, bool vertical) {
  Value x;
  if (auto e = lookupValue(in, *a[0], x)) return err(*e);
  Table t;
  if (auto e = tableArg(in, *a[1], t)) return err(*e);
  double index = 0;
  // The fourth argument defaults to true, the ascending approximate search; false asks for the
  // first exact match, wildcards allowed.
  bool approximate = true;
  if (auto e = integerArg(in, *a[2], index)) return err(*e);
  if (given(a, 3))
    if (auto e = boolArg(in, *a[3], approximate)) return err(*e);
  // A column (for HLOOKUP, row) number below 1 is #VALUE!, and one past the table's width (height)
  // is #REF!, both checked before any search.
  if (index < 1) return err(ErrorCode::Value);
  if (index > (vertical ? t.cols() : t.rows())) return err(ErrorCode::Ref);
  // Only the first column (VLOOKUP) or first row (HLOOKUP) is searched.
  const long long i = findInLine(x, vertical ? t.rows() : t.cols(), approximate ? 1 : 0, [&](long long k) {
    return vertical ? t.at(in, static_cast<int>(k), 0) : t.at(in, 0, static_cast<int>(k));
  });
  if (i < 0) return err(ErrorCode::NA);
  const int k = static_cast<int>(index) - 1;
  // The answer comes from the found line at index - 1: VLOOKUP(x, A1:C9, 3) answers from column C
  // of the found row.
  return vertical ? t.at(in, static_cast<int>(i), k) : t.at(in, k, static_cast<int>(i));
}
Value fnVLookup(Interpreter& in, Args a) { return tableLookup(in, a, true); }
Value fnHLookup(Interpreter& in, Args a) { return tableLookup(in, a, false); }

Value fnLookup(Interpreter& in, Args a) {
  Value x;
  if (auto e = lookupValue(in, *a[0], x)) return err(*e);
  Table t;
  if (auto e = tableArg(in, *a[1], t)) return err(*e);
  // One table: search its first row or column (the longer side) and answer from its last.
  const bool byRow = t.rows() >= t.cols();
  // The longer side is searched, and a square table is searched down its first column.
  const long long i = findInLine(x, byRow ? t.rows() : t.cols(), 1, [&](long long k) {
    return byRow ? t.at(in, static_cast<int>(k), 0) : t.at(in, 0, static_cast<int>(k));
  });
  if (i < 0) return err(ErrorCode::NA);
  // Without a result vector, the answer is the found position's cell in the last column, or last
  // row when searching across.
  if (!given(a, 2))
    return byRow ? t.at(in, static_cast<int>(i), t.cols() - 1) : t.at(in, t.rows() - 1, static_cast<int>(i));
  Table r;
  if (auto e = tableArg(in, *a[2], r)) return err(*e);
  // The result vector's direction is its own: a single column is read down, anything else along
  // its first row.
  const bool rByRow = r.cols() == 1;
  // A position past the end of the result vector gives #N/A.
  if (i >= (rByRow ? r.rows() : r.cols())) return err(ErrorCode::NA);
  return rByRow ? r.at(in, static_cast<int>(i), 0) : r.at(in, 0, static_cast<int>(i));
}

// XLOOKUP: the position in the lookup line, then the same position of the return line.
std::optional<ErrorCode> xlookupPosition(Interpreter& in, Args a, long long& i, Table& result, bool& byRow) {
  Value x;
  if (auto e = lookupValue(in, *a[0], x)) return e;
  Table t;
  if (auto e = tableArg(in, *a[1], t)) return e;
  // The lookup must be a single row or column, otherwise #VALUE!.
  if (t.rows() > 1 && t.cols() > 1) return ErrorCode::Value;
  if (auto e = tableArg(in, *a[2], result)) return e;
  double matchMode = 0, searchMode = 1;
  // Match mode defaults to 0, exact without wildcards, and search mode to 1, first to last.
  if (auto e = numberArgOr(in, a, 4, 0, matchMode)) return e;
  if (auto e = numberArgOr(in, a, 5, 1, searchMode)) return e;
  // The lookup line is read down when it is a single column, unless it is a single cell and the
  // result is a single row of several cells, in which case it is read across.
  byRow = t.cols() == 1 && !(t.rows() == 1 && result.rows() == 1 && result.cols() > 1);
  const long long n = byRow ? t.rows() : t.cols();
  // The return line must have as many cells along that direction as the lookup line, otherwise
  // #VALUE!.
  if ((byRow ? result.rows() : result.cols()) != n) return ErrorCode::Value;
  auto at = [&](long long k) {
    return byRow ? t.at(in, static_cast<int>(k), 0) : t.at(in, 0, static_cast<int>(k));
  };
  i = -1;
  const bool backwards = searchMode < 0;
  std::optional<Value> best;
  for (long long step = 0; step < n; ++step) {
    // A negative search mode walks from the last cell back, so the exact match found is the last
    // in the data.
    const long long k = backwards ? n - 1 - step : step;
    const Value v = at(k);
    // In every match mode an exact match ends the search at once; mode 2 allows wildcards in it.
    if (exactMatch(v, x, matchMode == 2)) {
      i = k;
      return std::nullopt;
    }
    if (matchMode == -1 || matchMode == 1) {
      auto o = lookupOrder(v, x);
      // Mode -1 wants the largest value not above x and skips larger ones, mode 1 the smallest not
      // below and skips smaller ones: looking for 4 in 5, 2, 3, mode -1 keeps 2 and then 3, mode 1
      // keeps 5.
      if (!o || (matchMode == -1 ? *o > 0 : *o < 0)) continue;
      // Only a strictly better value replaces the best, so among equal candidates the first
      // reached in search order stays.
      if (!best || (matchMode == -1 ? lookupOrder(v, *best) > 0 : lookupOrder(v, *best) < 0)) {
        best = v;
        i = k;
      }
    }
  }
  return std::nullopt;
}

Value fnXLookup(Interpreter& in, Args a) {
  long long i = -1;
  Table r;
  bool byRow = true;
  if (auto e = xlookupPosition(in, a, i, r, byRow)) return err(*e);
  // When nothing is found, the fourth argument is evaluated and returned if given; otherwise #N/A.
  if (i < 0) return given(a, 3) ? in.eval(*a[3]) : err(ErrorCode::NA);
  return byRow ? r.at(in, static_cast<int>(i), 0) : r.at(in, 0, static_cast<int>(i));
}

// ---- functions that name cells ------------------------------------------------------------

const Reference* referenceArgument(Interpreter& in, const Node& n, RangeAddr& area, OptError& e) {
  bool valid = true;
  // Null when the argument does not name cells; a reference that is not valid still comes back,
  // with `e` set to the interpreter's reference error.
  const Reference* r = in.referenceOf(n, area, valid);
  if (r && !valid) e = in.referenceError();
  return r;
}

// INDEX(table, row, [column]): row or column 0 takes the whole column or row.
OptError indexPosition(Interpreter& in, Args a, int rows, int cols, int& r, int& c, int& height, int& width) {
  double row = 0, col = 0;
  if (auto e = integerArg(in, *a[1], row)) return e;
  if (auto e = numberArgOr(in, a, 2, 0, col)) return e;
  // Row is read as an integer and column, default 0, truncated; with one index into a single row
  // the two are swapped, so INDEX(A1:D1, 3) picks C1.
  col = std::trunc(col);
  // A single row or column takes its one index either way.
  if (!given(a, 2) && rows == 1 && cols > 1) std::swap(row, col);
  // Indexes run from 0 to the size; 0 selects the whole column or row.
  if (row < 0 || col < 0 || row > rows || col > cols) return ErrorCode::Ref;
  r = row == 0 ? 0 : static_cast<int>(row) - 1;
  c = col == 0 ? 0 : static_cast<int>(col) - 1;
  // INDEX(A1:C3, 0, 2) gives r = 0, c = 1, height 3 and width 1, the cells B1:B3.
  height = row == 0 ? rows : 1;
  width = col == 0 ? cols : 1;
  return std::nullopt;
}

OptError refIndex(Interpreter& in, Args a, const Reference*& ref, RangeAddr& area) {
  OptError e;
  RangeAddr whole;
  ref = referenceArgument(in, *a[0], whole, e);
  // When the first argument names no cells, a null reference and no error come back and `area` is
  // left unset; an invalid one returns its error.
  if (!ref || e) return e;
  int r = 0, c = 0, h = 0, w = 0;
  if (auto x = indexPosition(in, a, whole.rows(), whole.cols(), r, c, h, w)) return x;
  // The result lies inside the referenced area, offset from its first cell.
  area = {{whole.first.row + r, whole.first.col + c},
          {whole.first.row + r + h - 1, whole.first.col + c + w - 1}};
  return std::nullopt;
}

Value fnIndex(Interpreter& in, Args a) {
  Table t;
  if (auto e = tableArg(in, *a[0], t)) return err(*e);
  int r = 0, c = 0, h = 0, w = 0;
  if (auto e = indexPosition(in, a, t.rows(), t.cols(), r, c, h, w)) return err(*e);
  // As a value, INDEX must pick one cell; a whole row or column gives #VALUE!.
  if (h != 1 || w != 1) return err(ErrorCode::Value);
  return t.at(in, r, c);
}

OptError refOffset(Interpreter& in, Args a, const Reference*& ref, RangeAddr& area) {
  OptError e;
  RangeAddr base;
  ref = referenceArgument(in, *a[0], base, e);
  if (e) return e;
  // OFFSET needs a reference to move from, otherwise #VALUE!.
  if (!ref) return ErrorCode::Value;
  double dr = 0, dc = 0, h = base.rows(), w = base.cols();
  if (auto x = integerArg(in, *a[1], dr)) return x;
  if (auto x = integerArg(in, *a[2], dc)) return x;
  // Height and width default to the base area's size, are truncated, and must be at least 1, else
  // #REF!.
  if (auto x = numberArgOr(in, a, 3, h, h)) return x;
  if (auto x = numberArgOr(in, a, 4, w, w)) return x;
  h = std::trunc(h);
  w = std::trunc(w);
  if (h < 1 || w < 1) return ErrorCode::Ref;
  // Base B2:C3 moved by 1 row and -1 column gives r1 = 3 and c1 = 1, the area A3:B4.
  const double r1 = base.first.row + dr, c1 = base.first.col + dc;
  // The moved area must lie within rows 1 to kMaxRows and columns 1 to kMaxColumns, else #REF!.
  if (r1 < 1 || c1 < 1 || r1 + h - 1 > kMaxRows || c1 + w - 1 > kMaxColumns) return ErrorCode::Ref;
  area = {{static_cast<int>(r1), static_cast<int>(c1)},
          {static_cast<int>(r1 + h - 1), static_cast<int>(c1 + w - 1)}};
  return std::nullopt;
}

// INDIRECT and OFFSET have their work done by the reference entry beside this one in the table;
// this value entry by itself gives #VALUE!.
Value fnNoValue(Interpreter&, Args) { return err(ErrorCode::Value); }

// "A1", "B2:C5", "Sheet!A1", "'My sheet'!A1:B2"; R1C1 forms when `a1` is false.
OptError refIndirect(Interpreter& in, Args a, const Reference*& ref, RangeAddr& area) {
  std::string text;
  bool a1 = true;
  if (auto e = textArg(in, *a[0], text)) return e;
  if (given(a, 1))
    if (auto e = boolArg(in, *a[1], a1)) return e;
  Reference r;
  std::string_view t = text;
  // The sheet part ends at the last '!', so a '!' earlier in a quoted sheet name does not split
  // the text.
  if (const auto bang = t.rfind('!'); bang != std::string_view::npos) {
    std::string_view sheet = t.substr(0, bang);
    std::string name;
    // Enclosing quotes are dropped and a doubled quote inside becomes one: 'It''s'!A1 names the
    // sheet It's.
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
      for (std::size_t i = 1; i + 1 < sheet.size(); ++i) {
        name += sheet[i];
        if (sheet[i] == '\'' && sheet[i + 1] == '\'') ++i;
      }
    } else {
      name.assign(sheet);
    }
    r.sheet = std::move(name);
    t = t.substr(bang + 1);
  }
  std::optional<RangeAddr> range;
  if (a1) {
    range = parseA1Range(t);
  } else {
    // R1C1 text is parsed as a formula relative to the formula's own cell; a parse error is caught
    // and leaves `range` empty, giving #REF!.
    try {
      const Formula f = Formula::parse(std::string("=") + std::string(t), in.origin(), Notation::R1C1);
      const auto refs = f.references(in.origin());
      // Accepted only as one valid reference whose R1C1 form, with its "=", is exactly as long as
      // the text, so text holding more than a reference is refused.
      if (refs.size() == 1 && refs[0].valid && f.toR1C1().size() == t.size() + 1) range = refs[0].range;
    } catch (const ParseError&) {
    }
  }
  if (!range) return ErrorCode::Ref;
  area = *range;
  // The Reference built here, with the sheet name or none, goes to in.keep, and the pointer it
  // returns is handed back.
  ref = in.keep(std::move(r));
  return std::nullopt;
}

// CHOOSE names cells when the chosen argument does.
OptError chosenIndex(Interpreter& in, Args a, std::size_t& i) {
  double k = 0;
  if (auto e = integerArg(in, *a[0], k)) return e;
  // a[0] is the index itself, so k must name one of a[1] to the last argument: CHOOSE(2, "x", "y")
  // picks a[2], "y".
  if (k < 1 || k >= static_cast<double>(a.size())) return ErrorCode::Value;
  i = static_cast<std::size_t>(k);
  return std::nullopt;
}

OptError refChoose(Interpreter& in, Args a, const Reference*& ref, RangeAddr& area) {
  std::size_t i = 0;
  if (auto e = chosenIndex(in, a, i)) return e;
  OptError e;
  // The chosen argument must itself name cells; otherwise `ref` is null.
  ref = referenceArgument(in, *a[i], area, e);
  return e;
}

Value fnChoose(Interpreter& in, Args a) {
  std::size_t i = 0;
  if (auto e = chosenIndex(in, a, i)) return err(*e);
  // Only the chosen argument is evaluated.
  return branch(in, *a[i]);
}

// ROW, COLUMN: of the formula's cell, or the first of a reference's.
Value rowOrColumn(Interpreter& in, Args a, bool row) {
  // With no argument, or an empty one, the formula's own cell is used.
  if (a.empty() || a[0]->kind == NodeKind::Missing) return num(row ? in.origin().row : in.origin().col);
  RangeAddr area;
  OptError e;
  // An argument that names no cells gives #VALUE!.
  if (!referenceArgument(in, *a[0], area, e)) return err(ErrorCode::Value);
  if (e) return err(*e);
  // Only the first cell counts: ROW(B3:D5) is 3.
  return num(row ? area.first.row : area.first.col);
}
Value fnRow(Interpreter& in, Args a) { return rowOrColumn(in, a, true); }
Value fnColumn(Interpreter& in, Args a) { return rowOrColumn(in, a, false); }

// Inside an array expression: every row (column) number of the reference.
Array rowsOrColumns(Interpreter& in, Args a, bool row) {
  RangeAddr area;
  OptError e;
  // Anything that is not a valid reference falls back to the single value ROW or COLUMN gives, as
  // a one-cell array.
  if (a.empty() || a[0]->kind == NodeKind::Missing || !referenceArgument(in, *a[0], area, e) || e)
    return Array::of(rowOrColumn(in, a, row));
  // affordCells must accept the number of cells first; otherwise a one-cell #VALUE! array.
  if (!in.affordCells(row ? area.rows() : area.cols())) return Array::of(err(ErrorCode::Value));
  Array out = Array::sized(row ? area.rows() : 1, row ? 1 : area.cols());
  for (std::size_t i = 0; i < out.cells.size(); ++i)
    out.cells[i] = Value::number(static_cast<double>(i) + (row ? area.first.row : area.first.col));
  return out;
}
Array arrRow(Interpreter& in, Args a) { return rowsOrColumns(in, a, true); }
Array arrColumn(Interpreter& in, Args a) { return rowsOrColumns(in, a, false); }

Value fnRows(Interpreter& in, Args a) {
  Table t;
  if (auto e = tableArg(in, *a[0], t)) return err(*e);
  return num(t.rows());
}
Value fnColumns(Interpreter& in, Args a) {
  Table t;
  if (auto e = tableArg(in, *a[0], t)) return err(*e);
  return num(t.cols());
}

Value fnAddress(Interpreter& in, Args a) {
  double row = 0, col = 0, kind = 1;
  bool a1 = true;
  if (auto e = integerArg(in, *a[0], row)) return err(*e);
  if (auto e = integerArg(in, *a[1], col)) return err(*e);
  if (auto e = numberArgOr(in, a, 2, 1, kind)) return err(*e);
  if (given(a, 3))
    if (auto e = boolArg(in, *a[3], a1)) return err(*e);
  // The kind is clamped and truncated, then must be 1 to 4: 1 makes row and column absolute, 2
  // only the row, 3 only the column, 4 neither.
  const int k = static_cast<int>(std::clamp(kind, 0.0, 5.0));
  if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns || k < 1 || k > 4)
    return err(ErrorCode::Value);
  const bool absRow = k == 1 || k == 2, absCol = k == 1 || k == 3;
  std::string out;
  if (given(a, 4)) {
    std::string sheet;
    if (auto e = textArg(in, *a[4], sheet)) return err(*e);
    // An empty sheet name adds no prefix.
    if (!sheet.empty()) out = sheetPrefix(sheet);
  }
  const int r = static_cast<int>(row), c = static_cast<int>(col);
  if (a1) {
    // ADDRESS(2, 3, 2) gives "C$2".
    out += (absCol ? "$" : "") + columnName(c) + (absRow ? "$" : "") + std::to_string(r);
  } else {
    // A relative part in R1C1 puts the given number in brackets: ADDRESS(2, 3, 4, FALSE) gives
    // "R[2]C[3]".
    out += absRow ? "R" + std::to_string(r) : "R[" + std::to_string(r) + "]";
    out += absCol ? "C" + std::to_string(c) : "C[" + std::to_string(c) + "]";
  }
  return Value::text(out);
}

constexpr ArgShape R = ArgShape::Ranges;

// Entries are in name order; the two numbers bound each function's argument count.
const std::array kTable = {
    FunctionInfo{"ADDRESS", 2, 5, fnAddress},
    FunctionInfo{"CHOOSE", 2, kVariadic, fnChoose, ArgShape::Values, false, refChoose},
    FunctionInfo{"COLUMN", 0, 1, fnColumn, R, false, nullptr, arrColumn},
    FunctionInfo{"COLUMNS", 1, 1, fnColumns, R},
    FunctionInfo{"HLOOKUP", 3, 4, fnHLookup, R},
    FunctionInfo{"INDEX", 2, 3, fnIndex, R, false, refIndex},
    FunctionInfo{"INDIRECT", 1, 2, fnNoValue, ArgShape::Values, false, refIndirect},
    FunctionInfo{"LOOKUP", 2, 3, fnLookup, R},
    FunctionInfo{"MATCH", 2, 3, fnMatch, R},
    FunctionInfo{"OFFSET", 3, 5, fnNoValue, R, false, refOffset},
    FunctionInfo{"ROW", 0, 1, fnRow, R, false, nullptr, arrRow},
    FunctionInfo{"ROWS", 1, 1, fnRows, R},
    FunctionInfo{"VLOOKUP", 3, 4, fnVLookup, R},
    FunctionInfo{"XLOOKUP", 3, 6, fnXLookup, R, true},
};

}  // namespace

std::span<const FunctionInfo> lookupFunctions() { return kTable; }

}  // namespace engine::formula
