#pragma once
// The common prologue of the commands: attach to the host, then check that the active workbook
// is a system workbook, refusing a foreign one as the method's marker kind says.

#include "library/core/outcome.h"
#include "library/host/host.h"

namespace core {

inline constexpr std::string_view kRefusalText = "非法的设备底稿表格！  ";
inline constexpr std::string_view kRefusalTitle = "提示";

// Whether cs D1 of the active workbook holds the workbook marker, compared as text. False when
// it cannot be read (no workbook, no "cs" sheet).
bool isSystemWorkbook(host::Application& app);

// True when the command may go on. Otherwise a Message method shows the refusal box (title
// "提示", exclamation icon, OK) and a Silent one shows nothing; None always goes on.
bool passesMarkerCheck(host::Application& app, Marker marker);

}  // namespace core
