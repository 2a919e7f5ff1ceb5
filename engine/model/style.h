#pragma once
// Cell formats, shared and deduplicated through a StyleTable: a cell holds a StyleId.
// Depends on engine/base only.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Colour indexes of the classic 56-colour palette (1 black, 2 white, 3 red, 15 grey 25%, ...).
// The host also knows two special indexes; 0 is a real index of its own, kept distinct.
inline constexpr int kColorIndexNone = -4142;
inline constexpr int kColorIndexAutomatic = -4105;

// RGB of palette index 1..56 (0xRRGGBB); index 0 renders as black.
std::uint32_t paletteRgb(int colorIndex);

struct Color {
  enum class Kind : std::uint8_t { Auto, Indexed, Rgb, Theme };
  Kind kind = Kind::Auto;
  int index = 0;          // palette index when Indexed (0..56); the theme's colour slot when Theme
  std::uint32_t rgb = 0;  // 0xRRGGBB when Rgb
  double tint = 0;        // -1 darkest .. 0 as is .. 1 lightest, as files lighten or darken a colour

  static Color automatic() { return {}; }
  static Color indexed(int i) { return {Kind::Indexed, i, 0}; }
  static Color fromRgb(std::uint32_t v) { return {Kind::Rgb, 0, v}; }
  static Color theme(int slot, double tint = 0) { return {Kind::Theme, slot, 0, tint}; }
  friend bool operator==(const Color&, const Color&) = default;
};

struct Font {
  std::string name = "宋体";
  double size = 11;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color;
  friend bool operator==(const Font&, const Font&) = default;
};

enum class Pattern : std::uint8_t {
  None,
  Solid,
  MediumGray,
  DarkGray,
  LightGray,
  DarkHorizontal,
  DarkVertical,
  DarkDown,
  DarkUp,
  DarkGrid,
  DarkTrellis,
  LightHorizontal,
  LightVertical,
  LightDown,
  LightUp,
  LightGrid,
  LightTrellis,
  Gray125,
  Gray0625
};

struct Fill {
  Pattern pattern = Pattern::None;
  Color foreground;  // the colour of a solid fill (Interior.ColorIndex)
  Color background;
  friend bool operator==(const Fill&, const Fill&) = default;
};

enum class BorderStyle : std::uint8_t {
  None,
  Thin,
  Medium,
  Dashed,
  Dotted,
  Thick,
  Double,
  Hair,
  MediumDashed,
  DashDot,
  MediumDashDot,
  DashDotDot,
  MediumDashDotDot,
  SlantDashDot
};

struct BorderSide {
  BorderStyle style = BorderStyle::None;
  Color color;
  friend bool operator==(const BorderSide&, const BorderSide&) = default;
};

struct Borders {
  BorderSide left, right, top, bottom;
  friend bool operator==(const Borders&, const Borders&) = default;
};

enum class HAlign : std::uint8_t {
  General,
  Left,
  Center,
  Right,
  Fill,
  Justify,
  CenterContinuous,
  Distributed
};
enum class VAlign : std::uint8_t { Bottom, Center, Top, Justify, Distributed };

struct Alignment {
  HAlign horizontal = HAlign::General;
  VAlign vertical = VAlign::Bottom;
  bool wrap = false;
  int indent = 0;    // levels of indentation, 0 to 250
  int rotation = 0;  // degrees as the file format counts them: 0-90 up, 91-180 down, 255 stacked
  bool shrinkToFit = false;
  friend bool operator==(const Alignment&, const Alignment&) = default;
};

struct Style {
  Font font;
  Fill fill;
  Borders borders;
  Alignment alignment;
  std::string numberFormat = "General";
  bool locked = true;
  bool formulaHidden = false;
  friend bool operator==(const Style&, const Style&) = default;
};

using StyleId = std::uint32_t;
inline constexpr StyleId kDefaultStyle = 0;

// Interns styles: equal styles get the same id, so comparing formats is comparing ids.
// Id 0 is the workbook's default style and always exists.
class StyleTable {
public:
  StyleTable();
  StyleId intern(const Style& style);
  const Style& get(StyleId id) const { return styles_.at(id); }
  std::size_t size() const { return styles_.size(); }
  // Replaces the default style (id 0), e.g. with the font a file names as its normal style.
  void setDefault(const Style& style);

private:
  struct Hash {
    std::size_t operator()(const Style& s) const;
  };
  std::vector<Style> styles_;
  std::unordered_map<Style, StyleId, Hash> ids_;
};

}  // namespace engine
