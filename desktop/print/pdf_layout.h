#pragma once
// Where the objects of a PDF file lie, read through its cross-reference table, and its page
// tree. Read is the shape a one-pass writer produces: one classic xref table, a trailer
// without /Prev, unencrypted, objects written whole as `N G obj ... endobj`.
//
// No PDF library is used: this one shape needs only the xref table, the trailer and the outer
// syntax of each object, which is little code, where a library would parse every object and
// bring a dependency for it.

#include <cstddef>
#include <string_view>
#include <vector>

namespace print::pdf {

struct Ref {
  long long number = 0;
  long long generation = 0;
};

struct ObjectSpan {
  long long number = 0;
  long long generation = 0;
  std::size_t begin = 0;  // the object's first byte (its number)
  // Where the object's syntax ends and what is copied as it stands begins: the `stream`
  // keyword of a stream (its data follows), else `endobj`.
  std::size_t syntaxEnd = 0;
  std::size_t end = 0;  // the next object's first byte, or the xref table's
};

struct Layout {
  std::string_view text;
  std::size_t firstObject = 0;  // the header and its binary comment lie before
  long long size = 0;           // the trailer's /Size: object numbers run below it
  Ref root;
  Ref info;                         // number 0 when the trailer names none
  std::vector<ObjectSpan> objects;  // in file order
  std::vector<long long> byNumber;  // index into `objects` per object number; -1 when free

  const ObjectSpan* find(long long number) const;
  std::string_view syntax(const ObjectSpan& o) const { return text.substr(o.begin, o.syntaxEnd - o.begin); }
};

// Throws std::runtime_error naming what was not understood, and where.
Layout readLayout(std::string_view pdf);

struct PageTree {
  Ref ref;
  std::vector<Ref> kids;
  long long count = 0;
  // Offsets, within the page tree object's syntax, of its /Kids array (brackets included) and
  // of its /Count number.
  std::size_t kidsBegin = 0, kidsEnd = 0, countBegin = 0, countEnd = 0;
};

// The page tree the catalog names. Throws std::runtime_error when it is missing or carries
// attributes its pages inherit.
PageTree readPageTree(const Layout& layout);

}  // namespace print::pdf
