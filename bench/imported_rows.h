#pragma once
// N imported machines typed into "进口设备参数表" from row 5. The imported benchmarks share these
// rows so that their figures compare.

#include <string>

#include "library/host/host.h"

namespace bench {

// N imported machines as they come from an appraisal table: priced in euro or yen, ten years
// in use give or take, some rated on site.
inline void fillImportedMachines(host::Worksheet& sheet, int n) {
  for (int i = 0; i < n; ++i) {
    const std::string row = std::to_string(5 + i);
    auto put = [&](const char* column, const host::Variant& v) { sheet.range(column + row).setValue(v); };
    const bool euro = i % 2 == 0;
    put("C", host::Variant("五轴联动加工中心" + std::to_string(i + 1)));
    put("D", host::Variant("DMU 65 monoBLOCK"));
    put("E", host::Variant("台"));
    put("F", 1 + i % 3);
    put("G", host::Variant("一号厂房"));
    put("H", host::Variant(euro ? "DMG MORI AG" : "Yamazaki Mazak Corporation"));
    put("I", host::Variant::date(45000 - 3600 - i % 700));
    put("J", host::Variant(euro ? "德国" : "日本"));
    put("K", host::Variant("JK-" + std::to_string(20000 + i)));
    put("L", 1850000.0 + 10 * i);
    put("M", euro ? 385000.0 + i : 58500000.0 + 100 * i);
    put("N", 3);
    put("O", 0.3);
    put("P", euro ? 7.8592 : 0.050213);
    put("Q", 5);
    put("R", 13);
    put("S", 1.5);
    put("T", 0.3);
    put("U", 6000);
    put("V", 1.5);
    put("W", 2);
    put("X", 3.45);
    put("Y", 1);
    put("AA", 18000);
    if (i % 3 == 0) put("AC", 80);
    put("AD", 6 + i % 9);
  }
}

}  // namespace bench
