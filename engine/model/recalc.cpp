#include "engine/model/recalc.h"

#include <algorithm>
#include <ctime>

#include "engine/base/dates.h"
#include "engine/model/workbook.h"

namespace engine {
namespace {

constexpr std::uint8_t kDirty = 1;
constexpr std::uint8_t kEvaluating = 2;
// Computed by recalculateAll without entering the index: the value is current for this pass,
// the cell stays out of date for everyone after it.
constexpr std::uint8_t kSnapshot = 8;
// The formula's references are in the dependency index. A formula enters the index when it
// is first computed: until then it is out of date anyway, and nothing needs to reach it, so
// pasting thousands of pages of formulas costs no index work at all.
constexpr std::uint8_t kRegistered = 4;

// Deeper chains than this are not followed by recursion, so a long chain of formulas cannot
// overflow the stack: the cell where the chain got too deep is computed first, on its own
// (computeInOrder).
constexpr int kMaxDepth = 1000;
struct DepthExceeded {
  Worksheet* sheet;
  CellAddr at;
};

bool needsComputing(const Cell& c) {
  return c.formula && (c.calcState & (kDirty | kEvaluating)) && !(c.calcState & kSnapshot);
}

// A circular reference has no value; the host shows an error rather than looping.
const Value& circularValue() {
  static const Value v = Value::error(ErrorCode::Ref);
  return v;
}

}  // namespace

class WorkbookContext final : public formula::EvalContext {
public:
  WorkbookContext(Recalc& recalc, Worksheet& own, int depth) : recalc_(recalc), own_(own), depth_(depth) {}

  Value cellValue(std::string_view sheetName, CellAddr at) override {
    Worksheet* sheet = recalc_.resolveSheet(own_, std::string(sheetName));
    if (!sheet) return Value::error(ErrorCode::Ref);
    Cell* cell = sheet->findCell(at);
    if (!cell) return {};
    if (needsComputing(*cell)) return recalc_.compute(*sheet, at, *cell, depth_ + 1);
    return cell->value;
  }

  bool forEachCell(std::string_view sheetName, const RangeAddr& range,
                   const std::function<void(CellAddr, const Value&)>& visit) override {
    Worksheet* sheet = recalc_.resolveSheet(own_, std::string(sheetName));
    if (!sheet) return false;
    for (int row = sheet->nextRow(range.first.row - 1); row && row <= range.last.row;
         row = sheet->nextRow(row)) {
      auto& cells = sheet->rows_.find(row)->cells;
      auto it = std::lower_bound(cells.begin(), cells.end(), range.first.col,
                                 [](const CellEntry& e, int col) { return e.col < col; });
      for (; it != cells.end() && it->col <= range.last.col; ++it) {
        // Index again after computing: a formula read may not add cells, but stay safe.
        const int col = it->col;
        Cell& cell = it->cell;
        if (needsComputing(cell)) {
          Value v = recalc_.compute(*sheet, {row, col}, cell, depth_ + 1);
          if (!v.isEmpty()) visit({row, col}, v);
        } else if (!cell.value.isEmpty()) {
          visit({row, col}, cell.value);
        }
      }
    }
    return true;
  }

  double today() override { return recalc_.today(); }

private:
  Recalc& recalc_;
  Worksheet& own_;
  int depth_;
};

Worksheet* Recalc::resolveSheet(Worksheet& own, const std::string& name) {
  if (name.empty()) return &own;
  return book_.findSheet(name);
}

double Recalc::today() const {
  if (today_ != 0) return today_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return dateSerial(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday).value_or(0);
}

Value Recalc::compute(Worksheet& sheet, CellAddr at, Cell& cell, int depth) {
  if (cell.calcState & kEvaluating) return circularValue();
  if (depth > kMaxDepth) throw DepthExceeded{&sheet, at};
  cell.calcState |= kEvaluating;
  if (!snapshot_ && !(cell.calcState & kRegistered)) {
    registerFormula(sheet, at, cell.formula);
    cell.calcState |= kRegistered;
  }
  struct Clear {
    Cell& c;
    ~Clear() { c.calcState &= static_cast<std::uint8_t>(~kEvaluating); }
  } clear{cell};
  WorkbookContext context(*this, sheet, depth);
  const formula::Formula f = cell.formula;  // the tree stays alive even if the cell changes
  Value v = f.evaluate(at, context);
  ++evaluations_;
  // A formula that yields an empty cell shows 0, as in the host.
  if (v.isEmpty()) v = Value::number(0);
  cell.value = v;
  if (snapshot_) cell.calcState |= kSnapshot;
  else cell.calcState &= static_cast<std::uint8_t>(~kDirty);
  return v;
}

Value Recalc::value(Worksheet& sheet, CellAddr at) {
  Cell* cell = sheet.findCell(at);
  if (!cell) return {};
  if (!cell->formula || !(cell->calcState & kDirty)) return cell->value;
  computeInOrder(sheet, at);
  return cell->value;
}

// A chain deeper than kMaxDepth stops where it got too deep; that cell is computed first, from
// depth 0, and the cell that waited for it is then computed again and finds it done. Nothing
// computed is thrown away, and each cell waits at most once, so a chain of n cells referring
// downward costs about 2n evaluations, as one referring upward costs n. The cells waiting
// count as being computed, so a cycle through them is a circular reference, as in recursion.
void Recalc::computeInOrder(Worksheet& sheet, CellAddr at) {
  struct Waiting {
    Worksheet* sheet;
    CellAddr at;
  };
  std::vector<Waiting> waiting;
  // Whatever ends the computation (an allocation failing), no cell stays marked as being computed.
  struct Release {
    std::vector<Waiting>& cells;
    ~Release() {
      for (const Waiting& w : cells)
        if (Cell* c = w.sheet->findCell(w.at)) c->calcState &= static_cast<std::uint8_t>(~kEvaluating);
    }
  } release{waiting};
  Waiting next{&sheet, at};
  for (;;) {
    Cell* cell = next.sheet->findCell(next.at);
    try {
      if (cell && needsComputing(*cell)) compute(*next.sheet, next.at, *cell, 0);
    } catch (const DepthExceeded& deeper) {
      cell->calcState |= kEvaluating;
      waiting.push_back(next);
      next = {deeper.sheet, deeper.at};
      continue;
    }
    if (waiting.empty()) return;
    next = waiting.back();
    waiting.pop_back();
    if (Cell* c = next.sheet->findCell(next.at)) c->calcState &= static_cast<std::uint8_t>(~kEvaluating);
  }
}

template <typename F>
void Recalc::forEachFormulaCell(F&& visit) {
  for (std::size_t s = 0; s < book_.sheetCount(); ++s) {
    Worksheet& sheet = book_.sheet(s);
    for (int row = sheet.nextRow(0); row; row = sheet.nextRow(row))
      for (auto& entry : sheet.rows_.find(row)->cells)
        if (entry.cell.formula) visit(entry.cell);
  }
}

void Recalc::recalculateAll() {
  // Before a save every formula needs a value, but most of them (the pages' own) are read by
  // nobody afterwards: computing them as a snapshot keeps them out of the dependency index.
  // A snapshot cell stays out of date, so its first real read computes and registers it.
  snapshot_ = true;
  struct Done {
    Recalc& r;
    ~Done() {
      r.snapshot_ = false;
      r.forEachFormulaCell([](Cell& c) { c.calcState &= static_cast<std::uint8_t>(~kSnapshot); });
    }
  } done{*this};
  for (std::size_t s = 0; s < book_.sheetCount(); ++s) {
    Worksheet& sheet = book_.sheet(s);
    for (int row = sheet.nextRow(0); row; row = sheet.nextRow(row)) {
      for (auto& entry : sheet.rows_.find(row)->cells) {
        const auto state = entry.cell.calcState;
        if (!entry.cell.formula || !(state & kDirty) || (state & kSnapshot)) continue;
        computeInOrder(sheet, {row, entry.col});
      }
    }
  }
}

Recalc::Slot* Recalc::findSlot(const Key& k) {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = KeyHash{}(k)&mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.key.sheet == nullptr) return nullptr;
    if (slot.key == k) return &slot;
  }
}

Recalc::Slot& Recalc::slotFor(const Key& k) {
  if ((usedSlots_ + 1) * 2 > slots_.size()) {
    // Slots are never emptied one by one (an emptied list keeps its slot), so growing is
    // the only rehash.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.key.sheet == nullptr) continue;
      std::size_t i = KeyHash{}(s.key) & mask;
      while (slots_[i].key.sheet != nullptr) i = (i + 1) & mask;
      slots_[i] = s;
    }
  }
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = KeyHash{}(k)&mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.key == k) return slot;
    if (slot.key.sheet == nullptr) {
      slot.key = k;
      ++usedSlots_;
      return slot;
    }
  }
}

void Recalc::addCellDependent(const Key& target, const Key& dependent) {
  Slot& slot = slotFor(target);
  std::uint32_t index;
  if (freeLinks_ != kNoLink) {
    index = freeLinks_;
    freeLinks_ = links_[index].next;
    links_[index] = {dependent, kNoLink};
  } else {
    index = static_cast<std::uint32_t>(links_.size());
    links_.push_back({dependent, kNoLink});
  }
  if (slot.tail == kNoLink) slot.head = index;
  else links_[slot.tail].next = index;
  slot.tail = index;
}

void Recalc::removeCellDependent(const Key& target, const Key& dependent) {
  Slot* slot = findSlot(target);
  if (!slot) return;
  std::uint32_t previous = kNoLink;
  for (std::uint32_t i = slot->head; i != kNoLink; previous = i, i = links_[i].next) {
    if (!(links_[i].dependent == dependent)) continue;
    const std::uint32_t next = links_[i].next;
    if (previous == kNoLink) slot->head = next;
    else links_[previous].next = next;
    if (slot->tail == i) slot->tail = previous;
    links_[i].next = freeLinks_;
    freeLinks_ = i;
    return;
  }
}

template <typename F>
void Recalc::forEachCellDependent(const Key& target, F&& visit) {
  const Slot* slot = findSlot(target);
  if (!slot) return;
  for (std::uint32_t i = slot->head; i != kNoLink; i = links_[i].next) visit(links_[i].dependent);
}

void Recalc::markDirty(const Key& start) {
  std::vector<Key> stack{start};
  while (!stack.empty()) {
    const Key k = stack.back();
    stack.pop_back();
    Cell* cell = k.sheet->findCell({k.row, k.col});
    if (!cell || !cell->formula || (cell->calcState & kDirty)) continue;
    cell->calcState |= kDirty;
    // Whoever reads this cell is out of date too.
    forEachCellDependent(k, [&](const Key& d) { stack.push_back(d); });
    if (auto rs = rangeDependents_.find(k.sheet); rs != rangeDependents_.end()) {
      const CellAddr a{k.row, k.col};
      auto collect = [&](const std::vector<RangeDep>& deps) {
        for (const auto& d : deps)
          if (d.range.contains(a)) stack.push_back(d.dependent);
      };
      if (auto b = rs->second.blocks.find((k.row - 1) / kBlockRows); b != rs->second.blocks.end())
        collect(b->second);
      collect(rs->second.tall);
    }
  }
}

void Recalc::markDependentsDirty(Worksheet& sheet, CellAddr at) {
  const Key k{&sheet, at.row, at.col};
  forEachCellDependent(k, [&](const Key& d) { markDirty(d); });
  if (auto rs = rangeDependents_.find(&sheet); rs != rangeDependents_.end()) {
    auto visit = [&](const std::vector<RangeDep>& deps) {
      for (const auto& d : deps)
        if (d.range.contains(at)) markDirty(d.dependent);
    };
    if (auto b = rs->second.blocks.find((at.row - 1) / kBlockRows); b != rs->second.blocks.end())
      visit(b->second);
    visit(rs->second.tall);
  }
}

void Recalc::registerFormula(Worksheet& sheet, CellAddr at, const formula::Formula& f) {
  const Key self{&sheet, at.row, at.col};
  for (const auto& ref : f.references(at)) {
    if (!ref.valid) continue;
    Worksheet* target = resolveSheet(sheet, ref.sheet);
    if (!target) continue;
    if (ref.range.first == ref.range.last) {
      addCellDependent({target, ref.range.first.row, ref.range.first.col}, self);
      continue;
    }
    auto& ranges = rangeDependents_[target];
    const int firstBlock = (ref.range.first.row - 1) / kBlockRows;
    const int lastBlock = (ref.range.last.row - 1) / kBlockRows;
    if (lastBlock - firstBlock >= kTallBlocks) {
      ranges.tall.push_back({ref.range, self});
    } else {
      for (int b = firstBlock; b <= lastBlock; ++b) ranges.blocks[b].push_back({ref.range, self});
    }
  }
}

void Recalc::unregisterFormula(Worksheet& sheet, CellAddr at, const formula::Formula& f) {
  const Key self{&sheet, at.row, at.col};
  auto dropFrom = [&](std::vector<RangeDep>& deps, const RangeAddr& r) {
    for (std::size_t i = 0; i < deps.size(); ++i) {
      if (deps[i].dependent == self && deps[i].range == r) {
        deps[i] = deps.back();
        deps.pop_back();
        return;
      }
    }
  };
  for (const auto& ref : f.references(at)) {
    if (!ref.valid) continue;
    Worksheet* target = resolveSheet(sheet, ref.sheet);
    if (!target) continue;
    if (ref.range.first == ref.range.last) {
      removeCellDependent({target, ref.range.first.row, ref.range.first.col}, self);
      continue;
    }
    auto rs = rangeDependents_.find(target);
    if (rs == rangeDependents_.end()) continue;
    const int firstBlock = (ref.range.first.row - 1) / kBlockRows;
    const int lastBlock = (ref.range.last.row - 1) / kBlockRows;
    if (lastBlock - firstBlock >= kTallBlocks) {
      dropFrom(rs->second.tall, ref.range);
    } else {
      for (int b = firstBlock; b <= lastBlock; ++b)
        if (auto it = rs->second.blocks.find(b); it != rs->second.blocks.end())
          dropFrom(it->second, ref.range);
    }
  }
}

void Recalc::formulaChanged(Worksheet& sheet, CellAddr at, const formula::Formula& previous,
                            bool previousRegistered) {
  if (previous && previousRegistered) unregisterFormula(sheet, at, previous);
  markDependentsDirty(sheet, at);
}

bool Recalc::isRegistered(const Cell& cell) { return (cell.calcState & kRegistered) != 0; }

void Recalc::valueChanged(Worksheet& sheet, CellAddr at) { markDependentsDirty(sheet, at); }

void Recalc::rebuild() {
  // Every formula is out of date and unregistered; each re-enters the index when computed.
  slots_.clear();
  usedSlots_ = 0;
  links_.clear();
  freeLinks_ = kNoLink;
  rangeDependents_.clear();
  for (std::size_t s = 0; s < book_.sheetCount(); ++s) {
    Worksheet& sheet = book_.sheet(s);
    for (int row = sheet.nextRow(0); row; row = sheet.nextRow(row)) {
      for (auto& entry : sheet.rows_.find(row)->cells) {
        if (entry.cell.formula) entry.cell.calcState = kDirty;
      }
    }
  }
}

}  // namespace engine
