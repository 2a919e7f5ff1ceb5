#include "desktop/print/pdf_text.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QFont>
#include <QRawFont>

namespace print {

namespace {

// Code points below the ideographs and the full-width forms whose glyph they share in the CJK
// faces the painter falls back on (radicals, a division slash for ／, a wave dash for ～),
// mapped to the ideograph or full-width form that CJK text means. Found by asking the faces
// themselves, once per process.
constexpr char32_t kSharedFirst = 0x2000, kSharedLast = 0x33FF;

const std::unordered_map<unsigned, unsigned>& sharedGlyphs() {
  static const std::unordered_map<unsigned, unsigned> map = [] {
    std::unordered_map<unsigned, unsigned> m;
    QString lower, meant;
    std::vector<unsigned> meantCodes;
    for (char32_t c = kSharedFirst; c <= kSharedLast; ++c) lower += QString::fromUcs4(&c, 1);
    for (char32_t c = 0x4E00; c <= 0x9FFF; ++c) meantCodes.push_back(c);
    for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) meantCodes.push_back(c);
    for (unsigned c : meantCodes) {
      const char32_t u = c;
      meant += QString::fromUcs4(&u, 1);
    }
    for (const char* family : {"Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Serif CJK SC"}) {
      const QRawFont font = QRawFont::fromFont(QFont(QString::fromLatin1(family)));
      if (!font.isValid()) continue;
      std::unordered_map<quint32, unsigned> byGlyph;
      const QList<quint32> glyphs = font.glyphIndexesForString(meant);
      for (qsizetype i = 0; i < glyphs.size(); ++i)
        if (glyphs[i] != 0) byGlyph.emplace(glyphs[i], meantCodes[static_cast<std::size_t>(i)]);
      const QList<quint32> lowerGlyphs = font.glyphIndexesForString(lower);
      for (qsizetype i = 0; i < lowerGlyphs.size(); ++i) {
        auto it = byGlyph.find(lowerGlyphs[i]);
        if (lowerGlyphs[i] != 0 && it != byGlyph.end())
          m.emplace(kSharedFirst + static_cast<unsigned>(i), it->second);
      }
    }
    return m;
  }();
  return map;
}

unsigned ideographFor(unsigned code) {
  if (code < kSharedFirst || code > kSharedLast) return code;
  const auto& map = sharedGlyphs();
  auto it = map.find(code);
  return it == map.end() ? code : it->second;
}

bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Rewrites the 4-digit hex token at `at` ("<2F47>") in place when it names a radical.
bool mendToken(std::string& pdf, std::size_t at) {
  if (at + 6 > pdf.size() || pdf[at] != '<' || pdf[at + 5] != '>') return false;
  for (std::size_t i = at + 1; i < at + 5; ++i)
    if (!isHex(pdf[i])) return false;
  const unsigned code = static_cast<unsigned>(std::stoul(pdf.substr(at + 1, 4), nullptr, 16));
  const unsigned mended = ideographFor(code);
  if (mended == code) return false;
  char hex[5];
  std::snprintf(hex, sizeof hex, "%04X", mended);
  pdf.replace(at + 1, 4, hex);
  return true;
}

// One line of a bfrange or bfchar block: "<a> <b> [<x> <y> ...]", "<a> <a> <x>" or "<a> <x>".
// The text each glyph stands for is mended; a range of several code points is left alone.
bool mendLine(std::string& pdf, std::size_t begin, std::size_t end) {
  std::vector<std::size_t> tokens;
  const std::size_t bracket = pdf.find('[', begin);
  const bool array = bracket < end;
  for (std::size_t i = array ? bracket : begin; i < end; ++i)
    if (pdf[i] == '<') tokens.push_back(i);
  bool mended = false;
  if (array) {
    for (std::size_t t : tokens) mended = mendToken(pdf, t) || mended;
  } else if (tokens.size() == 2) {
    mended = mendToken(pdf, tokens[1]);
  } else if (tokens.size() == 3 && pdf.compare(tokens[0], 6, pdf, tokens[1], 6) == 0) {
    mended = mendToken(pdf, tokens[2]);
  }
  return mended;
}

}  // namespace

bool mendCjkTextMaps(std::string& pdf) {
  bool mended = false;
  for (std::size_t at = pdf.find("begincmap"); at != std::string::npos; at = pdf.find("begincmap", at)) {
    const std::size_t end = pdf.find("endcmap", at);
    if (end == std::string::npos) break;
    for (std::size_t line = pdf.find('\n', at); line < end;) {
      const std::size_t next = std::min(pdf.find('\n', line + 1), end);
      mended = mendLine(pdf, line + 1, next) || mended;
      line = next;
    }
    at = end;
  }
  return mended;
}

void mendCjkTextMaps(const std::filesystem::path& file) {
  std::string pdf;
  {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    std::ostringstream s;
    s << in.rdbuf();
    pdf = std::move(s).str();
  }
  if (!mendCjkTextMaps(pdf)) return;
  std::ofstream out(file, std::ios::binary | std::ios::in | std::ios::out);
  out.write(pdf.data(), static_cast<std::streamsize>(pdf.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace print
