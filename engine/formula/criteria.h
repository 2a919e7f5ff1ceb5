#pragma once
// The criteria of COUNTIF and SUMIF: "√", 5, ">0", "<>", "<>x", "=5", "a*", "?b" (wildcards
// * and ?, ~ escapes them), text matched without regard to case.

#include <string>

#include "engine/base/value.h"

namespace engine::formula {

class Criterion {
public:
  explicit Criterion(const Value& criterion);

  bool matches(const Value& cell) const;
  // Whether an empty cell matches: ranges visit only stored cells, so callers count the rest
  // by this answer.
  bool matchesEmpty() const { return matchesEmpty_; }

private:
  enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
  enum class Kind { Number, Text, Boolean, Error, Empty, NonEmpty };
  bool equals(const Value& cell) const;

  Op op_ = Op::Eq;
  Kind kind_ = Kind::Text;
  double number_ = 0;
  bool boolean_ = false;
  ErrorCode error_ = ErrorCode::Value;
  std::string text_;
  bool wildcard_ = false;
  bool matchesEmpty_ = false;
};

// Wildcard match without regard to ASCII case: * any run, ? one character, ~ escapes.
bool wildcardMatch(std::string_view pattern, std::string_view text);

}  // namespace engine::formula
