#pragma once
// The workbook and worksheet objects of the embedded host. Internal to the adapter.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/model/workbook.h"
#include "library/host/embedded/embedded_host.h"

namespace host::embedded {

class EmbeddedWorksheet final : public Worksheet {
public:
  EmbeddedWorksheet(EmbeddedWorkbook& book, engine::Worksheet& sheet) : book_(book), sheet_(sheet) {}

  engine::Worksheet& model() { return sheet_; }
  bool isActive() const;

  Workbook& workbook() override;
  std::string name() const override { return sheet_.name(); }
  bool visible() const override { return sheet_.visibility() == engine::Visibility::Visible; }
  void setVisible(bool visible) override;
  void select() override;
  void protect(std::string_view password) override;
  void protect(std::string_view password, const ProtectOptions& options) override;
  void unprotect(std::string_view password) override;
  bool protectContents() const override;
  void printPreview() override;
  void printOut(int copies, bool collate) override;
  void paste() override;
  Range range(std::string_view address) override;
  Range columns(std::string_view address) override;
  Range rows(std::string_view address) override;

protected:
  Variant value(const Area& a) override;
  void setValue(const Area& a, const Variant& v) override;
  std::string formula(const Area& a, bool r1c1) override;
  void setFormula(const Area& a, std::string_view text, bool r1c1) override;
  void clearContents(const Area& a) override;
  int fontColorIndex(const Area& a) override;
  void setFontColorIndex(const Area& a, int index) override;
  int interiorColorIndex(const Area& a) override;
  void setInteriorColorIndex(const Area& a, int index) override;
  int interiorPattern(const Area& a) override;
  void setInteriorPattern(const Area& a, int pattern) override;
  double columnWidth(const Area& a) override;
  void setColumnWidth(const Area& a, double width) override;
  double rowHeight(const Area& a) override;
  void setRowHeight(const Area& a, double height) override;
  void autofitColumns(const Area& a) override;
  bool hidden(const Area& a) override;
  void setHidden(const Area& a, bool hidden) override;
  void select(const Area& a) override;
  void activate(const Area& a) override;
  void copy(const Area& a) override;
  void remove(const Area& a, Shift shift) override;
  std::optional<Area> find(const Area& a, std::string_view what, LookIn lookIn,
                           SearchDirection direction) override;

private:
  void changed();
  void requireActive(const Area& a, const char* action) const;
  void writeFormula(const Area& a, std::string_view text, bool r1c1);

  EmbeddedWorkbook& book_;
  engine::Worksheet& sheet_;
};

class EmbeddedWorkbook final : public Workbook {
public:
  EmbeddedWorkbook(EmbeddedApplication& app, std::unique_ptr<engine::Workbook> book);

  EmbeddedApplication& application() { return app_; }
  engine::Workbook& model() { return *book_; }
  EmbeddedWorksheet& wrap(engine::Worksheet& sheet);
  void markChanged() { saved_ = false; }

  std::string name() const override { return book_->name(); }
  std::filesystem::path path() const override { return book_->path(); }
  void protect(std::string_view password) override;
  void unprotect(std::string_view password) override;
  bool protectStructure() const override { return book_->isStructureProtected(); }
  std::size_t sheetCount() const override { return book_->sheetCount(); }
  Worksheet& sheet(std::size_t index) override;
  Worksheet& worksheet(std::string_view name) override;
  bool hasWorksheet(std::string_view name) const override { return book_->findSheet(name) != nullptr; }
  Worksheet& activeSheet() override;
  void activate() override { app_.activate(*this); }
  void renewSalts(std::string_view opens, std::string_view password) override {
    book_->renewSalts(opens, password);
  }
  bool saved() const override { return saved_; }
  void saveAs(const std::filesystem::path& file) override;
  void close() override { app_.close(*this); }

private:
  EmbeddedApplication& app_;
  std::unique_ptr<engine::Workbook> book_;
  std::unordered_map<const engine::Worksheet*, std::unique_ptr<EmbeddedWorksheet>> sheets_;
  bool saved_ = true;
};

}  // namespace host::embedded
