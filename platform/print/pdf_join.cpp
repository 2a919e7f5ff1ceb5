/*
 * Concatenates several PDF documents into one. The first document's objects stay in place, and
 * each later document's objects are appended with their numbers shifted past those already used.
 * pdf::readLayout and readPageTree locate each document's objects and page tree. Renumbering maps
 * old numbers and folds each later catalog, info and page tree onto the first document's. The
 * first page tree is rewritten to list every page, and a fresh cross-reference table and trailer
 * close the output. Object bodies are copied byte for byte; only the numbers before "obj" and "R"
 * in the syntax part change.
 */
#include "platform/print/pdf_join.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "platform/print/pdf_layout.h"
#include "platform/print/pdf_tokens.h"

namespace print {
namespace {

using pdf::Layout;
using pdf::Ref;

// 24 bytes hold any long long in decimal, which is at most 20 characters with its sign.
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

  // Page tree, catalog and info references go to the first document's objects, so a later
  // document's /Parent entries point at the merged tree. Any other number in 1..size-1 moves up by
  // shift; with a first /Size of 10, shift is 9 and object 1 becomes 10.
  long long operator()(long long n) const {
    if (n == pages) return firstPages;
    if (n == root) return firstRoot;
    // An info of 0 means the document has none, so a reference to object 0 still fails the range
    // check below.
    if (n == info && info != 0) return firstInfo;
    if (n <= 0 || n >= size)
      throw std::runtime_error("it refers to object " + std::to_string(n) + ", not below its /Size");
    return n + shift;
  }
};

// `syntax` (an object's header and dictionary) with the number before every `obj` and `R`
// renumbered. Stream data is never in `syntax`, so binary bytes are never taken for numbers.
void appendRenumbered(std::string& out, std::string_view syntax, const Renumbering& renumber) {
  // Keeps the last two tokens. When "R" or "obj" follows two numbers, the first of them is the
  // object number: in "5 0 R" only 5 is replaced and the generation is kept. Text between
  // replacements is copied unchanged.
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
  // Only the first document's page-tree object is edited: its /Kids array and /Count value are
  // replaced by byte range. The two ranges are applied in text order, whichever comes first.
  const pdf::PageTree& pages = docs.front().pages;
  std::string kids = "[\n";
  for (const Document& d : docs) {
    for (const Ref& kid : d.pages.kids) {
      // The first document's kids keep their numbers; every other document's kids are renumbered.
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

}  // namespace

std::string joinPdfs(const std::vector<std::string>& documents) {
  if (documents.empty()) throw std::runtime_error("no PDF documents to join");
  // A single document comes back unchanged, without being parsed.
  if (documents.size() == 1) return documents.front();

  std::vector<Document> docs(documents.size());
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    try {
      docs[i].layout = pdf::readLayout(documents[i]);
      docs[i].pages = pdf::readPageTree(docs[i].layout);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(inDocument(i, e.what()));
    }
    bytes += documents[i].size();
  }
  const Document& first = docs.front();
  long long size = first.layout.size;
  long long pageCount = first.pages.count;
  for (std::size_t i = 1; i < docs.size(); ++i) {
    Renumbering& r = docs[i].renumber;
    // Each later document's objects take the numbers right after those already assigned. With
    // sizes 10 and 6, shift is 9, object 5 becomes 14, and the total /Size becomes 10 + 6 - 1 =
    // 15.
    r.shift = size - 1;
    r.size = docs[i].layout.size;
    r.root = docs[i].layout.root.number;
    r.info = docs[i].layout.info.number;
    r.pages = docs[i].pages.ref.number;
    r.firstRoot = first.layout.root.number;
    r.firstInfo = first.layout.info.number;
    r.firstPages = first.pages.ref.number;
    size += r.size - 1;
    pageCount += docs[i].pages.count;
  }

  std::string out;
  // Reserves room for the input bytes, 20 bytes per cross-reference entry, and the trailer.
  out.reserve(bytes + static_cast<std::size_t>(size) * 20 + 256);
  // Indexed by final object number; numbers never placed stay free, including the slots of dropped
  // catalogs, infos and page trees.
  std::vector<std::size_t> offsets(size, 0);
  std::vector<long long> generations(size, 0);
  std::vector<bool> inUse(size, false);
  const auto place = [&](long long number, long long generation) {
    offsets[number] = out.size();
    generations[number] = generation;
    inUse[number] = true;
  };

  // The first document's objects stay as they are, but for its page tree, which now lists
  // every document's pages.
  const std::string_view text = first.layout.text;
  // Copies the first document's header and anything before its first object.
  out.append(text.substr(0, first.layout.firstObject));
  for (const pdf::ObjectSpan& o : first.layout.objects) {
    place(o.number, o.generation);
    if (o.number != first.pages.ref.number) {
      out.append(text.substr(o.begin, o.end - o.begin));
      continue;
    }
    appendPageTree(out, first.layout.syntax(o), docs, pageCount);
    // Only the syntax part is replaced; any stream data and the end of the object follow
    // unchanged.
    out.append(text.substr(o.syntaxEnd, o.end - o.syntaxEnd));
  }
  for (std::size_t i = 1; i < docs.size(); ++i) {
    const Document& d = docs[i];
    const Renumbering& r = d.renumber;
    try {
      for (const pdf::ObjectSpan& o : d.layout.objects) {
        // Later catalogs, infos and page trees are dropped; Renumbering already sends references
        // to them to the first document's objects.
        if (o.number == r.root || o.number == r.info || o.number == r.pages) continue;
        place(o.number + r.shift, o.generation);
        appendRenumbered(out, d.layout.syntax(o), r);
        out.append(d.layout.text.substr(o.syntaxEnd, o.end - o.syntaxEnd));
      }
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(inDocument(i, e.what()));
    }
  }

  // Free entries chain from entry 0 through every unused number, as the table requires.
  const std::size_t xref = out.size();
  out += "xref\n0 ";
  appendNumber(out, size);
  out += '\n';
  long long nextFree = 0;
  std::vector<long long> freeAfter(size, 0);
  // Walks downward so each free entry learns the next higher free number; the highest free entry
  // points back to 0.
  for (long long n = size - 1; n >= 0; --n) {
    if (!inUse[n]) {
      freeAfter[n] = nextFree;
      nextFree = n;
    }
  }
  char entry[32];
  for (long long n = 0; n < size; ++n) {
    // Each entry is exactly 20 bytes: a 10-digit field, space, 5-digit generation, space, type
    // letter, space, newline. Entry 0 heads the free list with generation 65535.
    if (inUse[n]) std::snprintf(entry, sizeof entry, "%010zu %05lld n \n", offsets[n], generations[n]);
    else std::snprintf(entry, sizeof entry, "%010lld %05d f \n", freeAfter[n], n == 0 ? 65535 : 0);
    out.append(entry, 20);
  }
  out += "trailer\n<<\n/Size ";
  appendNumber(out, size);
  // Info appears only when the first document has one; later documents' info dictionaries are not
  // carried over.
  if (first.layout.info.number != 0) {
    out += "\n/Info ";
    appendRef(out, first.layout.info);
  }
  out += "\n/Root ";
  appendRef(out, first.layout.root);
  out += "\n>>\nstartxref\n";
  appendNumber(out, static_cast<long long>(xref));
  out += "\n%%EOF\n";
  return out;
}

}  // namespace print
