// XML helpers: escaping that reads back, errors with line numbers, and the guards against
// hostile XML (DOCTYPE, deep nesting).
#include <gtest/gtest.h>

#include <string>

#include "engine/xlsx/package.h"
#include "engine/xlsx/xlsx.h"
#include "engine/xlsx/xml_reader.h"
#include "engine/xlsx/xml_writer.h"

namespace engine::xlsx {
namespace {

// Collects the text of every element and the value of every "v" attribute.
class Collector : public XmlHandler {
public:
  // Each text run is appended to texts, and every end tag adds "|". Each v attribute goes to attrs
  // followed by "|". Both strings therefore end in a "|" that the tests strip.
  std::string texts, attrs;
  // find returns null when the element has no v attribute.
  void start(std::string_view, const XmlAttrs& a) override {
    if (const char* v = a.find("v")) attrs += std::string(v) + "|";
  }
  void end(std::string_view) override { texts += "|"; }
  void text(std::string_view t) override { texts += t; }
};

TEST(Xml, EscapedTextAndAttributesReadBack) {
  const std::string samples[] = {
      "plain",    "a < b & c > d",          "quote \" and ' apostrophe", "tab\tand\nnewline",
      "cr\rhere", "control \x01\x1f chars", "literal _x0041_ stays",     "中文 名称 √",
      " padded "};
  // Each sample is written through XmlOut as both attribute and text, then parsed back. The parsed
  // text still holds the format's _xHHHH_ escapes, which unescapeOoxml turns back. The literal
  // _x0041_ sample only comes back equal if the writer escaped it.
  for (const std::string& s : samples) {
    SCOPED_TRACE(s);
    XmlOut out;
    out.raw("<e").attr("v", s).raw(">").text(s).raw("</e>");
    Collector c;
    // The last argument is the nesting limit (see the 32 case below). One element is well within
    // 10.
    parseXml(out.str(), c, "f", "p", 10);
    // Drops the "|" that end() added for </e>; attrs likewise ends in the "|" after v.
    std::string text = c.texts.substr(0, c.texts.size() - 1);
    std::string attr = c.attrs.substr(0, c.attrs.size() - 1);
    unescapeOoxml(text);
    unescapeOoxml(attr);
    EXPECT_EQ(text, s);
    EXPECT_EQ(attr, s);
  }
}

TEST(Xml, NumbersAreShortestExactText) {
  struct Case {
    double value;
    const char* text;
  };
  // Some cases show the rules: -0.0 prints as 0, and 600000 prints as 6E+05 while 89970 prints
  // whole. The literal 9007199254740993 is 2^53+1, which no double holds, so the value is already
  // 9007199254740992 before formatting.
  const Case cases[] = {{0, "0"},
                        {-0.0, "0"},
                        {1, "1"},
                        {0.1, "0.1"},
                        {-2.5, "-2.5"},
                        {1e20, "1E+20"},
                        {123456789012345.0, "123456789012345"},
                        {-89971, "-89971"},
                        {600000, "6E+05"},
                        {89970, "89970"},
                        {1e15 + 1, "1000000000000001"},
                        {9007199254740993.0, "9007199254740992"},
                        {1.0 / 3, "0.3333333333333333"}};
  for (const Case& c : cases) EXPECT_EQ(formatXmlNumber(c.value), c.text);
}

TEST(Xml, BadXmlIsRefusedWithItsLine) {
  struct Case {
    const char* label;
    std::string xml;
    int line;
    const char* expected;
  };
  std::string deep;
  for (int i = 0; i < 40; ++i) deep += "<a>";
  const Case cases[] = {
      {"unclosed tag", "<a>\n<b>\n</a>", 3, "malformed XML"},
      {"truncated", "<a>\n<b>text", 2, "malformed XML"},
      {"doctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", 2, "DOCTYPE"},
      {"too deep", deep, 1, "nested deeper than 32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Collector h;
    try {
      parseXml(c.xml, h, "book.xlsx", "xl/worksheets/sheet1.xml", 32);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_EQ(e.part(), "xl/worksheets/sheet1.xml");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
}

TEST(Xml, HandlerRefusalCarriesLine) {
  class Refuser : public XmlHandler {
    void start(std::string_view name, const XmlAttrs&) override {
      if (name == "bad") throw BadContent("cell reference XFE1 lies outside the sheet");
    }
    void end(std::string_view) override {}
  } h;
  try {
    parseXml("<x:a xmlns:x=\"u\">\n\n  <x:bad/></x:a>", h, "f.xlsx", "part", 10);
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.line(), 3);
    EXPECT_EQ(e.column(), 3);
    EXPECT_STREQ(e.what(), "f.xlsx: part: line 3, column 3: cell reference XFE1 lies outside the sheet");
  }
}

TEST(Package, PartNamesResolveAgainstTheirSource) {
  struct Case {
    const char* source;
    const char* target;
    const char* part;
  };
  // An empty source is the package root. A leading "/" makes the target absolute. ".." above the
  // root stops at the root, so xl/workbook.xml with ../../../x.xml gives x.xml. "." segments are
  // dropped.
  const Case cases[] = {
      {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
      {"xl/workbook.xml", "/xl/styles.xml", "xl/styles.xml"},
      {"xl/worksheets/sheet1.xml", "../drawings/drawing1.xml", "xl/drawings/drawing1.xml"},
      {"", "xl/workbook.xml", "xl/workbook.xml"},
      {"xl/workbook.xml", "../../../x.xml", "x.xml"},
      {"", "./a/./b.xml", "a/b.xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolvePartName(c.source, c.target), c.part);
  // The relationships part is the source's folder plus _rels/ plus its name plus .rels. The root's
  // is _rels/.rels.
  EXPECT_EQ(relationshipsPartOf("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(relationshipsPartOf(""), "_rels/.rels");
}

// Matching ignores case and the leading slash: Override /xl/Workbook.xml matches xl/workbook.xml,
// and Default XML matches .xml. An Override wins over a Default. An unknown extension gives the
// empty string.
TEST(Package, ContentTypesByOverrideThenExtension) {
  std::string file = "f";
  ContentTypes ct = parseContentTypes(
      R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
         <Default Extension="XML" ContentType="application/xml"/>
         <Override PartName="/xl/Workbook.xml" ContentType="T"/></Types>)",
      {file, 10});
  EXPECT_EQ(ct.typeOf("xl/workbook.xml"), "T");
  EXPECT_EQ(ct.typeOf("/xl/other.xml"), "application/xml");
  EXPECT_EQ(ct.typeOf("xl/media/a.png"), "");
}

}  // namespace
}  // namespace engine::xlsx
