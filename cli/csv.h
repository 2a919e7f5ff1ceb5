#pragma once
// Comma-separated values as spreadsheets write them: fields in double quotes may hold commas,
// line breaks and doubled quotes. The text is UTF-8 already (see text_encoding.h).

#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct CsvRow {
  int line;  // where the row starts in the file, 1-based
  std::vector<std::string> fields;
};

// Throws std::runtime_error naming `origin` and the line of an unterminated quoted field or of
// text after a closing quote.
std::vector<CsvRow> parseCsv(std::string_view text, const std::string& origin);

}  // namespace cli
