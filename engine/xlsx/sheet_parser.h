#pragma once
// Parses a worksheet part into SheetEvents (see sheet_events.h).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xlsx/reader_parts.h"
#include "engine/xlsx/sheet_events.h"
#include "engine/xlsx/xml_reader.h"

namespace engine::xlsx {

// Calls `emit` for every event in document order; returns the sheet-wide settings. Throws
// FileError (with the line) for content that is wrong wherever it is read. `initial` gives
// the settings a sheet has before the file says otherwise. Touches neither the model nor
// ctx.warnings, so it may run on another thread.
SheetSettings parseSheet(const XmlPieces& xml, const std::string& part, const std::vector<Value>& strings,
                         const std::vector<StyleId>& styles, const ReadContext& ctx, SheetSettings initial,
                         const std::function<void(SheetEvent&&)>& emit);

}  // namespace engine::xlsx
