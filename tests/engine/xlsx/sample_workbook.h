/*
 * Builds, in memory, one workbook of four sheets that sets values, formulas, styles, column and
 * row sizes, views and page setup, and ends with visibility, activation and protection. Each call
 * returns a new, separately owned workbook, so a test can build it more than once and compare the
 * results. Protection is applied last because a protected sheet refuses the edits made before it.
 * kPassword is shared so that tests can unlock what was protected here.
 */
#pragma once
// One workbook that uses every feature the model holds, for the round-trip and interop tests.
#include <memory>

#include "engine/model/workbook.h"

namespace engine::xlsx::testing {

// Used to protect a sheet and the structure below, and by tests to unprotect them again.
inline constexpr const char* kPassword = "tlov!rdm$qaf2749";

inline std::unique_ptr<Workbook> sampleWorkbook() {
  auto book = std::make_unique<Workbook>();
  book->properties() = {"底稿", "subject", "作者", "a description", "某公司"};

  Worksheet& home = book->addSheet("首页");
  Worksheet& cs = book->addSheet("cs");
  Worksheet& secret = book->addSheet("veryHidden");
  Worksheet& data = book->addSheet("数据");

  // Values of every type, texts that need escaping, shared texts.
  home.setValue({1, 1}, Value::text("目录"));
  // The leading and trailing spaces must survive the save, which XML text does not keep unless the
  // writer asks for it.
  home.setValue({2, 1}, Value::text(" leading and trailing "));
  home.setValue({3, 1}, Value::text("a < b & \"c\" > d\ttab\nline"));
  // A control character, and a literal shaped like the _xHHHH_ escape, which must read back as
  // typed and not as an escape.
  home.setValue({4, 1}, Value::text("control\x01 and _x0041_"));
  // The same text as A1, so the shared-text table holds one entry used twice.
  home.setValue({5, 1}, Value::text("目录"));
  home.setValue({6, 2}, Value::number(-1234.5678));
  // A value near the bottom of the double range, which needs full precision in the written number.
  home.setValue({6, 3}, Value::number(1e-300));
  home.setValue({6, 4}, Value::boolean(true));
  home.setValue({6, 5}, Value::error(ErrorCode::NA));
  home.setValue({6, 6}, Value::text("√"));
  cs.setValue({1, 4}, Value::text("marker"));
  cs.setValue({1, 6}, Value::text("1"));
  secret.setValue({1, 1}, Value::number(42));

  // Formulas with each kind of cached result.
  data.setValue({1, 1}, Value::number(1.5));
  data.setValue({2, 1}, Value::number(2));
  // A3 is 0, so the formulas below cache each kind of result: SUM(A1:A3)*2 gives (1.5+2+0)*2 = 7,
  // the IF gives the text "big<&>", A1>A2 gives false, and A1/A3 gives a division error.
  data.setValue({3, 1}, Value::number(0));
  data.enterText({1, 2}, "=SUM(A1:A3)*2");
  data.enterText({2, 2}, "=IF(A1>1,\"big\",\"small\")&\"<&>\"");
  data.enterText({3, 2}, "=A1>A2");
  data.enterText({4, 2}, "=A1/A3");
  // Refers to other sheets by name, one of them a CJK name.
  data.enterText({5, 2}, "=ROUND(cs!A1+首页!B6,2)");
  data.enterText({6, 2}, "=$A$1+A$2+$A3");

  // Formats: fonts, colours (index 0 distinct from none), fills, borders, alignment,
  // number formats, cell protection.
  data.editStyle(RangeAddr::cell({1, 1}), [](Style& s) {
    s.font = Font{"Arial", 12, true, true, true, Color::indexed(3)};
    s.fill = Fill{Pattern::Solid, Color::indexed(15), {}};
    s.numberFormat = "0.00";
  });
  data.editStyle(RangeAddr::cell({2, 1}), [](Style& s) {
    // An explicit index 0 must not read back as "no colour".
    s.font.color = Color::indexed(0);
    s.fill = Fill{Pattern::Solid, Color::indexed(0), {}};
    s.numberFormat = "#,##0.00_ ;[Red]-#,##0.00 ";
    s.locked = false;
  });
  data.editStyle(RangeAddr::cell({3, 1}), [](Style& s) {
    s.font.color = Color::fromRgb(0x1F4E79);
    // A patterned fill whose foreground is RGB and whose background is indexed.
    s.fill = Fill{Pattern::LightGrid, Color::fromRgb(0xFFEE00), Color::indexed(5)};
    s.numberFormat = "yyyy/m/d";
    s.formulaHidden = true;
  });
  data.editStyle(RangeAddr{{1, 2}, {6, 2}}, [](Style& s) {
    s.borders.left = {BorderStyle::Thin, {}};
    s.borders.right = {BorderStyle::Medium, Color::indexed(10)};
    s.borders.top = {BorderStyle::Double, Color::fromRgb(0x00FF00)};
    s.borders.bottom = {BorderStyle::Dotted, {}};
    s.alignment = Alignment{HAlign::Center, VAlign::Center, true};
  });
  // A cell with only a style and no value.
  data.editStyle(RangeAddr::cell({7, 7}), [](Style& s) { s.fill = Fill{Pattern::Gray125, {}, {}}; });

  // Columns and rows.
  data.setColumnWidth(1, 1, 12.5);
  // Very narrow and very wide columns, and a zero-height row below, test the ends of the size
  // ranges.
  data.setColumnWidth(3, 5, 0.5);
  data.setColumnWidth(8, 8, 255);
  data.setColumnsHidden(4, 4, true);
  data.setColumnStyle(6, 6, book->styles().intern([] {
    Style s;
    s.font.bold = true;
    return s;
  }()));
  data.setRowHeight(1, 1, 30.75);
  data.setRowHeight(9, 9, 0);
  data.setRowsHidden(8, 8, true);
  data.setRowStyle(10, 10, book->styles().intern([] {
    Style s;
    s.alignment.wrap = true;
    return s;
  }()));
  data.setRowStyle(11, 11, book->styles().intern([] {
    Style s;
    s.alignment.shrinkToFit = true;
    return s;
  }()));
  data.setDefaultRowHeight(13.5);
  data.setDefaultColumnWidth(9);
  data.merge(RangeAddr{{12, 1}, {13, 3}});
  data.merge(RangeAddr{{15, 2}, {15, 6}});
  data.addRowBreak(27);
  data.addRowBreak(53);

  // View and printing.
  SheetView& v = data.view();
  v.activeCell = {4, 3};
  v.selection = RangeAddr{{4, 3}, {6, 5}};
  v.showHeadings = false;
  v.showGridLines = false;
  v.frozenRows = 3;
  v.frozenColumns = 1;
  v.zoomPercent = 85;
  home.view().frozenRows = 5;
  cs.view().showHeadings = false;
  secret.view().frozenColumns = 2;
  PageSetup& p = data.pageSetup();
  p.marginLeft = 0.5;
  p.marginTop = 1.25;
  p.marginFooter = 0.2;
  p.landscape = true;
  p.fitToPage = true;
  p.fitToWidth = 1;
  p.fitToHeight = 0;
  p.centerHorizontally = true;
  // Header codes mix with a literal " & " and a quoted font name, so the text needs XML escaping.
  p.headerText = "&C&\"宋体,Bold\"底稿 & 附件";
  p.footerText = "&C&P / &N";
  home.pageSetup().scale = 80;
  home.pageSetup().centerVertically = true;
  home.pageSetup().paperSize = 8;

  // Visibility, activation, protection last (protection stops the writes above).
  book->activateSheet(data);
  book->setSheetVisibility(cs, Visibility::Hidden);
  book->setSheetVisibility(secret, Visibility::VeryHidden);
  ProtectionOptions full;
  full.allowFormattingCells = true;
  data.protect(kPassword, full);
  ProtectionOptions odd;
  odd.drawingObjects = false;
  odd.selectLockedCells = false;
  odd.allowSorting = true;
  odd.allowDeletingRows = true;
  home.protect(kPassword, odd);
  SheetProtection legacy;
  legacy.enabled = true;
  // A legacy password value set directly instead of being derived from a password; it must come
  // back unchanged.
  legacy.password.legacy = 0xCC3D;
  cs.setProtection(legacy);
  book->protectStructure(kPassword);
  return book;
}

}  // namespace engine::xlsx::testing
