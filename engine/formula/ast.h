#pragma once
// The parsed formula tree shared by the parser, the printer, the interpreter and the reference
// edits. Nodes are immutable once built and shared between formulas (copied cells, edits that
// leave a branch untouched, the parse cache), so nothing here may hold per-cell state.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/address.h"
#include "engine/base/value.h"

namespace engine::formula {

struct Node;
using NodePtr = std::shared_ptr<const Node>;

// A tree deeper than this is refused by the parser. It bounds the recursion of every walk over
// a tree (printing, evaluation, edits), with room to spare on the stack of a sanitizer build,
// and lies far above what people write: hosts allow 64 nested function calls, and a run of one
// operator (1+1+...+1) is one node whatever its length.
inline constexpr int kMaxDepth = 256;

// One coordinate of a reference: an absolute row or column number, or an offset from the
// formula's own cell.
struct RefCoord {
  int value = 0;
  bool absolute = false;
  friend bool operator==(const RefCoord&, const RefCoord&) = default;
};

enum class RefShape : std::uint8_t {
  Cell,     // B5, R[1]C
  Area,     // A1:B2, R5C1:R9C2
  Columns,  // A:C, C[1], C1:C3 (rows unused)
  Rows,     // 5:7, R5, R[1]:R[2] (columns unused)
};

struct Reference {
  std::string sheet;  // "" when the text names no sheet: the formula's own sheet
  RefShape shape = RefShape::Cell;
  RefCoord row1, col1, row2, col2;  // for Cell only row1/col1 are used
  friend bool operator==(const Reference&, const Reference&) = default;
};

enum class NodeKind : std::uint8_t {
  Literal,  // number, text, boolean or error constant
  Missing,  // an empty function argument: ROUND(A1,)
  Ref,
  Negate,
  Plus,     // unary plus
  Percent,  // postfix %
  Binary,
  Paren,  // kept so that the text reads back as written
  Call,
  Array,      // an array constant {1,2;3,4}: literal children row by row
  Union,      // (A1:A3,C1:C3): the references of its children together
  Intersect,  // A1:C3 B2:D4: the cells both references share
};

enum class BinaryOp : std::uint8_t { Add, Sub, Mul, Div, Pow, Concat, Eq, Ne, Lt, Le, Gt, Ge };

struct FunctionInfo;  // functions.h

struct Node {
  NodeKind kind = NodeKind::Literal;
  BinaryOp op = BinaryOp::Add;
  std::uint16_t depth = 1;                 // 1 for a leaf
  Value literal;                           // Literal
  Reference ref;                           // Ref
  const FunctionInfo* function = nullptr;  // Call: nullptr for a name no function has
  std::string name;                        // Call: the name, upper case
  std::vector<NodePtr> children;           // operands or arguments
  std::uint32_t columns = 0;               // Array: elements per row
};

}  // namespace engine::formula
