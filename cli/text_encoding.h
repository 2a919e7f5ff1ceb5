#pragma once
// The text of a file another program wrote, as UTF-8. Desktop spreadsheets save CSV as UTF-8
// (with or without a byte order mark), as UTF-16 with a byte order mark ("Unicode text"), or,
// on Chinese systems, in GBK, which GB18030 extends.

#include <optional>
#include <string>
#include <string_view>

namespace cli {

// Decodes `bytes`: in `encoding` when given (any name iconv knows), else told from the bytes:
// a byte order mark, then valid UTF-8, then GB18030. A byte order mark is dropped. Throws
// std::runtime_error naming `origin` and the line where the bytes are no text in any of them.
std::string decodeText(std::string_view bytes, const std::optional<std::string>& encoding,
                       const std::string& origin);

}  // namespace cli
