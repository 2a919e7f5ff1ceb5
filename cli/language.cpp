/*
 * Looks up messages in the "papergen" catalogue and fills numbered placeholders.
 * useLanguageOfLocale must run before the first lookup so that dgettext finds catalogues under
 * share/locale, two folders above the executable, and returns them as UTF-8.
 */
#include "cli/language.h"

#include <libintl.h>

#include <clocale>
#include <filesystem>
#include <system_error>

namespace cli {

namespace {
constexpr const char* kDomain = "papergen";
}

void useLanguageOfLocale() {
  std::setlocale(LC_MESSAGES, "");
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  // When /proc/self/exe cannot be read, the domain is not bound here and gettext keeps its default
  // catalogue folder.
  if (!ec) ::bindtextdomain(kDomain, (program.parent_path().parent_path() / "share" / "locale").c_str());
  // The terminal's character set is not consulted (LC_CTYPE stays "C"): papergen speaks UTF-8.
  ::bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* _(const char* msgid) { return ::dgettext(kDomain, msgid); }

std::string subst(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // Only %1 to %9 with a matching argument are replaced: with two arguments, "%3" or "%0" is
    // copied as it stands.
    if (text[i] == '%' && next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
      out += *(args.begin() + (next - '1'));
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace cli
