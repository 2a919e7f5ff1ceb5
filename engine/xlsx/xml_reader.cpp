/*
 * Drives expat over one part's XML and turns its callbacks into calls on an XmlHandler. Element
 * names of the root's namespace and of the spreadsheet and document-property vocabularies reach
 * the handler as local names, while names of any other vocabulary pass through as expanded
 * "uri\x01local\x01prefix" strings. parseXmlPieces creates the parser, links a ParseState on its
 * own stack to the handler through the handler's private pointers for the length of the parse, and
 * feeds the input. The callbacks track depth and namespace declarations and send every handler
 * call through ParseState::guarded, which turns a BadContent or Refused into a positioned stop and
 * holds any other exception until parsing ends. Once a handler calls keepElement, the callbacks
 * bypass it and write that element's whole subtree back out as XML text until its end tag.
 */
#include "engine/xlsx/xml_reader.h"

#include <expat.h>

#include <charconv>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/model/errors.h"
#include "engine/xlsx/xlsx.h"

namespace engine::xlsx {

// Expanded names as expat gives them with namespace triplets: "uri\x01local\x01prefix",
// "uri\x01local" (default namespace) or "local" (no namespace).
constexpr char kNamespaceSeparator = '\x01';

// For an expanded name, returns the part between the first and second separator: "U\x01c\x01x"
// gives "c", and "U\x01c" also gives "c" because the second find returns npos and substr keeps the
// rest. Without a separator it returns the text after the last colon, so "x:c" gives "c".
std::string_view localName(std::string_view name) {
  std::size_t sep = name.find(kNamespaceSeparator);
  if (sep == std::string_view::npos) {
    std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
  }
  std::string_view rest = name.substr(sep + 1);
  return rest.substr(0, rest.find(kNamespaceSeparator));
}

// Rebuilds "prefix:local" from a triplet: "U\x01c\x01x" becomes "x:c". A two-part
// default-namespace name gives only its local part, so it is written unprefixed and relies on an
// xmlns declaration written with it.
std::string qualifiedName(std::string_view name) {
  std::size_t sep = name.find(kNamespaceSeparator);
  if (sep == std::string_view::npos) return std::string(name);
  std::string_view rest = name.substr(sep + 1);
  std::size_t sep2 = rest.find(kNamespaceSeparator);
  if (sep2 == std::string_view::npos) return std::string(rest);
  return std::string(rest.substr(sep2 + 1)) + ':' + std::string(rest.substr(0, sep2));
}

// A carriage return is always written as a reference because a reader turns a literal one into a
// newline. In attributes the quote, newline and tab are escaped too, since attribute-value
// normalization would read a literal newline or tab back as a space. Other bytes are copied one at
// a time, so UTF-8 sequences pass through unchanged.
void appendXmlEscaped(std::string& out, std::string_view t, bool inAttribute) {
  for (char c : t) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += inAttribute ? "&quot;" : "\"";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '\n':
        out += inAttribute ? "&#10;" : "\n";
        break;
      case '\t':
        out += inAttribute ? "&#9;" : "\t";
        break;
      default:
        out += c;
    }
  }
}

// Walks name/value pairs up to the null name, and a null raw_ finds nothing. Matching is by local
// name, so a namespaced r:id and a plain id both match "id", and the first match in tag order
// wins.
const char* XmlAttrs::find(std::string_view name) const {
  for (const char** a = raw_; a && *a; a += 2)
    if (localName(*a) == name) return a[1];
  return nullptr;
}

// The comparison is exact, so an absent attribute (read as an empty view), "TRUE" or " 1" all
// yield fallback.
bool XmlAttrs::flag(std::string_view name, bool fallback) const {
  std::string_view v = get(name);
  if (v == "1" || v == "true") return true;
  if (v == "0" || v == "false") return false;
  return fallback;
}

// from_chars must consume the whole value: "12" gives 12, while "12px", "+5", " 5" and a value too
// large for long long all give fallback.
long long XmlAttrs::integer(std::string_view name, long long fallback) const {
  std::string_view v = get(name);
  long long out = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  return (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) ? fallback : out;
}

// The same whole-value rule applies with from_chars' general format: "1.5E3" gives 1500, and "1,5"
// gives fallback because parsing stops at the comma.
double XmlAttrs::number(std::string_view name, double fallback) const {
  std::string_view v = get(name);
  double out = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  return (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) ? fallback : out;
}

// Gives 0 outside a parse, because parser_ is set only while parseXmlPieces runs.
int XmlHandler::line() const {
  return parser_ ? static_cast<int>(XML_GetCurrentLineNumber(static_cast<XML_Parser>(parser_))) : 0;
}

namespace {

// Vocabularies read here besides the root element's own: the spreadsheet's (transitional
// and strict) and those of the document properties.
bool isReadVocabulary(std::string_view uri) {
  // URIs are compared exactly, so one that differs by case or by a trailing slash counts as
  // foreign, and its names reach handlers expanded.
  return uri == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
         uri == "http://purl.oclc.org/ooxml/spreadsheetml/main" ||
         uri == "http://purl.org/dc/elements/1.1/" || uri == "http://purl.org/dc/terms/" ||
         uri == "http://schemas.openxmlformats.org/package/2006/metadata/core-properties";
}

// depth is that of the declaring element once its start is counted: expat reports declarations
// before the element's start callback, so onNamespaceStart records depth + 1.
struct NamespaceDecl {
  std::string prefix, uri;
  int depth;  // of the element that declares it
};

// Reached from every callback through expat's user-data pointer and from the handler through
// state_. Once problem or unexpected is set, guarded skips all further work, so the first failure
// is the one reported.
struct ParseState {
  XML_Parser parser;
  XmlHandler& handler;
  int maxDepth;
  int depth = 0;
  std::string problem;  // a refusal of ours, with the line it was found at
  int problemLine = 0, problemColumn = 0;
  std::exception_ptr unexpected;  // anything else a handler threw (bad_alloc, ...)
  std::string rootUri;
  std::string lastReadUri;  // the last namespace found to be read: most elements share it
  std::vector<NamespaceDecl> namespaces;
  std::string* keepOut = nullptr;  // an element being copied, and its depth
  int keepDepth = 0;
  bool keepTagOpen = false;

  // Keeps only the first problem, with a 1-based column because expat counts columns from 0.
  // Stopping makes XML_Parse return an error status, and parseXmlPieces checks problem before that
  // status so this message wins.
  void stop(std::string what) {
    if (problem.empty() && !unexpected) {
      problem = std::move(what);
      problemLine = static_cast<int>(XML_GetCurrentLineNumber(parser));
      problemColumn = static_cast<int>(XML_GetCurrentColumnNumber(parser)) + 1;
    }
    XML_StopParser(parser, XML_FALSE);
  }

  // The name a handler receives: the local name for the vocabularies read here.
  std::string_view handlerName(const XML_Char* raw, bool opening) {
    // Nearly every element is in the namespace of the one before: that costs one comparison
    // and a walk over a short local name, which is the price of a load of a large sheet.
    const std::size_t known = lastReadUri.size();
    // The fast path is skipped at depth 1 so that the root's URI always reaches the slow path and
    // is recorded. Requiring the separator right after the URI stops a longer URI that only begins
    // with lastReadUri from matching. For example, with lastReadUri "U", "U\x01row\x01x" yields
    // "row".
    if (depth != 1 && known != 0 && std::strncmp(raw, lastReadUri.data(), known) == 0 &&
        raw[known] == kNamespaceSeparator) {
      const char* local = raw + known + 1;
      std::size_t n = 0;
      while (local[n] != '\0' && local[n] != kNamespaceSeparator) ++n;
      return {local, n};
    }
    const std::string_view name(raw);
    std::size_t sep = name.find(kNamespaceSeparator);
    if (sep == std::string_view::npos) return name;
    std::string_view uri = name.substr(0, sep);
    if (depth == 1 && opening) rootUri = uri;  // a child's end tag is read at depth 1 too
    // A URI that is neither the root's nor a read vocabulary leaves lastReadUri unchanged and
    // returns the whole expanded name, so a foreign col never equals the local "col".
    if (uri != lastReadUri) {
      if (uri != rootUri && !isReadVocabulary(uri)) return name;
      lastReadUri = uri;
    }
    return localName(name);
  }

  // A kept start tag stays open so that an element with no content can close as "/>"; any text or
  // child closes it first with ">".
  void closeKeptTag() {
    if (keepTagOpen) keepOut->push_back('>');
    keepTagOpen = false;
  }

  // withOuterNamespaces is true only for the outermost kept element, which then carries every
  // declaration in scope below the root so that the copy stands alone. Nested kept elements repeat
  // only their own declarations.
  void keepStart(std::string_view name, const XML_Char** atts, bool withOuterNamespaces) {
    closeKeptTag();
    std::string& out = *keepOut;
    out += '<';
    out += qualifiedName(name);
    for (const NamespaceDecl& d : namespaces) {
      // The root's declarations are the writer's to repeat; those of this element and,
      // for the outermost kept element, those of its ancestors below the root go here.
      if (d.depth == 1 || (!withOuterNamespaces && d.depth != depth)) continue;
      out += d.prefix.empty() ? " xmlns" : " xmlns:";
      out += d.prefix;
      out += "=\"";
      appendXmlEscaped(out, d.uri, true);
      out += '"';
    }
    // Expat with namespace processing does not pass xmlns attributes here, which is why
    // declarations come from namespaces above. qualifiedName restores each attribute's prefix.
    for (const XML_Char** a = atts; a && *a; a += 2) {
      out += ' ';
      out += qualifiedName(a[0]);
      out += "=\"";
      appendXmlEscaped(out, a[1], true);
      out += '"';
    }
    keepTagOpen = true;
  }

  // A tag still open means the element got no content, so it closes as "<x:c .../>" rather than
  // with a separate end tag.
  void keepEnd(std::string_view name) {
    if (keepTagOpen) {
      keepOut->append("/>");
      keepTagOpen = false;
    } else {
      keepOut->append("</").append(qualifiedName(name)).push_back('>');
    }
  }
  // No exception leaves a callback, since it would otherwise unwind through expat's C code. After
  // a recorded failure, every later call does nothing.
  template <class F>
  void guarded(F&& f) {
    if (!problem.empty() || unexpected) return;
    try {
      f();
    } catch (const BadContent& e) {
      stop(e.what());
    } catch (const Refused& e) {  // the model refusing what the file asks is bad content too
      stop(e.what());
    } catch (...) {
      // Any other exception is kept unchanged for parseXmlPieces to rethrow. It leaves problem
      // empty, and stop will not record one afterwards.
      unexpected = std::current_exception();
      XML_StopParser(parser, XML_FALSE);
    }
  }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** atts) {
  auto* st = static_cast<ParseState*>(data);
  // Depth is raised before the check, so with maxDepth 2 the third nested element is refused.
  if (++st->depth > st->maxDepth) {
    st->stop("XML nested deeper than " + std::to_string(st->maxDepth) + " elements");
    return;
  }
  // Inside a kept element the handler is never called; the start tag is only copied.
  if (st->keepOut) {
    st->guarded([&] { st->keepStart(name, atts, false); });
    return;
  }
  st->guarded([&] {
    st->handler.start(st->handlerName(name, true), XmlAttrs(atts));
    // When start called keepElement, the element that has just started becomes the outermost kept
    // one. Its depth is recorded so that onEnd knows where the copy ends.
    if (st->keepOut) {
      st->keepDepth = st->depth;
      st->keepStart(name, atts, true);
    }
  });
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
  auto* st = static_cast<ParseState*>(data);
  // The post-decrement leaves the ending element's own depth in depth, which is the value compared
  // with keepDepth.
  int depth = st->depth--;
  if (st->keepOut) {
    st->guarded([&] { st->keepEnd(name); });
    // The kept element's end tag is copied before keepOut is cleared, and the handler never sees
    // that end.
    if (depth == st->keepDepth) st->keepOut = nullptr;
    return;
  }
  st->guarded([&] { st->handler.end(st->handlerName(name, false)); });
}

// Expat may split one text node over several calls; inside a kept element each piece closes any
// open tag and is re-escaped as element content.
void XMLCALL onText(void* data, const XML_Char* s, int len) {
  auto* st = static_cast<ParseState*>(data);
  std::string_view t(s, static_cast<std::size_t>(len));
  if (st->keepOut) {
    st->guarded([&] {
      st->closeKeptTag();
      appendXmlEscaped(*st->keepOut, t, false);
    });
    return;
  }
  st->guarded([&] { st->handler.text(t); });
}

void XMLCALL onNamespaceStart(void* data, const XML_Char* prefix, const XML_Char* uri) {
  auto* st = static_cast<ParseState*>(data);
  // A missing prefix (the default namespace) and a missing uri (an undeclaration) are both stored
  // as empty strings.
  st->guarded([&] { st->namespaces.push_back({prefix ? prefix : "", uri ? uri : "", st->depth + 1}); });
}

// Removes the newest declaration of the prefix, whose scope is ending, so an outer declaration of
// the same prefix is back in scope. std::next(it).base() is the forward iterator to the same
// element.
void XMLCALL onNamespaceEnd(void* data, const XML_Char* prefix) {
  auto* st = static_cast<ParseState*>(data);
  std::string_view p = prefix ? prefix : "";
  for (auto it = st->namespaces.rbegin(); it != st->namespaces.rend(); ++it)
    if (it->prefix == p) {
      st->namespaces.erase(std::next(it).base());
      break;
    }
}

void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  // Refuses at the start of the DOCTYPE, before any entity declarations inside it are read.
  static_cast<ParseState*>(data)->stop("a DOCTYPE declaration is not allowed in a workbook part");
}

}  // namespace

void XmlHandler::keepElement(std::string& out) {
  // Meant for use inside start: onStart checks keepOut right after start returns and begins the
  // copy with the element that just started.
  if (state_) static_cast<ParseState*>(state_)->keepOut = &out;
}

// Unlike keepStart, this includes the root's declarations and those of every open ancestor, in
// declaration order. It returns an empty string outside a parse.
std::string XmlHandler::namespacesInScope() const {
  std::string out;
  if (!state_) return out;
  for (const NamespaceDecl& d : static_cast<ParseState*>(state_)->namespaces) {
    out += d.prefix.empty() ? " xmlns" : " xmlns:";
    out += d.prefix;
    out += "=\"";
    appendXmlEscaped(out, d.uri, true);
    out += '"';
  }
  return out;
}

void parseXmlPieces(const XmlPieces& source, XmlHandler& handler, const std::string& file,
                    const std::string& part, int maxDepth) {
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(
      XML_ParserCreateNS("UTF-8", kNamespaceSeparator), XML_ParserFree);
  if (!parser) throw std::bad_alloc();
  // Triplets make expat append each prefix, which qualifiedName needs to write kept elements back
  // with their original prefixes.
  XML_SetReturnNSTriplet(parser.get(), XML_TRUE);
  ParseState st{parser.get(), handler, maxDepth};
  handler.parser_ = parser.get();
  handler.state_ = &st;
  // Clears the handler's pointers on every exit, including a throw, so line, keepElement and
  // namespacesInScope do nothing once st and the parser are gone.
  struct Detach {
    XmlHandler& h;
    ~Detach() { h.parser_ = nullptr, h.state_ = nullptr; }
  } detach{handler};
  XML_SetUserData(parser.get(), &st);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);
  XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);
  XML_SetNamespaceDeclHandler(parser.get(), onNamespaceStart, onNamespaceEnd);

  XML_Status status = XML_STATUS_OK;
  // The feed returns false once parsing has failed, so a source can stop producing early.
  source([&](std::string_view piece) {
    // expat takes int lengths: large pieces go in slices.
    constexpr std::size_t kSlice = 1 << 26;
    // A 150 MiB piece goes in as slices of 64, 64 and 22 MiB.
    while (!piece.empty() && status == XML_STATUS_OK) {
      std::size_t n = piece.size() < kSlice ? piece.size() : kSlice;
      status = XML_Parse(parser.get(), piece.data(), static_cast<int>(n), XML_FALSE);
      piece.remove_prefix(n);
    }
    return status == XML_STATUS_OK;
  });
  // The final call lets expat report an unclosed element or an empty document.
  if (status == XML_STATUS_OK) status = XML_Parse(parser.get(), nullptr, 0, XML_TRUE);

  // Checked in this order because a stop also leaves status as an error: a kept exception comes
  // first, then our own refusal, and expat's message only when neither exists.
  if (st.unexpected) std::rethrow_exception(st.unexpected);
  if (!st.problem.empty()) throw FileError(file, part, st.problemLine, st.problemColumn, st.problem);
  if (status != XML_STATUS_OK) {
    int line = static_cast<int>(XML_GetCurrentLineNumber(parser.get()));
    int column = static_cast<int>(XML_GetCurrentColumnNumber(parser.get())) + 1;
    throw FileError(file, part, line, column,
                    std::string("malformed XML: ") + XML_ErrorString(XML_GetErrorCode(parser.get())));
  }
}

void parseXml(std::string_view xml, XmlHandler& handler, const std::string& file, const std::string& part,
              int maxDepth) {
  // One piece is fed, so the feed's result has nothing left to stop.
  parseXmlPieces([xml](const std::function<bool(std::string_view)>& feed) { feed(xml); }, handler, file, part,
                 maxDepth);
}

}  // namespace engine::xlsx
