#pragma once
// Header and footer texts: the codes the file format keeps ("&L", "&C", "&R" sections, "&P"
// page number, "&N" page count, "&A" sheet name, "&F" file name, "&D" date, "&T" time,
// "&\"Font,Style\"", "&12" size, "&B" bold, "&I" italic, "&&" an ampersand) expanded for one
// page into runs of text with their font.

#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct TextRun {
  std::string text;
  std::string font;  // empty: the sheet's default font
  double size = 0;   // points; 0: the default size
  bool bold = false;
  bool italic = false;
};

struct HeaderFooterLine {
  std::vector<TextRun> left, center, right;
  bool empty() const { return left.empty() && center.empty() && right.empty(); }
};

struct PageFields {
  int page = 1;
  int pages = 1;
  std::string sheet;
  std::string file;
  std::string date;  // as it should print
  std::string time;
};

HeaderFooterLine expandHeaderFooter(std::string_view codes, const PageFields& fields);

}  // namespace engine::render
