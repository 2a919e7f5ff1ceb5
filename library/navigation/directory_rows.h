#pragma once
// The directory of "首页" as the navigation commands read it: the last row from cs B3, and the
// name and mark cells of one row.

#include <optional>
#include <string>

#include "library/host/host.h"

namespace navigation {

// The value of cs B3.
host::Variant lastDirectoryRowValue(host::Application& app);
// The value of cs B3 as a whole number, or nullopt when it holds no number.
std::optional<int> wholeRow(const host::Variant& last);

// "c12", "d12": the name and mark cells of a directory row.
std::string nameCell(int row);
std::string markCell(int row);

// Whether D(row) of "首页" holds the shown mark.
bool markedShown(host::Worksheet& home, int row);

}  // namespace navigation
