#pragma once
// N machines as they come from an appraisal table, typed into "机器设备参数表" from row 5: ten
// years in use, every third one rated on site. The machinery benchmarks share these rows so
// that their figures compare.

#include <string>

#include "library/host/host.h"

namespace bench {

inline void fillMachines(host::Worksheet& sheet, int n) {
  for (int i = 0; i < n; ++i) {
    const std::string row = std::to_string(5 + i);
    auto put = [&](const char* column, const host::Variant& v) { sheet.range(column + row).setValue(v); };
    put("C", host::Variant("数控车床" + std::to_string(i + 1)));
    put("D", host::Variant("CK6150"));
    put("E", host::Variant("台"));
    put("F", 1 + i % 3);
    put("H", host::Variant("沈阳机床股份有限公司"));
    put("I", host::Variant::date(45000 - 3600 - i % 700));
    put("J", host::Variant("SB-" + std::to_string(10000 + i)));
    put("O", 185000.0 + 10 * i);
    put("P", 0.03);
    put("Q", 0.05);
    put("S", 0.02);
    put("T", 0.0435);
    if (i % 3 == 0) put("V", 0.8);
    put("W", 6 + i % 9);
    put("X", host::Variant("设备运行正常，维护保养良好，主要部件无明显磨损。"));
    put("AH", host::Variant("采用成本法评估，重置全价按现行市场价格确定。"));
  }
}

}  // namespace bench
