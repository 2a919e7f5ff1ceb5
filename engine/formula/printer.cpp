#include "engine/formula/printer.h"

#include <charconv>
#include <cstdio>

#include "engine/formula/functions.h"
#include "engine/formula/references.h"

namespace engine::formula {
namespace {

bool isPlainNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// "R", "C12", "R1C1", "rc": names a reader would take for an R1C1 reference.
bool looksLikeR1C1(const std::string& s) {
  std::size_t p = 0;
  auto digits = [&] {
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
  };
  if (p < s.size() && (s[p] == 'R' || s[p] == 'r')) {
    ++p;
    digits();
  }
  if (p < s.size() && (s[p] == 'C' || s[p] == 'c')) {
    ++p;
    digits();
  }
  return p > 0 && p == s.size();
}

void appendR1C1Coord(std::string& out, char letter, const RefCoord& c) {
  out += letter;
  if (c.absolute) {
    out += std::to_string(c.value);
  } else if (c.value != 0) {
    out += '[';
    out += std::to_string(c.value);
    out += ']';
  }
}

// The A1 text of a reference at `origin`, after its sheet prefix ("" for none): "#REF!" alone
// when it points off the sheet from there.
void appendA1Reference(std::string& out, const Reference& r, std::string_view prefix, CellAddr origin) {
  if (!resolveArea(r, origin).valid) {
    out += "#REF!";
    return;
  }
  out += prefix;
  auto col = [&](const RefCoord& c) {
    if (c.absolute) out += '$';
    out += columnName(resolveCoord(c, origin.col));
  };
  auto row = [&](const RefCoord& c) {
    if (c.absolute) out += '$';
    char buf[16];
    const auto end = std::to_chars(buf, buf + sizeof buf, resolveCoord(c, origin.row)).ptr;
    out.append(buf, end);
  };
  switch (r.shape) {
    case RefShape::Cell:
      col(r.col1);
      row(r.row1);
      return;
    case RefShape::Area:
      col(r.col1);
      row(r.row1);
      out += ':';
      col(r.col2);
      row(r.row2);
      return;
    case RefShape::Rows:
      row(r.row1);
      out += ':';
      row(r.row2);
      return;
    case RefShape::Columns:
      col(r.col1);
      out += ':';
      col(r.col2);
      return;
  }
}

class Printer {
public:
  Printer(Notation notation, CellAddr origin, bool fileForm)
      : notation_(notation), origin_(origin), fileForm_(fileForm) {}
  // A1 references are not printed but cut out as slots, with the text before each.
  explicit Printer(std::vector<FileTextShape::Slot>* slots)
      : notation_(Notation::A1), fileForm_(true), slots_(slots) {}

  void print(const Node& n) {
    switch (n.kind) {
      case NodeKind::Literal:
        if (!n.name.empty()) out += n.name;  // a kept formula's own text
        else literal(n.literal);
        return;
      case NodeKind::Missing:
        return;
      case NodeKind::Ref:
        reference(n.ref);
        return;
      case NodeKind::Negate:
        out += '-';
        print(*n.children[0]);
        return;
      case NodeKind::Plus:
        out += '+';
        print(*n.children[0]);
        return;
      case NodeKind::Percent:
        print(*n.children[0]);
        out += '%';
        return;
      case NodeKind::Paren:
        out += '(';
        print(*n.children[0]);
        out += ')';
        return;
      case NodeKind::Binary:
        print(*n.children[0]);
        for (std::size_t i = 1; i < n.children.size(); ++i) {
          out += opText(n.op);
          print(*n.children[i]);
        }
        return;
      case NodeKind::Array:
        out += '{';
        for (std::size_t i = 0; i < n.children.size(); ++i) {
          if (i) out += i % n.columns == 0 ? ';' : ',';
          print(*n.children[i]);
        }
        out += '}';
        return;
      case NodeKind::Union:
        for (std::size_t i = 0; i < n.children.size(); ++i) {
          if (i) out += ',';
          print(*n.children[i]);
        }
        return;
      case NodeKind::Intersect:
        print(*n.children[0]);
        out += ' ';
        print(*n.children[1]);
        return;
      case NodeKind::Call:
        if (fileForm_ && n.function && n.function->newer) out += "_xlfn.";
        out += n.name;
        out += '(';
        for (std::size_t i = 0; i < n.children.size(); ++i) {
          if (i) out += ',';
          print(*n.children[i]);
        }
        out += ')';
        return;
    }
  }

  std::string out;

private:
  static const char* opText(BinaryOp op) {
    switch (op) {
      case BinaryOp::Add:
        return "+";
      case BinaryOp::Sub:
        return "-";
      case BinaryOp::Mul:
        return "*";
      case BinaryOp::Div:
        return "/";
      case BinaryOp::Pow:
        return "^";
      case BinaryOp::Concat:
        return "&";
      case BinaryOp::Eq:
        return "=";
      case BinaryOp::Ne:
        return "<>";
      case BinaryOp::Lt:
        return "<";
      case BinaryOp::Le:
        return "<=";
      case BinaryOp::Gt:
        return ">";
      case BinaryOp::Ge:
        return ">=";
    }
    return "?";
  }

  void literal(const Value& v) {
    switch (v.type()) {
      case Value::Type::Text:
        out += '"';
        for (char c : v.asText()) {
          if (c == '"') out += '"';
          out += c;
        }
        out += '"';
        return;
      case Value::Type::Number:
        number(v.asNumber());
        return;
      default:
        out += v.toDisplayText();
        return;
    }
  }

  // The shortest text that reads back as the same double, so that saving keeps every bit.
  // The General form where it does (almost always), else 16 or 17 significant digits.
  void number(double d) {
    std::string t = formatGeneralNumber(d);
    for (int digits = 16; digits <= 17 && !readsAs(t, d); ++digits) {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.*G", digits, d);
      t = buf;
    }
    out += t;
  }
  static bool readsAs(const std::string& t, double d) {
    double back = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), back);
    return ec == std::errc() && end == t.data() + t.size() && back == d;
  }

  void reference(const Reference& r) {
    const std::string prefix = r.sheet.empty() ? std::string() : sheetPrefix(r.sheet);
    if (notation_ == Notation::A1) {
      if (slots_) {
        slots_->push_back({std::move(out), prefix, &r});
        out.clear();
      } else {
        appendA1Reference(out, r, prefix, origin_);
      }
      return;
    }
    out += prefix;
    switch (r.shape) {
      case RefShape::Cell:
        appendR1C1Coord(out, 'R', r.row1);
        appendR1C1Coord(out, 'C', r.col1);
        return;
      case RefShape::Area:
        appendR1C1Coord(out, 'R', r.row1);
        appendR1C1Coord(out, 'C', r.col1);
        out += ':';
        appendR1C1Coord(out, 'R', r.row2);
        appendR1C1Coord(out, 'C', r.col2);
        return;
      case RefShape::Rows:
        appendR1C1Coord(out, 'R', r.row1);
        if (!(r.row1 == r.row2)) {
          out += ':';
          appendR1C1Coord(out, 'R', r.row2);
        }
        return;
      case RefShape::Columns:
        appendR1C1Coord(out, 'C', r.col1);
        if (!(r.col1 == r.col2)) {
          out += ':';
          appendR1C1Coord(out, 'C', r.col2);
        }
        return;
    }
  }

  Notation notation_;
  CellAddr origin_;
  bool fileForm_;
  std::vector<FileTextShape::Slot>* slots_ = nullptr;
};

}  // namespace

std::string sheetPrefix(const std::string& sheet) {
  bool plain = !sheet.empty() && !(sheet[0] >= '0' && sheet[0] <= '9') && sheet[0] != '.';
  for (char c : sheet) plain = plain && isPlainNameChar(c);
  // A name that reads as a reference in either notation must be quoted too.
  plain = plain && !parseA1Cell(sheet) && !looksLikeR1C1(sheet) && sheet != "TRUE" && sheet != "FALSE";
  std::string out;
  if (plain) {
    out = sheet;
  } else {
    out += '\'';
    for (char c : sheet) {
      if (c == '\'') out += '\'';
      out += c;
    }
    out += '\'';
  }
  out += '!';
  return out;
}

std::string printTree(const Node& root, Notation notation, CellAddr origin, bool fileForm) {
  Printer p(notation, origin, fileForm);
  p.out.reserve(64);
  p.out += '=';
  p.print(root);
  return std::move(p.out);
}

FileTextShape::FileTextShape(const Node& root) {
  Printer p(&slots_);
  p.out += '=';
  p.print(root);
  tail_ = std::move(p.out);
}

void FileTextShape::appendAt(std::string& out, CellAddr origin) const {
  for (const Slot& slot : slots_) {
    out += slot.before;
    appendA1Reference(out, *slot.ref, slot.sheetPrefix, origin);
  }
  out += tail_;
}

}  // namespace engine::formula
