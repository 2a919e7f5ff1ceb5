#pragma once
// The subcommands of `papergen`. Each takes the arguments after its name and throws UsageError
// (exit 2) or CommandFailed (exit 1); returning means success.

#include <string>
#include <vector>

namespace cli {

using Args = std::vector<std::string>;

void newWorkbook(const Args& args);
void runMethod(const Args& args);
void setCell(const Args& args);
void fillSheet(const Args& args);
void dumpBook(const Args& args);
void listMethods(const Args& args);
void exportPdf(const Args& args);
void printBook(const Args& args);

}  // namespace cli
