#include "engine/xlsx/ooxml_tables.h"

#include <array>
#include <cmath>
#include <utility>

namespace engine::xlsx {

namespace {

template <class E, std::size_t N>
std::string_view nameIn(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [e, name] : table)
    if (e == value) return name;
  return table.front().second;
}

template <class E, std::size_t N>
std::optional<E> valueIn(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view name) {
  for (const auto& [e, n] : table)
    if (n == name) return e;
  return std::nullopt;
}

constexpr std::array<std::pair<Pattern, std::string_view>, 19> kPatterns{{
    {Pattern::None, "none"},
    {Pattern::Solid, "solid"},
    {Pattern::MediumGray, "mediumGray"},
    {Pattern::DarkGray, "darkGray"},
    {Pattern::LightGray, "lightGray"},
    {Pattern::DarkHorizontal, "darkHorizontal"},
    {Pattern::DarkVertical, "darkVertical"},
    {Pattern::DarkDown, "darkDown"},
    {Pattern::DarkUp, "darkUp"},
    {Pattern::DarkGrid, "darkGrid"},
    {Pattern::DarkTrellis, "darkTrellis"},
    {Pattern::LightHorizontal, "lightHorizontal"},
    {Pattern::LightVertical, "lightVertical"},
    {Pattern::LightDown, "lightDown"},
    {Pattern::LightUp, "lightUp"},
    {Pattern::LightGrid, "lightGrid"},
    {Pattern::LightTrellis, "lightTrellis"},
    {Pattern::Gray125, "gray125"},
    {Pattern::Gray0625, "gray0625"},
}};

constexpr std::array<std::pair<BorderStyle, std::string_view>, 14> kBorderStyles{{
    {BorderStyle::None, "none"},
    {BorderStyle::Thin, "thin"},
    {BorderStyle::Medium, "medium"},
    {BorderStyle::Dashed, "dashed"},
    {BorderStyle::Dotted, "dotted"},
    {BorderStyle::Thick, "thick"},
    {BorderStyle::Double, "double"},
    {BorderStyle::Hair, "hair"},
    {BorderStyle::MediumDashed, "mediumDashed"},
    {BorderStyle::DashDot, "dashDot"},
    {BorderStyle::MediumDashDot, "mediumDashDot"},
    {BorderStyle::DashDotDot, "dashDotDot"},
    {BorderStyle::MediumDashDotDot, "mediumDashDotDot"},
    {BorderStyle::SlantDashDot, "slantDashDot"},
}};

constexpr std::array<std::pair<HAlign, std::string_view>, 8> kHAligns{{
    {HAlign::General, "general"},
    {HAlign::Left, "left"},
    {HAlign::Center, "center"},
    {HAlign::Right, "right"},
    {HAlign::Fill, "fill"},
    {HAlign::Justify, "justify"},
    {HAlign::CenterContinuous, "centerContinuous"},
    {HAlign::Distributed, "distributed"},
}};

constexpr std::array<std::pair<VAlign, std::string_view>, 5> kVAligns{{
    {VAlign::Bottom, "bottom"},
    {VAlign::Center, "center"},
    {VAlign::Top, "top"},
    {VAlign::Justify, "justify"},
    {VAlign::Distributed, "distributed"},
}};

// Built-in number formats whose code does not depend on the reader's locale. Ids 14 to 22
// (dates and times) and the currency/CJK ids are shown in the reader's locale, so a format
// we hold as text is never written as one of them; when a file uses them we read the form
// the zh-CN desktop shows.
constexpr std::array<std::pair<int, std::string_view>, 22> kBuiltinFormats{{
    {0, "General"},
    {1, "0"},
    {2, "0.00"},
    {3, "#,##0"},
    {4, "#,##0.00"},
    {9, "0%"},
    {10, "0.00%"},
    {11, "0.00E+00"},
    {12, "# ?/?"},
    {13,
     "# ?"
     "?/?"
     "?"},
    {37, "#,##0 ;(#,##0)"},
    {38, "#,##0 ;[Red](#,##0)"},
    {39, "#,##0.00;(#,##0.00)"},
    {40, "#,##0.00;[Red](#,##0.00)"},
    {45, "mm:ss"},
    {46, "[h]:mm:ss"},
    {47, "mmss.0"},
    {48, "##0.0E+0"},
    {49, "@"},
    // Locale-dependent: read only.
    {14, "yyyy/m/d"},
    {20, "h:mm"},
    {22, "yyyy/m/d h:mm"},
}};
constexpr std::size_t kWritableBuiltins = 19;

constexpr std::array<std::pair<int, std::string_view>, 9> kLocaleBuiltins{{
    {15, "d-mmm-yy"},
    {16, "d-mmm"},
    {17, "mmm-yy"},
    {18, "h:mm AM/PM"},
    {19, "h:mm:ss AM/PM"},
    {21, "h:mm:ss"},
    {56, "上午/下午hh\"时\"mm\"分\"ss\"秒\""},
    {57, "yyyy\"年\"m\"月\""},
    {58, "m\"月\"d\"日\""},
}};

}  // namespace

std::string_view patternName(Pattern p) { return nameIn(kPatterns, p); }
std::optional<Pattern> parsePattern(std::string_view n) { return valueIn(kPatterns, n); }
std::string_view borderStyleName(BorderStyle s) { return nameIn(kBorderStyles, s); }
std::optional<BorderStyle> parseBorderStyle(std::string_view n) { return valueIn(kBorderStyles, n); }
std::string_view hAlignName(HAlign a) { return nameIn(kHAligns, a); }
std::optional<HAlign> parseHAlign(std::string_view n) { return valueIn(kHAligns, n); }
std::string_view vAlignName(VAlign a) { return nameIn(kVAligns, a); }
std::optional<VAlign> parseVAlign(std::string_view n) { return valueIn(kVAligns, n); }

std::string_view builtinNumberFormat(int id) {
  for (const auto& [i, code] : kBuiltinFormats)
    if (i == id) return code;
  for (const auto& [i, code] : kLocaleBuiltins)
    if (i == id) return code;
  return {};
}

std::optional<int> builtinNumberFormatId(std::string_view code) {
  for (std::size_t k = 0; k < kWritableBuiltins; ++k)
    if (kBuiltinFormats[k].second == code) return kBuiltinFormats[k].first;
  return std::nullopt;
}

int indexedAttributeOf(int modelIndex) { return modelIndex <= 0 ? 0 : modelIndex + 7; }

std::optional<int> modelIndexOf(int indexed) {
  if (indexed == 0) return 0;
  if (indexed >= 1 && indexed <= 7) return indexed + 1;
  if (indexed >= 8 && indexed <= 63) return indexed - 7;
  return std::nullopt;
}

namespace {
constexpr double kDigitPixels = 7;
constexpr double kPaddingPixels = 5;
}  // namespace

double fileColumnWidth(double modelWidth) {
  if (modelWidth <= 0) return 0;
  return std::trunc((modelWidth * kDigitPixels + kPaddingPixels) / kDigitPixels * 256) / 256;
}

double modelColumnWidth(double fileWidth) {
  double chars = (fileWidth * kDigitPixels - kPaddingPixels) / kDigitPixels;
  if (chars <= 0) return 0;
  return std::round(chars * 100) / 100;
}

}  // namespace engine::xlsx
