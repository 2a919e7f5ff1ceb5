#pragma once
// PrintOut and PrintPreview through the office: its printer (the one the setting names, or its
// default), and its own preview where it has a display.

namespace host::office {

class OfficeApplication;
class OfficeWorkbook;
class OfficeWorksheet;

void printSheet(OfficeApplication& app, OfficeWorkbook& book, OfficeWorksheet& sheet, int copies,
                bool collate);
// Refused on a headless office, which cannot show a window.
void showPrintPreview(OfficeApplication& app, OfficeWorkbook& book, OfficeWorksheet& sheet);

}  // namespace host::office
