#include "library/host/office/printing.h"

#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDispatchHelper.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/sheet/XSpreadsheetView.hpp>
#include <com/sun/star/view/XPrintable.hpp>

#include "library/host/office/connection.h"
#include "library/host/office/office_objects.h"

namespace host::office {

namespace {

void showSheet(OfficeWorkbook& book, OfficeWorksheet& sheet) {
  Reference<css::sheet::XSpreadsheetView> view(book.model()->getCurrentController(), UNO_QUERY_THROW);
  view->setActiveSheet(sheet.uno());
}

}  // namespace

void printSheet(OfficeApplication& app, OfficeWorkbook& book, OfficeWorksheet& sheet, int copies,
                bool collate) {
  const std::string what = "cannot print '" + sheet.name() + "'";
  guarded(what, [&] {
    Reference<css::view::XPrintable> printable(book.model(), UNO_QUERY_THROW);
    if (!app.settings().printer.empty())
      printable->setPrinter(properties({property("Name", Any(ou(app.settings().printer)))}));
    rtl::OUString printer;
    for (const auto& p : printable->getPrinter())
      if (p.Name == "Name") p.Value >>= printer;
    // An office without printing support accepts a print job and prints nothing; that must
    // not pass for printed.
    if (printer.isEmpty())
      throw Error(Refusal::NoPrinter, {sheet.name(), {}},
                  what +
                      ": the office has no printer (a headless office cannot print; set PAPERGEN_PRINTER "
                      "or run the office with a display)");
    showSheet(book, sheet);
    printable->print(properties({property("CopyCount", Any(sal_Int16(copies))),
                                 property("Collate", Any(sal_Bool(collate))),
                                 property("PrintContent", Any(sal_Int32(1))),  // the selected sheet
                                 property("Wait", Any(sal_Bool(true)))}));
  });
}

void showPrintPreview(OfficeApplication& app, OfficeWorkbook& book, OfficeWorksheet& sheet) {
  const std::string what = "cannot show the print preview of '" + sheet.name() + "'";
  if (app.settings().headless)
    throw Error(Refusal::NoPrinter, {sheet.name(), {}},
                what +
                    ": the office runs headless and has no window to show it in; print to a file "
                    "or run the office with a display");
  guarded(what, [&] {
    showSheet(book, sheet);
    Reference<css::frame::XDispatchProvider> frame(book.model()->getCurrentController()->getFrame(),
                                                   UNO_QUERY_THROW);
    css::frame::DispatchHelper::create(app.connection().context())
        ->executeDispatch(frame, ou(".uno:PrintPreview"), ou(""), 0, {});
  });
}

}  // namespace host::office
