#include "library/vehicles/page_templates.h"

#include "library/papers/protection.h"

namespace vehicles {

void showPageTemplate(host::Application& app, papers::NamedSheet& pageTemplate) {
  app.setScreenUpdating(false);
  papers::unprotectStructure(app.activeWorkbook());
  papers::unprotect(app.activeSheet());
  pageTemplate().setVisible(true);
  app.setScreenUpdating(true);
}

void hidePageTemplate(host::Application& app, papers::NamedSheet& pageTemplate) {
  app.setScreenUpdating(false);
  papers::unprotectStructure(app.activeWorkbook());
  papers::unprotect(app.activeSheet());
  pageTemplate().setVisible(false);
  papers::protectPlain(app.activeSheet());
  papers::protectStructure(app.activeWorkbook());
  app.setScreenUpdating(true);
}

void showGeneratedSheet(host::Application& app, papers::PageBatch& batch) {
  batch.skipFailure([&] { app.setScreenUpdating(false); });
  batch.skipFailure([&] { papers::unprotectStructure(app.activeWorkbook()); });
  papers::listGeneratedSheetAsShown(batch);
  batch.skipFailure([&] { batch.sheet().setVisible(true); });
  batch.skipFailure([&] { app.setScreenUpdating(true); });
}

}  // namespace vehicles
