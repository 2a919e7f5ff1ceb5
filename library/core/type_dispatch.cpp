#include "library/core/type_dispatch.h"

#include <array>

#include "library/core/commands.h"
#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"

namespace core {

namespace {

struct Row {
  int position;
  std::array<int, 3> byType;  // for "1", "2", "3"; 0 = nothing
};

// The per-type routine is the one the per-type method of the table runs, so each type's
// command has one entry point whichever way it is reached.
constexpr std::array<Row, 4> kDispatch = {{
    {23, {30, 35, 38}},  // selection
    {24, {32, 36, 39}},  // working papers
    {25, {33, 0, 41}},   // condition surveys: imported equipment has none
    {26, {34, 37, 42}},  // clearing
}};

}  // namespace

std::optional<int> dispatchTarget(int dispatchingPosition, const host::Variant& typeCode) {
  for (const Row& row : kDispatch) {
    if (row.position != dispatchingPosition) continue;
    for (std::size_t t = 0; t < model::kTypeCodes.size(); ++t) {
      if (typeCode == host::Variant(model::kTypeCodes[t])) {
        if (row.byType[t] == 0) return std::nullopt;
        return row.byType[t];
      }
    }
  }
  return std::nullopt;
}

Outcome dispatchOnType(int dispatchingPosition) {
  host::Application& app = host::attach();
  if (!passesMarkerCheck(app, Marker::Silent)) return Outcome::Done;
  host::Variant typeCode;
  if (!skipFailure([&] {
        typeCode = app.worksheets(model::kSettingsSheet).range(model::kTypeCodeCell).value();
      }))
    return Outcome::Done;
  const auto target = dispatchTarget(dispatchingPosition, typeCode);
  return target ? run(*target) : Outcome::Done;
}

Outcome xuanzhongshebeidigao() { return dispatchOnType(23); }
Outcome shengchengjiqishebeidigao() { return dispatchOnType(24); }
Outcome shengchengshebeiyucheliangdigao() { return dispatchOnType(25); }
Outcome qingkongjiqishebeidigao() { return dispatchOnType(26); }

}  // namespace core
