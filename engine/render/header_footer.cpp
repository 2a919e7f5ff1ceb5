/*
 * Walks a header or footer code string once, left to right, adding plain characters to the run
 * being built and acting on each two-character ampersand code. A run is flushed into the current
 * section whenever the font changes or the section switches, so each run in the result has a
 * single font, size and style.
 */
#include "engine/render/header_footer.h"

#include <cctype>

namespace engine::render {

HeaderFooterLine expandHeaderFooter(std::string_view codes, const PageFields& fields) {
  HeaderFooterLine line;
  std::vector<TextRun>* section = &line.center;  // text before any section code is centred
  TextRun style;                                 // the font in force; text accumulates here
  // Flushing keeps the font, size and bold and italic state, so text after a style change goes on
  // in that style; an empty run is never stored.
  auto flush = [&] {
    if (!style.text.empty()) section->push_back(style);
    style.text.clear();
  };
  // A section code starts again from the default font, so "&B" before "&R" does not make the right
  // section bold.
  auto changeSection = [&](std::vector<TextRun>* to) {
    flush();
    section = to;
    style = TextRun{};
  };
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const char c = codes[i];
    if (c != '&' || i + 1 >= codes.size()) {
      style.text += c;
      continue;
    }
    const char code = codes[++i];
    switch (code) {
      case 'L':
        changeSection(&line.left);
        break;
      case 'C':
        changeSection(&line.center);
        break;
      case 'R':
        changeSection(&line.right);
        break;
      case 'P':
        style.text += std::to_string(fields.page);
        break;
      case 'N':
        style.text += std::to_string(fields.pages);
        break;
      case 'A':
        style.text += fields.sheet;
        break;
      case 'F':
        style.text += fields.file;
        break;
      case 'D':
        style.text += fields.date;
        break;
      case 'T':
        style.text += fields.time;
        break;
      case '&':
        style.text += '&';
        break;
      case 'B':
        flush();
        style.bold = !style.bold;
        break;
      case 'I':
        flush();
        style.italic = !style.italic;
        break;
      // For "&\"Arial,Bold Italic\"" the name sets the font and the face sets both flags. A name
      // of "-" keeps the font in force, and without a comma the flags stay as they are. A missing
      // closing quote makes the rest of the string the font and ends the scan.
      case '"': {
        flush();
        const std::size_t end = codes.find('"', i + 1);
        std::string_view fontAndFace =
            codes.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
        const std::size_t comma = fontAndFace.find(',');
        const std::string_view name = fontAndFace.substr(0, comma);
        if (name != "-") style.font = std::string(name);
        if (comma != std::string_view::npos) {
          const std::string_view face = fontAndFace.substr(comma + 1);
          style.bold = face.find("Bold") != std::string_view::npos;
          style.italic = face.find("Italic") != std::string_view::npos;
        }
        i = end == std::string_view::npos ? codes.size() : end;
        break;
      }
      default:
        // For "&12", i points at '1'. j stops after '2', size becomes 12, and i = j - 1 lets the
        // loop's increment land on the next character.
        if (std::isdigit(static_cast<unsigned char>(code))) {
          flush();
          double size = 0;
          std::size_t j = i;
          while (j < codes.size() && std::isdigit(static_cast<unsigned char>(codes[j])))
            size = size * 10 + (codes[j++] - '0');
          style.size = size;
          i = j - 1;
        }
        // Codes for underline, strike-through, pictures and the like print nothing.
        break;
    }
  }
  flush();
  return line;
}

}  // namespace engine::render
