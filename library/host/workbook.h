#pragma once
// A workbook open in the host.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace host {

class Worksheet;

class Workbook {
public:
  virtual ~Workbook() = default;

  // "鹿岗设备评估底稿1" for a new workbook made from a template, else the file name.
  virtual std::string name() const = 0;
  // The file it was opened from or saved to; empty for a new workbook.
  virtual std::filesystem::path path() const = 0;

  // Workbook protection: the structure, with the password (Structure and Windows not passed).
  // Unprotect with a wrong password is refused.
  virtual void protect(std::string_view password) = 0;
  virtual void unprotect(std::string_view password) = 0;
  virtual bool protectStructure() const = 0;

  virtual std::size_t sheetCount() const = 0;
  virtual Worksheet& sheet(std::size_t index) = 0;  // 0-based, in tab order
  // Worksheets(name) and Sheets(name); a name that is not there is refused.
  virtual Worksheet& worksheet(std::string_view name) = 0;
  virtual bool hasWorksheet(std::string_view name) const = 0;
  virtual Worksheet& activeSheet() = 0;

  virtual void activate() = 0;

  // Puts every protection that `opens` opens under `password`, with a salt of its own. A
  // workbook made from a template would otherwise share the template's salts (and its password)
  // with every other copy, so a guess at its password could be spun once for all of them.
  virtual void renewSalts(std::string_view opens, std::string_view password) = 0;

  // ---- for front ends; the commands never save or close a workbook
  // Whether anything changed since the workbook was opened or last saved.
  virtual bool saved() const = 0;
  // Writes the workbook to `file` atomically (the previous file stays whole on failure); the
  // workbook then belongs to that file.
  virtual void saveAs(const std::filesystem::path& file) = 0;
  // Leaves the host; the object is gone afterwards.
  virtual void close() = 0;
};

}  // namespace host
