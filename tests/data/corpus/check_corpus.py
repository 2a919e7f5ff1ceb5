#!/usr/bin/env python3
# Compares each workbook of ORIGINAL_DIR with the one of the same name in SAVED_DIR as
# LibreOffice Calc reads them: one line per workbook and feature, "FILE<TAB>FEATURE<TAB>ok"
# or "FILE<TAB>FEATURE<TAB>what differs". Run with Debian's python3 (python3-uno):
#   /usr/bin/python3 tests/data/corpus/check_corpus.py ORIGINAL_DIR SAVED_DIR
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from office import office, load  # noqa: E402

STYLE_PROPERTIES = ["CharWeight", "CharColor", "CharPosture", "CharUnderline", "CharHeight", "CellBackColor",
                    "HoriJustify", "VertJustify", "IsTextWrapped", "ParaIndent", "RotateAngle", "ShrinkToFit"]


def used_extent(sheet):
    cursor = sheet.createCursor()
    cursor.gotoEndOfUsedArea(False)
    a = cursor.getRangeAddress()
    return a.EndRow + 1, a.EndColumn + 1


def cells(doc):
    for i in range(doc.Sheets.Count):
        sheet = doc.Sheets.getByIndex(i)
        rows, cols = used_extent(sheet)
        for r in range(min(rows, 60)):
            for c in range(min(cols, 20)):
                yield sheet, i, r, c, sheet.getCellByPosition(c, r)


def where(i, r, c):
    return "sheet %d %s%d" % (i + 1, chr(ord("A") + c), r + 1)


def number_format(doc, key):
    try:
        return doc.NumberFormats.getByKey(key).FormatString
    except Exception:
        return "?"


def describe(doc):
    """What each feature looks like in `doc`: a dict of feature -> comparable value."""
    out = {k: [] for k in ("sheets", "values", "formulas", "styles", "names", "validations",
                           "conditional formats", "hyperlinks", "comments", "charts and images",
                           "print areas and titles", "tab colours", "row heights", "column breaks",
                           "autofilters", "pivot tables", "properties", "rich text")}
    for i in range(doc.Sheets.Count):
        s = doc.Sheets.getByIndex(i)
        out["sheets"].append((s.Name, s.IsVisible, s.isProtected()))
        out["comments"].append(sorted(a.getString() for a in s.Annotations))
        out["charts and images"].append((len(s.Charts.ElementNames), s.DrawPage.Count))
        out["print areas and titles"].append(([(a.StartRow, a.StartColumn, a.EndRow, a.EndColumn)
                                              for a in s.getPrintAreas()], s.PrintTitleRows,
                                             (s.getTitleRows().StartRow, s.getTitleRows().EndRow)))
        out["tab colours"].append(s.TabColor)
        out["column breaks"].append([b.Position for b in s.getColumnPageBreaks() if b.ManualBreak])
        out["pivot tables"].append(len(s.DataPilotTables.ElementNames))
        out["names"].append(sorted((n, s.NamedRanges.getByName(n).Content) for n in s.NamedRanges.ElementNames))
        rows, _ = used_extent(s)
        out["row heights"].append([(r, s.Rows.getByIndex(r).Height, s.Rows.getByIndex(r).OptimalHeight)
                                   for r in range(min(rows, 60))])
        try:
            out["autofilters"].append(doc.UnnamedDatabaseRanges.hasByTable(i) and
                                      doc.UnnamedDatabaseRanges.getByTable(i).AutoFilter)
        except Exception:
            out["autofilters"].append(None)
    out["names"].append(sorted((n, doc.NamedRanges.getByName(n).Content) for n in doc.NamedRanges.ElementNames))
    out["autofilters"].append(sorted((n, doc.DatabaseRanges.getByName(n).AutoFilter)
                                     for n in doc.DatabaseRanges.ElementNames))
    p = doc.DocumentProperties
    out["properties"] = [p.Title, p.Subject, p.Author]
    for sheet, i, r, c, cell in cells(doc):
        at = where(i, r, c)
        kind = cell.getType().value
        out["values"].append((at, kind == "FORMULA" and "formula" or kind, cell.getString(),
                              round(cell.getValue(), 9)))
        if kind == "FORMULA":
            out["formulas"].append((at, cell.getFormula()))
        if kind != "EMPTY":
            out["styles"].append((at, tuple(cell.getPropertyValue(n) if not hasattr(cell.getPropertyValue(n), "value")
                                            else cell.getPropertyValue(n).value for n in STYLE_PROPERTIES),
                                  number_format(doc, cell.NumberFormat), cell.TopBorder.OuterLineWidth))
        v = cell.Validation
        if v.Type.value != "ANY":
            out["validations"].append((at, v.Type.value, v.getFormula1(), v.getFormula2()))
        if cell.ConditionalFormat.Count:
            cf = cell.ConditionalFormat
            out["conditional formats"].append((at, [(cf.getByIndex(k).getOperator().value, cf.getByIndex(k).getFormula1(),
                                                     cf.getByIndex(k).StyleName) for k in range(cf.Count)]))
        if kind == "TEXT":
            portions = []
            paragraphs = cell.getText().createEnumeration()
            while paragraphs.hasMoreElements():
                runs = paragraphs.nextElement().createEnumeration()
                while runs.hasMoreElements():
                    run = runs.nextElement()
                    portions.append((run.getString(), run.CharWeight))
            if len(portions) > 1:
                out["rich text"].append((at, portions))
        fields = cell.getTextFields().createEnumeration()
        while fields.hasMoreElements():
            f = fields.nextElement()
            out["hyperlinks"].append((at, f.URL, f.Representation))
    return out


def first_difference(a, b):
    if isinstance(a, list) and isinstance(b, list):
        for x, y in zip(a, b):
            if x != y:
                return "%r became %r" % (x, y)
        if len(a) != len(b):
            return "%d items became %d" % (len(a), len(b))
    return "%r became %r" % (a, b)


def main():
    original_dir, saved_dir = sys.argv[1:3]
    names = sorted(n for n in os.listdir(original_dir) if n.endswith((".xlsx", ".xlsm", ".xltx")))
    with office() as desktop:
        for name in names:
            saved_path = os.path.join(saved_dir, name)
            if not os.path.exists(saved_path):
                print("%s\tfile\tnot saved" % name, flush=True)
                continue
            described = []
            for path in (os.path.join(original_dir, name), saved_path):
                doc = load(desktop, path)
                if doc is None:
                    described.append(None)
                    continue
                try:
                    described.append(describe(doc))
                finally:
                    doc.close(True)
            if None in described:
                print("%s\tfile\tLibreOffice cannot open %s" % (name, "the original" if described[0] is None else "the saved file"), flush=True)
                continue
            before, after = described
            print("%s\tfile\tok" % name, flush=True)
            for feature in before:
                same = before[feature] == after[feature]
                print("%s\t%s\t%s" % (name, feature, "ok" if same else first_difference(before[feature], after[feature])), flush=True)
            lost = [v for v in before["values"] if v[1] == "formula"]
            kept = {v[0] for v in after["values"] if v[1] == "formula"}
            became = [v[0] for v in lost if v[0] not in kept]
            print("%s\tformulas kept as formulas\t%s" % (name, "ok" if not became else "constants at " + ", ".join(became)), flush=True)


if __name__ == "__main__":
    main()
