#include "engine/model/row_table.h"

#include <algorithm>

namespace engine {
namespace {

// Late cells join their row at this many: a pass over a full row of 16,384 cells per 64 cells
// keeps writing it right to left within a few times the cost of writing it in order.
constexpr std::size_t kLateCells = 64;

auto byColumn = [](const CellEntry& e, int col) { return e.col < col; };

}  // namespace

RowTable::RowTable() = default;
RowTable::~RowTable() = default;
RowTable::RowTable(RowTable&&) noexcept = default;
RowTable& RowTable::operator=(RowTable&&) noexcept = default;

const RowTable::Page* RowTable::pageOf(int index) const {
  const auto d = static_cast<std::size_t>(index >> (kPageBits + kDirectoryBits));
  if (d >= directories_.size() || !directories_[d]) return nullptr;
  return directories_[d]
      ->pages[static_cast<std::size_t>((index >> kPageBits) & ((1 << kDirectoryBits) - 1))]
      .get();
}

inline RowStore* RowTable::lookup(int row) const {
  if (row == lastFoundRow_) return lastFound_;
  if (row < 1 || row > last_) return nullptr;
  const Page* page = pageOf(row - 1);
  if (!page) return nullptr;
  const std::uint8_t slot = page->slot[static_cast<std::size_t>((row - 1) & (kPageRows - 1))];
  if (!slot) return nullptr;
  lastFoundRow_ = row;
  lastFound_ = const_cast<RowStore*>(&page->rows[slot - 1u]);
  return lastFound_;
}

RowStore* RowTable::find(int row) {
  if (row == lateRow_) joinLateCells();
  return lookup(row);
}

const RowStore* RowTable::find(int row) const {
  if (row == lateRow_) joinLateCells();
  return lookup(row);
}

RowStore& RowTable::touch(int row) {
  if (row == lateRow_) joinLateCells();
  if (RowStore* r = lookup(row)) return *r;
  const int index = row - 1;
  const auto d = static_cast<std::size_t>(index >> (kPageBits + kDirectoryBits));
  if (d >= directories_.size()) directories_.resize(d + 1);
  if (!directories_[d]) directories_[d] = std::make_unique<Directory>();
  auto& page =
      directories_[d]->pages[static_cast<std::size_t>((index >> kPageBits) & ((1 << kDirectoryBits) - 1))];
  if (!page) page = std::make_unique<Page>();
  forgetLastFound();
  page->rows.emplace_back();
  page->slot[static_cast<std::size_t>(index & (kPageRows - 1))] =
      static_cast<std::uint8_t>(page->rows.size());
  last_ = std::max(last_, row);
  return page->rows.back();
}

RowTable::Touched RowTable::touchCell(int row, int col) {
  if (lateRow_ && lateRow_ != row) joinLateCells();
  // Not touch(): that would join the late cells this write may be adding to.
  RowStore* store = lookup(row);
  if (!store) store = &touch(row);  // a row with late cells exists, so none are joined here
  auto& cells = store->cells;
  // A new cell takes the format in force where it appears, as typing into a formatted row or
  // column does.
  auto fresh = [&] {
    Cell c;
    if (store->info.style) c.style = *store->info.style;
    return c;
  };
  const bool needsColumnStyle = !store->info.style;
  if (lateRow_ != row) {  // the usual case: a cell at the end of its row, new or again
    if (cells.empty() || cells.back().col < col)
      return {cells.emplace_back(CellEntry{col, fresh()}).cell, needsColumnStyle};
    if (cells.back().col == col) return {cells.back().cell, false};
  }
  auto it = std::lower_bound(cells.begin(), cells.end(), col, byColumn);
  if (it != cells.end() && it->col == col) return {it->cell, false};
  auto lateIt = std::lower_bound(late_.begin(), late_.end(), col, byColumn);
  if (lateIt != late_.end() && lateIt->col == col) return {lateIt->cell, false};
  if (it == cells.end()) return {cells.emplace_back(CellEntry{col, fresh()}).cell, needsColumnStyle};
  lateRow_ = row;
  lateIt = late_.insert(lateIt, CellEntry{col, fresh()});
  if (late_.size() < kLateCells) return {lateIt->cell, needsColumnStyle};
  joinLateCells();
  return {std::lower_bound(cells.begin(), cells.end(), col, byColumn)->cell, needsColumnStyle};
}

void RowTable::joinLateCells() const {
  if (!lateRow_) return;
  auto& cells = lookup(lateRow_)->cells;
  // Merged from the back into the grown row, so each cell moves once.
  std::size_t i = cells.size(), j = late_.size(), k = i + j;
  cells.resize(k);
  while (j > 0) {
    if (i > 0 && cells[i - 1].col > late_[j - 1].col) cells[--k] = std::move(cells[--i]);
    else cells[--k] = std::move(late_[--j]);
  }
  late_.clear();
  lateRow_ = 0;
}

int RowTable::next(int row) const {
  for (int i = std::max(row, 0); i < last_;) {  // i: the index (row - 1) of the candidate
    if (const Page* page = pageOf(i)) {
      for (int j = i & (kPageRows - 1); j < kPageRows; ++j)
        if (page->slot[static_cast<std::size_t>(j)]) return (i & ~(kPageRows - 1)) + j + 1;
    }
    i = (i | (kPageRows - 1)) + 1;
  }
  return 0;
}

int RowTable::previous(int row) const {
  for (int i = std::min(row - 1, last_) - 1; i >= 0;) {
    if (const Page* page = pageOf(i)) {
      for (int j = i & (kPageRows - 1); j >= 0; --j)
        if (page->slot[static_cast<std::size_t>(j)]) return (i & ~(kPageRows - 1)) + j + 1;
    }
    i = (i & ~(kPageRows - 1)) - 1;
  }
  return 0;
}

void RowTable::erase(int first, int count) {
  joinLateCells();
  RowTable kept;
  for (int row = next(0); row; row = next(row)) {
    if (row >= first && row - first < count) continue;
    kept.touch(row < first ? row : row - count) = std::move(*lookup(row));
  }
  *this = std::move(kept);
  forgetLastFound();
}

}  // namespace engine
