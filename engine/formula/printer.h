#pragma once
// Prints a tree back as formula text, with the leading "=". Parentheses, argument gaps and
// reference forms come out as they were written; function names in upper case; no spaces.

#include <string>

#include "engine/base/address.h"
#include "engine/formula/ast.h"
#include "engine/formula/formula.h"

namespace engine::formula {

// `fileForm`: function names newer than the file format's first version get their "_xlfn."
// prefix, as files carry them.
std::string printTree(const Node& root, Notation notation, CellAddr origin, bool fileForm = false);

// A sheet name as a reference prefix needs it: quoted ('' doubled) unless it is a plain name.
std::string sheetPrefix(const std::string& sheet);

}  // namespace engine::formula
