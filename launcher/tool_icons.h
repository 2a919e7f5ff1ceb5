#pragma once
// The launcher's icons, drawn from our own SVG files: one per toolbar icon key ("New", "tb10",
// ...), and the program's own.

#include <QIcon>
#include <string_view>

namespace launcher {

QIcon toolIcon(std::string_view key);
QIcon applicationIcon();

}  // namespace launcher
