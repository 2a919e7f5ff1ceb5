// A load and a save keep what the model does not hold: parts, elements, formulas.
#include <gtest/gtest.h>

#include "engine/xlsx/kept_formula.h"
#include "engine/xlsx/xlsx.h"
#include "engine/xlsx/zip_reader.h"
#include "engine/xlsx/zip_writer.h"
#include "tests/engine/xlsx/test_files.h"

namespace engine::xlsx {
namespace {

using testing::TempDir;

// Joined with "/worksheet", "/theme", "/drawing" or "/chart" to form relationship Type values, and
// used as the r: prefix namespace in sheet XML; kPackageRels is the namespace of each
// Relationships part built here.
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const std::string kPackageRels = "http://schemas.openxmlformats.org/package/2006/relationships";

// The parts of a saved package, by name.
std::map<std::string, std::string> partsOf(const std::filesystem::path& file) {
  // Reads the whole file into memory and reads each entry back in full. A name that appears twice
  // keeps only the entry read last.
  std::string bytes = testing::readBytes(file);
  ZipReader zip(bytes, file.string(), {});
  std::map<std::string, std::string> out;
  for (const ZipEntry& e : zip.entries()) out[e.name] = std::string(zip.read(e).view());
  return out;
}

// Where `what` is in `text`, failing the test when it is not there.
std::size_t at(const std::string& text, const std::string& what) {
  // On a miss this records a non-fatal failure and returns npos, so the test goes on and reports
  // every missing piece.
  std::size_t i = text.find(what);
  EXPECT_NE(i, std::string::npos) << what << " not in " << text;
  return i;
}

// Adds parts that the model has no fields for: a drawing, a chart that only the drawing's
// relationships reach, a binary macro project, a theme, and a customXml item that no relationship
// names.
std::map<std::string, std::string> macroPackageWithDrawing() {
  // The sheet part is replaced below with the same row plus a drawing reference.
  auto parts = testing::minimalPackage("<row r=\"2\"><c r=\"B2\"><v>5</v></c></row>");
  // vbaProject.bin gets its type from the "bin" Default entry. The sheet and the customXml item
  // have no Override, so they fall under the "xml" Default.
  parts["[Content_Types].xml"] =
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>"
      "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.ms-excel.sheet.macroEnabled.main+xml\"/>"
      "<Override PartName=\"/xl/drawings/drawing1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>"
      "<Override PartName=\"/xl/charts/chart1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.drawingml.chart+xml\"/>"
      "<Override PartName=\"/xl/theme/theme1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>"
      "</Types>";
  // rId3 reaches the macro project through its own relationship type, and rId2 reaches the theme.
  // No styles relationship is given.
  parts["xl/_rels/workbook.xml.rels"] =
      "<Relationships xmlns=\"" + kPackageRels +
      "\">"
      "<Relationship Id=\"rId1\" Type=\"" +
      kRel +
      "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
      "<Relationship Id=\"rId2\" Type=\"" +
      kRel +
      "/theme\" Target=\"theme/theme1.xml\"/>"
      "<Relationship Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2006/relationships/vbaProject\" "
      "Target=\"vbaProject.bin\"/></Relationships>";
  // The drawing element follows sheetData and refers to rId1 of the sheet's own relationships.
  parts["xl/worksheets/sheet1.xml"] =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + kRel +
      "\"><sheetData><row r=\"2\"><c r=\"B2\"><v>5</v></c></row></sheetData><drawing r:id=\"rId1\"/></worksheet>";
  parts["xl/worksheets/_rels/sheet1.xml.rels"] =
      "<Relationships xmlns=\"" + kPackageRels + "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
      "/drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>";
  parts["xl/drawings/drawing1.xml"] = "<xdr:wsDr xmlns:xdr=\"urn:d\"><xdr:col>3</xdr:col></xdr:wsDr>";
  parts["xl/drawings/_rels/drawing1.xml.rels"] = "<Relationships xmlns=\"" + kPackageRels +
                                                 "\"><Relationship Id=\"rId1\" Type=\"" + kRel +
                                                 "/chart\" Target=\"../charts/chart1.xml\"/></Relationships>";
  parts["xl/charts/chart1.xml"] = "<chartSpace/>";
  // The length 12 keeps the embedded NUL. Built from the literal alone, the string would stop
  // after "binary" (6 bytes).
  parts["xl/vbaProject.bin"] = std::string("binary\0bytes", 12);
  parts["xl/theme/theme1.xml"] = "<theme/>";
  parts["customXml/item1.xml"] = "<anything/>";
  return parts;
}

// Editing a cell makes the save rewrite the sheet, yet the parts it cannot hold must still come
// back unchanged.
TEST(Preservation, PartsTheModelDoesNotHoldComeBackByteForByte) {
  TempDir dir;
  auto original = macroPackageWithDrawing();
  testing::writeBytes(dir / "in.xlsm", testing::zipOf(original));
  LoadResult r = load(dir / "in.xlsm");
  // gtest only streams the message when the check fails, so front() runs only on a non-empty
  // vector.
  EXPECT_TRUE(r.warnings.empty()) << r.warnings.front();
  // Row 3, column 2: a new cell under the existing B2.
  r.workbook->sheet(0).setValue({3, 2}, Value::number(6));
  // save returns what it had to drop. Empty means nothing was lost.
  EXPECT_TRUE(save(*r.workbook, dir / "out.xlsm").empty());

  // Twice through: what a saved file kept is kept again.
  LoadResult again = load(dir / "out.xlsm");
  EXPECT_TRUE(again.warnings.empty()) << again.warnings.front();
  save(*again.workbook, dir / "out2.xlsm");
  for (const char* file : {"out.xlsm", "out2.xlsm"}) {
    SCOPED_TRACE(file);
    auto saved = partsOf(dir / file);
    // saved[kept] adds an empty string for a missing name, so a lost part shows as a mismatch and
    // not as a crash.
    for (const char* kept :
         {"xl/drawings/drawing1.xml", "xl/drawings/_rels/drawing1.xml.rels", "xl/charts/chart1.xml",
          "xl/vbaProject.bin", "xl/theme/theme1.xml", "customXml/item1.xml"})
      EXPECT_EQ(saved[kept], original[kept]) << kept;
    // The content types, the workbook relationships and the sheet are written anew, so they are
    // checked by substring and not byte for byte.
    at(saved["[Content_Types].xml"], "application/vnd.ms-excel.sheet.macroEnabled.main+xml");
    at(saved["[Content_Types].xml"], "PartName=\"/xl/charts/chart1.xml\"");
    at(saved["[Content_Types].xml"], "Extension=\"bin\"");
    at(saved["xl/_rels/workbook.xml.rels"], "Target=\"vbaProject.bin\"");
    at(saved["xl/_rels/workbook.xml.rels"], "Target=\"theme/theme1.xml\"");
    // The drawing element keeps its relationship id and its place as the last child of the
    // worksheet.
    at(saved["xl/worksheets/sheet1.xml"], "<drawing r:id=\"rId1\"/></worksheet>");
    at(saved["xl/worksheets/_rels/sheet1.xml.rels"], "Id=\"rId1\"");
    at(saved["xl/worksheets/_rels/sheet1.xml.rels"], "Target=\"../drawings/drawing1.xml\"");
    EXPECT_EQ(saved.count("xl/worksheets/_rels/sheet1.xml.rels"), 1u);
  }
  // The edit made before the first save has survived two saves and two loads.
  EXPECT_EQ(again.workbook->sheet(0).cellAt({3, 2})->value, Value::number(6));
}

// A part the model does not read goes from the old file to the new one as the old file stored
// it, never inflated: the same compressed bytes, though the saving writer deflates otherwise.
TEST(Preservation, KeptPartsAreCopiedAsStoredNeverInflated) {
  // A kept part that is written to the new file without being inflated and deflated again has the
  // same compressed bytes as in the old file; a new deflate would probably give different bytes.
  TempDir dir;
  std::string blob;
  // The loop appends until the text reaches 2u << 20 = 2,097,152 bytes, with varied numbers, for
  // example i = 13 gives 102947 % 100003 = 2944. At about 175,000 turns the int product stays
  // below 2^31.
  for (int i = 0; blob.size() < (2u << 20); ++i)
    blob += "<p n=\"" + std::to_string(i * 7919 % 100003) + "\"/>";
  // The input is compressed at level 9 with its own writer, so matching compressed bytes at the
  // end show a copy and not a new compression.
  ZipWriter other(DeflateOptions{DeflateBackend::Zlib, 9});  // a deflate of its own, unlike the save's
  for (const auto& [name, data] : macroPackageWithDrawing()) other.add(name, data);
  other.add("xl/media/blob.bin", blob);
  testing::writeBytes(dir / "in.xlsm", other.finish());
  // Read before the load so the input bytes can be compared later.
  const std::string in = testing::readBytes(dir / "in.xlsm");
  LoadResult r = load(dir / "in.xlsm");
  save(*r.workbook, dir / "out.xlsm");
  const std::string out = testing::readBytes(dir / "out.xlsm");
  ZipReader before(in, "in.xlsm", {}), after(out, "out.xlsm", {});
  for (const char* name : {"xl/media/blob.bin", "xl/vbaProject.bin", "xl/theme/theme1.xml"}) {
    SCOPED_TRACE(name);
    // An assertion stops this name here, because the next lines dereference the entry that find
    // returned.
    ASSERT_NE(after.find(name), nullptr);
    EXPECT_EQ(after.compressedData(*after.find(name)), before.compressedData(*before.find(name)));
    // The method is compared too, so a stored entry stays stored and a deflated entry stays
    // deflated.
    EXPECT_EQ(after.find(name)->method, before.find(name)->method);
  }
  // The copied compressed bytes still inflate to the original blob.
  EXPECT_EQ(after.read(*after.find("xl/media/blob.bin")).view(), blob);
}

// A sheet as desktop applications write it: prefixes of several vocabularies, a form control
// whose anchor has xdr:col (never a column), elements the model does not hold.
const std::string kRichSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + kRel +
    "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\""
    " xmlns:x14ac=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac\" mc:Ignorable=\"x14ac\">"
    "<sheetPr codeName=\"Sheet1\"><tabColor rgb=\"FFFF0000\"/><pageSetUpPr fitToPage=\"1\"/></sheetPr>"
    "<sheetFormatPr defaultRowHeight=\"15\" x14ac:dyDescent=\"0.25\"/>"
    "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v/></c></row>"
    "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row></sheetData>"
    "<conditionalFormatting sqref=\"A1:A2\"><cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" operator=\"greaterThan\">"
    "<formula>1</formula></cfRule></conditionalFormatting>"
    "<dataValidations count=\"1\"><dataValidation type=\"list\" sqref=\"A1\"><formula1>\"a,b\"</formula1>"
    "</dataValidation></dataValidations>"
    "<hyperlinks><hyperlink ref=\"A2\" location=\"'S'!A1\" display=\"here &amp; there\"/></hyperlinks>"
    "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
    "<mc:AlternateContent><mc:Choice Requires=\"x14\"><controls><control shapeId=\"1025\" r:id=\"rId9\">"
    "<controlPr><anchor><from><xdr:col xmlns:xdr=\"urn:xdr\">4</xdr:col></from></anchor></controlPr>"
    "</control></controls></mc:Choice></mc:AlternateContent>"
    "</worksheet>";

// The loaded sheet holds markup of several vocabularies. After a save, each element the model does
// not hold must still be in its schema position relative to the elements the writer produces.
TEST(Preservation, SheetElementsComeBackInTheirSchemaPlace) {
  TempDir dir;
  auto parts = testing::minimalPackage();
  parts["xl/worksheets/sheet1.xml"] = kRichSheet;
  testing::writeBytes(dir / "in.xlsx", testing::zipOf(parts));
  LoadResult r = load(dir / "in.xlsx");
  // B1 (row 1, column 2) has an empty <v/>; the cell exists but holds no value.
  EXPECT_TRUE(r.workbook->sheet(0).cellAt({1, 2})->value.isEmpty());  // <v/> is no value, not a bad number
  save(*r.workbook, dir / "out.xlsx");
  std::string sheet = partsOf(dir / "out.xlsx")["xl/worksheets/sheet1.xml"];
  // The mc and x14ac declarations stay on the root element, so the prefixes used in kept markup
  // stay bound.
  at(sheet, "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"");
  at(sheet, "mc:Ignorable=\"x14ac\"");
  // Inside sheetPr, tabColor still comes before pageSetUpPr.
  EXPECT_LT(at(sheet, "<sheetPr codeName=\"Sheet1\"><tabColor rgb=\"FFFF0000\"/>"),
            at(sheet, "<pageSetUpPr"));
  std::size_t data = at(sheet, "</sheetData>");
  std::size_t cf = at(sheet, "<conditionalFormatting sqref=\"A1:A2\">");
  std::size_t dv = at(sheet, "<dataValidation type=\"list\" sqref=\"A1\"><formula1>\"a,b\"</formula1>");
  std::size_t links = at(sheet, "<hyperlink ref=\"A2\" location=\"'S'!A1\" display=\"here &amp; there\"/>");
  std::size_t margins = at(sheet, "<pageMargins");
  std::size_t controls = at(sheet, "<mc:AlternateContent><mc:Choice Requires=\"x14\"><controls>");
  at(sheet, "<xdr:col xmlns:xdr=\"urn:xdr\">4</xdr:col>");
  // This is the worksheet schema order: sheetData, conditionalFormatting, dataValidations,
  // hyperlinks, pageMargins, then the alternate content. The whole sheet is printed on failure.
  EXPECT_TRUE(data < cf && cf < dv && dv < links && links < margins && margins < controls) << sheet;

  // Once rows are deleted, what names cells is dropped, and the save says so.
  r.workbook->sheet(0).deleteRows(1, 1);
  // The strings returned by save describe each kind of element that was dropped.
  std::vector<std::string> lost = save(*r.workbook, dir / "moved.xlsx");
  sheet = partsOf(dir / "moved.xlsx")["xl/worksheets/sheet1.xml"];
  EXPECT_EQ(sheet.find("<hyperlinks>"), std::string::npos);
  // pageMargins names no cells, so it survives the row deletion while hyperlinks do not.
  EXPECT_NE(sheet.find("<pageMargins"), std::string::npos);
  ASSERT_EQ(lost.size(), 4u);  // conditional formats, validations, hyperlinks, the anchored control
  // Each message gives the element, the reason, the number dropped and the sheet named in the
  // package.
  EXPECT_EQ(
      lost[0],
      "<conditionalFormatting> elements (rows were deleted under them): 1 dropped, the first in sheet \"S\"");
}

// Page setup is held by the model and written by the writer; what it does not hold around it is
// kept. An element both held and kept would come out twice, or out of the schema order, and
// the file would no longer open.
TEST(Preservation, PageSetupElementsComeOutOnceInSchemaOrder) {
  // Each page-setup element appears together with mergeCells, hyperlinks and extLst. The model
  // takes in the page-setup elements and the rest are kept around them.
  TempDir dir;
  auto parts = testing::minimalPackage();
  parts["xl/worksheets/sheet1.xml"] =
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + kRel +
      "\">"
      "<sheetPr><tabColor rgb=\"FF00B050\"/><pageSetUpPr fitToPage=\"1\"/></sheetPr>"
      "<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"30\"><c r=\"F30\"><v>2</v></c></row></sheetData>"
      "<mergeCells count=\"1\"><mergeCell ref=\"A1:B1\"/></mergeCells>"
      "<hyperlinks><hyperlink ref=\"A1\" location=\"'S'!F30\"/></hyperlinks>"
      "<printOptions horizontalCentered=\"1\" verticalCentered=\"1\"/>"
      "<pageMargins left=\"0.5\" right=\"0.4\" top=\"0.75\" bottom=\"0.6\" header=\"0.3\" footer=\"0.2\"/>"
      "<pageSetup paperSize=\"9\" scale=\"85\" fitToWidth=\"1\" fitToHeight=\"0\" orientation=\"landscape\"/>"
      "<headerFooter><oddHeader>&amp;C&amp;P / &amp;N</oddHeader><oddFooter>&amp;R&amp;D</oddFooter></headerFooter>"
      "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"20\" max=\"16383\" man=\"1\"/></rowBreaks>"
      "<colBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"3\" max=\"1048575\" man=\"1\"/></colBreaks>"
      "<extLst><ext uri=\"{kept}\"/></extLst>"
      "</worksheet>";
  testing::writeBytes(dir / "in.xlsx", testing::zipOf(parts));
  // Two saves: an element that is both kept and rewritten would show up twice in one of the files.
  LoadResult first = load(dir / "in.xlsx");
  save(*first.workbook, dir / "once.xlsx");
  LoadResult second = load(dir / "once.xlsx");
  save(*second.workbook, dir / "twice.xlsx");

  // Read from the second load, so these values have survived two saves.
  const PageSetup& p = second.workbook->sheet(0).pageSetup();
  EXPECT_TRUE(p.fitToPage && p.centerHorizontally && p.centerVertically && p.landscape);
  EXPECT_EQ(p.scale, 85);
  EXPECT_EQ(p.fitToHeight, 0);
  EXPECT_DOUBLE_EQ(p.marginRight, 0.4);
  EXPECT_DOUBLE_EQ(p.marginFooter, 0.2);
  EXPECT_EQ(p.headerText, "&C&P / &N");
  // The file's brk id="20" reads back as 21 in the model.
  EXPECT_EQ(second.workbook->sheet(0).rowBreaks(), (std::vector<int>{21}));

  // Expected document order. tabColor and pageSetUpPr are nested in sheetPr, so they follow it in
  // the text.
  const std::vector<std::string> order = {
      "sheetPr",     "tabColor",  "pageSetUpPr",  "sheetData", "mergeCells", "hyperlinks", "printOptions",
      "pageMargins", "pageSetup", "headerFooter", "rowBreaks", "colBreaks",  "extLst"};
  for (const char* file : {"once.xlsx", "twice.xlsx"}) {
    SCOPED_TRACE(file);
    const std::string sheet = partsOf(dir / file)["xl/worksheets/sheet1.xml"];
    std::size_t previous = 0;
    for (const std::string& name : order) {
      std::vector<std::size_t> found;
      for (std::size_t i = sheet.find("<" + name); i != std::string::npos;
           i = sheet.find("<" + name, i + 1)) {
        // Only a space, '>' or '/' after the name counts as that element, so "<sheetPr" would not
        // match "<sheetProtection". Closing tags begin "</" and never match.
        const char next = sheet[i + 1 + name.size()];
        if (next == ' ' || next == '>' || next == '/') found.push_back(i);
      }
      // Exactly one of each: a duplicate would make the file unreadable.
      ASSERT_EQ(found.size(), 1u) << "<" << name << "> in " << sheet;
      // previous starts at 0, and the <worksheet> root always comes before sheetPr.
      EXPECT_LT(previous, found[0]) << "<" << name << "> out of order in " << sheet;
      previous = found[0];
    }
    at(sheet, "<brk id=\"3\" max=\"1048575\" man=\"1\"/>");
    at(sheet, "verticalCentered=\"1\"");
  }
}

// One row has formulas with a defined name, an unknown function, and a plain sum. Rows 2 and 3
// hold a shared formula whose child A3 has no text of its own.
TEST(Preservation, FormulasNotUnderstoodKeepTheirTextAndCachedValue) {
  TempDir dir;
  auto parts = testing::minimalPackage(
      "<row r=\"1\"><c r=\"A1\"><f>SUM(Prices)</f><v>7</v></c><c r=\"B1\"><f>_xlfn.NOSUCH(1)</f><v>3</v></c>"
      "<c r=\"C1\"><f>A1+B1</f><v>10</v></c></row>"
      "<row r=\"2\"><c r=\"A2\"><f t=\"shared\" ref=\"A2:A3\" si=\"0\">Prices*B2+$B$1</f><v>1</v></c></row>"
      "<row r=\"3\"><c r=\"A3\"><f t=\"shared\" si=\"0\"/><v>2</v></c></row>");
  // Replaces the workbook to add defined names, including a sheet-local print area, and a calcPr.
  parts["xl/workbook.xml"] =
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + kRel +
      "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>"
      "<definedName name=\"Prices\">S!$D$1:$D$3</definedName>"
      "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">S!$A$1:$C$3</definedName></definedNames>"
      "<calcPr calcId=\"191029\"/></workbook>";
  testing::writeBytes(dir / "in.xlsx", testing::zipOf(parts));
  LoadResult r = load(dir / "in.xlsx");
  Worksheet& ws = r.workbook->sheet(0);
  EXPECT_EQ(ws.value({1, 2}), Value::number(3));  // never #NAME?
  // Adds E5 so that the sheet is written out and not copied.
  ws.setValue({5, 5}, Value::number(1));
  save(*r.workbook, dir / "out.xlsx");
  auto saved = partsOf(dir / "out.xlsx");
  std::string sheet = saved["xl/worksheets/sheet1.xml"];
  at(sheet, "<c r=\"A1\"><f>SUM(Prices)</f><v>7</v></c>");
  at(sheet, "<c r=\"B1\"><f>_xlfn.NOSUCH(1)</f><v>3</v></c>");
  at(sheet, "<c r=\"C1\"><f>A1+B1</f><v>10</v></c>");
  // The shared child is written as its own formula, moved one row from its master: B2 becomes B3,
  // while $B$1 and the name Prices stay as they are.
  at(sheet, "<c r=\"A3\"><f>Prices*B3+$B$1</f><v>2</v></c>");
  std::string book = saved["xl/workbook.xml"];
  at(book, "<definedName name=\"Prices\">S!$D$1:$D$3</definedName>");
  // Written with localSheetId before name, the writer's attribute order and not the input's.
  at(book, "<definedName localSheetId=\"0\" name=\"_xlnm.Print_Area\">S!$A$1:$C$3</definedName>");
  // fullCalcOnLoad is added and the calcId is kept.
  at(book, "<calcPr fullCalcOnLoad=\"1\" calcId=\"191029\"/>");
  EXPECT_LT(at(book, "</sheets>"), at(book, "<definedNames>"));
}

TEST(Preservation, ThemeColoursAndDifferentialFormatsStay) {
  TempDir dir;
  auto parts = testing::minimalPackage("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>");
  // Adds a styles relationship so that styles.xml is read.
  parts["xl/_rels/workbook.xml.rels"] = "<Relationships xmlns=\"" + kPackageRels +
                                        "\">"
                                        "<Relationship Id=\"rId1\" Type=\"" +
                                        kRel +
                                        "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                                        "<Relationship Id=\"rId2\" Type=\"" +
                                        kRel + "/styles\" Target=\"styles.xml\"/></Relationships>";
  // A1 has s="1": cellXfs entry 1 uses font 1 (theme 1, tint 0.5), fill 2 (solid, theme 4, tint
  // -0.25) and an alignment with indent, rotation and shrink.
  parts["xl/styles.xml"] =
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
      "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font>"
      "<font><sz val=\"11\"/><color theme=\"1\" tint=\"0.5\"/><name val=\"Calibri\"/></font></fonts>"
      "<fills count=\"3\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
      "<fill><patternFill patternType=\"solid\"><fgColor theme=\"4\" tint=\"-0.25\"/><bgColor indexed=\"64\"/></patternFill></fill></fills>"
      "<borders count=\"1\"><border/></borders><cellXfs count=\"2\"><xf fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
      "<xf fontId=\"1\" fillId=\"2\" borderId=\"0\" applyFill=\"1\"><alignment indent=\"2\" textRotation=\"90\" shrinkToFit=\"1\"/></xf></cellXfs>"
      "<dxfs count=\"1\"><dxf><font><b/></font></dxf></dxfs></styleSheet>";
  testing::writeBytes(dir / "in.xlsx", testing::zipOf(parts));
  LoadResult r = load(dir / "in.xlsx");
  const Style& s = r.workbook->styles().get(r.workbook->sheet(0).cellAt({1, 1})->style);
  EXPECT_EQ(s.fill.foreground, Color::theme(4, -0.25));
  EXPECT_EQ(s.font.color, Color::theme(1, 0.5));
  EXPECT_EQ(s.alignment.indent, 2);
  EXPECT_EQ(s.alignment.rotation, 90);
  EXPECT_TRUE(s.alignment.shrinkToFit);
  save(*r.workbook, dir / "out.xlsx");
  std::string styles = partsOf(dir / "out.xlsx")["xl/styles.xml"];
  at(styles, "<fgColor theme=\"4\" tint=\"-0.25\"/>");
  at(styles, "<color theme=\"1\" tint=\"0.5\"/>");
  at(styles, "<dxfs count=\"1\"><dxf><font><b/></font></dxf></dxfs>");
  // The differential formats must not be replaced by an empty list.
  EXPECT_EQ(styles.find("<dxfs count=\"0\"/>"), std::string::npos);
}

TEST(Preservation, SharedFormulaTextMovesItsRelativeReferences) {
  struct Case {
    const char* text;
    int rows, cols;
    const char* moved;
  };
  // The relative parts move and the absolute parts stay: moving A1+$B$2+B$3+$C4 by one row and one
  // column gives B2, $B$2, C$3, $C5. Names, function names that look like cells such as LOG10,
  // string literals, quoted sheet names and structured-reference column names are left alone. A1
  // moved up one row would land on row 0, so it becomes #REF!.
  const Case cases[] = {
      {"A1+$B$2+B$3+$C4", 1, 1, "B2+$B$2+C$3+$C5"},
      {"SUM(Prices)*LOG10(A1)", 2, 0, "SUM(Prices)*LOG10(A3)"},
      {"\"A1\"&'My A1'!A1", 1, 0, "\"A1\"&'My A1'!A2"},
      {"Table1[[#This Row],[A1]]+A1", 1, 0, "Table1[[#This Row],[A1]]+A2"},
      {"A1", -1, 0, "#REF!"},
  };
  for (const Case& c : cases) EXPECT_EQ(shiftedFormulaText(c.text, c.rows, c.cols), c.moved) << c.text;
}

}  // namespace
}  // namespace engine::xlsx
