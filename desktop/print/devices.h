#pragma once
// The three devices the page painter serves: a PDF file, a printer through CUPS, and the print
// preview window. Each throws std::runtime_error with a message that names the file, printer
// or sheet when it cannot do its job.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/model/worksheet.h"

namespace print {

// A Qt application for painting, made on first use when the process has none: on the
// screen when there is one, else off screen (fonts and PDF need no screen).
void ensureApplication();

// Writes the pages of `sheets`, in order, into one PDF at `out`. The file appears whole or not
// at all: it is written beside the target and renamed over it. `file` is what "&F" prints.
// Returns the number of pages.
int writePdf(const std::vector<engine::Worksheet*>& sheets, const std::string& file,
             const std::filesystem::path& out);

struct PrinterOptions {
  std::string printer;  // empty: the system's default printer
  int copies = 1;
  bool collate = true;
  std::filesystem::path outputFile;  // a PDF file instead of a printer, when set
};

// Prints the pages of `sheets` on a printer. Returns the number of pages of one copy.
int printSheets(const std::vector<engine::Worksheet*>& sheets, const std::string& file,
                const PrinterOptions& options);

// Shows the pages in the print preview window until it is closed; printing from it prints them.
// Refused without a screen.
void previewSheets(const std::vector<engine::Worksheet*>& sheets, const std::string& file);

}  // namespace print
