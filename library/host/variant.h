#pragma once
// Values as they cross the host interface, with the classic automation conversions the
// commands rely on: a number turned into text has at most 15 significant digits and no
// separators; a date turns into yyyy/m/d text; the text "1" equals the number 1.
// Depends on the standard library only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace host {

enum class ErrorValue : std::uint8_t { Null, Div0, Value, Ref, Name, Num, NA };

// "#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A".
std::string_view errorValueText(ErrorValue e);

class Variant {
public:
  enum class Type : std::uint8_t { Empty, Number, Date, Text, Boolean, Error };

  Variant() = default;
  Variant(double d) : v_(d) {}
  Variant(int i) : v_(static_cast<double>(i)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(bool b) : v_(b) {}
  Variant(ErrorValue e) : v_(e) {}
  // A date as a serial number of the 1900 date system (1 = 1900-01-01, fractions are the time).
  static Variant date(double serial);

  Type type() const;
  bool isEmpty() const { return type() == Type::Empty; }
  bool isNumber() const { return type() == Type::Number; }
  bool isDate() const { return type() == Type::Date; }
  bool isText() const { return type() == Type::Text; }
  bool isBoolean() const { return type() == Type::Boolean; }
  bool isError() const { return type() == Type::Error; }

  // The stored number; for a date, its serial number. Only for Number and Date.
  double asNumber() const;
  const std::string& asText() const { return std::get<std::string>(v_); }
  bool asBoolean() const { return std::get<bool>(v_); }
  ErrorValue asError() const { return std::get<ErrorValue>(v_); }

  // The text form, as "" & value & "" gives it: "" for empty; a number with at most 15
  // significant digits, no separators, exponent form ("1E+20", "1E-05") only for very large or
  // small magnitudes; a date as yyyy/m/d (with " h:mm:ss" when it has a time); "True"/"False";
  // an error value as its own text ("#DIV/0!"), so it reads back as the same error when typed.
  std::string toText() const;

  // The number a value stands for: numbers and dates as they are, empty as 0, True as -1 and
  // False as 0, text when it reads as a decimal number (spaces around it allowed);
  // nullopt for other text and for error values.
  std::optional<double> toNumber() const;

  // The comparison "=" of the automation language: numbers (and dates) compare as numbers;
  // a number and a text compare as numbers when the text reads as one ("1" equals 1) and are
  // unequal otherwise; texts compare exactly; empty equals 0 and "". Error values equal only
  // the same error value.
  friend bool operator==(const Variant& a, const Variant& b);

private:
  struct DateSerial {
    double serial;
  };
  std::variant<std::monostate, double, DateSerial, std::string, bool, ErrorValue> v_;
};

// A number in the text form of Variant::toText.
std::string numberText(double d);
// A serial date in the text form of Variant::toText.
std::string dateText(double serial);

}  // namespace host
