#pragma once
// What the adapter keeps on this side of the pipe for one sheet, so that a command written
// cell by cell costs few round trips: the writes not yet sent (sent as rectangles, one array
// call each, before anything that needs them), and the constants already read (a constant
// stays what it is until a write or a move of cells; formula results are read afresh).
// Plain data: no office call is made here.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "library/host/range.h"
#include "library/host/variant.h"

namespace host::office {

// A cell's content as a write puts it, already read as typed input.
struct CellContent {
  enum class Kind { Empty, Number, Text, Formula };
  Kind kind = Kind::Empty;
  double number = 0;
  std::string text;                         // the text; for a formula, the office's grammar with its "="
  bool date = false;                        // the number is a date
  std::optional<std::string> numberFormat;  // a format the typing implies, for a General cell

  // The typed input `text` as the commands' host reads it; formulas in A1 (or R1C1 when
  // `r1c1`) become the office's grammar for `row`, `column`.
  static CellContent typed(std::string_view text, bool r1c1, int row, int column);
  static CellContent value(const Variant& v, int row, int column);
  // The text an array write sends for this content, or nullopt when the office would read that
  // text as something else (a text that looks like a number): such a cell is written alone.
  std::optional<std::string> arrayText() const;
  // Its value when it is a constant.
  std::optional<Variant> constant() const;
};

class PendingWrites {
public:
  struct Block {
    Area area;
    std::vector<const CellContent*> cells;  // row by row; every cell of the area
  };

  void put(int row, int column, CellContent content) { cells_[{row, column}] = std::move(content); }
  const CellContent* find(int row, int column) const;
  bool empty() const { return cells_.empty(); }
  std::size_t size() const { return cells_.size(); }
  // The writes as rectangles: runs of neighbouring cells in a row, stacked while consecutive
  // rows have runs over the same columns.
  std::vector<Block> blocks() const;
  void forEach(const auto& visit) const {
    for (const auto& [at, content] : cells_) visit(at.first, at.second, content);
  }
  void clear() { cells_.clear(); }

private:
  std::map<std::pair<int, int>, CellContent> cells_;  // by row, then column
};

// A cell as last read from the office.
struct ReadCell {
  bool known = false;
  bool formula = false;  // its value is a formula result: read it afresh
  Variant value;
  std::string content;  // the formula (office grammar) or the constant as the office shows it
};

// Cells read in blocks of kRows x kColumns.
class ReadCache {
public:
  static constexpr int kRows = 128;
  static constexpr int kColumns = 64;

  const ReadCell* find(int row, int column) const;
  // The block holding the cell: its top-left cell and whether it has been read.
  static std::pair<int, int> blockOrigin(int row, int column);
  bool hasBlock(int row, int column) const;
  // Stores a block read from the office: `cells` row by row, kRows x kColumns.
  void storeBlock(int row, int column, std::vector<ReadCell> cells);
  // A write puts `content` into the cell (known when it is a constant).
  void written(int row, int column, const CellContent& content);
  // Cells moved or changed in ways the cache cannot follow.
  void forget() { blocks_.clear(); }

private:
  std::map<std::pair<int, int>, std::vector<ReadCell>> blocks_;
};

}  // namespace host::office
