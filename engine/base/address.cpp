/*
 * Converts A1-style text to row and column numbers and back. readColumn and readRow each read one
 * part with an optional '$', moving `pos` only when they succeed, so parseA1Cell chains them and
 * then checks that all the text was used. parseA1Range tries two cells, then whole columns, then
 * whole rows, and orders the corners. toA1 picks the shortest form that a range allows. Rows and
 * columns are 1-based and bounded by kMaxRows and kMaxColumns.
 */
#include "engine/base/address.h"

namespace engine {
namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads [$]letters at `pos`; returns the column or nullopt.
std::optional<int> readColumn(std::string_view s, std::size_t& pos) {
  std::size_t p = pos;
  if (p < s.size() && s[p] == '$') ++p;
  const std::size_t start = p;
  while (p < s.size() && isLetter(s[p])) ++p;
  // More than three letters fails here, before any value is computed.
  if (p == start || p - start > 3) return std::nullopt;
  auto col = parseColumnName(s.substr(start, p - start));
  if (col) pos = p;
  return col;
}

std::optional<int> readRow(std::string_view s, std::size_t& pos) {
  std::size_t p = pos;
  if (p < s.size() && s[p] == '$') ++p;
  const std::size_t start = p;
  long long row = 0;
  while (p < s.size() && isDigit(s[p])) {
    row = row * 10 + (s[p] - '0');
    // Checking inside the loop stops a long run of digits from overflowing.
    if (row > kMaxRows) return std::nullopt;
    ++p;
  }
  // A missing number, or row 0, fails.
  if (p == start || row < 1) return std::nullopt;
  pos = p;
  return static_cast<int>(row);
}

}  // namespace

std::string columnName(int col) {
  std::string name;
  // This is bijective base 26. For 28: (27)%26 = 1 gives 'B' and col becomes 1, then 0 gives 'A',
  // so the result is "AB". A column of 0 or less gives an empty string.
  while (col > 0) {
    const int rem = (col - 1) % 26;
    name.insert(name.begin(), static_cast<char>('A' + rem));
    col = (col - 1) / 26;
  }
  return name;
}

std::optional<int> parseColumnName(std::string_view letters) {
  if (letters.empty() || letters.size() > 3) return std::nullopt;
  int col = 0;
  for (char c : letters) {
    if (!isLetter(c)) return std::nullopt;
    const char up = c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c;
    // For "ab": 1*26 + 2 = 28. Lower-case letters count the same as upper-case.
    col = col * 26 + (up - 'A' + 1);
  }
  if (col > kMaxColumns) return std::nullopt;
  return col;
}

std::optional<CellAddr> parseA1Cell(std::string_view text) {
  std::size_t pos = 0;
  auto col = readColumn(text, pos);
  if (!col) return std::nullopt;
  auto row = readRow(text, pos);
  // Trailing text fails, so "B3x" is refused.
  if (!row || pos != text.size()) return std::nullopt;
  return CellAddr{*row, *col};
}

std::optional<RangeAddr> parseA1Range(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) {
    auto c = parseA1Cell(text);
    if (!c) return std::nullopt;
    return RangeAddr::cell(*c);
  }
  const auto a = text.substr(0, colon);
  const auto b = text.substr(colon + 1);
  RangeAddr r;
  if (auto ca = parseA1Cell(a)) {
    auto cb = parseA1Cell(b);
    if (!cb) return std::nullopt;
    r = {*ca, *cb};
  } else {
    // Whole columns ("M:IV") or whole rows ("5:7").
    std::size_t pa = 0, pb = 0;
    // "A:B3" fails because readColumn stops before the '3'.
    if (auto c1 = readColumn(a, pa); c1 && pa == a.size()) {
      auto c2 = readColumn(b, pb);
      if (!c2 || pb != b.size()) return std::nullopt;
      r = {{1, *c1}, {kMaxRows, *c2}};
    } else if (auto r1 = readRow(a, pa = 0); r1 && pa == a.size()) {
      auto r2 = readRow(b, pb);
      if (!r2 || pb != b.size()) return std::nullopt;
      r = {{*r1, 1}, {*r2, kMaxColumns}};
    } else {
      return std::nullopt;
    }
  }
  // Corners are ordered, so "B3:A1" becomes A1:B3.
  if (r.first.row > r.last.row) std::swap(r.first.row, r.last.row);
  if (r.first.col > r.last.col) std::swap(r.first.col, r.last.col);
  return r;
}

bool sameSheetName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII letters are folded; other bytes must match exactly.
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

std::string toA1(CellAddr a) { return columnName(a.col) + std::to_string(a.row); }

std::string toA1(const RangeAddr& r) {
  if (r.first == r.last) return toA1(r.first);
  // A range that spans all rows but not all columns is written as letters only, as in "M:IV".
  if (r.isWholeColumns() && !r.isWholeRows()) return columnName(r.first.col) + ":" + columnName(r.last.col);
  if (r.isWholeRows() && !r.isWholeColumns())
    return std::to_string(r.first.row) + ":" + std::to_string(r.last.row);
  return toA1(r.first) + ":" + toA1(r.last);
}

}  // namespace engine
