#pragma once
// Cell values as the engine stores and computes them. Spreadsheet errors are values,
// never exceptions. Depends on nothing but the standard library.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

enum class ErrorCode : std::uint8_t { Null, Div0, Value, Ref, Name, Num, NA };

// "#DIV/0!", "#VALUE!", ...
std::string_view errorText(ErrorCode code);
std::optional<ErrorCode> parseErrorText(std::string_view text);

// Immutable and cheap to copy: text is shared, so copying a page of labels costs no allocation.
class Value {
public:
  enum class Type : std::uint8_t { Empty, Number, Text, Boolean, Error };

  Value() = default;
  static Value number(double d) {
    Value v;
    v.v_ = d;
    return v;
  }
  static Value text(std::string_view s);
  static Value boolean(bool b) {
    Value v;
    v.v_ = b;
    return v;
  }
  static Value error(ErrorCode e) {
    Value v;
    v.v_ = e;
    return v;
  }

  Type type() const { return static_cast<Type>(v_.index()); }
  bool isEmpty() const { return type() == Type::Empty; }
  bool isNumber() const { return type() == Type::Number; }
  bool isText() const { return type() == Type::Text; }
  bool isBoolean() const { return type() == Type::Boolean; }
  bool isError() const { return type() == Type::Error; }

  double asNumber() const { return std::get<double>(v_); }
  const std::string& asText() const { return *std::get<TextPtr>(v_); }
  bool asBoolean() const { return std::get<bool>(v_); }
  ErrorCode asError() const { return std::get<ErrorCode>(v_); }

  // The text a spreadsheet shows for the value with the General format:
  // numbers with up to 15 significant digits, TRUE/FALSE, error texts, "" for empty.
  std::string toDisplayText() const;

  friend bool operator==(const Value& a, const Value& b);

private:
  using TextPtr = std::shared_ptr<const std::string>;
  std::variant<std::monostate, double, TextPtr, bool, ErrorCode> v_;
};

// A number as a spreadsheet prints it in General format: at most 15 significant digits,
// no grouping, exponent form only for very large or small magnitudes.
std::string formatGeneralNumber(double d);

}  // namespace engine
