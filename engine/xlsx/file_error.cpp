#include "engine/xlsx/xlsx.h"

namespace engine::xlsx {

namespace {
std::string describe(const std::string& file, const std::string& part, int line, int column,
                     const std::string& what) {
  std::string s = file;
  if (!part.empty()) s += ": " + part;
  if (line > 0) s += ": line " + std::to_string(line);
  if (line > 0 && column > 0) s += ", column " + std::to_string(column);
  return s + ": " + what;
}
}  // namespace

FileError::FileError(std::string file, std::string part, int line, int column, const std::string& what)
    : std::runtime_error(describe(file, part, line, column, what)),
      file_(std::move(file)),
      part_(std::move(part)),
      line_(line),
      column_(column) {}

}  // namespace engine::xlsx
