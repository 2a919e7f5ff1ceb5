// papergen: the command-line front end of the command library. It makes new appraisal
// workbooks, runs any method of Class1 on a workbook file, types and pastes into cells, and
// dumps workbooks as text. Exit status: 0 success, 1 a refused or failed command, 2 bad usage.

#include <exception>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/subcommands.h"

namespace cli {

const char* const kUsage =
    "usage: papergen COMMAND ...\n"
    "  new BOOK.xlsx                  make a new appraisal workbook from the template\n"
    "  run BOOK.xlsx METHOD           run a method of Class1 (name or position) on the workbook\n"
    "                                 (BOOK \"-\": the workbook active in the host, left unsaved)\n"
    "      [--sheet NAME] [--cell REF]    put the cursor there first (REF: B3, B3:D9 or C:E)\n"
    "      [--answer TEXT]...             answer the next box (OK, Cancel, Yes, No, or input text)\n"
    "      [--yes | --no]                 answer every further question yes or no\n"
    "      [--transcript FILE]            write each box shown as a JSON line\n"
    "      [--dialog ACTIONS]...          drive the dialog the method opens: tick N, untick N,\n"
    "                                     select List1|List2 N, type TEXT, press BUTTON, close\n"
    "      [--printer NAME]               print there, not on the system's default printer\n"
    "  run METHOD                     a method that needs no workbook (帮助, xinjian, reserved)\n"
    "  set BOOK.xlsx 'SHEET'!REF TEXT  type TEXT into a cell\n"
    "  fill BOOK.xlsx SHEET CSV [--at REF] [--encoding NAME]\n"
    "                                 paste the values of a CSV file from REF (A1) on; the file is\n"
    "                                 UTF-8, UTF-16 with a BOM or GB18030/GBK (told from the bytes)\n"
    "  dump BOOK.xlsx [--sheet S] [--range R] [--formulas] [--formats]\n"
    "                                 print cells as tab-separated text\n"
    "  methods                        list the methods of Class1: position, name, marker check\n"
    "  pdf BOOK.xlsx OUT.pdf [--sheet NAME]...\n"
    "                                 the named sheets, or every shown paper sheet, as one PDF\n"
    "  print BOOK.xlsx [--sheet NAME]... [--printer NAME] [--copies N]\n"
    "                                 the same pages on a printer (default: the system's)\n"
    "run, set and fill lock the workbook; they wait up to 5 s for another papergen working on it,\n"
    "and refuse a workbook open in a desktop spreadsheet unless given --force.\n"
    "Exit status: 0 success, 1 a refused or failed command, 2 bad usage.\n";

}  // namespace cli

int main(int argc, char** argv) {
  using namespace cli;
  const std::vector<std::string> all(argv + 1, argv + argc);
  if (all.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string& command = all[0];
  if (command == "help" || command == "--help" || command == "-h") {
    std::cout << kUsage;
    return 0;
  }
  static const std::map<std::string, void (*)(const Args&)> subcommands = {
      {"new", newWorkbook}, {"run", runMethod},   {"set", setCell},
      {"fill", fillSheet},  {"dump", dumpBook},   {"methods", listMethods},
      {"pdf", exportPdf},   {"print", printBook},
  };
  auto it = subcommands.find(command);
  if (it == subcommands.end()) {
    std::cerr << "papergen: unknown command \"" << command << "\"\n" << kUsage;
    return 2;
  }
  try {
    it->second(Args(all.begin() + 1, all.end()));
    return 0;
  } catch (const UsageError& e) {
    std::cerr << "papergen: " << e.what() << "\n" << kUsage;
    return 2;
  } catch (const CommandFailed& e) {
    std::cerr << "papergen: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    std::cerr << "papergen: " << command << ": " << e.what() << "\n";
    return 1;
  }
}
