// libFuzzer target of the workbook reader: any input either loads or is refused with a
// FileError, and what loads computes every formula it holds (chains in any direction, arrays
// and texts past what an evaluation may build give spreadsheet errors). Anything else
// (another exception, a crash, a sanitizer report, a hang) is a fault. See docs/notes/fuzzing.md.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/model/workbook.h"
#include "engine/xlsx/xlsx.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::xlsx::Limits limits;
  // Small enough that the fuzzer spends its time on structure, not on inflating.
  limits.maxTotalUncompressed = 64 << 20;
  limits.maxEntryUncompressed = 32 << 20;
  try {
    auto loaded = engine::xlsx::loadBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                          "fuzz.xlsx", limits);
    loaded.workbook->recalculateAll();
  } catch (const engine::xlsx::FileError&) {
  }
  return 0;
}
