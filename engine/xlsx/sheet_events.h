#pragma once
// What the worksheet parser hands to the code that fills the model: one event per cell, row,
// column range, merge and page break, in document order, each with its XML line; and the
// sheet-wide settings, applied once at the end. The parser never touches the model, so it
// can run on its own thread while the model is filled.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/workbook.h"
#include "engine/xlsx/kept_parts.h"

namespace engine::xlsx {

struct SheetEvent {
  enum class Kind : std::uint8_t { Cell, Row, Columns, Merge, RowBreak };
  Kind kind = Kind::Cell;
  bool hasStyle = false;
  bool hasFormula = false;
  bool hidden = false;
  int line = 0;
  CellAddr at;    // Cell; Row: at.row; Columns: at.col..last.col; RowBreak: before at.row
  CellAddr last;  // Merge: the range's last cell; Columns: the last column
  StyleId style = kDefaultStyle;
  std::optional<double> size;        // Row: custom height; Columns: custom width (model units)
  std::optional<double> fittedSize;  // Row: a height the file did not mark custom
  std::uint8_t outlineLevel = 0;     // Row, Columns
  bool collapsed = false;
  Value value;                          // Cell: the constant or the formula's cached result
  std::string formula;                  // Cell: formula text as the file has it, or "" for a shared follower
  long long sharedIndex = -1;           // Cell: shared formula group, -1 when not shared
  std::optional<RangeAddr> arrayRange;  // Cell: the range of an array formula
};

struct SheetSettings {
  SheetView view;
  PageSetup page;
  std::optional<double> defaultRowHeight;
  std::optional<double> defaultColumnWidth;
  std::optional<SheetProtection> protection;
  std::shared_ptr<KeptSheet> kept;  // what the model does not hold
};

}  // namespace engine::xlsx
