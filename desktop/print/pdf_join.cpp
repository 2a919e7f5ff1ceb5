#include "desktop/print/pdf_join.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "desktop/print/pdf_layout.h"
#include "desktop/print/pdf_tokens.h"

namespace print {
namespace {

using pdf::Layout;
using pdf::Ref;

void appendNumber(std::string& out, long long n) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, n);
  out.append(buf, r.ptr);
}

void appendRef(std::string& out, const Ref& r) {
  appendNumber(out, r.number);
  out += ' ';
  appendNumber(out, r.generation);
  out += " R";
}

// How a further document's object numbers map into the result: past everything before, but
// its catalog, info and page tree are the first document's.
struct Renumbering {
  long long shift = 0;
  long long size = 0;
  long long root = 0, info = 0, pages = 0;
  long long firstRoot = 0, firstInfo = 0, firstPages = 0;

  long long operator()(long long n) const {
    if (n == pages) return firstPages;
    if (n == root) return firstRoot;
    if (n == info && info != 0) return firstInfo;
    if (n <= 0 || n >= size)
      throw std::runtime_error("it refers to object " + std::to_string(n) + ", not below its /Size");
    return n + shift;
  }
};

// The subset tag of the fonts of further document `index` (1-based): six capital letters.
std::string fontTag(std::size_t index) {
  std::string tag(6, 'A');
  for (std::size_t i = 6; i-- > 0; index /= 26) tag[i] = static_cast<char>('A' + index % 26);
  return tag + '+';
}

// Whether a font's name already starts with a subset tag ("ABCDEF+").
bool hasFontTag(std::string_view name) {
  if (name.size() < 7 || name[6] != '+') return false;
  for (std::size_t i = 0; i < 6; ++i)
    if (name[i] < 'A' || name[i] > 'Z') return false;
  return true;
}

// `syntax` (an object's header and dictionary) with the number before every `obj` and `R`
// renumbered. Stream data is never in `syntax`, so binary bytes are never taken for numbers.
// Every document embeds its own subset of a font under the font's plain name, so the fonts of
// a further document are given a subset tag of their own (`tag`): a viewer that knows fonts by
// name would otherwise draw one document's glyph numbers from another's subset.
void appendRenumbered(std::string& out, std::string_view syntax, const Renumbering& renumber,
                      std::string_view tag) {
  pdf::Tokens tokens(syntax);
  pdf::Token older, old;
  std::size_t copied = 0;
  for (pdf::Token t = tokens.next(); t.kind != pdf::TokenKind::End; t = tokens.next()) {
    if ((t.is(pdf::TokenKind::Keyword, "R") || t.is(pdf::TokenKind::Keyword, "obj")) &&
        older.unsignedValue() >= 0 && old.unsignedValue() >= 0) {
      out.append(syntax.substr(copied, older.at - copied));
      appendNumber(out, renumber(older.unsignedValue()));
      copied = older.end();
    }
    if (t.kind == pdf::TokenKind::Name &&
        (old.is(pdf::TokenKind::Name, "/BaseFont") || old.is(pdf::TokenKind::Name, "/FontName")) &&
        !hasFontTag(t.text.substr(1))) {
      out.append(syntax.substr(copied, t.at + 1 - copied));
      out.append(tag);
      copied = t.at + 1;
    }
    older = old;
    old = t;
  }
  out.append(syntax.substr(copied));
}

struct Document {
  Layout layout;
  pdf::PageTree pages;
  Renumbering renumber;
};

// The first document's page tree with every document's pages as its kids, and their count.
void appendPageTree(std::string& out, std::string_view tree, const std::vector<Document>& docs,
                    long long pageCount) {
  const pdf::PageTree& pages = docs.front().pages;
  std::string kids = "[\n";
  for (const Document& d : docs) {
    for (const Ref& kid : d.pages.kids) {
      appendRef(kids, &d == &docs.front() ? kid : Ref{d.renumber(kid.number), kid.generation});
      kids += '\n';
    }
  }
  kids += ']';
  std::string count;
  appendNumber(count, pageCount);
  struct Replacement {
    std::size_t begin, end;
    const std::string* text;
  };
  Replacement first{pages.kidsBegin, pages.kidsEnd, &kids};
  Replacement second{pages.countBegin, pages.countEnd, &count};
  if (second.begin < first.begin) std::swap(first, second);
  out.append(tree.substr(0, first.begin));
  out += *first.text;
  out.append(tree.substr(first.end, second.begin - first.end));
  out += *second.text;
  out.append(tree.substr(second.end));
}

std::string inDocument(std::size_t index, const std::string& what) {
  return "PDF document " + std::to_string(index + 1) + " cannot be joined: " + what;
}

std::vector<Document> readDocuments(const std::vector<std::string_view>& documents) {
  std::vector<Document> docs(documents.size());
  for (std::size_t i = 0; i < documents.size(); ++i) {
    try {
      docs[i].layout = pdf::readLayout(documents[i]);
      docs[i].pages = pdf::readPageTree(docs[i].layout);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(inDocument(i, e.what()));
    }
  }
  return docs;
}

// Gives every further document its numbers past those before it; returns the result's /Size.
long long renumberFurtherDocuments(std::vector<Document>& docs) {
  const Document& first = docs.front();
  long long size = first.layout.size;
  for (std::size_t i = 1; i < docs.size(); ++i) {
    Renumbering& r = docs[i].renumber;
    r.shift = size - 1;
    r.size = docs[i].layout.size;
    r.root = docs[i].layout.root.number;
    r.info = docs[i].layout.info.number;
    r.pages = docs[i].pages.ref.number;
    r.firstRoot = first.layout.root.number;
    r.firstInfo = first.layout.info.number;
    r.firstPages = first.pages.ref.number;
    size += r.size - 1;
  }
  return size;
}

// The bytes written so far and where each object number landed.
struct Output {
  std::string bytes;
  std::vector<std::size_t> offsets;
  std::vector<long long> generations;
  std::vector<bool> inUse;

  explicit Output(long long size) : offsets(size, 0), generations(size, 0), inUse(size, false) {}
  void place(long long number, long long generation) {
    offsets[number] = bytes.size();
    generations[number] = generation;
    inUse[number] = true;
  }
};

// The first document's objects stay as they are, but for its page tree, which now lists every
// document's pages.
void appendFirstDocument(Output& out, const std::vector<Document>& docs) {
  const Document& first = docs.front();
  long long pageCount = 0;
  for (const Document& d : docs) pageCount += d.pages.count;
  const std::string_view text = first.layout.text;
  out.bytes.append(text.substr(0, first.layout.firstObject));
  for (const pdf::ObjectSpan& o : first.layout.objects) {
    out.place(o.number, o.generation);
    if (o.number != first.pages.ref.number) {
      out.bytes.append(text.substr(o.begin, o.end - o.begin));
      continue;
    }
    appendPageTree(out.bytes, first.layout.syntax(o), docs, pageCount);
    out.bytes.append(text.substr(o.syntaxEnd, o.end - o.syntaxEnd));
  }
}

// A further document's objects renumbered, without its catalog, info and page tree; `index`
// is its place among the further documents, from 1.
void appendFurtherDocument(Output& out, const Document& d, std::size_t index) {
  const Renumbering& r = d.renumber;
  const std::string tag = fontTag(index);
  for (const pdf::ObjectSpan& o : d.layout.objects) {
    if (o.number == r.root || o.number == r.info || o.number == r.pages) continue;
    out.place(o.number + r.shift, o.generation);
    appendRenumbered(out.bytes, d.layout.syntax(o), r, tag);
    out.bytes.append(d.layout.text.substr(o.syntaxEnd, o.end - o.syntaxEnd));
  }
}

void appendXrefAndTrailer(Output& out, const Layout& first) {
  const std::size_t xref = out.bytes.size();
  const auto size = static_cast<long long>(out.offsets.size());
  std::string& bytes = out.bytes;
  bytes += "xref\n0 ";
  appendNumber(bytes, size);
  bytes += '\n';
  // Free entries chain from entry 0 through every unused number, as the table requires.
  std::vector<long long> nextFree(size, 0);
  for (long long n = size - 1, next = 0; n >= 0; --n) {
    if (!out.inUse[n]) {
      nextFree[n] = next;
      next = n;
    }
  }
  char entry[32];
  for (long long n = 0; n < size; ++n) {
    if (out.inUse[n])
      std::snprintf(entry, sizeof entry, "%010zu %05lld n \n", out.offsets[n], out.generations[n]);
    else std::snprintf(entry, sizeof entry, "%010lld %05d f \n", nextFree[n], n == 0 ? 65535 : 0);
    bytes.append(entry, 20);
  }
  bytes += "trailer\n<<\n/Size ";
  appendNumber(bytes, size);
  if (first.info.number != 0) {
    bytes += "\n/Info ";
    appendRef(bytes, first.info);
  }
  bytes += "\n/Root ";
  appendRef(bytes, first.root);
  bytes += "\n>>\nstartxref\n";
  appendNumber(bytes, static_cast<long long>(xref));
  bytes += "\n%%EOF\n";
}

}  // namespace

std::string joinPdfs(const std::vector<std::string_view>& documents) {
  if (documents.empty()) throw std::runtime_error("no PDF documents to join");
  if (documents.size() == 1) return std::string(documents.front());

  std::vector<Document> docs = readDocuments(documents);
  Output out(renumberFurtherDocuments(docs));
  std::size_t bytes = 0;
  for (std::string_view d : documents) bytes += d.size();
  out.bytes.reserve(bytes + out.offsets.size() * 20 + 256);

  appendFirstDocument(out, docs);
  for (std::size_t i = 1; i < docs.size(); ++i) {
    try {
      appendFurtherDocument(out, docs[i], i);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(inDocument(i, e.what()));
    }
  }
  appendXrefAndTrailer(out, docs.front().layout);
  return std::move(out.bytes);
}

}  // namespace print
