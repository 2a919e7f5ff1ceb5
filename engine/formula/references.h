#pragma once
// Turning the offsets of a reference into cells at a given origin.

#include "engine/base/address.h"
#include "engine/formula/ast.h"

namespace engine::formula {

// The absolute rectangle a reference names from `origin`, corners ordered. `valid` is false
// when a relative part falls outside the sheet.
struct ResolvedArea {
  RangeAddr range;
  bool valid = true;
};

ResolvedArea resolveArea(const Reference& ref, CellAddr origin);

// The absolute row or column of one coordinate (may lie outside the sheet).
inline int resolveCoord(const RefCoord& c, int origin) { return c.absolute ? c.value : origin + c.value; }

}  // namespace engine::formula

#include <string_view>
#include <vector>

#include "engine/formula/formula.h"

namespace engine::formula {

// Every reference of the tree resolved at `origin`, in the order of the text.
void collectReferences(const Node& n, CellAddr origin, std::vector<ResolvedRef>& out);

// Whether the tree holds a reference with a relative part (its meaning depends on its cell).
bool hasRelativeReference(const Node& n);

// See Formula::afterRowsDeleted. Returns `n` itself when nothing under it changes.
struct RowDeletion {
  std::string_view ownSheet;
  std::string_view deletedSheet;
  CellAddr oldOrigin;
  CellAddr newOrigin;
  int firstRow;
  int count;
};
NodePtr afterRowDeletion(const NodePtr& n, const RowDeletion& d);

}  // namespace engine::formula
