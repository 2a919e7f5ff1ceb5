#include "engine/formula/coercion.h"

#include "engine/base/text.h"
#include "engine/formula/collation.h"

namespace engine::formula {

bool toNumber(const Value& v, double& out, ErrorCode& error) {
  switch (v.type()) {
    case Value::Type::Number:
      out = v.asNumber();
      return true;
    case Value::Type::Empty:
      out = 0;
      return true;
    case Value::Type::Boolean:
      out = v.asBoolean() ? 1 : 0;
      return true;
    case Value::Type::Text:
      if (auto n = parseNumberText(v.asText())) {
        out = n->value;
        return true;
      }
      error = ErrorCode::Value;
      return false;
    case Value::Type::Error:
      error = v.asError();
      return false;
  }
  return false;
}

std::string_view toText(const Value& v, std::string& buffer) {
  switch (v.type()) {
    case Value::Type::Text:
      return v.asText();
    case Value::Type::Empty:
      return {};
    case Value::Type::Boolean:
      return v.asBoolean() ? "TRUE" : "FALSE";
    case Value::Type::Number:
      buffer = formatGeneralNumber(v.asNumber());
      return buffer;
    case Value::Type::Error:
      return errorText(v.asError());
  }
  return {};
}

bool toBoolean(const Value& v, bool& out, ErrorCode& error) {
  switch (v.type()) {
    case Value::Type::Number:
      out = v.asNumber() != 0;
      return true;
    case Value::Type::Empty:
      out = false;
      return true;
    case Value::Type::Boolean:
      out = v.asBoolean();
      return true;
    case Value::Type::Text: {
      const std::string_view t = v.asText();
      if (equalsNoCase(t, "true") || equalsNoCase(t, "false")) {
        out = equalsNoCase(t, "true");
        return true;
      }
      error = ErrorCode::Value;
      return false;
    }
    case Value::Type::Error:
      error = v.asError();
      return false;
  }
  return false;
}

int compareTextNoCase(std::string_view a, std::string_view b) { return collateText(a, b); }

int compareValues(const Value& a, const Value& b) {
  // Rank of a type in the ordering; an empty value takes the type of the other side.
  auto rank = [](Value::Type t) {
    switch (t) {
      case Value::Type::Text:
        return 1;
      case Value::Type::Boolean:
        return 2;
      default:
        return 0;
    }
  };
  if (a.isEmpty() && b.isEmpty()) return 0;
  const int ra = a.isEmpty() ? rank(b.type()) : rank(a.type());
  const int rb = b.isEmpty() ? rank(a.type()) : rank(b.type());
  if (ra != rb) return ra < rb ? -1 : 1;
  switch (ra) {
    case 0: {
      const double x = a.isNumber() ? a.asNumber() : 0;
      const double y = b.isNumber() ? b.asNumber() : 0;
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 1:
      return compareTextNoCase(a.isText() ? std::string_view(a.asText()) : std::string_view(),
                               b.isText() ? std::string_view(b.asText()) : std::string_view());
    default: {
      const bool x = a.isBoolean() && a.asBoolean();
      const bool y = b.isBoolean() && b.asBoolean();
      return x == y ? 0 : (x ? 1 : -1);
    }
  }
}

}  // namespace engine::formula
