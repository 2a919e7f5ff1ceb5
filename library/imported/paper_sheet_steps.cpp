#include "library/imported/paper_sheet_steps.h"

#include "library/imported/parameter_sheet.h"
#include "library/papers/directory.h"
#include "library/papers/protection.h"

namespace imported {

namespace model = core::model;

void markImportedPapers(host::Application& app) {
  app.setScreenUpdating(false);
  papers::unprotectStructure(app.activeWorkbook());
  app.worksheets(kPage.generatedSheet).setVisible(true);
  host::Worksheet& home = app.worksheets(model::kHomeSheet);
  papers::unprotect(home);
  papers::listAsShown(home, kPage.directoryRow);
  papers::protectPlain(home);
  app.setScreenUpdating(true);
}

void unmarkImportedPapers(host::Application& app) {
  app.setScreenUpdating(false);
  host::Worksheet& home = app.worksheets(model::kHomeSheet);
  papers::unprotect(home);
  papers::listAsCleared(home, kPage.directoryRow, kPage.directoryRow);
  papers::protectPlain(home);
  papers::unprotectStructure(app.activeWorkbook());
  app.worksheets(kPage.generatedSheet).setVisible(false);
  app.setScreenUpdating(true);
}

void showImportedTemplate(host::Application& app) {
  app.setScreenUpdating(false);
  papers::unprotectStructure(app.activeWorkbook());
  papers::unprotect(app.worksheets(kParameterSheet));
  app.worksheets(kPage.pageTemplate).setVisible(true);
  app.setScreenUpdating(true);
}

void hideImportedTemplate(host::Application& app) {
  app.setScreenUpdating(false);
  papers::unprotectStructure(app.activeWorkbook());
  app.worksheets(kPage.pageTemplate).setVisible(false);
  papers::protectStructure(app.activeWorkbook());
  app.setScreenUpdating(true);
}

}  // namespace imported
