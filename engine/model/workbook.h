#pragma once
// A workbook: sheets in order, shared styles, structure protection, the active sheet, and
// the recalculation of formulas. Recalculation is incremental and lazy: a write marks what
// depends on it out of date, and a formula is computed again only when its value is read
// (or the workbook is saved).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/kept_content.h"
#include "engine/model/protection.h"
#include "engine/model/style.h"
#include "engine/model/worksheet.h"

namespace engine {

class Recalc;

struct DocumentProperties {
  std::string title;
  std::string subject;
  std::string creator;
  std::string description;
  std::string company;
  friend bool operator==(const DocumentProperties&, const DocumentProperties&) = default;
};

class Workbook {
public:
  Workbook();
  ~Workbook();
  Workbook(const Workbook&) = delete;
  Workbook& operator=(const Workbook&) = delete;

  // ---- identity
  // The name the host shows ("Book1", "鹿岗设备评估底稿1", or the file name once saved).
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // The file it was loaded from or saved to; empty for a new workbook made from a template.
  const std::string& path() const { return path_; }
  void setPath(std::string p) { path_ = std::move(p); }
  // A workbook opened from a template is new: it has no file until saved.
  bool isTemplate() const { return isTemplate_; }
  void setTemplate(bool t) { isTemplate_ = t; }
  DocumentProperties& properties() { return properties_; }
  const DocumentProperties& properties() const { return properties_; }

  // ---- sheets
  // Appends a sheet. Names are unique (case-insensitively, as in the host), 1 to 31
  // characters, without : \ / ? * [ ]; anything else is refused.
  Worksheet& addSheet(std::string_view name);
  std::size_t sheetCount() const { return sheets_.size(); }
  Worksheet& sheet(std::size_t index) { return *sheets_.at(index); }
  const Worksheet& sheet(std::size_t index) const { return *sheets_.at(index); }
  Worksheet* findSheet(std::string_view name);
  const Worksheet* findSheet(std::string_view name) const;
  std::size_t indexOf(const Worksheet& sheet) const;

  // The active sheet; a hidden sheet cannot be activated (selected).
  Worksheet& activeSheet() { return *sheets_.at(active_); }
  std::size_t activeSheetIndex() const { return active_; }
  void activateSheet(Worksheet& sheet);

  // Shows or hides a sheet. Refused under structure protection, and refused when it would
  // hide the last visible sheet. Hiding the active sheet activates the next visible one.
  void setSheetVisibility(Worksheet& sheet, Visibility v);

  // ---- structure protection
  void protectStructure(std::string_view password);
  void unprotectStructure(std::string_view password);
  bool isStructureProtected() const { return protection_.structure; }
  const WorkbookProtection& protection() const { return protection_; }
  // For the file reader: protection as a file stored it.
  void setProtection(const WorkbookProtection& p) { protection_ = p; }
  // A workbook made from a template gets salts of its own, and the password it is set to use:
  // every protection (of the structure or of a sheet) that `opens` opens is hashed again as
  // `password` with a new random salt, one for the workbook. Protections under another
  // password keep theirs.
  void renewSalts(std::string_view opens, std::string_view password);

  // ---- styles
  StyleTable& styles() { return styles_; }
  const StyleTable& styles() const { return styles_; }

  // ---- calculation
  // Computes every formula that is out of date (before a save, for cached results).
  void recalculateAll();
  // How many formula evaluations have run; lets tests see that recalculation is incremental.
  std::uint64_t evaluationCount() const;
  // The serial date TODAY() answers; defaults to the system clock's day.
  void setToday(double serial);

  Recalc& recalc() { return *recalc_; }

  // What the file held beyond the model, for the next save (see kept_content.h).
  const KeptContent* kept() const { return kept_.get(); }
  void setKept(std::shared_ptr<const KeptContent> k) { kept_ = std::move(k); }

private:
  std::string name_ = "Book1";
  std::string path_;
  bool isTemplate_ = false;
  DocumentProperties properties_;
  std::vector<std::unique_ptr<Worksheet>> sheets_;
  std::size_t active_ = 0;
  WorkbookProtection protection_;
  StyleTable styles_;
  std::unique_ptr<Recalc> recalc_;
  std::shared_ptr<const KeptContent> kept_;
};

}  // namespace engine
