#pragma once
// Incremental, lazy recalculation. Every formula cell registers what it reads; a change to a
// cell marks the formulas that read it (and theirs, transitively) out of date, stopping at
// formulas already out of date. A formula is computed when its value is read, so a row pass
// that writes thousands of cells computes only the cells it reads back.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/address.h"
#include "engine/base/value.h"
#include "engine/formula/formula.h"

namespace engine {

class Workbook;
class Worksheet;
struct Cell;

class Recalc {
public:
  explicit Recalc(Workbook& book) : book_(book) {}

  // The cell at `at` changed and held the formula `previous` before (possibly empty);
  // `previousRegistered` is what isRegistered() said of the cell before the change.
  // Drops the old formula from the dependency index and marks dependents out of date.
  // The cell's new formula, if any, must be stored out of date and unregistered.
  void formulaChanged(Worksheet& sheet, CellAddr at, const formula::Formula& previous,
                      bool previousRegistered);
  static bool isRegistered(const Cell& cell);
  // A constant changed at `at`.
  void valueChanged(Worksheet& sheet, CellAddr at);
  // Rows moved or vanished: the index is rebuilt and every formula marked out of date.
  void rebuild();

  // The cell's current value, computing out-of-date formulas it depends on.
  Value value(Worksheet& sheet, CellAddr at);
  void recalculateAll();

  std::uint64_t evaluations() const { return evaluations_; }
  void setToday(double serial) { today_ = serial; }
  double today() const;

private:
  struct Key {
    Worksheet* sheet;
    int row;
    int col;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const {
      // Rows and columns of one sheet differ in few bits; mix them so neighbours spread out.
      std::uint64_t x = reinterpret_cast<std::uintptr_t>(k.sheet) ^
                        (static_cast<std::uint64_t>(k.row) << 16) ^ static_cast<std::uint64_t>(k.col);
      x ^= x >> 33;
      x *= 0xff51afd7ed558ccdULL;
      x ^= x >> 33;
      x *= 0xc4ceb9fe1a85ec53ULL;
      x ^= x >> 33;
      return static_cast<std::size_t>(x);
    }
  };
  struct RangeDep {
    RangeAddr range;
    Key dependent;
  };
  // Ranges are found by the row blocks they cover; tall ranges (whole columns, long sums)
  // sit in one list that every change looks through.
  static constexpr int kBlockRows = 64;
  static constexpr int kTallBlocks = 16;
  struct SheetRanges {
    std::unordered_map<int, std::vector<RangeDep>> blocks;
    std::vector<RangeDep> tall;
  };

  friend class WorkbookContext;
  void registerFormula(Worksheet& sheet, CellAddr at, const formula::Formula& f);
  void unregisterFormula(Worksheet& sheet, CellAddr at, const formula::Formula& f);
  void markDependentsDirty(Worksheet& sheet, CellAddr at);
  void markDirty(const Key& k);
  Value compute(Worksheet& sheet, CellAddr at, Cell& cell, int depth);
  // Computes the formula at `at` and the out-of-date cells it reads, however deep the chain.
  void computeInOrder(Worksheet& sheet, CellAddr at);
  Worksheet* resolveSheet(Worksheet& own, const std::string& name);
  template <typename F>
  void forEachFormulaCell(F&& visit);

  // Readers of single cells: an open-addressing table from a cell to the head of a linked
  // list of the formulas reading it, the links pooled in one vector. Tens of thousands of
  // formulas register and unregister per batch; node-based maps spent most of that time
  // allocating and chasing pointers.
  static constexpr std::uint32_t kNoLink = 0xFFFFFFFFu;
  // Lists keep the order of registration: a row pass rewrites formulas in the order it first
  // wrote them, so the registration it drops is found at the head, not after thousands of
  // links (the base date cell is read by every row's formula).
  struct Slot {
    Key key{nullptr, 0, 0};  // sheet nullptr: free slot
    std::uint32_t head = kNoLink;
    std::uint32_t tail = kNoLink;
  };
  struct Link {
    Key dependent;
    std::uint32_t next;
  };
  Slot* findSlot(const Key& k);
  Slot& slotFor(const Key& k);
  void addCellDependent(const Key& target, const Key& dependent);
  void removeCellDependent(const Key& target, const Key& dependent);
  template <typename F>
  void forEachCellDependent(const Key& target, F&& visit);

  Workbook& book_;
  std::vector<Slot> slots_;  // size a power of two, at most half full
  std::size_t usedSlots_ = 0;
  std::vector<Link> links_;
  std::uint32_t freeLinks_ = kNoLink;
  std::unordered_map<const Worksheet*, SheetRanges> rangeDependents_;
  std::uint64_t evaluations_ = 0;
  double today_ = 0;       // 0: ask the clock
  bool snapshot_ = false;  // inside recalculateAll
};

}  // namespace engine
