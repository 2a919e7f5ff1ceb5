#pragma once
// How values turn into numbers, text and truth values when a formula needs them, and how a
// spreadsheet orders two values. Shared by the interpreter, the criteria of COUNTIF/SUMIF and
// anyone who reads typed text as a number.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/number_text.h"
#include "engine/base/value.h"

namespace engine::formula {

// Arithmetic operand: numbers as they are, empty 0, booleans 1/0, text through
// parseNumberText or #VALUE!, errors as themselves. Returns false and sets `error` on failure.
bool toNumber(const Value& v, double& out, ErrorCode& error);

// Text operand: empty "", numbers in General form, TRUE/FALSE. Errors must be handled first.
// Returns a view of the value's own text where it has one, else of `buffer`.
std::string_view toText(const Value& v, std::string& buffer);

// Condition operand: numbers non-zero, empty false, text "TRUE"/"FALSE" in any case,
// other text #VALUE!, errors as themselves.
bool toBoolean(const Value& v, bool& out, ErrorCode& error);

// Orders two non-error values as a spreadsheet's comparison operators do: numbers before
// text before booleans, text without regard to case, empty as 0, "" or FALSE to match the
// other side. Negative, zero or positive.
int compareValues(const Value& a, const Value& b);

// Text comparison as a spreadsheet's: without regard to case, in collation order (collation.h).
int compareTextNoCase(std::string_view a, std::string_view b);

}  // namespace engine::formula
