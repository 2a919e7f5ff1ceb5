#include "template/builder/kit.h"

#include <cmath>
#include <stdexcept>

#include "engine/base/address.h"
#include "engine/formula/formula.h"

namespace xlt {

using engine::BorderStyle;
using engine::CellAddr;
using engine::RangeAddr;

engine::RangeAddr block(std::string_view where) {
  auto r = engine::parseA1Range(where);
  if (!r) throw std::invalid_argument("not a cell or block: " + std::string(where));
  return *r;
}

engine::CellAddr cell(std::string_view where) {
  auto a = engine::parseA1Cell(where);
  if (!a) throw std::invalid_argument("not a cell: " + std::string(where));
  return *a;
}

// ---------------------------------------------------------------- Look

Look::Look() {
  style_.font.name = std::string(kFont);
  style_.font.size = 10.5;
  style_.alignment.vertical = engine::VAlign::Center;
}

Look& Look::size(double points) {
  style_.font.size = points;
  return *this;
}
Look& Look::bold() {
  style_.font.bold = true;
  return *this;
}
Look& Look::color(int i) {
  style_.font.color = engine::Color::indexed(i);
  return *this;
}
Look& Look::fill(int i) {
  style_.fill.pattern = engine::Pattern::Solid;
  style_.fill.foreground = engine::Color::indexed(i);
  return *this;
}
Look& Look::left() {
  style_.alignment.horizontal = engine::HAlign::Left;
  return *this;
}
Look& Look::center() {
  style_.alignment.horizontal = engine::HAlign::Center;
  return *this;
}
Look& Look::right() {
  style_.alignment.horizontal = engine::HAlign::Right;
  return *this;
}
Look& Look::top() {
  style_.alignment.vertical = engine::VAlign::Top;
  return *this;
}
Look& Look::bottom() {
  style_.alignment.vertical = engine::VAlign::Bottom;
  return *this;
}
Look& Look::wrap() {
  style_.alignment.wrap = true;
  return *this;
}
Look& Look::format(std::string_view f) {
  style_.numberFormat = std::string(f);
  return *this;
}
Look& Look::unlocked() {
  style_.locked = false;
  return *this;
}

namespace looks {
Look title() { return Look().size(18).bold().center(); }
Look label() { return Look().size(10).center().wrap(); }
Look fieldLeft() { return Look().size(10).left().wrap(); }
Look note() { return Look().size(9).color(16).left().wrap(); }
Look section() { return Look().size(10.5).bold().left(); }
Look caption() { return Look().size(10).bold().center().wrap(); }
Look signature() { return Look().size(10).left().top().wrap(); }
}  // namespace looks

// ---------------------------------------------------------------- Paper

Paper::Paper(engine::Worksheet& sheet) : sheet_(sheet) {}

void Paper::look(std::string_view where, const Look& l) {
  const engine::Style& wanted = l.style();
  sheet_.editStyle(block(where), [&](engine::Style& s) {
    const engine::Borders keep = s.borders;
    s = wanted;
    s.borders = keep;
  });
}

namespace {
void mergeIfBlock(engine::Worksheet& ws, const RangeAddr& r) {
  if (r.first != r.last) ws.merge(r);
}
}  // namespace

void Paper::text(std::string_view where, std::string_view t, const Look& l) {
  const RangeAddr r = block(where);
  look(where, l);
  mergeIfBlock(sheet_, r);
  sheet_.setValue(r.first, engine::Value::text(t));
}

void Paper::number(std::string_view where, double value, const Look& l) {
  const RangeAddr r = block(where);
  look(where, l);
  mergeIfBlock(sheet_, r);
  sheet_.setValue(r.first, engine::Value::number(value));
}

void Paper::formula(std::string_view where, std::string_view f, const Look& l) {
  const RangeAddr r = block(where);
  if (f.empty() || f.front() != '=')
    throw std::invalid_argument("a formula starts with '=': " + std::string(f));
  look(where, l);
  mergeIfBlock(sheet_, r);
  sheet_.setFormula(r.first, engine::formula::Formula::parse(f, r.first, engine::formula::Notation::A1));
}

void Paper::field(std::string_view where, const Look& l) {
  look(where, l);
  mergeIfBlock(sheet_, block(where));
}

namespace {
engine::BorderSide side(BorderStyle s) { return engine::BorderSide{s, engine::Color::automatic()}; }
}  // namespace

void Paper::grid(std::string_view where, BorderStyle s) {
  sheet_.editStyle(block(where), [&](engine::Style& st) {
    st.borders.left = st.borders.right = st.borders.top = st.borders.bottom = side(s);
  });
}

void Paper::outline(std::string_view where, BorderStyle s) {
  const RangeAddr r = block(where);
  auto edge = [&](RangeAddr part, auto setter) { sheet_.editStyle(part, setter); };
  edge({r.first, {r.first.row, r.last.col}}, [&](engine::Style& st) { st.borders.top = side(s); });
  edge({{r.last.row, r.first.col}, r.last}, [&](engine::Style& st) { st.borders.bottom = side(s); });
  edge({r.first, {r.last.row, r.first.col}}, [&](engine::Style& st) { st.borders.left = side(s); });
  edge({{r.first.row, r.last.col}, r.last}, [&](engine::Style& st) { st.borders.right = side(s); });
}

void Paper::lineBelow(std::string_view where, BorderStyle s) {
  sheet_.editStyle(block(where), [&](engine::Style& st) { st.borders.bottom = side(s); });
}

void Paper::lineAbove(std::string_view where, BorderStyle s) {
  sheet_.editStyle(block(where), [&](engine::Style& st) { st.borders.top = side(s); });
}

void Paper::widths(std::string_view firstColumn, const std::vector<double>& ws) {
  widths(firstColumn, std::span<const double>(ws));
}

void Paper::widths(std::string_view firstColumn, std::span<const double> ws) {
  auto col = engine::parseColumnName(firstColumn);
  if (!col) throw std::invalid_argument("not a column: " + std::string(firstColumn));
  int c = *col;
  for (double w : ws) {
    sheet_.setColumnWidth(c, c, w);
    ++c;
  }
}

void Paper::pageSizes(const layout::PageLayout& page) {
  widths("A", page.columnWidths);
  heights(1, page.pageRows(), page.rowHeight);
  for (const layout::RowHeight& h : page.pageRowHeights) height(1 + h.offset, h.points);
}

void Paper::width(std::string_view columns, double w) {
  const auto colon = columns.find(':');
  auto first = engine::parseColumnName(columns.substr(0, colon));
  auto last = colon == std::string_view::npos ? first : engine::parseColumnName(columns.substr(colon + 1));
  if (!first || !last) throw std::invalid_argument("not columns: " + std::string(columns));
  sheet_.setColumnWidth(*first, *last, w);
}

void Paper::height(int row, double points) { sheet_.setRowHeight(row, row, points); }

void Paper::heights(int firstRow, int lastRow, double points) {
  sheet_.setRowHeight(firstRow, lastRow, points);
}

void Paper::printA4(bool landscape, int pagesTall, double sideCm, double topCm) {
  constexpr double kInchPerCm = 1 / 2.54;
  auto& p = sheet_.pageSetup();
  p.paperSize = 9;
  p.landscape = landscape;
  p.fitToPage = true;
  p.fitToWidth = 1;
  p.fitToHeight = pagesTall;
  p.marginLeft = p.marginRight = sideCm * kInchPerCm;
  p.marginTop = p.marginBottom = topCm * kInchPerCm;
  p.marginHeader = p.marginFooter = 0.8 * kInchPerCm;
  p.centerHorizontally = true;
}

// ---------------------------------------------------------------- text metrics

double wrappedHeight(std::string_view text, double widthUnits, double fontPoints) {
  // One column unit is about the width of a digit of the 11-point default font: 5.25 points.
  // A CJK character is as wide as the font is tall; other characters about half of that.
  const double lineWidth = std::max(1.0, widthUnits * 5.25 - 6);
  int lines = 1;
  double used = 0;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    i += static_cast<std::size_t>(len);
    if (c == '\n') {
      ++lines;
      used = 0;
      continue;
    }
    const double w = len >= 3 ? fontPoints : fontPoints * 0.55;
    if (used + w > lineWidth) {
      ++lines;
      used = 0;
    }
    used += w;
  }
  return std::ceil(lines * fontPoints * 1.4 + 5);
}

}  // namespace xlt
