// libFuzzer target of typed input: any text typed into a cell is taken (as a value or a
// formula) or refused with a Refused naming the cell. What is taken is valid Unicode, and the
// sheet part written from it reads back with the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/unicode.h"
#include "engine/model/errors.h"
#include "engine/model/workbook.h"
#include "engine/xlsx/reader_parts.h"
#include "engine/xlsx/writer_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Workbook book;
  Worksheet& sheet = book.addSheet("S");
  try {
    sheet.enterText({1, 1}, text);
  } catch (const Refused&) {
    return 0;
  }
  const Value typed = sheet.value({1, 1});
  if (typed.isText() && !isValidUtf8(typed.asText())) std::abort();

  // The cell through the writer and back through the reader.
  xlsx::SharedStringsOut strings;
  const std::string part = xlsx::writeSheetPart(sheet, true, strings);
  const std::string shared = xlsx::writeSharedStringsPart(strings);
  const std::string file = "fuzz.xlsx";
  xlsx::Limits limits;
  std::vector<std::string> warnings;
  const xlsx::ReadContext ctx{file, limits, warnings};
  Workbook back;
  Worksheet& read = back.addSheet("S");
  const std::vector<Value> sharedValues = xlsx::readSharedStringsPart(shared, "xl/sharedStrings.xml", ctx);
  const std::vector<StyleId> styles(book.styles().size(), kDefaultStyle);
  readSheetPart([&](const std::function<bool(std::string_view)>& consume) { consume(part); }, part.size(),
                "xl/worksheets/sheet1.xml", read, sharedValues, styles, ctx);
  // A formula is computed again on reading; a value must come back as it was.
  const bool formula = !text.empty() && text.front() == '=';
  if (!formula && !(read.value({1, 1}) == typed)) std::abort();  // what was typed did not survive a save
  return 0;
}
