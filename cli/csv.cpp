#include "cli/csv.h"
#include "cli/language.h"

#include <stdexcept>

namespace cli {

std::vector<CsvRow> parseCsv(std::string_view text, const std::string& origin) {
  std::vector<CsvRow> rows;
  int line = 1;
  std::size_t i = 0;
  while (i < text.size()) {
    CsvRow row{line, {}};
    for (;;) {  // one field per turn
      std::string field;
      if (i < text.size() && text[i] == '"') {
        const int quoteLine = line;
        ++i;
        for (;;) {
          if (i >= text.size())
            throw std::runtime_error(
                subst(_("%1:%2: a quoted field is not closed"), {origin, std::to_string(quoteLine)}));
          if (text[i] == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              field += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          if (text[i] == '\n') ++line;
          field += text[i++];
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r')
          throw std::runtime_error(
              subst(_("%1:%2: text after the closing quote of a field"), {origin, std::to_string(line)}));
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') field += text[i++];
      }
      row.fields.push_back(std::move(field));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') {
      ++i;
      ++line;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace cli
