#include "engine/formula/formula.h"

#include <unordered_map>

#include "engine/formula/ast.h"
#include "engine/formula/interpreter.h"
#include "engine/formula/parser.h"
#include "engine/formula/printer.h"
#include "engine/formula/references.h"

namespace engine::formula {

namespace {

// Trees whose meaning does not depend on their cell (all R1C1 text, A1 text without relative
// references) are kept by text: the row pass writes the same three R1C1 texts into thousands
// of rows, and this way they parse once and share one tree.
class ParseCache {
public:
  NodePtr find(const std::string& key) const {
    auto it = trees_.find(key);
    return it == trees_.end() ? nullptr : it->second;
  }
  void store(std::string key, NodePtr tree) {
    if (trees_.size() >= kCapacity) trees_.clear();  // crude, but bounded and rarely hit
    trees_.emplace(std::move(key), std::move(tree));
  }

private:
  static constexpr std::size_t kCapacity = 512;
  std::unordered_map<std::string, NodePtr> trees_;
};

ParseCache& cache() {
  thread_local ParseCache c;
  return c;
}

std::string cacheKey(char mode, std::string_view text) {
  std::string key;
  key.reserve(text.size() + 1);
  key += mode;
  key += text;
  return key;
}

// Whether two trees are one formula wherever they stand. Relative references are kept as
// offsets from the formula's cell, so a formula copied down a sheet gives equal trees.
bool sameTree(const Node& a, const Node& b) {
  if (&a == &b) return true;
  if (a.kind != b.kind || a.op != b.op || a.depth != b.depth || a.function != b.function ||
      a.columns != b.columns || a.children.size() != b.children.size() || !(a.literal == b.literal) ||
      !(a.ref == b.ref) || a.name != b.name)
    return false;
  for (std::size_t i = 0; i < a.children.size(); ++i)
    if (!sameTree(*a.children[i], *b.children[i])) return false;
  return true;
}

// Returns the tree and the notation that read it. A1 first, as the host reads typed text;
// R1C1 when A1 refuses it.
std::pair<NodePtr, Notation> parseEither(std::string_view text, CellAddr origin) {
  try {
    return {parseTree(text, Notation::A1, origin), Notation::A1};
  } catch (const ParseError& a1) {
    try {
      return {parseTree(text, Notation::R1C1, origin), Notation::R1C1};
    } catch (const ParseError& r1c1) {
      // Report the reading that got further: it is the likelier intent.
      if (r1c1.position() > a1.position()) throw;
      throw ParseError(a1.what(), a1.position());
    }
  }
}

// `mode`: 'E' either notation, 'A' A1 only, 'R' R1C1 only.
NodePtr parseCached(std::string_view text, CellAddr origin, char mode) {
  std::string key = cacheKey(mode, text);
  if (NodePtr hit = cache().find(key)) return hit;
  std::pair<NodePtr, Notation> parsed;
  if (mode == 'E') parsed = parseEither(text, origin);
  else if (mode == 'A') parsed = {parseTree(text, Notation::A1, origin), Notation::A1};
  else parsed = {parseTree(text, Notation::R1C1, origin), Notation::R1C1};
  if (parsed.second == Notation::R1C1 || !hasRelativeReference(*parsed.first)) {
    cache().store(std::move(key), parsed.first);
    return parsed.first;
  }
  // A1 text with relative references reads differently in every cell a formula is copied to,
  // but gives one tree, found here by its R1C1 text. A file of ten thousand working papers
  // repeats a paper's few formulas on every paper: a tree for each cell was most of the
  // memory of the loaded workbook.
  std::string shape = cacheKey('S', printTree(*parsed.first, Notation::R1C1, CellAddr{}));
  if (NodePtr same = cache().find(shape); same && sameTree(*same, *parsed.first)) return same;
  cache().store(std::move(shape), parsed.first);
  return parsed.first;
}

}  // namespace

Formula Formula::parse(std::string_view text, CellAddr origin) {
  return Formula(parseCached(text, origin, 'E'));
}

Formula Formula::parse(std::string_view text, CellAddr origin, Notation notation) {
  return Formula(parseCached(text, origin, notation == Notation::A1 ? 'A' : 'R'));
}

std::string Formula::toA1(CellAddr origin) const {
  return root_ ? printTree(*root_, Notation::A1, origin) : std::string();
}

std::string Formula::toFileText(CellAddr origin) const {
  return root_ ? printTree(*root_, Notation::A1, origin, true) : std::string();
}

struct FileTextPrinter::Shapes {
  struct Seen {
    NodePtr tree;                          // keeps the key's node alive
    std::unique_ptr<FileTextShape> shape;  // made when the tree comes a second time
  };
  std::unordered_map<const Node*, Seen> byTree;
};

FileTextPrinter::FileTextPrinter() : shapes_(std::make_unique<Shapes>()) {}
FileTextPrinter::~FileTextPrinter() = default;

void FileTextPrinter::append(std::string& out, const Formula& formula, CellAddr origin) {
  if (!formula.root_) return;
  // A tree printed once is not cut: most trees of a sheet are either unique or copied many times.
  auto [it, first] = shapes_->byTree.try_emplace(formula.root_.get());
  Shapes::Seen& seen = it->second;
  if (first) {
    seen.tree = formula.root_;
    out += printTree(*formula.root_, Notation::A1, origin, true);
    return;
  }
  if (!seen.shape) seen.shape = std::make_unique<FileTextShape>(*seen.tree);
  seen.shape->appendAt(out, origin);
}

std::string Formula::toR1C1() const {
  return root_ ? printTree(*root_, Notation::R1C1, CellAddr{}) : std::string();
}

Value Formula::evaluate(CellAddr origin, EvalContext& context) const {
  if (!root_) return {};
  Interpreter in(context, origin);
  Value v = in.eval(*root_);
  // A formula that only points at an empty cell shows 0.
  if (v.isEmpty()) return Value::number(0);
  return v;
}

std::vector<ResolvedRef> Formula::references(CellAddr origin) const {
  std::vector<ResolvedRef> out;
  if (root_) collectReferences(*root_, origin, out);
  return out;
}

Formula Formula::afterRowsDeleted(std::string_view ownSheet, CellAddr oldOrigin, CellAddr newOrigin,
                                  std::string_view deletedSheet, int firstRow, int count) const {
  if (!root_ || count <= 0) return *this;
  NodePtr edited =
      afterRowDeletion(root_, RowDeletion{ownSheet, deletedSheet, oldOrigin, newOrigin, firstRow, count});
  if (edited == root_) return *this;
  return Formula(std::move(edited));
}

int Formula::depth() const { return root_ ? root_->depth : 0; }

Formula Formula::kept(std::string_view text, const Value& cached) {
  Node n;
  n.kind = NodeKind::Literal;
  n.literal = cached;
  n.name = text.empty() ? std::string(" ") : std::string(text);  // a name marks the kept text
  return Formula(std::make_shared<const Node>(std::move(n)));
}

Formula Formula::keptArray(std::string_view text, const Value& cached, const RangeAddr& range) {
  Node n;
  n.kind = NodeKind::Literal;
  n.literal = cached;
  n.name = text.empty() ? std::string(" ") : std::string(text);
  n.ref.shape = RefShape::Area;  // a literal has no reference: this one holds the array's range
  n.ref.row1 = {range.first.row, true}, n.ref.col1 = {range.first.col, true};
  n.ref.row2 = {range.last.row, true}, n.ref.col2 = {range.last.col, true};
  return Formula(std::make_shared<const Node>(std::move(n)));
}

std::optional<RangeAddr> Formula::keptArrayRange() const {
  if (!isKept() || root_->ref.shape != RefShape::Area) return std::nullopt;
  const Reference& r = root_->ref;
  return RangeAddr{{r.row1.value, r.col1.value}, {r.row2.value, r.col2.value}};
}

bool Formula::isKept() const { return root_ && root_->kind == NodeKind::Literal && !root_->name.empty(); }

namespace {
bool callsUnknown(const Node& n) {
  if (n.kind == NodeKind::Call && !n.function) return true;
  for (const NodePtr& c : n.children)
    if (callsUnknown(*c)) return true;
  return false;
}
}  // namespace

bool Formula::callsUnknownFunction() const { return root_ && callsUnknown(*root_); }

}  // namespace engine::formula
