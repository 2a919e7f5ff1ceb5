#pragma once
// N vehicles typed into "交通车辆参数表" from row 5. The vehicle benchmarks share these rows so
// that their figures compare.

#include <string>

#include "library/host/host.h"

namespace bench {

// N vehicles as they come from an appraisal table: registered three to ten years before the
// base date, every one inspected on site.
inline void fillVehicles(host::Worksheet& sheet, int n) {
  for (int i = 0; i < n; ++i) {
    const std::string row = std::to_string(5 + i);
    auto put = [&](const char* column, const host::Variant& v) { sheet.range(column + row).setValue(v); };
    put("C", host::Variant("轻型普通货车" + std::to_string(i + 1)));
    put("D", host::Variant("BJ1045V9JDA-FA"));
    put("E", host::Variant("赣A·" + std::to_string(10000 + i)));
    put("F", 1);
    put("G", host::Variant("物流部"));
    put("H", host::Variant("北汽福田汽车股份有限公司"));
    put("I", host::Variant::date(45000 - 1080 - i % 2520));
    put("J", host::Variant::date(45000 - 1110 - i % 2520));
    put("K", host::Variant("4F20TC " + std::to_string(21031552 + i)));
    put("L", host::Variant("LVAV2JBB1ME" + std::to_string(100000 + i)));
    put("M", 89800.0 + 10 * (i % 500));
    put("N", 1);
    put("O", 1050);
    put("P", 0.01);
    put("Q", 600000);
    put("R", 50000.0 + 37 * (i % 9000));
    put("S", 15);
    for (const char* score : {"T", "U", "V", "X", "Y", "AB"}) put(score, 7 + i % 3);
    put("W", 14 + i % 5);
    put("Z", 11);
    put("AA", 4);
    put("AC", host::Variant("车况良好，按期年检，无重大事故记录。"));
  }
}

}  // namespace bench
