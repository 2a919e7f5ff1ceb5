// Fills a Worksheet from its part. A large part is inflated and parsed on a second thread
// while this one puts the cells into the model, so a load costs the slower of the two, not
// their sum, and the part's XML is never whole in memory.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "engine/model/limits.h"
#include "engine/xlsx/kept_formula.h"
#include "engine/xlsx/reader_parts.h"
#include "engine/xlsx/sheet_parser.h"
#include "engine/xlsx/xml_reader.h"

namespace engine::xlsx {

namespace {

// The longest formula desktop spreadsheets accept; longer text is hostile, not a formula.
// Below this a part parses in a few milliseconds and a thread would cost more than it saves.
constexpr std::size_t kThreadedPartSize = 4 << 20;
constexpr std::size_t kBatchEvents = 8192;
constexpr std::size_t kMaxQueuedBatches = 16;  // bounds the memory between the two threads

// An upper bound of the nesting a formula's text can produce, found without parsing it, so
// a hostile formula is refused before a recursive parser meets it.
int nestingEstimate(std::string_view text) {
  int depth = 0, deepest = 0, unary = 0;
  bool inString = false;
  for (char c : text) {
    if (c == '"') inString = !inString;
    if (inString) continue;
    if (c == '(') deepest = std::max(deepest, ++depth);
    else if (c == ')') --depth;
    if (c == '-' || c == '+') deepest = std::max(deepest, depth + ++unary);
    else if (c != ' ') unary = 0;
  }
  return deepest;
}

// Function names newer than the file format's first version carry a prefix in the file.
std::string withoutFunctionPrefixes(std::string text) {
  for (std::string_view prefix : {"_xlfn._xlws.", "_xlfn.", "_xlws."}) {
    for (std::size_t at; (at = text.find(prefix)) != std::string::npos;) text.erase(at, prefix.size());
  }
  return text;
}

// Rows of cells go into the model a block at a time, through the same paste that places a
// copied page: each row's cells arrive sorted and are stored in one allocation, where setting
// them one by one would grow every row's storage step by step. A cell that does not extend
// the block in order (a file with rows or cells out of order) is set on its own.
class SheetFiller {
public:
  SheetFiller(Worksheet& ws, const ReadContext& ctx, const std::string& part)
      : ws_(ws), ctx_(ctx), part_(part) {}

  void apply(SheetEvent& e) {
    int line = e.line;
    try {
      switch (e.kind) {
        case SheetEvent::Kind::Cell:
          addCell(e);
          break;
        case SheetEvent::Kind::Row:
          row(e);
          break;
        case SheetEvent::Kind::Columns:
          flush();
          columns(e);
          break;
        case SheetEvent::Kind::Merge:
          flush();
          merge(e);
          break;
        case SheetEvent::Kind::RowBreak:
          flush();
          rowBreak(e);
          break;
      }
    } catch (const BadContent& x) {
      throw FileError(ctx_.file, part_, line, x.what());
    } catch (const Refused& x) {  // the model refusing what the file asks is bad content too
      throw FileError(ctx_.file, part_, line, x.what());
    }
  }

  void finish(const SheetSettings& s) {
    flush();
    if (skippedMerges_ == 1) ctx_.warnings.push_back(part_ + ": merged range " + firstSkippedMerge_);
    if (skippedMerges_ > 1)
      ctx_.warnings.push_back(part_ + ": " + std::to_string(skippedMerges_) +
                              " merged ranges skipped; the first, " + firstSkippedMerge_);
    if (s.defaultRowHeight) ws_.setDefaultRowHeight(*s.defaultRowHeight);
    if (s.defaultColumnWidth) ws_.setDefaultColumnWidth(*s.defaultColumnWidth);
    ws_.view() = s.view;
    ws_.pageSetup() = s.page;
    // Last, so that nothing it protects stopped the reading.
    if (s.protection) ws_.setProtection(*s.protection);
    if (s.kept) s.kept->structureEdits = ws_.structureEdits(), s.kept->hasKeptFormulas = keptFormulas_;
    ws_.setKept(s.kept);
  }

private:
  formula::Formula formulaOf(const SheetEvent& e) {
    if (e.sharedIndex >= 0 && e.formula.empty()) {
      // A follower of a shared formula: the first cell's tree holds its references relative
      // to that cell, so the same tree is this cell's formula too.
      auto it = shared_.find(e.sharedIndex);
      if (it == shared_.end()) return formula::Formula{};
      const SharedMaster& m = it->second;
      if (!m.formula.isKept()) return m.formula;
      keptFormulas_ = true;
      return formula::Formula::kept(shiftedFormulaText(m.text, e.at.row - m.at.row, e.at.col - m.at.col),
                                    e.value);
    }
    std::string where = toA1(e.at);
    if (limits::formulaTooLong(e.formula))
      throw BadContent("the formula of cell " + where + " is longer than " +
                       std::to_string(limits::kMaxFormulaLength) + " characters");
    std::string text = withoutFunctionPrefixes(e.formula);
    int limit = ctx_.limits.maxFormulaDepth;
    if (nestingEstimate(text) > limit)
      throw BadContent("the formula of cell " + where + " is nested deeper than " + std::to_string(limit) +
                       " levels");
    formula::Formula f;
    try {
      f = formula::Formula::parse(text, e.at, formula::Notation::A1);
    } catch (const formula::ParseError&) {
      // Names, table and external references, array constants: the text and its cached
      // value are kept, and the next application to recalculate computes it.
      f = formula::Formula::kept(e.formula, e.value);
    }
    if (f.callsUnknownFunction()) f = formula::Formula::kept(e.formula, e.value);
    // An array formula computes over its whole range, which this engine does not do.
    if (e.arrayRange) f = formula::Formula::keptArray(e.formula, e.value, *e.arrayRange);
    keptFormulas_ = keptFormulas_ || f.isKept();
    if (f.depth() > limit)
      throw BadContent("the formula of cell " + where + " is nested deeper than " + std::to_string(limit) +
                       " levels");
    if (e.sharedIndex >= 0)
      shared_[e.sharedIndex] = SharedMaster{f, e.at, f.isKept() ? e.formula : std::string()};
    return f;
  }

  static constexpr int kBlockRows = 256;

  // Counted before the model gives memory to a cell or a row of its own, so that a file
  // stops at the limit instead of after it has taken all memory. A row with settings costs
  // about what a cell does, so both count alike; sheets that share a part count each time.
  void reach() {
    ReadBudget& b = ctx_.budget ? *ctx_.budget : ownBudget_;
    if (++b.cells > ctx_.limits.maxCells)
      throw BadContent("sheet \"" + ws_.name() + "\" takes the workbook past " +
                       std::to_string(ctx_.limits.maxCells) +
                       " cells and formatted rows, the most a workbook may hold here");
  }

  void addCell(SheetEvent& e) {
    reach();
    bool inOrder = e.at.row > closedRow_ && (block_.cells.empty() || e.at.row > blockEnd_.row ||
                                             (e.at.row == blockEnd_.row && e.at.col > blockEnd_.col));
    if (!inOrder) {
      flush();
      closedRow_ = std::max(closedRow_, e.at.row);
      cell(e);
      return;
    }
    if (!block_.cells.empty() && e.at.row > blockEnd_.row && e.at.row - blockStart_.row >= kBlockRows)
      flush();
    if (block_.cells.empty()) {
      blockStart_ = e.at;
      blockLine_ = e.line;
      lastCol_ = e.at.col;
    }
    blockStart_.col = std::min(blockStart_.col, e.at.col);
    lastCol_ = std::max(lastCol_, e.at.col);
    blockEnd_ = e.at;
    Cell c;
    c.style = e.style;         // a cell without s has style 0, whatever its row's or column's format
    const CellAddr at = e.at;  // e may be moved away next
    if (e.hasFormula) formulas_.push_back(std::move(e));  // set after the paste, with its cached value
    else c.value = std::move(e.value);
    block_.cells.emplace_back(at, std::move(c));
  }

  // Problems found here belong to the block's cells, not to the event that closed it.
  void flush() {
    if (block_.cells.empty()) return;
    try {
      block_.source = RangeAddr{blockStart_, {blockEnd_.row, lastCol_}};
      for (auto& [at, c] : block_.cells) at = CellAddr{at.row - blockStart_.row, at.col - blockStart_.col};
      ws_.paste(block_, blockStart_);
      block_.cells.clear();
      closedRow_ = std::max(closedRow_, blockEnd_.row);
      for (SheetEvent& f : formulas_) {
        blockLine_ = f.line;
        cell(f);
      }
      formulas_.clear();
    } catch (const BadContent& x) {
      throw FileError(ctx_.file, part_, blockLine_, x.what());
    } catch (const Refused& x) {
      throw FileError(ctx_.file, part_, blockLine_, x.what());
    }
  }

  void cell(SheetEvent& e) {
    ws_.setCellStyle(e.at, e.style);
    formula::Formula f = e.hasFormula ? formulaOf(e) : formula::Formula{};
    if (f) {
      if (e.value.isEmpty()) ws_.setFormula(e.at, f);
      else ws_.setFormulaWithCachedValue(e.at, f, e.value);
    } else if (!e.value.isEmpty()) {
      ws_.setValue(e.at, e.value);
    }
  }

  void row(const SheetEvent& e) {
    int r = e.at.row;
    if (e.size || e.hasStyle || e.hidden || e.fittedSize || e.outlineLevel || e.collapsed) reach();
    if (e.size) ws_.setRowHeight(r, r, *e.size);
    if (e.hasStyle) ws_.setRowStyle(r, r, e.style);
    if (e.hidden) ws_.setRowsHidden(r, r, true);
    if (e.fittedSize) ws_.setFittedRowHeight(r, *e.fittedSize);
    if (e.outlineLevel || e.collapsed) ws_.setRowsOutline(r, r, e.outlineLevel, e.collapsed);
  }

  void columns(const SheetEvent& e) {
    int c1 = e.at.col, c2 = e.last.col;
    if (e.size) ws_.setColumnWidth(c1, c2, *e.size);
    if (e.hasStyle) ws_.setColumnStyle(c1, c2, e.style);
    if (e.hidden) ws_.setColumnsHidden(c1, c2, true);
    if (e.outlineLevel || e.collapsed) ws_.setColumnsOutline(c1, c2, e.outlineLevel, e.collapsed);
  }

  // A file may list thousands of merges that overlap; one warning counts them, naming the first.
  void merge(const SheetEvent& e) {
    RangeAddr r{e.at, e.last};
    try {
      ws_.merge(r);
    } catch (const Refused& x) {
      if (skippedMerges_++ == 0) firstSkippedMerge_ = toA1(r) + " skipped: " + x.what();
    }
  }

  void rowBreak(const SheetEvent& e) {
    try {
      ws_.addRowBreak(e.at.row);
    } catch (const Refused& x) {
      if (!warnedBreaks_) ctx_.warnings.push_back(part_ + ": page breaks skipped: " + x.what());
      warnedBreaks_ = true;
    }
  }

  Worksheet& ws_;
  const ReadContext& ctx_;
  const std::string& part_;
  ReadBudget ownBudget_;
  Clipboard block_;
  std::vector<SheetEvent> formulas_;
  CellAddr blockStart_, blockEnd_;
  int lastCol_ = 0;
  int closedRow_ = 0;  // rows up to here hold cells already: never pasted over
  int blockLine_ = 0;
  struct SharedMaster {
    formula::Formula formula;
    CellAddr at;
    std::string text;  // of a kept formula, which its followers move
  };
  std::map<long long, SharedMaster> shared_;
  bool warnedBreaks_ = false;
  std::size_t skippedMerges_ = 0;
  std::string firstSkippedMerge_;
  bool keptFormulas_ = false;
};

// Batches of events from the parsing thread to the filling one.
class EventQueue {
public:
  // Producer side; false once the consumer has given up.
  bool push(std::vector<SheetEvent>&& batch) {
    std::unique_lock lock(mutex_);
    spaceFree_.wait(lock, [&] { return batches_.size() < kMaxQueuedBatches || abandoned_; });
    if (abandoned_) return false;
    batches_.push_back(std::move(batch));
    dataReady_.notify_one();
    return true;
  }
  void close(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    closed_ = true;
    failure_ = std::move(failure);
    dataReady_.notify_one();
  }
  // Consumer side; false when the producer is done and everything was taken.
  bool pop(std::vector<SheetEvent>& out) {
    std::unique_lock lock(mutex_);
    dataReady_.wait(lock, [&] { return !batches_.empty() || closed_; });
    if (batches_.empty()) return false;
    out = std::move(batches_.front());
    batches_.pop_front();
    spaceFree_.notify_one();
    return true;
  }
  void abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    batches_.clear();
    spaceFree_.notify_one();
  }
  // Batches go back and forth rather than being freed: the same few megabytes are reused,
  // where fresh ones would cost a page fault per page for every batch.
  void recycle(std::vector<SheetEvent>&& batch) {
    batch.clear();
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(batch));
  }
  std::vector<SheetEvent> emptyBatch() {
    {
      std::lock_guard lock(mutex_);
      if (!spare_.empty()) {
        std::vector<SheetEvent> b = std::move(spare_.back());
        spare_.pop_back();
        return b;
      }
    }
    std::vector<SheetEvent> b;
    b.reserve(kBatchEvents);
    return b;
  }
  std::exception_ptr failure() {
    std::lock_guard lock(mutex_);
    return failure_;
  }

private:
  std::mutex mutex_;
  std::condition_variable dataReady_, spaceFree_;
  std::deque<std::vector<SheetEvent>> batches_;
  std::vector<std::vector<SheetEvent>> spare_;
  bool closed_ = false, abandoned_ = false;
  std::exception_ptr failure_;
};

struct Abandoned {};  // unwinds the parser when the filling side has failed

// Runs `source` (the inflater) on a thread of its own, a few pieces ahead of the XML parser:
// inflating, parsing and filling the model then share the machine's cores instead of the
// parser doing the first two in turn.
class Prefetcher {
public:
  explicit Prefetcher(const XmlPieces& source) : source_(source) {}

  void operator()(const std::function<bool(std::string_view)>& feed) {
    std::thread inflater([&] {
      try {
        source_([&](std::string_view piece) { return push(piece); });
      } catch (...) {
        std::lock_guard lock(mutex_);
        failure_ = std::current_exception();
      }
      std::lock_guard lock(mutex_);
      done_ = true;
      ready_.notify_one();
    });
    try {
      std::string piece;
      while (pop(piece)) {
        bool more = feed(piece);
        recycle(std::move(piece));
        if (!more) break;
      }
    } catch (...) {
      stop();
      inflater.join();
      throw;
    }
    stop();
    inflater.join();
    if (failure_) std::rethrow_exception(failure_);
  }

private:
  static constexpr std::size_t kAhead = 8;

  bool push(std::string_view piece) {
    std::unique_lock lock(mutex_);
    space_.wait(lock, [&] { return full_.size() < kAhead || stopped_; });
    if (stopped_) return false;
    std::string buffer;
    if (!spare_.empty()) buffer = std::move(spare_.back()), spare_.pop_back();
    buffer.assign(piece);
    full_.push_back(std::move(buffer));
    ready_.notify_one();
    return true;
  }
  bool pop(std::string& out) {
    std::unique_lock lock(mutex_);
    ready_.wait(lock, [&] { return !full_.empty() || done_; });
    if (full_.empty()) return false;
    out = std::move(full_.front());
    full_.pop_front();
    space_.notify_one();
    return true;
  }
  void recycle(std::string&& buffer) {
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(buffer));
  }
  void stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    space_.notify_one();
  }

  const XmlPieces& source_;
  std::mutex mutex_;
  std::condition_variable ready_, space_;
  std::deque<std::string> full_;
  std::vector<std::string> spare_;
  bool done_ = false, stopped_ = false;
  std::exception_ptr failure_;
};

SheetSettings initialSettings(const Worksheet& ws) {
  SheetSettings s;
  s.view = ws.view();
  s.page = ws.pageSetup();
  s.defaultColumnWidth = ws.defaultColumnWidth();
  return s;
}

}  // namespace

std::shared_ptr<KeptSheet> readSheetPart(const XmlPieces& xml, std::uint64_t size, const std::string& part,
                                         Worksheet& sheet, const std::vector<Value>& strings,
                                         const std::vector<StyleId>& styles, const ReadContext& ctx) {
  SheetFiller filler(sheet, ctx, part);
  SheetSettings initial = initialSettings(sheet);
  if (size < kThreadedPartSize) {
    SheetSettings s = parseSheet(xml, part, strings, styles, ctx, std::move(initial),
                                 [&](SheetEvent&& e) { filler.apply(e); });
    filler.finish(s);
    return s.kept;
  }

  EventQueue queue;
  SheetSettings settings;
  Prefetcher prefetched(xml);
  std::thread parser([&] {
    std::vector<SheetEvent> batch = queue.emptyBatch();
    try {
      settings = parseSheet(std::ref(prefetched), part, strings, styles, ctx, std::move(initial),
                            [&](SheetEvent&& e) {
                              batch.push_back(std::move(e));
                              if (batch.size() == kBatchEvents) {
                                if (!queue.push(std::move(batch))) throw Abandoned{};
                                batch = queue.emptyBatch();
                              }
                            });
      if (!batch.empty()) queue.push(std::move(batch));
      queue.close(nullptr);
    } catch (const Abandoned&) {
      queue.close(nullptr);
    } catch (...) {
      queue.close(std::current_exception());
    }
  });
  try {
    std::vector<SheetEvent> batch;
    while (queue.pop(batch)) {
      for (SheetEvent& e : batch) filler.apply(e);
      queue.recycle(std::move(batch));
    }
  } catch (...) {
    queue.abandon();
    parser.join();
    throw;
  }
  parser.join();
  if (auto failure = queue.failure()) std::rethrow_exception(failure);
  filler.finish(settings);
  return settings.kept;
}

}  // namespace engine::xlsx
