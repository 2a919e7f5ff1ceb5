#include "engine/xlsx/xml_writer.h"

#include <charconv>
#include <cmath>

#include "engine/base/unicode.h"

namespace engine::xlsx {

namespace {

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "_x0041_" at `at`: the form OOXML uses for characters XML 1.0 cannot hold.
bool isEscapeAt(std::string_view s, std::size_t at) {
  return at + 7 <= s.size() && s[at] == '_' && (s[at + 1] == 'x' || s[at + 1] == 'X') && isHex(s[at + 2]) &&
         isHex(s[at + 3]) && isHex(s[at + 4]) && isHex(s[at + 5]) && s[at + 6] == '_';
}

// "_x0041" at `at`, whatever follows.
bool startsLikeEscape(std::string_view s, std::size_t at) {
  return at + 6 <= s.size() && s[at] == '_' && (s[at + 1] == 'x' || s[at + 1] == 'X') && isHex(s[at + 2]) &&
         isHex(s[at + 3]) && isHex(s[at + 4]) && isHex(s[at + 5]);
}

void appendEscape(std::string& out, unsigned code) {
  const char* digits = "0123456789ABCDEF";
  out += "_x";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(code >> shift) & 15]);
  out.push_back('_');
}

}  // namespace

void XmlOut::escaped(std::string_view t, bool inAttribute) {
  // The model holds valid UTF-8 only; should a byte slip through, its file must still load, so
  // it is written as U+FFFD rather than as bytes no XML reader accepts.
  if (auto bad = invalidUtf8At(t)) {
    std::string clean(t.substr(0, *bad));
    for (std::size_t i = *bad; i < t.size();) {
      const auto next = invalidUtf8At(t.substr(i));
      if (next && *next == 0) {
        appendUtf8(clean, 0xFFFD);
        ++i;
      } else {
        const std::size_t good = next ? *next : t.size() - i;
        clean.append(t.substr(i, good));
        i += good;
      }
    }
    return escaped(clean, inAttribute);
  }
  std::size_t plain = 0;
  auto flush = [&](std::size_t upTo) { s_.append(t.substr(plain, upTo - plain)); };
  for (std::size_t i = 0; i < t.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    const char* rep = nullptr;
    switch (c) {
      case '&':
        rep = "&amp;";
        break;
      case '<':
        rep = "&lt;";
        break;
      case '>':
        rep = "&gt;";
        break;
      case '"':
        if (inAttribute) rep = "&quot;";
        break;
      case '\n':
        if (inAttribute) rep = "&#10;";
        break;
      case '\r':
        rep = "&#13;";
        break;
      case '\t':
        if (inAttribute) rep = "&#9;";
        break;
      default:
        break;
    }
    if (rep) {
      flush(i);
      s_.append(rep);
      plain = i + 1;
    } else if (c < 0x20 && c != '\n' && c != '\t') {
      flush(i);
      appendEscape(s_, c);
      plain = i + 1;
    } else if (c == 0xEF && i + 2 < t.size() && t[i + 1] == '\xBF' &&
               (t[i + 2] == '\xBE' || t[i + 2] == '\xBF')) {
      // U+FFFE and U+FFFF are characters, but not ones XML 1.0 may carry.
      flush(i);
      appendEscape(s_, t[i + 2] == '\xBE' ? 0xFFFE : 0xFFFF);
      plain = i + 3;
      i += 2;
    } else if (c == '_' && startsLikeEscape(t, i)) {
      // A literal "_x0041_" must not read back as "A": escape its underscore. Six characters
      // are enough, since the seventh may be the start of an escape written after it.
      flush(i);
      appendEscape(s_, '_');
      plain = i + 1;
    }
  }
  flush(t.size());
}

XmlOut& XmlOut::text(std::string_view t) {
  escaped(t, false);
  return *this;
}

XmlOut& XmlOut::attr(std::string_view name, std::string_view value) {
  s_.push_back(' ');
  s_.append(name);
  s_.append("=\"");
  escaped(value, true);
  s_.push_back('"');
  return *this;
}

XmlOut& XmlOut::attr(std::string_view name, long long value) {
  s_.push_back(' ');
  s_.append(name);
  s_.append("=\"");
  integer(value);
  s_.push_back('"');
  return *this;
}

XmlOut& XmlOut::attrNumber(std::string_view name, double value) {
  s_.push_back(' ');
  s_.append(name);
  s_.append("=\"");
  number(value);
  s_.push_back('"');
  return *this;
}

XmlOut& XmlOut::number(double value) {
  appendXmlNumber(s_, value);
  return *this;
}

XmlOut& XmlOut::integer(long long value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  s_.append(buf, r.ptr);
  return *this;
}

bool XmlOut::needsPreserve(std::string_view t) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  return !t.empty() && (space(t.front()) || space(t.back()));
}

void appendXmlNumber(std::string& out, double value) {
  if (!std::isfinite(value)) value = 0;  // the model never holds these; never write them
  if (value == 0) value = 0;             // no "-0"
  char buf[32];
  // Most numbers of a sheet are whole. One whose last digit is not 0 has no shorter form than
  // its digits, which integer formatting writes several times faster.
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
    const auto whole = static_cast<long long>(value);
    if (whole % 10 != 0) {
      out.append(buf, std::to_chars(buf, buf + sizeof buf, whole).ptr);
      return;
    }
  }
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars writes "1e+20"; desktop spreadsheets write "1E+20".
  for (char* p = buf; p != r.ptr; ++p)
    if (*p == 'e') *p = 'E';
  out.append(buf, r.ptr);
}

std::string formatXmlNumber(double value) {
  std::string s;
  appendXmlNumber(s, value);
  return s;
}

void unescapeOoxml(std::string& t) {
  std::size_t first = t.find("_x");
  if (first == std::string::npos) first = t.find("_X");
  if (first == std::string::npos) return;
  auto codeAt = [&](std::size_t i) {
    unsigned code = 0;
    std::from_chars(t.data() + i + 2, t.data() + i + 6, code, 16);
    return code;
  };
  std::string out = t.substr(0, first);
  for (std::size_t i = first; i < t.size();) {
    if (!isEscapeAt(t, i)) {
      out.push_back(t[i++]);
      continue;
    }
    const unsigned code = codeAt(i);
    if (code >= 0xD800 && code <= 0xDBFF && isEscapeAt(t, i + 7) && codeAt(i + 7) >= 0xDC00 &&
        codeAt(i + 7) <= 0xDFFF) {
      // A character beyond the BMP, escaped as its UTF-16 surrogate pair.
      appendUtf8(out, 0x10000 + ((code - 0xD800) << 10) + (codeAt(i + 7) - 0xDC00));
      i += 14;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      // Half a pair is no character: the text keeps the escape as it stands.
      out.append(t, i, 7);
      i += 7;
    } else {
      appendUtf8(out, code);
      i += 7;
    }
  }
  t = std::move(out);
}

}  // namespace engine::xlsx
