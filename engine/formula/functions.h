#pragma once
// The built-in functions: one table of names, argument counts and implementations, read by the
// parser (names and argument counts are checked as a host checks them on entry) and by the
// interpreter. Each family of functions keeps its own table (functions_*.cpp); adding a
// function is one entry there and its cases in the formula case files.

#include <optional>
#include <span>
#include <string_view>

#include "engine/base/value.h"
#include "engine/formula/array.h"
#include "engine/formula/ast.h"

namespace engine::formula {

class Interpreter;

using FunctionImpl = Value (*)(Interpreter&, std::span<const NodePtr> args);

// A function that names cells (INDEX, OFFSET, INDIRECT): sets the reference and its area, or
// returns the error; leaves `ref` null when its arguments make it give a value instead (INDEX
// of an array), which `impl` then computes. The reference's storage belongs to the interpreter
// or to the tree.
using ReferenceImpl = std::optional<ErrorCode> (*)(Interpreter&, std::span<const NodePtr> args,
                                                   const Reference*& ref, RangeAddr& area);

// How a function reads its arguments when it stands inside an array expression.
enum class ArgShape : std::uint8_t {
  Values,  // one value each: called once per element of array arguments
  Ranges,  // ranges or arrays: called once, its arguments evaluated as arrays
};

// A function whose value inside an array expression is an array of its own (ROW(A1:A4)).
using ArrayImpl = Array (*)(Interpreter&, std::span<const NodePtr> args);

struct FunctionInfo {
  std::string_view name;  // upper case
  int minArgs;
  int maxArgs;  // kVariadic: any number from minArgs on
  FunctionImpl impl;
  ArgShape args = ArgShape::Values;
  bool newer = false;  // newer than the file format's first version: "_xlfn." in files
  ReferenceImpl reference = nullptr;
  ArrayImpl array = nullptr;
};

inline constexpr int kVariadic = 255;

// The function of an upper-case name, or nullptr.
const FunctionInfo* findFunction(std::string_view upperName);

// Every function, sorted by name.
std::span<const FunctionInfo> allFunctions();

}  // namespace engine::formula
