#pragma once
// Cell and range addresses in A1 form. Rows and columns are 1-based, as users count them.
// Depends on nothing but the standard library.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct CellAddr {
  int row = 1;
  int col = 1;
  friend bool operator==(const CellAddr&, const CellAddr&) = default;
  friend auto operator<=>(const CellAddr&, const CellAddr&) = default;
};

// An inclusive rectangle. Whole columns run over every row, whole rows over every column.
struct RangeAddr {
  CellAddr first;
  CellAddr last;
  static RangeAddr cell(CellAddr a) { return {a, a}; }
  static RangeAddr wholeSheet() { return {{1, 1}, {kMaxRows, kMaxColumns}}; }
  int rows() const { return last.row - first.row + 1; }
  int cols() const { return last.col - first.col + 1; }
  bool contains(CellAddr a) const {
    return a.row >= first.row && a.row <= last.row && a.col >= first.col && a.col <= last.col;
  }
  bool intersects(const RangeAddr& o) const {
    return first.row <= o.last.row && o.first.row <= last.row && first.col <= o.last.col &&
           o.first.col <= last.col;
  }
  bool isWholeColumns() const { return first.row == 1 && last.row == kMaxRows; }
  bool isWholeRows() const { return first.col == 1 && last.col == kMaxColumns; }
  friend bool operator==(const RangeAddr&, const RangeAddr&) = default;
};

// 1 -> "A", 27 -> "AA".
std::string columnName(int col);
// "A" -> 1, case-insensitive; nullopt unless 1..kMaxColumns.
std::optional<int> parseColumnName(std::string_view letters);

// "B3", "$B$3", "b3".
std::optional<CellAddr> parseA1Cell(std::string_view text);
// "A1:L9", "A10:l26", "M:IV", "5:5", "B3" (a single cell); dollar signs allowed.
std::optional<RangeAddr> parseA1Range(std::string_view text);

// Sheet names compare without regard to ASCII case, as in the host.
bool sameSheetName(std::string_view a, std::string_view b);

std::string toA1(CellAddr a);          // "B3"
std::string toA1(const RangeAddr& r);  // "A1:L9", "M:IV", "5:7", or "B3" for one cell

}  // namespace engine
