#include "engine/model/style.h"

#include <array>
#include <functional>

namespace engine {
namespace {

// The classic 56-colour palette, index 1 to 56.
constexpr std::array<std::uint32_t, 56> kPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

void mixColor(std::size_t& h, const Color& c) {
  mix(h, static_cast<std::size_t>(c.kind));
  mix(h, static_cast<std::size_t>(c.index));
  mix(h, c.rgb);
}

void mixSide(std::size_t& h, const BorderSide& s) {
  mix(h, static_cast<std::size_t>(s.style));
  mixColor(h, s.color);
}

}  // namespace

std::uint32_t paletteRgb(int colorIndex) {
  if (colorIndex >= 1 && colorIndex <= 56) return kPalette[colorIndex - 1];
  return 0x000000;
}

std::size_t StyleTable::Hash::operator()(const Style& s) const {
  std::size_t h = std::hash<std::string>{}(s.font.name);
  mix(h, std::hash<double>{}(s.font.size));
  mix(h, (s.font.bold ? 1u : 0u) | (s.font.italic ? 2u : 0u) | (s.font.underline ? 4u : 0u));
  mixColor(h, s.font.color);
  mix(h, static_cast<std::size_t>(s.fill.pattern));
  mixColor(h, s.fill.foreground);
  mixColor(h, s.fill.background);
  mixSide(h, s.borders.left);
  mixSide(h, s.borders.right);
  mixSide(h, s.borders.top);
  mixSide(h, s.borders.bottom);
  mix(h, static_cast<std::size_t>(s.alignment.horizontal) * 16 +
             static_cast<std::size_t>(s.alignment.vertical) * 2 + (s.alignment.wrap ? 1 : 0));
  mix(h, std::hash<std::string>{}(s.numberFormat));
  mix(h, (s.locked ? 1u : 0u) | (s.formulaHidden ? 2u : 0u));
  return h;
}

StyleTable::StyleTable() {
  styles_.push_back(Style{});
  ids_.emplace(styles_.front(), kDefaultStyle);
}

StyleId StyleTable::intern(const Style& style) {
  if (auto it = ids_.find(style); it != ids_.end()) return it->second;
  const auto id = static_cast<StyleId>(styles_.size());
  styles_.push_back(style);
  ids_.emplace(style, id);
  return id;
}

void StyleTable::setDefault(const Style& style) {
  ids_.erase(styles_.front());
  styles_.front() = style;
  // An equal style interned earlier keeps its own id; lookups of this style now give 0.
  ids_[style] = kDefaultStyle;
}

}  // namespace engine
