#include "library/host/office/cell_buffer.h"

#include <charconv>

#include "engine/model/typed_input.h"
#include "library/host/office/formula_syntax.h"

namespace host::office {

namespace {

// The shortest text that reads back as the same double, in the English form the office's
// array write reads.
std::string exactNumber(double d) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(d);
}

bool isDateFormat(const std::string& format) {
  return format.find('y') != std::string::npos || format.find('d') != std::string::npos;
}

}  // namespace

CellContent CellContent::typed(std::string_view text, bool r1c1, int row, int column) {
  CellContent c;
  if (text.empty()) return c;
  if (r1c1 && text.size() > 1 && text.front() == '=') {
    c.kind = Kind::Formula;
    c.text = officeFormula(text, true, {row, column});
    return c;
  }
  const engine::TypedInput in = engine::readTypedInput(text);
  if (in.isFormula) {
    c.kind = Kind::Formula;
    c.text = officeFormula(in.formulaText, false, {row, column});
    return c;
  }
  switch (in.value.type()) {
    case engine::Value::Type::Empty:
      return c;
    case engine::Value::Type::Number:
      c.kind = Kind::Number;
      c.number = in.value.asNumber();
      break;
    case engine::Value::Type::Boolean:
      c.kind = Kind::Number;
      c.number = in.value.asBoolean() ? 1 : 0;
      break;
    case engine::Value::Type::Text:
      c.kind = Kind::Text;
      c.text = in.value.asText();
      break;
    case engine::Value::Type::Error:
      c.kind = Kind::Text;
      c.text = std::string(text);
      break;
  }
  c.numberFormat = in.numberFormat;
  c.date = c.kind == Kind::Number && in.numberFormat && isDateFormat(*in.numberFormat);
  return c;
}

CellContent CellContent::value(const Variant& v, int row, int column) {
  CellContent c;
  switch (v.type()) {
    case Variant::Type::Empty:
      return c;
    case Variant::Type::Text:
      return typed(v.asText(), false, row, column);
    case Variant::Type::Date:
      if (v.asNumber() == static_cast<double>(static_cast<long long>(v.asNumber())))
        return typed(v.toText(), false, row, column);  // a whole date is typed: it gets a date format
      c.kind = Kind::Number;
      c.number = v.asNumber();
      return c;
    case Variant::Type::Number:
      c.kind = Kind::Number;
      c.number = v.asNumber();
      return c;
    case Variant::Type::Boolean:
      c.kind = Kind::Number;
      c.number = v.asBoolean() ? 1 : 0;
      return c;
    case Variant::Type::Error:
      c.kind = Kind::Text;
      c.text = v.toText();
      return c;
  }
  return c;
}

std::optional<std::string> CellContent::arrayText() const {
  switch (kind) {
    case Kind::Empty:
      return std::string();
    case Kind::Number:
      return exactNumber(number);
    case Kind::Formula:
      return text;
    case Kind::Text: {
      // The office reads an array text as typed: a text that would read as something else
      // than itself goes alone.
      const engine::TypedInput in = engine::readTypedInput(text);
      if (!in.isFormula && in.value.isText() && in.value.asText() == text && !text.empty() &&
          text.front() != '\'')
        return text;
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<Variant> CellContent::constant() const {
  switch (kind) {
    case Kind::Empty:
      return Variant();
    case Kind::Number:
      return date ? Variant::date(number) : Variant(number);
    case Kind::Text:
      return Variant(text);
    case Kind::Formula:
      return std::nullopt;
  }
  return std::nullopt;
}

const CellContent* PendingWrites::find(int row, int column) const {
  auto it = cells_.find({row, column});
  return it == cells_.end() ? nullptr : &it->second;
}

std::vector<PendingWrites::Block> PendingWrites::blocks() const {
  // Runs first: neighbouring cells of one row.
  struct Run {
    int row, first, last;
    std::vector<const CellContent*> cells;
  };
  std::vector<Run> runs;
  for (const auto& [at, content] : cells_) {
    if (!runs.empty() && runs.back().row == at.first && runs.back().last + 1 == at.second) {
      runs.back().last = at.second;
      runs.back().cells.push_back(&content);
    } else {
      runs.push_back({at.first, at.second, at.second, {&content}});
    }
  }
  // Then runs over the same columns in consecutive rows become one rectangle.
  std::vector<Block> blocks;
  std::map<std::pair<int, int>, std::size_t> open;  // (first, last) column -> block growing downwards
  for (auto& run : runs) {
    auto it = open.find({run.first, run.last});
    if (it != open.end() && blocks[it->second].area.lastRow + 1 == run.row) {
      Block& b = blocks[it->second];
      b.area.lastRow = run.row;
      b.cells.insert(b.cells.end(), run.cells.begin(), run.cells.end());
      continue;
    }
    open[{run.first, run.last}] = blocks.size();
    blocks.push_back({Area{run.row, run.first, run.row, run.last}, std::move(run.cells)});
  }
  return blocks;
}

std::pair<int, int> ReadCache::blockOrigin(int row, int column) {
  return {(row - 1) / kRows * kRows + 1, (column - 1) / kColumns * kColumns + 1};
}

bool ReadCache::hasBlock(int row, int column) const { return blocks_.count(blockOrigin(row, column)) > 0; }

const ReadCell* ReadCache::find(int row, int column) const {
  const auto origin = blockOrigin(row, column);
  auto it = blocks_.find(origin);
  if (it == blocks_.end()) return nullptr;
  return &it->second[static_cast<std::size_t>(row - origin.first) * kColumns +
                     static_cast<std::size_t>(column - origin.second)];
}

void ReadCache::storeBlock(int row, int column, std::vector<ReadCell> cells) {
  blocks_[blockOrigin(row, column)] = std::move(cells);
}

void ReadCache::written(int row, int column, const CellContent& content) {
  const auto origin = blockOrigin(row, column);
  auto it = blocks_.find(origin);
  if (it == blocks_.end()) return;
  ReadCell& cell = it->second[static_cast<std::size_t>(row - origin.first) * kColumns +
                              static_cast<std::size_t>(column - origin.second)];
  auto value = content.constant();
  // A number written into a cell that shows dates reads as a date.
  if (value && value->isNumber() && cell.known && cell.value.isDate())
    value = Variant::date(value->asNumber());
  cell.known = true;
  cell.formula = !value;
  cell.value = value.value_or(Variant());
  cell.content = content.text;
}

}  // namespace host::office
