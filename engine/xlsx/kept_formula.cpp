#include "engine/xlsx/kept_formula.h"

#include "engine/base/address.h"

namespace engine::xlsx {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNamePart(char c) {
  return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '\\' || (c & 0x80);
}

// A cell reference at `at` ([$]COL[$]ROW, not part of a longer name or a call): its length.
std::size_t cellReferenceAt(std::string_view s, std::size_t at, bool& colAbs, int& col, bool& rowAbs,
                            int& row) {
  std::size_t i = at;
  colAbs = i < s.size() && s[i] == '$';
  if (colAbs) ++i;
  std::size_t letters = i;
  long c = 0;
  while (i < s.size() && isLetter(s[i]) && i - letters < 3) c = c * 26 + ((s[i] | 0x20) - 'a' + 1), ++i;
  if (i == letters || c > kMaxColumns) return 0;
  rowAbs = i < s.size() && s[i] == '$';
  if (rowAbs) ++i;
  std::size_t digits = i;
  long r = 0;
  while (i < s.size() && isDigit(s[i]) && r <= kMaxRows) r = r * 10 + (s[i] - '0'), ++i;
  if (i == digits || r < 1 || r > kMaxRows) return 0;
  if (i < s.size() && (isNamePart(s[i]) || s[i] == '(' || s[i] == '[' || s[i] == '!')) return 0;
  col = static_cast<int>(c);
  row = static_cast<int>(r);
  return i - at;
}

}  // namespace

std::string shiftedFormulaText(std::string_view s, int rows, int cols) {
  std::string out;
  out.reserve(s.size() + 8);
  for (std::size_t i = 0; i < s.size();) {
    char c = s[i];
    if (c == '"' || c == '\'') {  // strings and quoted sheet names, doubled quotes inside
      std::size_t j = i + 1;
      while (j < s.size() && !(s[j] == c && (j + 1 >= s.size() || s[j + 1] != c))) j += s[j] == c ? 2 : 1;
      j = j < s.size() ? j + 1 : j;
      out.append(s.substr(i, j - i));
      i = j;
      continue;
    }
    if (c == '[') {  // structured and external references stay as written
      std::size_t depth = 0, j = i;
      for (; j < s.size(); ++j) {
        if (s[j] == '[') ++depth;
        else if (s[j] == ']' && --depth == 0) break;
      }
      j = j < s.size() ? j + 1 : j;
      out.append(s.substr(i, j - i));
      i = j;
      continue;
    }
    bool startsToken = i == 0 || !isNamePart(s[i - 1]);
    if (startsToken && (c == '$' || isLetter(c))) {
      bool colAbs = false, rowAbs = false;
      int col = 0, row = 0;
      if (std::size_t n = cellReferenceAt(s, i, colAbs, col, rowAbs, row)) {
        if (!colAbs) col += cols;
        if (!rowAbs) row += rows;
        if (col < 1 || col > kMaxColumns || row < 1 || row > kMaxRows) {
          out += "#REF!";
        } else {
          if (colAbs) out += '$';
          out += columnName(col);
          if (rowAbs) out += '$';
          out += std::to_string(row);
        }
        i += n;
        continue;
      }
      std::size_t j = i;
      while (j < s.size() && (isNamePart(s[j]) || s[j] == '$')) ++j;  // a name or function: as is
      out.append(s.substr(i, j - i));
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace engine::xlsx
