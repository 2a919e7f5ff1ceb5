#pragma once
// The built-in functions: one table of names, argument counts and implementations, read by the
// parser (names and argument counts are checked as a host checks them on entry) and by the
// interpreter.

#include <span>
#include <string_view>

#include "engine/base/value.h"
#include "engine/formula/ast.h"

namespace engine::formula {

class Interpreter;

using FunctionImpl = Value (*)(Interpreter&, std::span<const NodePtr> args);

struct FunctionInfo {
  std::string_view name;  // upper case
  int minArgs;
  int maxArgs;  // kVariadic: any number from minArgs on
  FunctionImpl impl;
};

inline constexpr int kVariadic = 255;

// The function of an upper-case name, or nullptr.
const FunctionInfo* findFunction(std::string_view upperName);

}  // namespace engine::formula
