#pragma once
// Second stage of the pipeline: builds the tree from the lexer's tokens, with spreadsheet
// precedence (lowest first): comparisons, &, + -, * /, ^, postfix %, unary minus and plus,
// the reference colon. Unary minus binds tighter than ^, so -2^2 is 4.

#include <string_view>

#include "engine/base/address.h"
#include "engine/formula/ast.h"
#include "engine/formula/formula.h"

namespace engine::formula {

// Reads a whole formula (with or without its leading "=") in one notation.
// Throws ParseError with the offset into `text` where it went wrong.
NodePtr parseTree(std::string_view text, Notation notation, CellAddr origin);

// Builds a node, computing its depth; throws ParseError when the tree would grow deeper than
// kMaxDepth. Also used by the reference edits, which rebuild branches.
NodePtr makeNode(Node node, std::size_t position = 0);

}  // namespace engine::formula
