// Builds the appraisal workbook template "鹿岗设备评估底稿.xlt" from source.
//
//   papergen_template_builder OUTPUT.xlt
//
// The protection password is the library's own setting (PAPERGEN_PROTECTION_PASSWORD, else its
// default), read at build time; it is never printed.

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>

#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"
#include "library/core/protection_password.h"
#include "library/core/workbook_model.h"
#include "template/builder/sheets.h"

namespace {

namespace model = core::model;
using engine::Visibility;
using engine::Workbook;
using engine::Worksheet;

// Sheet protection as the commands apply it to parameter and paper sheets: contents, objects
// and scenarios protected, formatting of cells still allowed.
engine::ProtectionOptions fullProtection() {
  engine::ProtectionOptions o;
  o.allowFormattingCells = true;
  return o;
}

void build(Workbook& book, const std::string& password) {
  book.setName("鹿岗设备评估底稿");
  book.properties().title = "鹿岗设备评估底稿";
  book.properties().subject = "机器设备、进口设备及运输车辆评估工作底稿";
  book.properties().creator = "papergen";
  book.properties().description = "操作类工作底稿模板：参数表录入后批量生成评估工作底稿与现场状况调查表。";

  // Tab order: home and instructions, the listed papers, parameter sheets, generated sheets,
  // page templates, settings last.
  Worksheet& home = book.addSheet(model::kHomeSheet);
  Worksheet& instructions = book.addSheet(model::kInstructionsSheet);
  for (const auto& paper : xlt::listedPapers()) book.addSheet(paper.sheet);
  for (auto name : model::kParameterSheets) book.addSheet(name);
  for (auto name : {model::kMachineryPapers, model::kDomesticSurveys, model::kImportedPapers,
                    model::kVehiclePapers, model::kVehicleSurveys})
    book.addSheet(name);
  for (auto name : {model::kMachineryPageTemplate, model::kDomesticSurveyTemplate,
                    model::kImportedPageTemplate, model::kVehiclePageTemplate, model::kVehicleSurveyTemplate})
    book.addSheet(name);
  Worksheet& cs = book.addSheet(model::kSettingsSheet);

  auto sheet = [&](std::string_view name) -> Worksheet& { return *book.findSheet(name); };

  xlt::buildHome(home);
  xlt::buildInstructions(instructions);
  for (const auto& paper : xlt::listedPapers()) paper.build(sheet(paper.sheet));
  xlt::buildMachineryParameters(sheet(model::kMachineryParameters));
  xlt::buildImportedParameters(sheet(model::kImportedParameters));
  xlt::buildVehicleParameters(sheet(model::kVehicleParameters));
  xlt::buildGeneratedSheets(book);
  xlt::buildMachineryPage(sheet(model::kMachineryPageTemplate));
  xlt::buildDomesticSurveyPage(sheet(model::kDomesticSurveyTemplate));
  xlt::buildImportedPage(sheet(model::kImportedPageTemplate));
  xlt::buildVehiclePage(sheet(model::kVehiclePageTemplate));
  xlt::buildVehicleSurveyPage(sheet(model::kVehicleSurveyTemplate));
  xlt::buildSettings(cs);

  // ---- visibility: only the home sheet, the instructions and the papers marked shown in the
  // directory are visible; everything the commands show on demand starts hidden.
  book.activateSheet(home);
  for (const auto& paper : xlt::listedPapers())
    if (!paper.shownAtStart) book.setSheetVisibility(sheet(paper.sheet), Visibility::Hidden);
  for (std::size_t i = 0; i < book.sheetCount(); ++i) {
    Worksheet& ws = book.sheet(i);
    const bool listed = ws.name() == model::kHomeSheet || ws.name() == model::kInstructionsSheet ||
                        std::any_of(xlt::listedPapers().begin(), xlt::listedPapers().end(),
                                    [&](const auto& p) { return p.sheet == ws.name(); });
    if (!listed) book.setSheetVisibility(ws, Visibility::Hidden);
  }

  // ---- protection. The generated sheets and the page templates stay unprotected: the
  // generators write the page templates without unprotecting them, and a fresh workbook's
  // generated sheets are in the state clearing leaves (unprotected, placeholder only).
  cs.protect(password);
  home.protect(password);
  instructions.protect(password);
  for (const auto& paper : xlt::listedPapers()) sheet(paper.sheet).protect(password, fullProtection());
  for (auto name : model::kParameterSheets) sheet(name).protect(password, fullProtection());
  book.protectStructure(password);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " OUTPUT.xlt\n";
    return 2;
  }
  try {
    // The template is a build output that must come out the same every time.
    engine::deriveSaltsFrom("papergen appraisal template");
    Workbook book;
    // Whatever the builder's environment says: `new` protects a copy under the user's setting.
    build(book, core::templatePassword());
    engine::xlsx::save(book, argv[1], engine::xlsx::ContentKind::Template);
  } catch (const std::exception& e) {
    std::cerr << argv[0] << ": " << e.what() << '\n';
    return 1;
  }
  return 0;
}
