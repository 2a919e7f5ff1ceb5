/*
 * Turns worksheets into a paper job and sends its pages to one of three places: a PDF file, a
 * printer, or the print preview window. Each public function first makes sure a Qt application
 * exists. It then builds the job through jobOf, which refuses an empty sheet list or a job without
 * pages. A PagePainter then paints the pages on the device. Failures come out as
 * std::runtime_error, with the sheets named in the form 'A', 'B'.
 */
#include "desktop/print/devices.h"

#include <unistd.h>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "desktop/print/page_painter.h"
#include "desktop/print/pdf_painting.h"
#include "desktop/print/pdf_text.h"
#include "engine/xlsx/atomic_file.h"

namespace print {

namespace {

// A screen is taken to exist when either the X or the Wayland display variable is set.
bool hasScreen() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

std::string sheetNames(const std::vector<engine::Worksheet*>& sheets) {
  std::string names;
  // For example, sheets named A and B give 'A', 'B'.
  for (const engine::Worksheet* s : sheets) names += (names.empty() ? "'" : ", '") + s->name() + "'";
  return names;
}

// The job of `sheets`, refused when it has no page.
std::unique_ptr<engine::render::PaperJob> jobOf(const std::vector<engine::Worksheet*>& sheets,
                                                const std::string& file) {
  if (sheets.empty()) throw std::runtime_error("no sheet to print");
  auto job = std::make_unique<engine::render::PaperJob>(sheets, file, digitWidth(sheets.front()->workbook()),
                                                        textWidth());
  if (job->pageCount() == 0) throw std::runtime_error("nothing to print on " + sheetNames(sheets));
  return job;
}

}  // namespace

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  // The offscreen platform is chosen only when there is no screen and no platform has already been
  // asked for; an overwrite flag of 0 also keeps any value set meanwhile.
  if (!hasScreen() && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // These are static because QApplication keeps references to argc and argv, which must outlive
  // it. The application is made once and lasts until the process ends.
  static int argc = 1;
  static char name[] = "papergen";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

int writePdf(const std::vector<engine::Worksheet*>& sheets, const std::string& file,
             const std::filesystem::path& out) {
  ensureApplication();
  // jobOf runs outside the try, so its own messages pass through without the "cannot write"
  // prefix.
  const auto job = jobOf(sheets, file);
  std::string pdf;
  try {
    pdf = paintPdf(*job, file);
  } catch (const std::runtime_error& e) {
    throw std::runtime_error("cannot write " + out.string() + ": " + e.what());
  }
  // The CJK text maps are mended in the bytes in memory, before the file is written.
  mendCjkTextMaps(pdf);
  // Written beside the target and renamed over it, so a reader never meets half a file.
  try {
    engine::xlsx::writeFileAtomically(out, pdf);
  } catch (const std::system_error& e) {
    throw std::runtime_error("cannot write " + out.string() + ": " + e.what());
  }
  return job->pageCount();
}

namespace {

// Paints the job on `printer`, copies and collation included: by the printer where it can make
// copies itself, else page by page here.
bool paintCopies(QPrinter& printer, engine::render::PaperJob& job, int copies, bool collate) {
  PagePainter painter(job);
  const int last = job.pageCount() - 1;
  // The printer's own copy count is used when it can make copies, or when only one copy is asked
  // for.
  if (printer.supportsMultipleCopies() || copies <= 1) {
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    return painter.paint(printer);
  }
  // One painter run per sheet of paper would restart the device, so the pages are listed first.
  std::vector<int> order;
  // Only one of these two loops runs. With 3 pages and 2 copies, collated gives 0,1,2,0,1,2 and
  // uncollated gives 0,0,1,1,2,2.
  for (int c = 0; collate && c < copies; ++c)
    for (int p = 0; p <= last; ++p) order.push_back(p);
  for (int p = 0; !collate && p <= last; ++p)
    for (int c = 0; c < copies; ++c) order.push_back(p);
  return painter.paint(printer, order);
}

}  // namespace

int printSheets(const std::vector<engine::Worksheet*>& sheets, const std::string& file,
                const PrinterOptions& options) {
  ensureApplication();
  // The copy count is checked before any job is built, so 0 or a negative count fails at once.
  if (options.copies < 1)
    throw std::runtime_error("cannot print " + std::to_string(options.copies) + " copies");
  const auto job = jobOf(sheets, file);
  QPrinter printer(QPrinter::HighResolution);
  // An output file takes priority: the printer name is then never looked up.
  if (!options.outputFile.empty()) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(options.outputFile.string()));
  } else {
    const QPrinterInfo info = options.printer.empty()
                                  ? QPrinterInfo::defaultPrinter()
                                  : QPrinterInfo::printerInfo(QString::fromStdString(options.printer));
    if (info.isNull())
      throw std::runtime_error(options.printer.empty() ? "no default printer is set up"
                                                       : "no printer named '" + options.printer + "'");
    printer.setPrinterName(info.printerName());
  }
  // A full page puts the painter's origin at the paper's corner rather than the printable area's,
  // which is what PagePainter's translation expects.
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(file));
  if (!paintCopies(printer, *job, options.copies, options.collate))
    throw std::runtime_error(
        "cannot print " + sheetNames(sheets) + " on " +
        (options.printer.empty() ? std::string("the default printer") : "'" + options.printer + "'"));
  // Here Qt wrote the PDF itself, so the file on disk is mended after painting.
  if (!options.outputFile.empty()) mendCjkTextMaps(options.outputFile);
  return job->pageCount();
}

void previewSheets(const std::vector<engine::Worksheet*>& sheets, const std::string& file) {
  // The screen is checked before ensureApplication, so preview never starts an offscreen
  // application.
  if (!hasScreen()) throw std::runtime_error("cannot preview " + sheetNames(sheets) + ": there is no screen");
  ensureApplication();
  const auto job = jobOf(sheets, file);
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setDocName(QString::fromStdString(file));
  QPrintPreviewDialog dialog(&printer);
  dialog.setWindowTitle(QString::fromStdString("打印预览 - " + file));
  // The preview can ask for paint more than once; each request paints with a fresh painter. The
  // job is captured by reference, which holds because exec blocks until the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
    PagePainter painter(*job);
    painter.paint(*p);
  });
  dialog.exec();
}

}  // namespace print
