#include "engine/formula/references.h"

#include <algorithm>

namespace engine::formula {
namespace {
bool rowOk(int r) { return r >= 1 && r <= kMaxRows; }
bool colOk(int c) { return c >= 1 && c <= kMaxColumns; }
}  // namespace

ResolvedArea resolveArea(const Reference& ref, CellAddr origin) {
  ResolvedArea out;
  int r1 = 1, r2 = kMaxRows, c1 = 1, c2 = kMaxColumns;
  switch (ref.shape) {
    case RefShape::Cell:
      r1 = r2 = resolveCoord(ref.row1, origin.row);
      c1 = c2 = resolveCoord(ref.col1, origin.col);
      break;
    case RefShape::Area:
      r1 = resolveCoord(ref.row1, origin.row);
      r2 = resolveCoord(ref.row2, origin.row);
      c1 = resolveCoord(ref.col1, origin.col);
      c2 = resolveCoord(ref.col2, origin.col);
      break;
    case RefShape::Columns:
      c1 = resolveCoord(ref.col1, origin.col);
      c2 = resolveCoord(ref.col2, origin.col);
      break;
    case RefShape::Rows:
      r1 = resolveCoord(ref.row1, origin.row);
      r2 = resolveCoord(ref.row2, origin.row);
      break;
  }
  out.valid = rowOk(r1) && rowOk(r2) && colOk(c1) && colOk(c2);
  out.range = {{std::min(r1, r2), std::min(c1, c2)}, {std::max(r1, r2), std::max(c1, c2)}};
  return out;
}

}  // namespace engine::formula

#include "engine/formula/parser.h"

namespace engine::formula {
namespace {

NodePtr refError() {
  Node n;
  n.kind = NodeKind::Literal;
  n.literal = Value::error(ErrorCode::Ref);
  return makeNode(std::move(n));
}

}  // namespace

void collectReferences(const Node& n, CellAddr origin, std::vector<ResolvedRef>& out) {
  if (n.kind == NodeKind::Ref) {
    const ResolvedArea a = resolveArea(n.ref, origin);
    out.push_back({n.ref.sheet, a.range, a.valid});
    return;
  }
  for (const auto& c : n.children) collectReferences(*c, origin, out);
}

bool hasRelativeReference(const Node& n) {
  if (n.kind == NodeKind::Ref) {
    const Reference& r = n.ref;
    switch (r.shape) {
      case RefShape::Cell:
        return !r.row1.absolute || !r.col1.absolute;
      case RefShape::Area:
        return !r.row1.absolute || !r.col1.absolute || !r.row2.absolute || !r.col2.absolute;
      case RefShape::Rows:
        return !r.row1.absolute || !r.row2.absolute;
      case RefShape::Columns:
        return !r.col1.absolute || !r.col2.absolute;
    }
  }
  for (const auto& c : n.children)
    if (hasRelativeReference(*c)) return true;
  return false;
}

NodePtr afterRowDeletion(const NodePtr& n, const RowDeletion& d) {
  if (n->kind != NodeKind::Ref) {
    if (n->children.empty()) return n;
    std::vector<NodePtr> children;
    for (std::size_t i = 0; i < n->children.size(); ++i) {
      NodePtr c = afterRowDeletion(n->children[i], d);
      if (c != n->children[i] && children.empty())
        children.assign(n->children.begin(), n->children.begin() + static_cast<long>(i));
      if (!children.empty() || c != n->children[i]) children.push_back(std::move(c));
    }
    if (children.empty()) return n;
    Node copy = *n;
    copy.children = std::move(children);
    return makeNode(std::move(copy));
  }

  const Reference& old = n->ref;
  Reference r = old;
  const bool hit = sameSheetName(old.sheet.empty() ? d.ownSheet : old.sheet, d.deletedSheet);
  const int first = d.firstRow, last = d.firstRow + d.count - 1;
  auto row = [&](const RefCoord& c) { return resolveCoord(c, d.oldOrigin.row); };
  auto encodeRow = [&](RefCoord& c, int absRow) { c.value = c.absolute ? absRow : absRow - d.newOrigin.row; };
  auto encodeCol = [&](RefCoord& c) {
    if (!c.absolute) c.value = resolveCoord(c, d.oldOrigin.col) - d.newOrigin.col;
  };
  const bool rowsUsed = old.shape != RefShape::Columns;
  const bool twoRows = old.shape == RefShape::Area || old.shape == RefShape::Rows;
  int r1 = rowsUsed ? row(old.row1) : 0;
  int r2 = twoRows ? row(old.row2) : r1;
  if (hit && rowsUsed) {
    const bool ascending = r1 <= r2;
    int lo = ascending ? r1 : r2, hi = ascending ? r2 : r1;
    if (lo >= first && hi <= last) return refError();
    lo = lo < first ? lo : (lo <= last ? first : lo - d.count);
    hi = hi < first ? hi : (hi <= last ? first - 1 : hi - d.count);
    r1 = ascending ? lo : hi;
    r2 = ascending ? hi : lo;
  }
  if (rowsUsed) encodeRow(r.row1, r1);
  if (twoRows) encodeRow(r.row2, r2);
  if (old.shape != RefShape::Rows) {
    encodeCol(r.col1);
    if (old.shape != RefShape::Cell) encodeCol(r.col2);
  }
  if (r == old) return n;
  Node copy = *n;
  copy.ref = std::move(r);
  return makeNode(std::move(copy));
}

}  // namespace engine::formula
