#pragma once
// Prints a tree back as formula text, with the leading "=". Parentheses, argument gaps and
// reference forms come out as they were written; function names in upper case; no spaces.

#include <string>
#include <vector>

#include "engine/base/address.h"
#include "engine/formula/ast.h"
#include "engine/formula/formula.h"

namespace engine::formula {

// `fileForm`: function names newer than the file format's first version get their "_xlfn."
// prefix, as files carry them.
std::string printTree(const Node& root, Notation notation, CellAddr origin, bool fileForm = false);

// A tree's file text cut where it depends on the formula's cell: the text between references
// and each reference's sheet prefix are printed once, the references at every origin.
class FileTextShape {
public:
  explicit FileTextShape(const Node& root);
  // Appends what printTree(root, A1, origin, true) returns. The tree must outlive the shape.
  void appendAt(std::string& out, CellAddr origin) const;

  struct Slot {
    std::string before;  // the text since the previous reference
    std::string sheetPrefix;
    const Reference* ref;
  };

private:
  std::vector<Slot> slots_;
  std::string tail_;  // the text after the last reference
};

// A sheet name as a reference prefix needs it: quoted ('' doubled) unless it is a plain name.
std::string sheetPrefix(const std::string& sheet);

}  // namespace engine::formula
