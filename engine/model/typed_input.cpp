#include "engine/model/typed_input.h"

#include "engine/base/number_text.h"
#include "engine/base/text.h"

namespace engine {
namespace {

// The display format a typed number implies, as the host picks one for a General cell.
std::optional<std::string> impliedFormat(std::string_view s, NumberTextKind kind) {
  const bool decimals = s.find('.') != std::string_view::npos;
  switch (kind) {
    case NumberTextKind::Plain:
      if (s.find(',') == std::string_view::npos) return std::nullopt;
      return decimals ? "#,##0.00" : "#,##0";
    case NumberTextKind::Percent:
      return decimals ? "0.00%" : "0%";
    case NumberTextKind::Date:
      return s.find("年") != std::string_view::npos ? "yyyy\"年\"m\"月\"d\"日\"" : "yyyy/m/d";
    case NumberTextKind::Time:
      return "h:mm";
    case NumberTextKind::DateTime:
      return "yyyy/m/d h:mm";
  }
  return std::nullopt;
}

}  // namespace

TypedInput readTypedInput(std::string_view text) {
  TypedInput in;
  if (text.empty()) return in;
  if (text.front() == '\'') {
    in.value = Value::text(text.substr(1));
    return in;
  }
  if (text.size() > 1 && text.front() == '=') {
    in.isFormula = true;
    in.formulaText = std::string(text);
    return in;
  }
  const std::string_view s = trimBlanks(text);
  if (equalsNoCase(s, "TRUE") || equalsNoCase(s, "FALSE")) {
    in.value = Value::boolean(equalsNoCase(s, "TRUE"));
    return in;
  }
  if (auto e = parseErrorText(s)) {
    in.value = Value::error(*e);
    return in;
  }
  if (auto n = parseNumberText(s)) {
    in.value = Value::number(n->value);
    in.numberFormat = impliedFormat(s, n->kind);
    return in;
  }
  in.value = Value::text(text);
  return in;
}

}  // namespace engine
