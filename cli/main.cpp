// papergen: the command-line front end of the command library. It makes new appraisal
// workbooks, runs any method of Class1 on a workbook file, types and pastes into cells, and
// dumps workbooks as text. Exit status: 0 success, 1 a refused or failed command, 2 bad usage.

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/language.h"
#include "cli/subcommands.h"
#include "library/host/selection/selection.h"

namespace cli {

namespace {

// One row of the command table. run receives the words after the command word; synopsis and
// details are N_-marked message ids that are translated only when printed.
struct Subcommand {
  const char* name;
  void (*run)(const Args&);
  const char* synopsis;  // the line of the general usage
  const char* details;   // what `papergen NAME --help` adds
};

// The table's order is the order of the general usage. find returns the first row whose name
// matches, so a second row with the same name would never be reached.
const Subcommand kSubcommands[] = {
    {"new", newWorkbook,
     N_("new BOOK.xlsx                  make a new appraisal workbook from the template\n"),
     N_("The workbook is made from the template beside the command library by papergen's own\n"
        "engine, whatever PAPERGEN_HOST says, and is protected with PAPERGEN_PROTECTION_PASSWORD\n"
        "under salts of its own. BOOK.xlsx must not exist yet.\n")},
    {"run", runMethod,
     N_("run BOOK.xlsx METHOD           run a method of Class1 on the workbook: its caption, name\n"
        "                                 or position (`papergen methods` lists them)\n"
        "run METHOD                     a method that needs no workbook (帮助, xinjian, reserved)\n"),
     N_("BOOK \"-\" is the workbook active in the host, left open and unsaved.\n"
        "  --sheet NAME          put the cursor on this sheet first\n"
        "  --cell REF            then on this cell or range (B3, B3:D9 or C:E)\n"
        "  --answer TEXT         answer the next box (OK, Cancel, Yes, No, or input text); repeatable\n"
        "  --yes, --no           answer every further question yes or no\n"
        "  --transcript FILE     write each box shown as a JSON line\n"
        "  --dialog ACTIONS      drive the dialog the method opens: tick N, untick N,\n"
        "                        select List1|List2 N, type TEXT, press BUTTON, close\n"
        "  --printer NAME        print there, not on the system's default printer\n"
        "  --force               work on a workbook open in a desktop spreadsheet\n"
        "The workbook is saved only when the command changed it and finished.\n")},
    {"set", setCell, N_("set BOOK.xlsx 'SHEET'!REF TEXT  type TEXT into a cell\n"),
     N_("TEXT is read as a person's typing is: \"=\" starts a formula, \"15%\" is a percentage,\n"
        "\"2020-1-5\" a date, a leading apostrophe keeps text.\n"
        "  --force               work on a workbook open in a desktop spreadsheet\n")},
    {"fill", fillSheet, N_("fill BOOK.xlsx SHEET CSV        paste the values of a CSV file into a sheet\n"),
     N_("The file is UTF-8, UTF-16 with a BOM or GB18030/GBK, told from the bytes.\n"
        "  --at REF              the first cell (A1)\n"
        "  --encoding NAME       the file's encoding, when the bytes do not tell it\n"
        "  --force               work on a workbook open in a desktop spreadsheet\n"
        "A cell that refuses its value stops the fill; the workbook is then left as it was.\n")},
    {"dump", dumpBook, N_("dump BOOK.xlsx                 print cells as tab-separated text\n"),
     N_("  --sheet S             one sheet only\n"
        "  --range R             cells within this range only\n"
        "  --formulas            formula text in place of values\n"
        "  --formats             colours, number formats, locks, widths, heights, protection\n"
        "  --sheets              the names of the sheets, one a line, and nothing else\n")},
    {"pdf", exportPdf,
     N_("pdf BOOK.xlsx OUT.pdf          the named sheets, or every shown paper sheet, as one PDF\n"),
     N_("  --sheet NAME          this sheet, in the order given; repeatable\n")},
    {"print", printBook, N_("print BOOK.xlsx                the same pages on a printer\n"),
     N_("  --sheet NAME          this sheet, in the order given; repeatable\n"
        "  --printer NAME        this printer (default: the system's)\n"
        "  --copies N            this many copies\n")},
    {"methods", listMethods,
     N_("methods                        list the methods of Class1: position, name, marker check,\n"
        "                                 caption and what each does\n"),
     ""},
};

// The general usage: every subcommand's synopsis.
std::string usage() {
  std::string text = _("usage: papergen COMMAND ...\n");
  for (const Subcommand& s : kSubcommands) {
    // Continuation lines of a synopsis are indented as a whole.
    std::string line = "  " + std::string(_(s.synopsis));
    // Two spaces go after each newline that has more text behind it. For run's two-line synopsis,
    // the second line starts at four spaces instead of two, and the at + 1 test leaves the final
    // newline alone.
    for (std::size_t at = line.find('\n'); at != std::string::npos && at + 1 < line.size();
         at = line.find('\n', at + 1))
      line.insert(at + 1, "  ");
    text += line;
  }
  text +=
      _("  --help, --version              this text; the version\n"
        "`papergen COMMAND --help` tells more of one command.\n"
        "Exit status: 0 success, 1 a refused or failed command, 2 bad usage.\n");
  return text;
}

// Columns a text takes on a terminal: two for a CJK character, roughly.
std::size_t columnsOf(std::string_view text) {
  std::size_t n = 0;
  // Only lead bytes count; continuation bytes (10xxxxxx) add nothing. A lead byte of 0xE0 or
  // above, which starts a three- or four-byte character, counts two: "é" (C3 A9) gives 1 and "首"
  // (E9 A6 96) gives 2.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80 ? (c >= 0xE0 ? 2 : 1) : 0;
  return n;
}

// The synopsis after "usage: papergen", its other forms and their descriptions lined up below.
std::string usageOf(const Subcommand& s) {
  // The translated prefix with an empty argument, so its width sets the indent of the lines below
  // it wherever a translation moves the words.
  const std::string prefix = subst(_("usage: papergen %1"), {""});
  const std::string program = "papergen ";
  const std::size_t width = columnsOf(prefix);
  std::string text;
  std::string_view synopsis = _(s.synopsis);
  // The first line follows the prefix. A line starting with a space continues a description and is
  // indented to the prefix's width. Any other line is another form, with "papergen " ending where
  // the prefix ends. With the English 16-column prefix, "run METHOD" gets 16 − 9 = 7 spaces and
  // then "papergen run METHOD".
  for (std::size_t start = 0, end; start < synopsis.size(); start = end + 1) {
    end = synopsis.find('\n', start);
    if (end == std::string_view::npos) end = synopsis.size();
    const std::string_view line = synopsis.substr(start, end - start);
    if (start == 0) text += prefix;
    else if (!line.empty() && line.front() == ' ') text += std::string(width, ' ');
    else text += std::string(width - std::min(width, program.size()), ' ') + program;
    text += std::string(line) + "\n";
  }
  // An empty text is no message: its lookup would give the catalogue's header.
  if (*s.details) text += _(s.details);
  return text;
}

// "--help" or "-h" among the options (before "--").
bool asksForHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    // A --help or -h after "--" is left to the subcommand as an argument rather than read as a
    // request for help.
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

}  // namespace
}  // namespace cli

int main(int argc, char** argv) {
  using namespace cli;
  // This runs before anything is printed, so even the usage errors below come out translated.
  useLanguageOfLocale();
  host::selectHost();
  const std::vector<std::string> all(argv + 1, argv + argc);
  if (all.empty()) {
    // Nothing after the program name is bad usage: status 2, with the general usage on stderr.
    std::cerr << _("papergen: no command given\n") << usage();
    return 2;
  }
  auto find = [](const std::string& name) {
    const auto* s = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                 [&](const Subcommand& c) { return name == c.name; });
    return s == std::end(kSubcommands) ? nullptr : s;
  };
  const std::string& command = all[0];
  if (command == "help" || command == "--help" || command == "-h") {
    // "help COMMAND" as well as "COMMAND --help".
    const Subcommand* of = all.size() == 2 ? find(all[1]) : nullptr;
    std::cout << (of ? usageOf(*of) : usage());
    return 0;
  }
  if (command == "--version") {
    std::cout << "papergen " << PAPERGEN_VERSION << "\n";
    return 0;
  }
  const Subcommand* sub = find(command);
  if (!sub) {
    // An unknown first word is bad usage, status 2, unlike a refused command, which gives 1.
    std::cerr << subst(_("papergen: unknown command \"%1\"\n"), {command}) << usage();
    return 2;
  }
  const Args args(all.begin() + 1, all.end());
  // Help wins over running, even when operands are missing, so an incomplete command can still
  // show its own usage.
  if (asksForHelp(args)) {
    std::cout << usageOf(*sub);
    return 0;
  }
  // Exceptions become exit statuses. UsageError gives 2 and adds the command's usage.
  // CommandFailed gives 1 with its message alone, since messages such as "fill: …" already carry
  // the subcommand. Any other std::exception gives 1, prefixed with the command word.
  try {
    sub->run(args);
    return 0;
  } catch (const UsageError& e) {
    std::cerr << "papergen: " << e.what() << "\n" << usageOf(*sub);
    return 2;
  } catch (const CommandFailed& e) {
    std::cerr << "papergen: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "papergen: " << command << ": " << e.what() << "\n";
    return 1;
  }
}
