#include "engine/xlsx/xlsx.h"
#include "library/host/embedded/embedded_objects.h"
#include "library/host/embedded/translate.h"

namespace host::embedded {

EmbeddedWorkbook::EmbeddedWorkbook(EmbeddedApplication& app, std::unique_ptr<engine::Workbook> book)
    : app_(app), book_(std::move(book)) {}

EmbeddedWorksheet& EmbeddedWorkbook::wrap(engine::Worksheet& sheet) {
  auto& w = sheets_[&sheet];
  if (!w) w = std::make_unique<EmbeddedWorksheet>(*this, sheet);
  return *w;
}

void EmbeddedWorkbook::protect(std::string_view password) {
  guarded([&] { book_->protectStructure(password); });
  markChanged();
}

void EmbeddedWorkbook::unprotect(std::string_view password) {
  if (!book_->isStructureProtected()) return;
  guarded([&] { book_->unprotectStructure(password); });
  markChanged();
}

Worksheet& EmbeddedWorkbook::sheet(std::size_t index) {
  if (index >= book_->sheetCount())
    throw Error("the workbook '" + name() + "' has no sheet number " + std::to_string(index + 1));
  return wrap(book_->sheet(index));
}

Worksheet& EmbeddedWorkbook::worksheet(std::string_view name) {
  engine::Worksheet* s = book_->findSheet(name);
  if (!s)
    throw Error(Refusal::MissingSheet, {std::string(name), {}},
                "the workbook '" + this->name() + "' has no sheet named '" + std::string(name) + "'");
  return wrap(*s);
}

Worksheet& EmbeddedWorkbook::activeSheet() { return wrap(book_->activeSheet()); }

void EmbeddedWorkbook::saveAs(const std::filesystem::path& file) {
  app_.noteSaveWarnings(
      guarded([&] { return engine::xlsx::save(*book_, file, engine::xlsx::ContentKind::Workbook); }));
  std::error_code ec;
  const auto where = std::filesystem::weakly_canonical(file, ec);
  book_->setPath((ec ? file : where).string());
  book_->setName(file.filename().string());
  book_->setTemplate(false);
  saved_ = true;
}

}  // namespace host::embedded
