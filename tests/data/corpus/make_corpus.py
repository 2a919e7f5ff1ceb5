#!/usr/bin/env python3
# Writes the corpus of small workbooks the preservation test reads, each made by LibreOffice
# Calc through UNO and saved in its OOXML form. Run with Debian's python3 (python3-uno):
#   /usr/bin/python3 tests/data/corpus/make_corpus.py OUTPUT_DIR
import base64
import os
import sys
import zlib
import struct

import uno
from com.sun.star.table import CellAddress, CellRangeAddress
from com.sun.star.awt import Rectangle, Size, Point

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import office as lo  # noqa: E402
from office import office, prop  # noqa: E402


def enum(type_name, value):
    return uno.Enum(type_name, value)


def rng(sheet_index, c1, r1, c2, r2):
    return CellRangeAddress(sheet_index, c1, r1, c2, r2)


def new_doc(desktop):
    return desktop.loadComponentFromURL("private:factory/scalc", "_blank", 0, (prop("Hidden", True),))


def put(sheet, ref, value):
    cell = sheet.getCellRangeByName(ref)
    if isinstance(value, str) and value.startswith("="):
        cell.setFormula(value)
    elif isinstance(value, str):
        cell.setString(value)
    else:
        cell.setValue(value)
    return cell


def table(sheet, top_left_row, rows):
    for r, row in enumerate(rows):
        for c, v in enumerate(row):
            if v is not None:
                put(sheet, "%s%d" % (chr(ord("A") + c), top_left_row + r), v)


def price_list(doc, name="Prices"):
    doc.Sheets.insertNewByName(name, doc.Sheets.Count)
    s = doc.Sheets.getByName(name)
    table(s, 1, [["Item", "Price"], ["lathe", 1200], ["press", 830.5], ["drill", 99], ["saw", 45.25]])
    return s


def png_bytes():
    raw = b"".join(b"\x00" + bytes([255, 0, 0, 0, 255, 0]) for _ in range(2))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 2, 2, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


# ---- one function per workbook: (file name, builder)

def values(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["text", "number", "negative", "tiny", "big"],
                 ["设备", 3.25, -1234.5678, 1e-10, 1.5e20],
                 ["=TRUE()", "=FALSE()", "=1/0", "=NA()", '=""']])


def formulas(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [[1, 2, "=A1+B1", "=SUM(A1:B1)*2", "=IF(C1>2;\"big\";\"small\")"],
                 [4, 5, "=ROUND(A2/3;2)", "=AVERAGE(A1:A2)", "=MAX(A1:B2)"]])


def lookups(doc):
    price_list(doc)
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["item", "price"], ["press", "=VLOOKUP(A2;$Prices.$A$2:$B$5;2;0)"],
                 ["saw", "=VLOOKUP(A3;$Prices.$A$2:$B$5;2;0)"], [None, "=SUM(B2:B3)"]])


def defined_names(doc):
    price_list(doc)
    doc.NamedRanges.addNewByName("PriceColumn", "$Prices.$B$2:$B$5", CellAddress(0, 0, 0), 0)
    doc.NamedRanges.addNewByName("Rate", "0.13", CellAddress(0, 0, 0), 0)
    s = doc.Sheets.getByIndex(0)
    s.NamedRanges.addNewByName("LocalCell", "$Sheet1.$A$1", CellAddress(0, 0, 0), 0)
    table(s, 1, [[10, "=SUM(PriceColumn)", "=A1*Rate", "=LocalCell*2", "=MAX(PriceColumn)+1"]])


def unknown_functions(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [[2.5, "=BESSELJ(A1;1)", "=ERF(0.5)", "=GAMMALN(A1)", "=B1+C1"],
                 [3, "=NORMSDIST(A2)", "=CONVERT(A2;\"m\";\"ft\")", "=D1*2", "=TEXTJOIN(\",\";1;A1:A2)"]])


def three_d_references(doc):
    for name in ("Jan", "Feb", "Mar"):
        doc.Sheets.insertNewByName(name, doc.Sheets.Count)
        put(doc.Sheets.getByName(name), "A1", {"Jan": 1, "Feb": 2, "Mar": 3}[name])
    s = doc.Sheets.getByIndex(0)
    put(s, "A1", "=SUM($Jan.A1:$Mar.A1)")
    put(s, "A2", "=$Feb.A1*10")


def conditional_formats(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [[1], [5], [9], [3]])
    r = s.getCellRangeByName("A1:A4")
    cf = r.ConditionalFormat
    cf.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", "GREATER")),
               prop("Formula1", "4"), prop("StyleName", "Good")))
    r.ConditionalFormat = cf
    r2 = s.getCellRangeByName("B1:B4")
    table(s, 1, [[None, 2], [None, 8], [None, 1], [None, 7]])
    cf2 = r2.ConditionalFormat
    cf2.addNew((prop("Operator", enum("com.sun.star.sheet.ConditionOperator", "FORMULA")),
                prop("Formula1", "B1>A1"), prop("StyleName", "Bad")))
    r2.ConditionalFormat = cf2


def validations(doc):
    s = doc.Sheets.getByIndex(0)
    r = s.getCellRangeByName("A1:A5")
    v = r.Validation
    v.Type = enum("com.sun.star.sheet.ValidationType", "LIST")
    v.setFormula1('"new";"used";"scrap"')
    v.ShowErrorMessage = True
    r.Validation = v
    r2 = s.getCellRangeByName("B1:B5")
    v2 = r2.Validation
    v2.Type = enum("com.sun.star.sheet.ValidationType", "WHOLE")
    v2.setOperator(enum("com.sun.star.sheet.ConditionOperator", "BETWEEN"))
    v2.setFormula1("1")
    v2.setFormula2("100")
    r2.Validation = v2
    table(s, 1, [["new", 5], ["used", 50]])


def hyperlinks(doc):
    s = doc.Sheets.getByIndex(0)
    for ref, url, text in (("A1", "https://example.org/appraisal", "appraisal"),
                           ("A2", "mailto:someone@example.org", "mail"), ("A3", "#Sheet2.A1", "inside")):
        cell = s.getCellRangeByName(ref)
        field = doc.createInstance("com.sun.star.text.TextField.URL")
        field.URL, field.Representation = url, text
        cell.insertTextContent(cell.createTextCursor(), field, False)
    doc.Sheets.insertNewByName("Sheet2", 1)


def comments(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["asset", 12]])
    s.Annotations.insertNew(CellAddress(0, 0, 0), "checked on site")
    s.Annotations.insertNew(CellAddress(0, 1, 0), "from the invoice")


def chart(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["year", "value"], [2020, 10], [2021, 14], [2022, 9]])
    s.Charts.addNewByName("Values", Rectangle(5000, 1000, 8000, 5000), (rng(0, 0, 0, 1, 3),), True, True)


def image(doc, folder):
    s = doc.Sheets.getByIndex(0)
    put(s, "A1", "picture below")
    path = os.path.join(folder, "tiny.png")
    with open(path, "wb") as f:
        f.write(png_bytes())
    ctx = lo.remote_context
    provider = doc.createInstance("com.sun.star.drawing.GraphicObjectShape")
    gp = ctx.ServiceManager.createInstanceWithContext("com.sun.star.graphic.GraphicProvider", ctx)
    graphic = gp.queryGraphic((prop("URL", uno.systemPathToFileUrl(path)),))
    provider.Graphic = graphic
    s.DrawPage.add(provider)
    provider.setSize(Size(2000, 2000))
    provider.setPosition(Point(1000, 1000))
    os.remove(path)


def rich_text(doc):
    s = doc.Sheets.getByIndex(0)
    cell = put(s, "A1", "bold and plain")
    cursor = cell.createTextCursor()
    cursor.gotoStart(False)
    cursor.goRight(4, True)
    cursor.CharWeight = 150.0
    cursor.CharColor = 0xC00000
    put(s, "A2", "plain")


def array_formulas(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [[1, 4], [2, 5], [3, 6]])
    s.getCellRangeByName("C1:C3").setArrayFormula("A1:A3*B1:B3")
    s.getCellRangeByName("D1").setArrayFormula("SUM(A1:A3*B1:B3)")


def printing(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["title", "more"], [1, 2], [3, 4]])
    s.setPrintAreas((rng(0, 0, 0, 1, 2),))
    s.setTitleRows(rng(0, 0, 0, 1, 0))
    s.setPrintTitleRows(True)
    s.Columns.getByIndex(1).IsStartOfNewPage = True  # a column break
    s.Rows.getByIndex(2).IsStartOfNewPage = True


def tab_colours(doc):
    doc.Sheets.insertNewByName("Red", 1)
    doc.Sheets.getByIndex(0).TabColor = 0x00B050
    doc.Sheets.getByName("Red").TabColor = 0xFF0000
    put(doc.Sheets.getByIndex(0), "A1", 1)


def outlines(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["group"], [1], [2], [3], ["=SUM(A2:A4)"]])
    s.group(rng(0, 0, 1, 0, 3), enum("com.sun.star.table.TableOrientation", "ROWS"))
    s.group(rng(0, 1, 0, 2, 0), enum("com.sun.star.table.TableOrientation", "COLUMNS"))


def autofilter(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["item", "price"], ["lathe", 3], ["saw", 1], ["drill", 2]])
    doc.DatabaseRanges.addNewByName("Items", rng(0, 0, 0, 1, 3))
    doc.DatabaseRanges.getByName("Items").AutoFilter = True


def alignment(doc):
    s = doc.Sheets.getByIndex(0)
    a = put(s, "A1", "indented")
    a.ParaIndent = 600
    a.HoriJustify = enum("com.sun.star.table.CellHoriJustify", "LEFT")
    b = put(s, "B1", "rotated")
    b.RotateAngle = 4500
    c = put(s, "C1", "shrinks to fit in the cell")
    c.ShrinkToFit = True
    d = put(s, "D1", "wraps around in its cell")
    d.IsTextWrapped = True
    d.VertJustify = enum("com.sun.star.table.CellVertJustify", "CENTER")


def row_heights(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["auto"], ["tall"], ["auto"], ["short"]])
    s.Rows.getByIndex(1).Height = 1500
    s.Rows.getByIndex(3).Height = 300
    s.Columns.getByIndex(0).Width = 4000


def number_formats(doc):
    s = doc.Sheets.getByIndex(0)
    locale = uno.createUnoStruct("com.sun.star.lang.Locale")
    formats = doc.NumberFormats
    NF = uno.getConstantByName
    date = formats.getStandardFormat(NF("com.sun.star.util.NumberFormat.DATE"), locale)
    percent = formats.getStandardFormat(NF("com.sun.star.util.NumberFormat.PERCENT"), locale)
    custom = formats.queryKey("#,##0.000", locale, False)
    if custom == -1:
        custom = formats.addNew("#,##0.000", locale)
    for ref, value, key in (("A1", 45000, date), ("A2", 0.25, percent), ("A3", 1234.5, custom)):
        put(s, ref, value).NumberFormat = key


def fonts_and_fills(doc):
    s = doc.Sheets.getByIndex(0)
    a = put(s, "A1", "red bold")
    a.CharColor = 0xFF0000
    a.CharWeight = 150.0
    b = put(s, "B1", "filled")
    b.CellBackColor = 0xFFFF00
    c = put(s, "C1", "italic underlined")
    c.CharPosture = enum("com.sun.star.awt.FontSlant", "ITALIC")
    c.CharUnderline = 1
    c.CharHeight = 14.0
    border = uno.createUnoStruct("com.sun.star.table.BorderLine2")
    border.OuterLineWidth = 50
    d = put(s, "D1", "boxed")
    d.TopBorder = border
    d.BottomBorder = border


def merged_and_frozen(doc):
    s = doc.Sheets.getByIndex(0)
    put(s, "A1", "merged title")
    s.getCellRangeByName("A1:C1").merge(True)
    table(s, 2, [[1, 2, 3], [4, 5, 6]])
    doc.CurrentController.freezeAtPosition(1, 1)


def hidden_and_protected(doc):
    doc.Sheets.insertNewByName("Hidden", 1)
    put(doc.Sheets.getByName("Hidden"), "A1", 42)
    doc.Sheets.getByName("Hidden").IsVisible = False
    s = doc.Sheets.getByIndex(0)
    put(s, "A1", "=$Hidden.A1+1")
    s.protect("secret")


def pivot_table(doc):
    s = doc.Sheets.getByIndex(0)
    table(s, 1, [["kind", "value"], ["a", 1], ["b", 2], ["a", 3], ["b", 4]])
    desc = s.DataPilotTables.createDataPilotDescriptor()
    desc.setSourceRange(rng(0, 0, 0, 1, 4))
    fields = desc.DataPilotFields
    fields.getByIndex(0).Orientation = enum("com.sun.star.sheet.DataPilotFieldOrientation", "ROW")
    value = fields.getByIndex(1)
    value.Orientation = enum("com.sun.star.sheet.DataPilotFieldOrientation", "DATA")
    value.Function = enum("com.sun.star.sheet.GeneralFunction", "SUM")
    s.DataPilotTables.insertNewByName("Pivot", CellAddress(0, 3, 0), desc)


def many_sheets(doc):
    for i in range(2, 6):
        doc.Sheets.insertNewByName("S%d" % i, doc.Sheets.Count)
        put(doc.Sheets.getByIndex(i - 1), "A1", "=%d*2" % i)
    put(doc.Sheets.getByIndex(0), "A1", "=$S5.A1+$S2.A1")


def document_properties(doc):
    props = doc.DocumentProperties
    props.Title, props.Subject, props.Author = "Appraisal", "machinery", "appraiser"
    props.getUserDefinedProperties().addProperty("Client", 0, "Acme")
    put(doc.Sheets.getByIndex(0), "A1", "properties")


def everything(doc, folder):
    defined_names(doc)
    conditional_formats(doc)
    validations(doc)
    comments(doc)
    chart(doc)
    doc.Sheets.getByIndex(0).TabColor = 0x0070C0


WORKBOOKS = [
    ("values.xlsx", values), ("formulas.xlsx", formulas), ("lookups.xlsx", lookups),
    ("defined-names.xlsx", defined_names), ("unknown-functions.xlsx", unknown_functions),
    ("3d-references.xlsx", three_d_references), ("conditional-formats.xlsx", conditional_formats),
    ("validations.xlsx", validations), ("hyperlinks.xlsx", hyperlinks), ("comments.xlsx", comments),
    ("chart.xlsx", chart), ("image.xlsx", image), ("rich-text.xlsx", rich_text),
    ("array-formulas.xlsx", array_formulas), ("printing.xlsx", printing), ("tab-colours.xlsx", tab_colours),
    ("outlines.xlsx", outlines), ("autofilter.xlsx", autofilter), ("alignment.xlsx", alignment),
    ("row-heights.xlsx", row_heights), ("number-formats.xlsx", number_formats),
    ("fonts-and-fills.xlsx", fonts_and_fills), ("merged-and-frozen.xlsx", merged_and_frozen),
    ("hidden-and-protected.xlsx", hidden_and_protected), ("pivot-table.xlsx", pivot_table),
    ("many-sheets.xlsx", many_sheets), ("document-properties.xlsx", document_properties),
    ("everything.xlsx", everything), ("everything-template.xltx", everything),
    ("chart-template.xltx", chart), ("lookups-macro-enabled.xlsm", lookups),
]

FILTERS = {".xlsx": "Calc MS Excel 2007 XML", ".xltx": "Calc MS Excel 2007 XML Template",
           ".xlsm": "Calc MS Excel 2007 VBA XML"}


def main():
    out = os.path.abspath(sys.argv[1])
    only = set(sys.argv[2:])
    os.makedirs(out, exist_ok=True)
    with office() as desktop:
        for name, build in WORKBOOKS:
            if only and name not in only:
                continue
            doc = new_doc(desktop)
            try:
                if build in (image, everything):
                    build(doc, out)
                else:
                    build(doc)
                if name.endswith(".xlsm"):
                    libs = doc.BasicLibraries
                    if not libs.hasByName("Standard"):
                        libs.createLibrary("Standard")
                    libs.loadLibrary("Standard")
                    lib = libs.getByName("Standard")
                    lib.insertByName("Module1", "Sub Appraise\n  MsgBox \"hello\"\nEnd Sub\n")
                doc.calculateAll()
                path = os.path.join(out, name)
                doc.storeToURL(uno.systemPathToFileUrl(path),
                               (prop("FilterName", FILTERS[os.path.splitext(name)[1]]),))
                print("wrote", name)
            except Exception as e:  # one failing workbook must not stop the others
                print("FAILED", name, e)
            finally:
                doc.close(True)


if __name__ == "__main__":
    main()
