#include "library/core/library_files.h"

#include "library/core/workbook_model.h"
#include "platform/com/module_path.h"

namespace core {

namespace {
// Its address lies inside the command library, wherever the library was loaded from.
const char anchor = 0;
}  // namespace

std::filesystem::path libraryFolder() { return com::modulePath(&anchor).parent_path(); }

std::filesystem::path templatePath() {
  return libraryFolder() / std::filesystem::path(std::u8string(
                               reinterpret_cast<const char8_t*>(model::kTemplateFileName.data()),
                               model::kTemplateFileName.size()));
}

}  // namespace core
