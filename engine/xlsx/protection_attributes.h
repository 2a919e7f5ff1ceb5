#pragma once
// How the model's protection options map onto OOXML's sheetProtection attributes. In the
// file, "sheet", "objects" and "scenarios" say what is protected, and every other attribute
// says what is PROHIBITED (formatCells="0" allows formatting cells); each attribute has its
// schema default, and only values that differ from it are written.

#include <array>
#include <string_view>

#include "engine/model/protection.h"

namespace engine::xlsx {

struct ProtectionAttribute {
  std::string_view name;
  bool ProtectionOptions::*option;
  bool prohibits;    // the file's flag is the negation of the model's option
  bool fileDefault;  // the schema's default for the attribute
  bool fileValue(const ProtectionOptions& o) const { return prohibits ? !(o.*option) : o.*option; }
  void set(ProtectionOptions& o, bool value) const { o.*option = prohibits ? !value : value; }
};

// In the order desktop spreadsheets write them.
inline const std::array<ProtectionAttribute, 16> kProtectionAttributes{{
    {"sheet", &ProtectionOptions::contents, false, false},
    {"objects", &ProtectionOptions::drawingObjects, false, false},
    {"scenarios", &ProtectionOptions::scenarios, false, false},
    {"formatCells", &ProtectionOptions::allowFormattingCells, true, true},
    {"formatColumns", &ProtectionOptions::allowFormattingColumns, true, true},
    {"formatRows", &ProtectionOptions::allowFormattingRows, true, true},
    {"insertColumns", &ProtectionOptions::allowInsertingColumns, true, true},
    {"insertRows", &ProtectionOptions::allowInsertingRows, true, true},
    {"insertHyperlinks", &ProtectionOptions::allowInsertingHyperlinks, true, true},
    {"deleteColumns", &ProtectionOptions::allowDeletingColumns, true, true},
    {"deleteRows", &ProtectionOptions::allowDeletingRows, true, true},
    {"selectLockedCells", &ProtectionOptions::selectLockedCells, true, false},
    {"sort", &ProtectionOptions::allowSorting, true, true},
    {"autoFilter", &ProtectionOptions::allowFiltering, true, true},
    {"pivotTables", &ProtectionOptions::allowUsingPivotTables, true, true},
    {"selectUnlockedCells", &ProtectionOptions::selectUnlockedCells, true, false},
}};

}  // namespace engine::xlsx
