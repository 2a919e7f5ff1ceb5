#pragma once
// First stage of the pipeline: cuts formula text into tokens, one at a time, for the parser.
// References are recognised here because their shape depends on the notation: "R1C3" is a
// reference in R1C1 and a bare name in A1.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/address.h"
#include "engine/formula/ast.h"
#include "engine/formula/formula.h"

namespace engine::formula {

enum class TokenKind : std::uint8_t {
  End,
  Number,    // number
  Text,      // text (quotes removed, "" undone)
  Error,     // error
  Name,      // text: a function name or TRUE/FALSE
  Sheet,     // text: a sheet name; the '!' is consumed
  Ref,       // ref (sheet left empty)
  Operator,  // op: one of + - * / ^ & = < > % and the two-character <> <= >=
  Colon,
  Comma,
  LeftParen,
  RightParen,
  LeftBrace,  // { opens an array constant
  RightBrace,
  Semicolon,  // ; ends a row of an array constant
};

struct Token {
  TokenKind kind = TokenKind::End;
  std::size_t position = 0;  // offset into the text
  bool spaceBefore = false;  // white space separates it from the previous token
  double number = 0;
  std::string text;
  ErrorCode error = ErrorCode::Value;
  Reference ref;
  char op[3] = {0, 0, 0};
};

class Lexer {
public:
  // `origin` turns A1 references into offsets; R1C1 text carries its offsets itself.
  Lexer(std::string_view text, Notation notation, CellAddr origin);
  // The next token; throws ParseError for characters that start no token.
  Token next();
  std::size_t position() const { return pos_; }

private:
  void skipSpace();
  bool lexSheet(Token& t);
  bool lexA1Reference(Token& t);
  bool lexR1C1Reference(Token& t);
  bool lexRowRange(Token& t);
  void lexNumber(Token& t);
  void lexString(Token& t);
  void lexError(Token& t);
  void lexName(Token& t);
  RefCoord a1Row(int row, bool absolute) const;
  RefCoord a1Col(int col, bool absolute) const;
  [[noreturn]] void fail(const std::string& what, std::size_t at) const;

  std::string_view s_;
  std::size_t pos_ = 0;
  Notation notation_;
  CellAddr origin_;
};

}  // namespace engine::formula
