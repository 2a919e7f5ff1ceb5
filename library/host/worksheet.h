#pragma once
// A worksheet of a workbook open in the host.

#include <optional>
#include <string>
#include <string_view>

#include "library/host/range.h"
#include "library/host/variant.h"

namespace host {

class Workbook;

// The named options of full sheet protection. Plain protection (the password alone) keeps the
// defaults, which allow no formatting.
struct ProtectOptions {
  bool drawingObjects = true;
  bool contents = true;
  bool scenarios = true;
  bool allowFormattingCells = false;
};

class Worksheet {
public:
  virtual ~Worksheet() = default;

  virtual Workbook& workbook() = 0;
  virtual std::string name() const = 0;

  // Visible True shows, False hides; refused under workbook protection and for the last
  // visible sheet.
  virtual bool visible() const = 0;
  virtual void setVisible(bool visible) = 0;
  // Makes the sheet the active sheet of its workbook, and the workbook the active one.
  // Refused for a hidden sheet.
  virtual void select() = 0;

  // Protect with the password alone, or with the named options; Unprotect with the password
  // (refused when it is wrong; nothing happens on an unprotected sheet).
  virtual void protect(std::string_view password) = 0;
  virtual void protect(std::string_view password, const ProtectOptions& options) = 0;
  virtual void unprotect(std::string_view password) = 0;
  virtual bool protectContents() const = 0;

  virtual void printPreview() = 0;
  virtual void printOut(int copies, bool collate) = 0;
  // Puts down the block last copied at this sheet's active cell. The sheet must be active.
  virtual void paste() = 0;

  // Ranges: "B3", "A1:L9", "c36", "M:IV", "5:7". A text that names no range is refused.
  virtual Range range(std::string_view address) = 0;
  Range cells(int row, int column) { return Range(*this, Area::cell(row, column)); }
  Range cells() { return Range(*this, Area::wholeSheet()); }
  // "M:IV" or "A"; "5:7" or "5".
  virtual Range columns(std::string_view address) = 0;
  virtual Range rows(std::string_view address) = 0;

protected:
  friend class Range;
  // The operations of Range, carried out on this sheet's cells.
  virtual Variant value(const Area& a) = 0;
  virtual void setValue(const Area& a, const Variant& v) = 0;
  virtual std::string formula(const Area& a, bool r1c1) = 0;
  virtual void setFormula(const Area& a, std::string_view text, bool r1c1) = 0;
  virtual void clearContents(const Area& a) = 0;
  virtual int fontColorIndex(const Area& a) = 0;
  virtual void setFontColorIndex(const Area& a, int index) = 0;
  virtual int interiorColorIndex(const Area& a) = 0;
  virtual void setInteriorColorIndex(const Area& a, int index) = 0;
  virtual int interiorPattern(const Area& a) = 0;
  virtual void setInteriorPattern(const Area& a, int pattern) = 0;
  virtual double columnWidth(const Area& a) = 0;
  virtual void setColumnWidth(const Area& a, double width) = 0;
  virtual double rowHeight(const Area& a) = 0;
  virtual void setRowHeight(const Area& a, double height) = 0;
  virtual void autofitColumns(const Area& a) = 0;
  virtual bool hidden(const Area& a) = 0;
  virtual void setHidden(const Area& a, bool hidden) = 0;
  virtual void select(const Area& a) = 0;
  virtual void activate(const Area& a) = 0;
  virtual void copy(const Area& a) = 0;
  virtual void remove(const Area& a, Shift shift) = 0;
  virtual std::optional<Area> find(const Area& a, std::string_view what, LookIn lookIn,
                                   SearchDirection direction) = 0;
};

}  // namespace host
