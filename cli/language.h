#pragma once
// The command line's own words in the person's language: messages go through gettext, in the
// text domain "papergen", with catalogues beside the program (../share/locale from its folder,
// in the build tree and where it is installed). Only LC_MESSAGES follows the locale: numbers,
// dates and character classes stay as the engine reads them whatever the locale says. The
// commands' own boxes keep their fixed texts and are never looked up here.

#include <initializer_list>
#include <string>
#include <string_view>

namespace cli {

// Call once at start, before the first message.
void useLanguageOfLocale();

// The translation of `msgid`, or `msgid` itself.
const char* _(const char* msgid);

// `text` with %1, %2, ... replaced by `args` (a translation may put them in another order).
std::string subst(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace cli

// Marks a text for the catalogue where it is kept untranslated until shown.
#define N_(text) text
