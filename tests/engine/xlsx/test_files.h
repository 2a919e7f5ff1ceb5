/*
 * Helpers that let the reader's tests build xlsx packages in memory and put them on disk.
 * minimalPackage returns a map from part name to XML text for a one-sheet workbook. A test edits
 * or adds entries in that map, zipOf packs it into archive bytes, and writeBytes stores them where
 * load can read them.
 */
#pragma once
// Temporary folders and small packages for the reader's tests.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/xlsx/zip_writer.h"
#include "tests/support/files.h"

namespace engine::xlsx::testing {

// A folder removed with everything in it when the test ends.
using TempDir = test_support::TempFolder;

// Thin forwarders to the shared test support, so the xlsx tests reach them as testing::writeBytes
// and testing::readBytes.
inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
  test_support::writeFile(file, bytes);
}
inline std::string readBytes(const std::filesystem::path& file) { return test_support::readFile(file); }

// The smallest package of one sheet; tests replace or add parts to break it in one place.
inline std::map<std::string, std::string> minimalPackage(const std::string& sheetData = "") {
  // Each namespace is held once and spliced into several parts. workbook.xml binds rel to the r
  // prefix, so its r:id attribute resolves.
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  // This is the chain a reader follows: _rels/.rels points at xl/workbook.xml, and sheet rId1
  // resolves through xl/_rels/workbook.xml.rels to worksheets/sheet1.xml, relative to xl/. Only
  // workbook.xml has an Override; the other parts take their types from the rels and xml Defaults.
  // An empty sheetData argument gives a sheet with no rows.
  return {
      {"[Content_Types].xml",
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
       "<Override PartName=\"/xl/workbook.xml\" "
       "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
       "</Types>"},
      {"_rels/.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "/officeDocument\" Target=\"xl/workbook.xml\"/>"
           "</Relationships>"},
      {"xl/workbook.xml",
       "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + rel +
           "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" +
           rel +
           "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "</Relationships>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + main + "\">\n<sheetData>\n" + sheetData + "\n</sheetData>\n</worksheet>"},
  };
}

// The map iterates in sorted name order, so the same parts are always added in the same order,
// starting with [Content_Types].xml and then _rels/.rels.
inline std::string zipOf(const std::map<std::string, std::string>& parts) {
  ZipWriter w;
  for (const auto& [name, data] : parts) w.add(name, data);
  return w.finish();
}

}  // namespace engine::xlsx::testing
