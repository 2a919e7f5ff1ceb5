#pragma once
// What a file held that the model does not understand (charts, conditional formats, macros,
// ...), carried from the load to the next save by the file layer. The model only keeps it
// with the workbook or sheet it came with: a new sheet starts without.

#include <memory>

namespace engine {

class KeptContent {
public:
  virtual ~KeptContent() = default;
};

}  // namespace engine
