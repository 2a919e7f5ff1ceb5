// libFuzzer target of the reader's XML parts, one at a time, without a zip around them: the
// first byte picks the part (workbook, styles, shared strings, sheet, core and app
// properties), the rest is its XML. Each part reads or is refused with a FileError.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/xlsx/kept_parts.h"
#include "engine/xlsx/reader_parts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace engine::xlsx;
  if (size < 1) return 0;
  const std::string_view xml(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string file = "fuzz.xlsx";
  Limits limits;
  std::vector<std::string> warnings;
  const ReadContext ctx{file, limits, warnings};
  engine::Workbook book;
  try {
    switch (data[0] % 6) {
      case 0:
        readWorkbookPart(xml, "xl/workbook.xml", ctx);
        break;
      case 1: {
        KeptBook kept;
        readStylesPart(xml, "xl/styles.xml", book.styles(), ctx, kept);
        break;
      }
      case 2:
        readSharedStringsPart(xml, "xl/sharedStrings.xml", ctx);
        break;
      case 3: {
        engine::Worksheet& sheet = book.addSheet("S");
        const std::vector<engine::Value> strings{engine::Value::text("s0"), engine::Value::text("s1")};
        const std::vector<engine::StyleId> styles{engine::kDefaultStyle, engine::kDefaultStyle};
        // In two pieces, so a token cut between them is part of every run.
        auto pieces = [&](const std::function<bool(std::string_view)>& consume) {
          const std::size_t half = xml.size() / 2;
          if (consume(xml.substr(0, half))) consume(xml.substr(half));
        };
        readSheetPart(pieces, xml.size(), "xl/worksheets/sheet1.xml", sheet, strings, styles, ctx);
        book.recalculateAll();
        break;
      }
      case 4: {
        engine::DocumentProperties props;
        readCorePropertiesPart(xml, "docProps/core.xml", props, ctx);
        break;
      }
      default: {
        engine::DocumentProperties props;
        readAppPropertiesPart(xml, "docProps/app.xml", props, ctx);
      }
    }
  } catch (const FileError&) {
  }
  return 0;
}
