#include "engine/model/typed_input.h"

#include <cctype>

#include "engine/formula/coercion.h"

namespace engine {
namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The display format a typed number implies, as the host picks one for a General cell.
std::optional<std::string> impliedFormat(std::string_view s, formula::NumberTextKind kind) {
  const bool decimals = s.find('.') != std::string_view::npos;
  switch (kind) {
    case formula::NumberTextKind::Plain:
      if (s.find(',') == std::string_view::npos) return std::nullopt;
      return decimals ? "#,##0.00" : "#,##0";
    case formula::NumberTextKind::Percent: return decimals ? "0.00%" : "0%";
    case formula::NumberTextKind::Date:
      return s.find("年") != std::string_view::npos ? "yyyy\"年\"m\"月\"d\"日\"" : "yyyy/m/d";
    case formula::NumberTextKind::Time: return "h:mm";
    case formula::NumberTextKind::DateTime: return "yyyy/m/d h:mm";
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
  const std::string_view s = trim(text);
  if (iequals(s, "TRUE") || iequals(s, "FALSE")) {
    in.value = Value::boolean(iequals(s, "TRUE"));
    return in;
  }
  if (auto e = parseErrorText(s)) {
    in.value = Value::error(*e);
    return in;
  }
  if (auto n = formula::parseNumberText(s)) {
    in.value = Value::number(n->value);
    in.numberFormat = impliedFormat(s, n->kind);
    return in;
  }
  in.value = Value::text(text);
  return in;
}

}  // namespace engine
