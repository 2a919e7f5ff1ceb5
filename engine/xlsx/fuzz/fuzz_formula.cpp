// libFuzzer target of the formula parser: any text parses or is refused with a ParseError.
// What parses prints back to a text that parses to the same text again, and evaluates
// (in a small workbook, so references and functions have cells to read) without throwing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/formula/formula.h"
#include "engine/model/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CellAddr origin{5, 3};
  formula::Formula f;
  try {
    f = formula::Formula::parse(text, origin);
  } catch (const formula::ParseError&) {
    return 0;
  }
  const std::string printed = f.toA1(origin);
  const formula::Formula again = formula::Formula::parse(printed, origin);
  if (again.toA1(origin) != printed) std::abort();  // printing is not stable
  (void)f.toR1C1();
  Workbook book;
  Worksheet& sheet = book.addSheet("S");
  book.addSheet("T");
  sheet.setValue({1, 1}, Value::number(2));
  sheet.setValue({2, 1}, Value::text("a"));
  sheet.setFormula(origin, f);
  (void)sheet.value(origin);
  return 0;
}
