#pragma once
// The measures the launcher's windows are given in: twips (15 to a pixel on a 96 dpi screen)
// and the form font "宋体", with the CJK fonts a Linux desktop has standing in for it.

#include <QFont>
#include <QRect>

namespace launcher {

inline constexpr int kTwipsPerPixel = 15;

constexpr int pixels(int twips) { return twips / kTwipsPerPixel; }
constexpr QRect pixels(const QRect& twips) {
  return {pixels(twips.x()), pixels(twips.y()), pixels(twips.width()), pixels(twips.height())};
}

inline QFont songTi(double points) {
  QFont f;
  f.setFamilies({"宋体", "SimSun", "Noto Serif CJK SC", "Noto Sans CJK SC"});
  f.setPointSizeF(points);
  return f;
}

}  // namespace launcher
