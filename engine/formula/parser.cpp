/*
 * Builds a formula tree from the lexer's tokens by recursive descent, one method per precedence
 * level, from comparison through concatenation, sum, product, power, postfix percent and unary
 * sign down to references and primary values. The parser holds one token of lookahead in tok_ and
 * calls advance() once it has used it. Two limits keep deep input from exhausting the stack:
 * makeNode refuses a node whose depth passes kMaxDepth, and Nest counts the parser's own
 * recursion. Function calls are matched against findFunction and their argument counts are checked
 * here. parseTree drops a leading '=' and maps error positions back onto the text it was given.
 */
#include "engine/formula/parser.h"

#include <algorithm>

#include "engine/formula/functions.h"
#include "engine/formula/lexer.h"

namespace engine::formula {

NodePtr makeNode(Node node, std::size_t position) {
  int depth = 0;
  // A node's depth is one more than its deepest child, so a leaf has depth 1 and a flat node over
  // a hundred leaves has depth 2.
  for (const auto& c : node.children) depth = std::max<int>(depth, c->depth);
  if (depth + 1 > kMaxDepth) throw ParseError("formula nested too deeply", position);
  node.depth = static_cast<std::uint16_t>(depth + 1);
  // Nodes are immutable once built and are held by shared pointer.
  return std::make_shared<const Node>(std::move(node));
}

namespace {

bool isOp(const Token& t, std::string_view op) { return t.kind == TokenKind::Operator && t.op == op; }

bool namesCells(const Node& n) {
  switch (n.kind) {
    case NodeKind::Ref:
    case NodeKind::Union:
    case NodeKind::Intersect:
      return true;
    case NodeKind::Paren:
      // Parentheses are looked through, so (A1:B2) still names cells inside a union.
      return namesCells(*n.children[0]);
    default:
      return false;
  }
}

class Parser {
public:
  Parser(std::string_view text, Notation notation, CellAddr origin) : lexer_(text, notation, origin) {
    // Reads the first token so that tok_ is always the current lookahead.
    advance();
  }

  NodePtr formula() {
    // Only white space, or nothing, followed the '=' that parseTree removed.
    if (tok_.kind == TokenKind::End) fail("empty formula");
    NodePtr n = expression();
    if (tok_.kind != TokenKind::End) fail("unexpected text after the formula");
    return n;
  }

private:
  // Counts the parser's own recursion so that hostile nesting ends in an error, not a crash.
  struct Nest {
    explicit Nest(Parser& p) : p_(p) {
      // The increment happens before the check, and the destructor undoes it even when fail
      // throws.
      if (++p_.nesting_ > kMaxDepth) p_.fail("formula nested too deeply");
    }
    ~Nest() { --p_.nesting_; }
    Parser& p_;
  };

  [[noreturn]] void fail(const std::string& what) const { throw ParseError(what, tok_.position); }
  void advance() { tok_ = lexer_.next(); }

  NodePtr leaf(Value v) {
    Node n;
    n.kind = NodeKind::Literal;
    n.literal = std::move(v);
    return makeNode(std::move(n));
  }
  NodePtr unaryNode(NodeKind kind, NodePtr child, std::size_t at) {
    Node n;
    n.kind = kind;
    n.children.push_back(std::move(child));
    return makeNode(std::move(n), at);
  }
  NodePtr binary(BinaryOp op, NodePtr l, NodePtr r, std::size_t at) {
    Node n;
    n.kind = NodeKind::Binary;
    n.op = op;
    n.children.reserve(2);
    n.children.push_back(std::move(l));
    n.children.push_back(std::move(r));
    return makeNode(std::move(n), at);
  }

  // One precedence level of left-associative operators, read in a loop. A run of one operator
  // (1+2+3+..., a&b&c&...) becomes one node whose operands fold from the left, so a long flat
  // sum or concatenation makes a wide tree, not a deep one, and stays within every depth limit.
  template <class Operand, class Match>
  NodePtr operatorChain(Operand operand, Match match) {
    // Example: 1+2-3+4 builds Add[1,2]; '-' differs, so that becomes l and the run Sub[l,3]
    // starts; the final '+' closes it again, giving Add[Sub[Add[1,2],3],4], which keeps
    // left-to-right evaluation.
    NodePtr l = operand();
    Node run;  // the run of one operator still being read
    std::size_t runAt = 0;
    BinaryOp op{};
    while (match(op)) {
      const auto at = tok_.position;
      advance();
      NodePtr r = operand();
      if (!run.children.empty() && run.op != op) {
        l = makeNode(std::move(run), runAt);
        run = Node{};
      }
      if (run.children.empty()) {
        run.kind = NodeKind::Binary;
        run.op = op;
        run.children.push_back(std::move(l));
        runAt = at;
      }
      run.children.push_back(std::move(r));
    }
    // With no operator at this level the operand comes back unchanged, with no node wrapped around
    // it.
    return run.children.empty() ? l : makeNode(std::move(run), runAt);
  }

  NodePtr expression() {
    // Counted here because parentheses, function arguments and unions all re-enter through
    // expression.
    Nest nest(*this);
    return operatorChain([this] { return concat(); },
                         [this](BinaryOp& op) {
                           // "<=" and ">=" reach this as single two-character tokens from the
                           // lexer, so the plain "<" test cannot take them first.
                           if (isOp(tok_, "=")) op = BinaryOp::Eq;
                           else if (isOp(tok_, "<>")) op = BinaryOp::Ne;
                           else if (isOp(tok_, "<")) op = BinaryOp::Lt;
                           else if (isOp(tok_, "<=")) op = BinaryOp::Le;
                           else if (isOp(tok_, ">")) op = BinaryOp::Gt;
                           else if (isOp(tok_, ">=")) op = BinaryOp::Ge;
                           else return false;
                           return true;
                         });
  }

  NodePtr concat() {
    return operatorChain([this] { return additive(); },
                         [this](BinaryOp& op) {
                           op = BinaryOp::Concat;
                           return isOp(tok_, "&");
                         });
  }

  NodePtr additive() {
    return operatorChain([this] { return multiplicative(); },
                         [this](BinaryOp& op) {
                           if (!isOp(tok_, "+") && !isOp(tok_, "-")) return false;
                           op = tok_.op[0] == '+' ? BinaryOp::Add : BinaryOp::Sub;
                           return true;
                         });
  }

  NodePtr multiplicative() {
    return operatorChain([this] { return power(); },
                         [this](BinaryOp& op) {
                           if (!isOp(tok_, "*") && !isOp(tok_, "/")) return false;
                           op = tok_.op[0] == '*' ? BinaryOp::Mul : BinaryOp::Div;
                           return true;
                         });
  }

  // Left-associative, as spreadsheets have it: 2^3^2 is 64.
  NodePtr power() {
    // Sign is read below power, so -2^2 is (-2)^2, which is 4.
    return operatorChain([this] { return postfix(); },
                         [this](BinaryOp& op) {
                           op = BinaryOp::Pow;
                           return isOp(tok_, "^");
                         });
  }

  NodePtr postfix() {
    NodePtr n = unary();
    // Each '%' wraps the node once more: 5%% gives two Percent nodes.
    while (isOp(tok_, "%")) {
      n = unaryNode(NodeKind::Percent, std::move(n), tok_.position);
      advance();
    }
    return n;
  }

  NodePtr unary() {
    if (isOp(tok_, "-") || isOp(tok_, "+")) {
      // A run of signs such as "----1" recurses without passing through expression, so it is
      // counted here as well.
      Nest nest(*this);
      const NodeKind kind = tok_.op[0] == '-' ? NodeKind::Negate : NodeKind::Plus;
      const auto at = tok_.position;
      advance();
      return unaryNode(kind, unary(), at);
    }
    return range();
  }

  // A reference token, with the sheet prefix that may stand before it.
  Reference reference() {
    std::string sheet;
    if (tok_.kind == TokenKind::Sheet) {
      sheet = std::move(tok_.text);
      advance();
      // A sheet prefix before anything but a reference, such as Sheet1!SUM, is an error.
      if (tok_.kind != TokenKind::Ref) fail("a sheet name must be followed by a reference");
    }
    Reference r = std::move(tok_.ref);
    r.sheet = std::move(sheet);
    advance();
    return r;
  }

  NodePtr range() {
    // A reference may start with its sheet prefix, so a Sheet token also leads here.
    if (tok_.kind != TokenKind::Ref && tok_.kind != TokenKind::Sheet) return primary();
    const auto at = tok_.position;
    Reference r = reference();
    if (tok_.kind == TokenKind::Colon) {
      advance();
      if (tok_.kind != TokenKind::Ref && tok_.kind != TokenKind::Sheet)
        fail("a range needs a reference after ':'");
      Reference second = reference();
      // The second end may repeat the first's sheet or name none: A1:Sheet2!B2 fails, as does
      // A1:Sheet1!B2, since the first end then names no sheet.
      if (!second.sheet.empty() && second.sheet != r.sheet) fail("a range cannot span sheets");
      // Two cells make an area. Two single rows or columns, such as R1C1's R2:R5, make a band. A1
      // bands like 5:7 or A:C arrive as one token and never reach this join.
      if (r.shape == RefShape::Cell && second.shape == RefShape::Cell) {
        r.shape = RefShape::Area;
        r.row2 = second.row1;
        r.col2 = second.col1;
      } else if (r.shape == RefShape::Rows && second.shape == RefShape::Rows && r.row1 == r.row2 &&
                 second.row1 == second.row2) {
        r.row2 = second.row2;
      } else if (r.shape == RefShape::Columns && second.shape == RefShape::Columns && r.col1 == r.col2 &&
                 second.col1 == second.col2) {
        r.col2 = second.col2;
      } else {
        fail("the two ends of a range do not match");
      }
      // A1:B2:C3 is refused instead of being chained.
      if (tok_.kind == TokenKind::Colon) fail("a range has two ends");
    }
    Node n;
    n.kind = NodeKind::Ref;
    n.ref = std::move(r);
    NodePtr ref = makeNode(std::move(n), at);
    // A1:C3 B2:D4: white space between two references takes the cells they share.
    while ((tok_.kind == TokenKind::Ref || tok_.kind == TokenKind::Sheet) && tok_.spaceBefore) {
      Node both;
      both.kind = NodeKind::Intersect;
      both.children.push_back(std::move(ref));
      both.children.push_back(range());
      ref = makeNode(std::move(both), at);
    }
    return ref;
  }

  NodePtr primary() {
    switch (tok_.kind) {
      case TokenKind::Number: {
        NodePtr n = leaf(Value::number(tok_.number));
        advance();
        return n;
      }
      case TokenKind::Text: {
        NodePtr n = leaf(Value::text(tok_.text));
        advance();
        return n;
      }
      case TokenKind::Error: {
        NodePtr n = leaf(Value::error(tok_.error));
        advance();
        return n;
      }
      case TokenKind::LeftParen: {
        const auto at = tok_.position;
        advance();
        NodePtr inner = expression();
        // A comma right after the first expression turns the parentheses into a union of
        // references.
        if (tok_.kind == TokenKind::Comma) inner = referenceUnion(std::move(inner), at);
        if (tok_.kind != TokenKind::RightParen) fail("missing ')'");
        advance();
        // The Paren node is kept so that namesCells and the interpreter can tell (A1) from A1
        // where they need to.
        return unaryNode(NodeKind::Paren, std::move(inner), at);
      }
      case TokenKind::LeftBrace:
        return arrayConstant();
      case TokenKind::Name:
        return nameOrCall();
      case TokenKind::End:
        // Both cases throw; fail never returns.
        fail("the formula ends where a value is expected");
      default:
        fail("a value is expected here");
    }
  }

  // (A1:A3,C1:C3): a comma inside plain parentheses joins references.
  NodePtr referenceUnion(NodePtr first, std::size_t at) {
    Node n;
    n.kind = NodeKind::Union;
    n.children.push_back(std::move(first));
    while (tok_.kind == TokenKind::Comma) {
      advance();
      // Each part may be any expression; they are all read before being checked, and an error
      // points at the opening parenthesis.
      n.children.push_back(expression());
    }
    for (const auto& c : n.children)
      if (!namesCells(*c)) throw ParseError("only references can be joined with ','", at);
    return makeNode(std::move(n), at);
  }

  // {1,2;3,4}: constants only, rows of equal length.
  NodePtr arrayConstant() {
    const auto at = tok_.position;
    advance();
    Node n;
    n.kind = NodeKind::Array;
    std::size_t inRow = 0;
    for (;;) {
      bool negative = false;
      // Signs fold together: "--1" is 1 and "-+1" is -1.
      while (isOp(tok_, "-") || isOp(tok_, "+")) {
        negative ^= tok_.op[0] == '-';
        advance();
      }
      Value v;
      switch (tok_.kind) {
        case TokenKind::Number:
          v = Value::number(negative ? -tok_.number : tok_.number);
          break;
        case TokenKind::Text:
          v = Value::text(tok_.text);
          break;
        case TokenKind::Error:
          v = Value::error(tok_.error);
          break;
        case TokenKind::Name:
          if (tok_.text == "TRUE" || tok_.text == "FALSE") {
            v = Value::boolean(tok_.text == "TRUE");
            break;
          }
          [[fallthrough]];
        default:
          fail("an array constant holds only numbers, text, TRUE, FALSE and errors");
      }
      // A sign is allowed only before a number, so {-"a"} and {-TRUE} fail.
      if (negative && !v.isNumber()) fail("a sign belongs only before a number");
      advance();
      // Elements are stored flat, row after row; columns gives the row length.
      n.children.push_back(leaf(std::move(v)));
      ++inRow;
      if (tok_.kind == TokenKind::Comma) {
        advance();
      } else if (tok_.kind == TokenKind::Semicolon || tok_.kind == TokenKind::RightBrace) {
        // The first row sets the width and each later row must match: {1,2;3} fails at its closing
        // brace.
        if (n.columns == 0) n.columns = static_cast<std::uint32_t>(inRow);
        else if (inRow != n.columns) fail("the rows of an array constant differ in length");
        inRow = 0;
        const bool end = tok_.kind == TokenKind::RightBrace;
        advance();
        if (end) break;
      } else {
        // An empty constant "{}" fails earlier, since a value is expected before '}'.
        fail("expected ',', ';' or '}' in an array constant");
      }
    }
    return makeNode(std::move(n), at);
  }

  NodePtr nameOrCall() {
    const auto at = tok_.position;
    // Files mark functions newer than their format's first version; the name is the same.
    constexpr std::string_view kNewer = "_XLFN.";
    // The lexer has already upper-cased the name, so a prefix written in any case is removed:
    // "_xlfn.concat" becomes CONCAT.
    std::string name = std::string_view(tok_.text).starts_with(kNewer) ? tok_.text.substr(kNewer.size())
                                                                       : std::move(tok_.text);
    advance();
    // Without '(' only TRUE and FALSE are accepted as bare names.
    if (tok_.kind != TokenKind::LeftParen) {
      if (name == "TRUE") return leaf(Value::boolean(true));
      if (name == "FALSE") return leaf(Value::boolean(false));
      throw ParseError("unknown name " + name, at);
    }
    advance();
    Node call;
    call.kind = NodeKind::Call;
    if (tok_.kind != TokenKind::RightParen) {
      for (;;) {
        // An empty argument becomes a Missing node: F(1,,2) has three children, F(,) has two
        // Missing ones, and F() has none.
        if (tok_.kind == TokenKind::Comma || tok_.kind == TokenKind::RightParen) {
          Node missing;
          missing.kind = NodeKind::Missing;
          call.children.push_back(makeNode(std::move(missing)));
        } else {
          call.children.push_back(expression());
        }
        if (tok_.kind == TokenKind::RightParen) break;
        if (tok_.kind != TokenKind::Comma) fail("expected ',' or ')' in the arguments of " + name);
        advance();
      }
    }
    // Consumes the closing ')', which the loop stopped on.
    advance();
    // Unknown names are accepted, as a host accepts them, and evaluate to #NAME?.
    call.function = findFunction(name);
    // The argument count is checked only for functions findFunction knows; unknown calls keep
    // their children as written.
    if (call.function) {
      const int n = static_cast<int>(call.children.size());
      if (n < call.function->minArgs || (call.function->maxArgs != kVariadic && n > call.function->maxArgs))
        throw ParseError("wrong number of arguments for " + name, at);
    }
    call.name = std::move(name);
    return makeNode(std::move(call), at);
  }

  Lexer lexer_;
  Token tok_;
  int nesting_ = 0;
};

}  // namespace

NodePtr parseTree(std::string_view text, Notation notation, CellAddr origin) {
  std::size_t skip = 0;
  while (skip < text.size() && (text[skip] == ' ' || text[skip] == '\t')) ++skip;
  if (skip < text.size() && text[skip] == '=') ++skip;
  try {
    return Parser(text.substr(skip), notation, origin).formula();
  } catch (const ParseError& e) {
    // Positions are shifted back by the skipped prefix: in " =1+", an error at position 2 of "1+"
    // is reported at 4.
    throw ParseError(e.what(), e.position() + skip);
  }
}

}  // namespace engine::formula
