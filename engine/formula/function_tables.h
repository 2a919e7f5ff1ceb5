#pragma once
// The function families, each a table of its own; functions.cpp joins them into one.

#include <span>

#include "engine/formula/functions.h"

namespace engine::formula {

std::span<const FunctionInfo> mathFunctions();
std::span<const FunctionInfo> aggregateFunctions();
std::span<const FunctionInfo> logicFunctions();
std::span<const FunctionInfo> textFunctions();
std::span<const FunctionInfo> dateFunctions();
std::span<const FunctionInfo> lookupFunctions();
std::span<const FunctionInfo> financeFunctions();

}  // namespace engine::formula
