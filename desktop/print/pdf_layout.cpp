/*
 * Reads the layout of a PDF that has one classic cross-reference table: the last `startxref` gives
 * the table, whose in-use entries and trailer are read first. Each listed object then spans from
 * its offset to the next object's offset, or to the table for the last one, and its `N G obj`
 * header is checked. Its syntax is taken to end at `stream` or `endobj`, so stream bytes are never
 * tokenized. `readPageTree` takes a layout from `readLayout` and records where the page tree's
 * `/Kids` array and `/Count` number lie, so a join can splice new ones in. Anything not understood
 * throws std::runtime_error with a message naming the byte offset.
 */
#include "desktop/print/pdf_layout.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "desktop/print/pdf_tokens.h"

namespace print::pdf {
namespace {

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

std::string at(std::size_t offset) { return "at byte " + std::to_string(offset); }

// A negative unsignedValue is taken as "not an unsigned number"; the message quotes at most 20
// characters of the token found.
long long number(const Token& t, const std::string& what) {
  const long long v = t.unsignedValue();
  if (v < 0)
    fail("expected " + what + " " + at(t.at) + ", found '" + std::string(t.text.substr(0, 20)) + "'");
  return v;
}

// A reference `N G R` whose first token is `first`.
Ref reference(Tokens& tokens, const Token& first, const std::string& what) {
  // Braced initialization evaluates left to right, so `first` is read as the object number before
  // the next token is read as the generation.
  const Ref r{number(first, what), number(tokens.next(), what)};
  if (!tokens.next().is(TokenKind::Keyword, "R"))
    fail("expected " + what + " as a reference " + at(first.at));
  return r;
}

// The offset the last `startxref` gives.
std::size_t xrefOffset(std::string_view pdf) {
  // Only a `startxref` in the last 1024 bytes counts: in a 5000-byte file the tail starts at 3976,
  // so a last `startxref` at byte 3000 fails.
  const std::size_t tail = pdf.size() > 1024 ? pdf.size() - 1024 : 0;
  const std::size_t keyword = pdf.rfind("startxref");
  if (keyword == std::string_view::npos || keyword < tail)
    fail("no 'startxref' near its end: the file is truncated or not a PDF");
  Tokens tokens(pdf, keyword + 9);
  const long long offset = number(tokens.next(), "the xref table's offset after 'startxref'");
  // The table must lie before the keyword that points to it; this also keeps the offset inside the
  // file.
  if (static_cast<std::size_t>(offset) >= keyword)
    fail("'startxref' gives " + std::to_string(offset) + ", past the table");
  return static_cast<std::size_t>(offset);
}

// Only called on spans already checked to be digits; ten digits at most fit in a long long.
long long digits(std::string_view text) {
  long long v = 0;
  for (char c : text) v = v * 10 + (c - '0');
  return v;
}

struct Entry {
  long long number;
  long long generation;
  std::size_t offset;
};

// The in-use entries of the table at `offset`; returns where `trailer` begins.
std::size_t readXref(std::string_view pdf, std::size_t offset, std::vector<Entry>& entries) {
  Tokens tokens(pdf, offset);
  if (!tokens.next().is(TokenKind::Keyword, "xref"))
    fail("no 'xref' table " + at(offset) + " where 'startxref' points");
  for (;;) {
    const Token t = tokens.next();
    if (t.is(TokenKind::Keyword, "trailer")) return t.at;
    const long long first = number(t, "a subsection's first object number or 'trailer'");
    const long long count = number(tokens.next(), "a subsection's entry count");
    // Entries are read as raw bytes from a fixed position, so the whitespace after the count is
    // skipped by hand before the first one.
    std::size_t e = tokens.position();
    while (e < pdf.size() && (pdf[e] == ' ' || pdf[e] == '\r' || pdf[e] == '\n')) ++e;
    // Each entry is exactly 20 bytes: 10-digit offset, 5-digit generation, n or f, end of line.
    if (count > static_cast<long long>((pdf.size() - e) / 20))
      fail("the xref subsection " + at(t.at) + " runs past the end");
    for (long long i = 0; i < count; ++i, e += 20) {
      const std::string_view line = pdf.substr(e, 20);
      const bool numeric =
          std::all_of(line.begin(), line.begin() + 10, [](char c) { return c >= '0' && c <= '9'; }) &&
          std::all_of(line.begin() + 11, line.begin() + 16, [](char c) { return c >= '0' && c <= '9'; });
      if (!numeric || line[10] != ' ' || line[16] != ' ' || (line[17] != 'n' && line[17] != 'f'))
        fail("xref entry " + std::to_string(first + i) + " " + at(e) + " is not 'oooooooooo ggggg n|f'");
      // Free (`f`) entries are checked for form but not kept.
      if (line[17] == 'n')
        entries.push_back(
            {first + i, digits(line.substr(11, 5)), static_cast<std::size_t>(digits(line.substr(0, 10)))});
    }
    // The tokenizer restarts after the raw entries, at the next subsection's header or at
    // `trailer`.
    tokens = Tokens(pdf, e);
  }
}

void readTrailer(std::string_view pdf, std::size_t trailer, Layout& layout) {
  // Skips the seven letters of `trailer`.
  Tokens tokens(pdf, trailer + 7);
  if (!tokens.next().is(TokenKind::Open, "<<")) fail("the trailer " + at(trailer) + " is not a dictionary");
  int depth = 1;
  while (depth > 0) {
    const Token t = tokens.next();
    if (t.kind == TokenKind::End) fail("the trailer " + at(trailer) + " is never closed");
    if (t.kind == TokenKind::Open) ++depth;
    if (t.kind == TokenKind::Close) --depth;
    // Only keys of the trailer dictionary itself count, never names nested in its values.
    if (depth != 1 || t.kind != TokenKind::Name) continue;
    if (t.text == "/Size") layout.size = number(tokens.next(), "the trailer's /Size");
    if (t.text == "/Root") layout.root = reference(tokens, tokens.next(), "the trailer's /Root");
    if (t.text == "/Info") layout.info = reference(tokens, tokens.next(), "the trailer's /Info");
    // A /Prev table would hold objects this single-table reading never sees.
    if (t.text == "/Prev") fail("it was updated incrementally (the trailer has /Prev), which is not read");
    if (t.text == "/Encrypt") fail("it is encrypted");
  }
  if (layout.size <= 0) fail("the trailer has no /Size");
  // Every object takes at least one byte, so a larger /Size cannot be right; it also bounds the
  // size of `byNumber`.
  if (static_cast<std::size_t>(layout.size) > pdf.size())
    fail("the trailer's /Size " + std::to_string(layout.size) + " is more objects than the file has bytes");
  if (layout.root.number == 0) fail("the trailer has no /Root");
}

// Checks the header `N G obj` of `o` and finds where its syntax ends.
void readObject(std::string_view pdf, ObjectSpan& o) {
  // The view ends at the next object's start, so an object missing its `endobj` cannot borrow the
  // next one's.
  Tokens tokens(pdf.substr(0, o.end), o.begin);
  const Token n = tokens.next();
  const Token g = tokens.next();
  if (n.unsignedValue() != o.number || g.unsignedValue() != o.generation ||
      !tokens.next().is(TokenKind::Keyword, "obj"))
    fail("the xref table puts object " + std::to_string(o.number) + " " + at(o.begin) +
         ", where no such object begins");
  for (Token t = tokens.next();; t = tokens.next()) {
    if (t.kind == TokenKind::End)
      fail("object " + std::to_string(o.number) + " " + at(o.begin) + " has no 'endobj'");
    // `syntaxEnd` is where `stream` or `endobj` begins; stream data after it is copied as bytes,
    // never tokenized.
    if (t.is(TokenKind::Keyword, "stream") || t.is(TokenKind::Keyword, "endobj")) {
      o.syntaxEnd = t.at;
      break;
    }
  }
  // Whatever follows the syntax, stream data included, must end in `endobj` once trailing spaces
  // and line ends are dropped.
  std::string_view tail = pdf.substr(o.syntaxEnd, o.end - o.syntaxEnd);
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r' || tail.back() == ' '))
    tail.remove_suffix(1);
  if (!tail.ends_with("endobj"))
    fail("object " + std::to_string(o.number) + " " + at(o.begin) +
         " does not end with 'endobj' before the next object");
}

}  // namespace

const ObjectSpan* Layout::find(long long number) const {
  if (number <= 0 || number >= static_cast<long long>(byNumber.size()) || byNumber[number] < 0)
    return nullptr;
  return &objects[byNumber[number]];
}

Layout readLayout(std::string_view pdf) {
  if (!pdf.starts_with("%PDF-")) fail("it does not begin with '%PDF-': not a PDF file");
  Layout layout;
  layout.text = pdf;
  const std::size_t xref = xrefOffset(pdf);
  std::vector<Entry> entries;
  readTrailer(pdf, readXref(pdf, xref, entries), layout);

  // `byNumber` maps an object number to its index in `objects`, or -1 where the table has no
  // in-use entry.
  layout.byNumber.assign(layout.size, -1);
  layout.objects.reserve(entries.size());
  for (const Entry& e : entries) {
    // Keeps every number a valid index into `byNumber`.
    if (e.number >= layout.size)
      fail("the xref table lists object " + std::to_string(e.number) + ", not below /Size");
    if (e.offset >= xref)
      fail("the xref table puts object " + std::to_string(e.number) + " " + at(e.offset) +
           ", past the objects");
    layout.objects.push_back({e.number, e.generation, e.offset, 0, 0});
  }
  // Sorted by offset so each object ends where the next begins; `firstObject` marks the end of the
  // file's header bytes.
  std::sort(layout.objects.begin(), layout.objects.end(),
            [](const ObjectSpan& a, const ObjectSpan& b) { return a.begin < b.begin; });
  layout.firstObject = layout.objects.empty() ? xref : layout.objects.front().begin;
  for (std::size_t i = 0; i < layout.objects.size(); ++i) {
    ObjectSpan& o = layout.objects[i];
    o.end = i + 1 < layout.objects.size() ? layout.objects[i + 1].begin : xref;
    // A number already mapped means the table listed it twice.
    if (layout.byNumber[o.number] >= 0)
      fail("the xref table lists object " + std::to_string(o.number) + " twice");
    layout.byNumber[o.number] = static_cast<long long>(i);
    readObject(pdf, o);
  }
  if (!layout.find(layout.root.number))
    fail("the catalog, object " + std::to_string(layout.root.number) + ", is not in the xref table");
  if (layout.info.number != 0 && !layout.find(layout.info.number))
    fail("the info dictionary, object " + std::to_string(layout.info.number) + ", is not in the xref table");
  return layout;
}

PageTree readPageTree(const Layout& layout) {
  PageTree tree;
  {
    // readLayout has already checked that the catalog is in the table, so `find` gives an object
    // here.
    const ObjectSpan& catalog = *layout.find(layout.root.number);
    Tokens tokens(layout.text.substr(0, catalog.syntaxEnd), catalog.begin);
    // The first /Pages in the catalog's syntax is taken; the loop stops once the reference is
    // read.
    for (Token t = tokens.next(); t.kind != TokenKind::End && tree.ref.number == 0; t = tokens.next())
      if (t.is(TokenKind::Name, "/Pages"))
        tree.ref = reference(tokens, tokens.next(), "the catalog's /Pages");
  }
  const ObjectSpan* object = layout.find(tree.ref.number);
  if (!object) fail("the catalog names no page tree in the xref table");
  const std::string where = "the page tree, object " + std::to_string(tree.ref.number) + ",";
  Tokens tokens(layout.text.substr(0, object->syntaxEnd), object->begin);
  bool kids = false;
  bool count = false;
  int depth = 0;
  for (Token t = tokens.next(); t.kind != TokenKind::End; t = tokens.next()) {
    if (t.kind == TokenKind::Open) ++depth;
    if (t.kind == TokenKind::Close) --depth;
    // Depth 1 is the page tree's own dictionary; names inside its arrays or nested dictionaries
    // are passed over.
    if (depth != 1 || t.kind != TokenKind::Name) continue;
    if (t.text == "/Kids") {
      const Token open = tokens.next();
      if (!open.is(TokenKind::Open, "[")) fail(where + " has /Kids that is not an array");
      // Offsets are relative to the object's start, as used when splicing into its syntax:
      // `kidsBegin` is at the `[`.
      tree.kidsBegin = open.at - object->begin;
      for (Token k = tokens.next(); !k.is(TokenKind::Close, "]"); k = tokens.next()) {
        if (k.kind == TokenKind::End) fail(where + " has /Kids that is never closed");
        tree.kids.push_back(reference(tokens, k, "a page in /Kids"));
        if (!layout.find(tree.kids.back().number))
          fail(where + " lists object " + std::to_string(tree.kids.back().number) +
               ", which is not in the xref table");
      }
      // The position after the closing `]`, so the spliced range covers the whole array.
      tree.kidsEnd = tokens.position() - object->begin;
      kids = true;
    } else if (t.text == "/Count") {
      const Token c = tokens.next();
      tree.count = number(c, "the page tree's /Count");
      tree.countBegin = c.at - object->begin;
      tree.countEnd = c.end() - object->begin;
      count = true;
    } else if (t.text == "/Resources" || t.text == "/MediaBox" || t.text == "/CropBox" ||
               t.text == "/Rotate") {
      // Pages of a further document are hung under this tree, so attributes they should inherit
      // from it would be wrong or missing.
      fail(where + " holds " + std::string(t.text) + ", which its pages inherit and a join would lose");
    }
  }
  if (!kids || !count) fail(where + " lacks /Kids or /Count");
  return tree;
}

}  // namespace print::pdf
