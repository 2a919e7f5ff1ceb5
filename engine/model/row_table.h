#pragma once
// The rows of one sheet, kept so that memory follows the rows that hold something, not the
// highest of them, and so that cells cost about the same whatever order they arrive in.
//
// Rows live in pages of 128 and pages in directories of 128 (16,384 rows); a directory or a
// page is made only when one of its rows is, and a page holds only the rows that exist, with
// a byte per row saying where. A lone cell in the last row costs a directory and a page, not
// a million empty rows.
//
// A row's cells are one vector sorted by column, so a row reads as one span. A cell that
// does not go at the end of its row waits in a short sorted list of late cells, of one row
// at a time, and joins the row in one pass when the list is full, when another row gets a
// cell, or when the row is read: a row written right to left then costs a pass per list
// instead of a shift of the whole row per cell.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/model/cell.h"

namespace engine {

// A row without a custom size uses the sheet's default.
struct RowInfo {
  std::optional<double> height;  // points
  std::optional<StyleId> style;  // row format, when the whole row was formatted
  bool hidden = false;
  // The height a file gave a row its application sized itself: not a custom height, kept so
  // that the row is written back as it came (and sized again by whoever reads it).
  std::optional<double> fittedHeight;
  std::uint8_t outlineLevel = 0;  // of a grouped row, 0 when not grouped
  bool collapsed = false;
  friend bool operator==(const RowInfo&, const RowInfo&) = default;
};

struct RowStore {
  std::vector<CellEntry> cells;  // sorted by column
  RowInfo info;
};

class RowTable {
public:
  RowTable();
  ~RowTable();
  RowTable(RowTable&&) noexcept;
  RowTable& operator=(RowTable&&) noexcept;

  // The row (1-based), or nullptr when it was never made. Its late cells join it first, so
  // a read sees it sorted and whole; what it hands out stays valid until the row is written.
  RowStore* find(int row);
  const RowStore* find(int row) const;
  // The row, made empty when missing. `row` must lie in 1..kMaxRows.
  RowStore& touch(int row);
  // The cell at `col` of `row`, made when missing with the row's format; `needsColumnStyle`
  // tells of a cell just made in a row without one, which takes its column's.
  struct Touched {
    Cell& cell;
    bool needsColumnStyle;
  };
  Touched touchCell(int row, int col);

  // The highest row made, 0 when none.
  int last() const { return last_; }
  // The first row made after `row` / before `row`, or 0 when there is none.
  int next(int row) const;
  int previous(int row) const;

  // Removes rows first..first+count-1; the rows below move up by `count`.
  void erase(int first, int count);

private:
  static constexpr int kPageBits = 7, kDirectoryBits = 7;
  static constexpr int kPageRows = 1 << kPageBits;
  static constexpr int kDirectoryRows = kPageRows << kDirectoryBits;
  struct Page {
    std::array<std::uint8_t, kPageRows> slot{};  // 1 + index into rows, 0 when the row is missing
    std::vector<RowStore> rows;                  // in the order they were made
  };
  struct Directory {
    std::array<std::unique_ptr<Page>, 1 << kDirectoryBits> pages;
  };

  const Page* pageOf(int index) const;  // index = row - 1
  RowStore* lookup(int row) const;
  void joinLateCells() const;
  void forgetLastFound() const { lastFoundRow_ = 0; }

  std::vector<std::unique_ptr<Directory>> directories_;
  int last_ = 0;
  // Cells waiting to join row lateRow_, sorted by column; none of them is in the row yet.
  mutable std::vector<CellEntry> late_;
  mutable int lateRow_ = 0;
  // The row found last: cells arrive row by row, so most lookups ask for it again. Forgotten
  // whenever a row is made, which may move the rows of its page.
  mutable int lastFoundRow_ = 0;
  mutable RowStore* lastFound_ = nullptr;
};

}  // namespace engine
