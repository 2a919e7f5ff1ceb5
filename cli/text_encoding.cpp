#include "cli/text_encoding.h"
#include "cli/language.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "engine/base/unicode.h"

namespace cli {

namespace {

int lineAt(std::string_view text, std::size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The UTF-8 text of `bytes` in `from`, or the byte offset where they stop being that.
struct Converted {
  std::string text;
  std::optional<std::size_t> badAt;
};

Converted convert(std::string_view bytes, const std::string& from, const std::string& origin) {
  iconv_t cd = ::iconv_open("UTF-8", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1))  // NOLINT(performance-no-int-to-ptr): iconv_open's failure value
    throw std::runtime_error(subst(_("%1: the encoding \"%2\" is not known"), {origin, from}));
  Converted out;
  out.text.resize(bytes.size() * 2 + 16);
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::size_t done = 0;
  while (inLeft > 0) {
    char* outPtr = out.text.data() + done;
    std::size_t outLeft = out.text.size() - done;
    const std::size_t r = ::iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    done = static_cast<std::size_t>(outPtr - out.text.data());
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.text.resize(out.text.size() * 2);
      continue;
    }
    out.badAt = bytes.size() - inLeft;  // EILSEQ, or EINVAL: a sequence cut off at the end
    break;
  }
  ::iconv_close(cd);
  out.text.resize(done);
  return out;
}

}  // namespace

std::string decodeText(std::string_view bytes, const std::optional<std::string>& encoding,
                       const std::string& origin) {
  auto refuse = [&](const std::string& what, std::size_t at) -> std::runtime_error {
    return std::runtime_error(
        subst(_("%1:%2: %3; nothing was pasted"),
              {origin, std::to_string(lineAt(bytes, std::min(at, bytes.size()))), what}));
  };
  auto decodeAs = [&](std::string_view body, const std::string& from) {
    Converted c = convert(body, from, origin);
    if (c.badAt)
      throw refuse(
          subst(_("the bytes are not %1 text from byte %2 on"), {from, std::to_string(*c.badAt + 1)}),
          *c.badAt);
    return std::move(c.text);
  };
  if (encoding) {
    std::string text = decodeAs(bytes, *encoding);
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    const std::string_view body = bytes.substr(3);
    if (auto at = engine::invalidUtf8At(body))
      throw refuse(
          subst(_("the file starts as UTF-8 but %1 is not UTF-8"), {engine::describeInvalidUtf8(body, *at)}),
          *at + 3);
    return std::string(body);
  }
  if (bytes.substr(0, 2) == "\xFF\xFE") return decodeAs(bytes.substr(2), "UTF-16LE");
  if (bytes.substr(0, 2) == "\xFE\xFF") return decodeAs(bytes.substr(2), "UTF-16BE");
  const auto badUtf8 = engine::invalidUtf8At(bytes);
  if (!badUtf8) return std::string(bytes);
  Converted gb = convert(bytes, "GB18030", origin);
  if (!gb.badAt) return std::move(gb.text);
  throw refuse(subst(_("the text is neither UTF-8 (%1), UTF-16 with a byte order mark, nor GBK/GB18030; "
                       "name its encoding with --encoding"),
                     {engine::describeInvalidUtf8(bytes, *badUtf8)}),
               *badUtf8);
}

}  // namespace cli
