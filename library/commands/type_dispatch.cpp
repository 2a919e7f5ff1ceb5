#include "library/commands/type_dispatch.h"

#include <array>
#include <string_view>

#include "library/core/prologue.h"
#include "library/core/steps.h"
#include "library/core/workbook_model.h"
#include "library/host/attach.h"

namespace commands {

namespace {

// A dispatching method and the per-type methods it runs, by their names in the table.
struct Row {
  std::string_view method;
  std::array<std::string_view, 3> byType;  // for "1", "2", "3"; "" = nothing
};

// The per-type routine is the one the per-type method of the table runs, so each type's
// command has one entry point whichever way it is reached.
constexpr std::array<Row, 4> kDispatch = {{
    {"xuanzhongshebeidigao", {"xzgcsb", "xzjksbdg", "xzyssbdg"}},          // selection
    {"shengchengjiqishebeidigao", {"scgcsbdg", "scjksbdg", "Ascyssbdg"}},  // working papers
    {"shengchengshebeiyucheliangdigao", {"sczkdcb", "", "Asccldcb"}},      // surveys: none imported
    {"qingkongjiqishebeidigao", {"qkgcdg1", "qkjkdg", "Aqkjtdg"}},         // clearing
}};

int positionNamed(std::string_view name) {
  const Method* m = findMethod(name);
  return m ? m->position : 0;
}

}  // namespace

std::optional<int> dispatchTarget(int dispatchingPosition, const host::Variant& typeCode) {
  for (const Row& row : kDispatch) {
    if (positionNamed(row.method) != dispatchingPosition) continue;
    for (std::size_t t = 0; t < core::model::kTypeCodes.size(); ++t) {
      if (typeCode == host::Variant(core::model::kTypeCodes[t])) {
        if (row.byType[t].empty()) return std::nullopt;
        return positionNamed(row.byType[t]);
      }
    }
  }
  return std::nullopt;
}

Outcome dispatchOnType(int dispatchingPosition) {
  host::Application& app = host::attach();
  if (!core::passesMarkerCheck(app, Marker::Silent)) return core::notAppraisalWorkbook();
  host::Variant typeCode;
  if (!core::ignoreFailure([&] {
        typeCode = app.worksheets(core::model::kSettingsSheet).range(core::model::kTypeCodeCell).value();
      }))
    return Outcome::refused("the type code in cs " + std::string(core::model::kTypeCodeCell) +
                            " cannot be read");
  // A type without this command (the imported type has no surveys), or no type chosen yet,
  // does nothing, as the command has always done; the caller still learns that nothing was made.
  const auto target = dispatchTarget(dispatchingPosition, typeCode);
  if (!target)
    return Outcome::refused("no command of this kind for the current asset type (cs " +
                            std::string(core::model::kTypeCodeCell) + " holds \"" + typeCode.toText() +
                            "\")");
  return run(*target);
}

Outcome selectForCurrentType() { return dispatchOnType(positionNamed(kDispatch[0].method)); }
Outcome generatePapersForCurrentType() { return dispatchOnType(positionNamed(kDispatch[1].method)); }
Outcome generateSurveysForCurrentType() { return dispatchOnType(positionNamed(kDispatch[2].method)); }
Outcome clearForCurrentType() { return dispatchOnType(positionNamed(kDispatch[3].method)); }

}  // namespace commands
