#include "engine/xlsx/xml_reader.h"

#include <expat.h>

#include <charconv>
#include <exception>
#include <functional>
#include <memory>

#include "engine/model/errors.h"
#include "engine/xlsx/xlsx.h"

namespace engine::xlsx {

std::string_view localName(std::string_view name) {
  std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char* XmlAttrs::find(std::string_view name) const {
  for (const char** a = raw_; a && *a; a += 2)
    if (localName(*a) == name) return a[1];
  return nullptr;
}

bool XmlAttrs::flag(std::string_view name, bool fallback) const {
  std::string_view v = get(name);
  if (v == "1" || v == "true") return true;
  if (v == "0" || v == "false") return false;
  return fallback;
}

long long XmlAttrs::integer(std::string_view name, long long fallback) const {
  std::string_view v = get(name);
  long long out = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  return (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) ? fallback : out;
}

double XmlAttrs::number(std::string_view name, double fallback) const {
  std::string_view v = get(name);
  double out = 0;
  auto r = std::from_chars(v.data(), v.data() + v.size(), out);
  return (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) ? fallback : out;
}

int XmlHandler::line() const {
  return parser_ ? static_cast<int>(XML_GetCurrentLineNumber(static_cast<XML_Parser>(parser_))) : 0;
}

namespace {

struct ParseState {
  XML_Parser parser;
  XmlHandler& handler;
  int maxDepth;
  int depth = 0;
  std::string problem;             // a refusal of ours, with the line it was found at
  int problemLine = 0;
  std::exception_ptr unexpected;   // anything else a handler threw (bad_alloc, ...)

  void stop(std::string what) {
    if (problem.empty() && !unexpected) {
      problem = std::move(what);
      problemLine = static_cast<int>(XML_GetCurrentLineNumber(parser));
    }
    XML_StopParser(parser, XML_FALSE);
  }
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
      unexpected = std::current_exception();
      XML_StopParser(parser, XML_FALSE);
    }
  }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** atts) {
  auto* st = static_cast<ParseState*>(data);
  if (++st->depth > st->maxDepth) {
    st->stop("XML nested deeper than " + std::to_string(st->maxDepth) + " elements");
    return;
  }
  st->guarded([&] { st->handler.start(localName(name), XmlAttrs(atts)); });
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
  auto* st = static_cast<ParseState*>(data);
  --st->depth;
  st->guarded([&] { st->handler.end(localName(name)); });
}

void XMLCALL onText(void* data, const XML_Char* s, int len) {
  auto* st = static_cast<ParseState*>(data);
  st->guarded([&] { st->handler.text(std::string_view(s, static_cast<std::size_t>(len))); });
}

void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  static_cast<ParseState*>(data)->stop("a DOCTYPE declaration is not allowed in a workbook part");
}

}  // namespace

void parseXmlPieces(const XmlPieces& source, XmlHandler& handler, const std::string& file,
                    const std::string& part, int maxDepth) {
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> parser(XML_ParserCreate("UTF-8"),
                                                                XML_ParserFree);
  if (!parser) throw std::bad_alloc();
  ParseState st{parser.get(), handler, maxDepth};
  handler.parser_ = parser.get();
  struct Detach {
    XmlHandler& h;
    ~Detach() { h.parser_ = nullptr; }
  } detach{handler};
  XML_SetUserData(parser.get(), &st);
  XML_SetElementHandler(parser.get(), onStart, onEnd);
  XML_SetCharacterDataHandler(parser.get(), onText);
  XML_SetStartDoctypeDeclHandler(parser.get(), onDoctype);

  XML_Status status = XML_STATUS_OK;
  source([&](std::string_view piece) {
    // expat takes int lengths: large pieces go in slices.
    constexpr std::size_t kSlice = 1 << 26;
    while (!piece.empty() && status == XML_STATUS_OK) {
      std::size_t n = piece.size() < kSlice ? piece.size() : kSlice;
      status = XML_Parse(parser.get(), piece.data(), static_cast<int>(n), XML_FALSE);
      piece.remove_prefix(n);
    }
    return status == XML_STATUS_OK;
  });
  if (status == XML_STATUS_OK) status = XML_Parse(parser.get(), nullptr, 0, XML_TRUE);

  if (st.unexpected) std::rethrow_exception(st.unexpected);
  if (!st.problem.empty()) throw FileError(file, part, st.problemLine, st.problem);
  if (status != XML_STATUS_OK) {
    int line = static_cast<int>(XML_GetCurrentLineNumber(parser.get()));
    throw FileError(file, part, line,
                    std::string("malformed XML: ") + XML_ErrorString(XML_GetErrorCode(parser.get())));
  }
}

void parseXml(std::string_view xml, XmlHandler& handler, const std::string& file, const std::string& part,
              int maxDepth) {
  parseXmlPieces([xml](const std::function<bool(std::string_view)>& feed) { feed(xml); }, handler, file, part,
                 maxDepth);
}

}  // namespace engine::xlsx
