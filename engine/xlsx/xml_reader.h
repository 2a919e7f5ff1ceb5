#pragma once
// Streaming XML reading over expat. Element names are matched with their namespaces:
// an element of the part's own vocabulary (the namespace of its root element, the
// spreadsheet and document-property vocabularies) arrives as its local name, whatever
// prefix the producer chose; an element of any other vocabulary (a drawing's xdr:col inside
// a form control's anchor) arrives as its expanded name, which matches no local name.
// Attributes are found by local name. A DOCTYPE is refused (OOXML has none, and it is where
// entity bombs live), nesting deeper than the limit is refused, and every error carries the
// line and column.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine::xlsx {

// Attributes of one start tag, as expat hands them over: name, value, name, value, ..., null.
class XmlAttrs {
public:
  explicit XmlAttrs(const char** raw) : raw_(raw) {}
  const char** raw() const { return raw_; }
  // The value of the attribute whose local name is `name`, or nullptr.
  const char* find(std::string_view name) const;
  std::string_view get(std::string_view name, std::string_view fallback = {}) const {
    const char* v = find(name);
    return v ? std::string_view(v) : fallback;
  }
  // xsd:boolean: "1"/"true" or "0"/"false"; `fallback` when absent or anything else.
  bool flag(std::string_view name, bool fallback) const;
  // A decimal integer, or `fallback` when absent or not a number.
  long long integer(std::string_view name, long long fallback) const;
  double number(std::string_view name, double fallback) const;

private:
  const char** raw_;
};

// A problem in the content that the handler finds; the reader adds file, part and line.
class BadContent : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class XmlHandler {
public:
  virtual ~XmlHandler() = default;
  virtual void start(std::string_view name, const XmlAttrs& attrs) = 0;
  virtual void end(std::string_view name) = 0;
  // Character data; may arrive in several pieces for one text node.
  virtual void text(std::string_view) {}

protected:
  // The line being read (1-based), for handlers that report problems later.
  int line() const;
  // Copies the element that has just started, with everything inside it, into `out` as XML
  // text with its prefixes and the namespace declarations it needs; the handler sees none
  // of its content and not its end. For elements kept but not understood.
  void keepElement(std::string& out);
  // ` xmlns:p="uri"` for every namespace in scope, as the root element can redeclare them.
  std::string namespacesInScope() const;

private:
  friend void parseXmlPieces(const std::function<void(const std::function<bool(std::string_view)>&)>&,
                             XmlHandler&, const std::string&, const std::string&, int);
  void* parser_ = nullptr;
  void* state_ = nullptr;
};

// XML that arrives in pieces: the source calls `feed` with each piece in order, and may stop
// early once feed returns false (the parse has already failed).
using XmlPieces = std::function<void(const std::function<bool(std::string_view)>& feed)>;

// Parses `xml` (part `part` of `file`), calling `handler`; throws FileError naming the line
// for malformed XML, for nesting deeper than `maxDepth`, and for a BadContent thrown by
// the handler.
void parseXml(std::string_view xml, XmlHandler& handler, const std::string& file, const std::string& part,
              int maxDepth);

// The same for XML that arrives in pieces, e.g. while it is being inflated.
void parseXmlPieces(const XmlPieces& source, XmlHandler& handler, const std::string& file,
                    const std::string& part, int maxDepth);

// The local name of an element or attribute name as the handlers receive them.
std::string_view localName(std::string_view name);
// "prefix:local" (or "local") of an expanded name, as a writer puts it back.
std::string qualifiedName(std::string_view name);
// Escapes text for element content or (`inAttribute`) an attribute value, as it was read:
// no OOXML escapes are added, so kept text reads back as the same characters.
void appendXmlEscaped(std::string& out, std::string_view text, bool inAttribute);

}  // namespace engine::xlsx
