// Tables for the reading and printing of formulas, the texts that must be refused, the edits
// that follow deleted rows.

#include <gtest/gtest.h>

#include "engine/formula/formula.h"

namespace engine::formula {
namespace {

CellAddr at(const char* a1) { return *parseA1Cell(a1); }

TEST(FormulaText, ReferencesRoundTripBetweenA1AndR1C1) {
  struct Case {
    const char* origin;
    const char* a1;
    const char* r1c1;
  };
  const Case cases[] = {
      {"C7", "=B5", "=R[-2]C[-1]"},
      {"C7", "=$B$5", "=R5C2"},
      {"C7", "=$B5", "=R[-2]C2"},
      {"C7", "=B$5", "=R5C[-1]"},
      {"C7", "=C7", "=RC"},
      {"C7", "=D8", "=R[1]C[1]"},
      {"C7", "=A1:B2", "=R[-6]C[-2]:R[-5]C[-1]"},
      {"E9", "=$A$5:$B$9", "=R5C1:R9C2"},
      {"C7", "=A:A", "=C[-2]"},
      {"C7", "=C:C", "=C"},
      {"C7", "=$A:$B", "=C1:C2"},
      {"C7", "=5:5", "=R[-2]"},
      {"C7", "=7:7", "=R"},
      {"C7", "=$5:$9", "=R5:R9"},
      {"AI5", "=O5", "=RC[-20]"},
      {"AI5", "=C1", "=R[-4]C[-32]"},
      {"AH5", "=$C$1-AK5", "=R1C3-RC[3]"},
      {"A1", "=XFD1048576", "=R[1048575]C[16383]"},
      {"C7", "=Sheet2!B5", "=Sheet2!R[-2]C[-1]"},
      {"C7", "='Sheet name'!B5", "='Sheet name'!R[-2]C[-1]"},
      {"C7", "='it''s'!$A$1", "='it''s'!R1C1"},
      {"C7", "=机器设备参数表!C1", "=机器设备参数表!R[-6]C"},
      {"C7", "=SUM(数据!A1:B2)", "=SUM(数据!R[-6]C[-2]:R[-5]C[-1])"},
      {"C7", "='R1C1'!A1+'B2'!A1", "='R1C1'!R[-6]C[-2]+'B2'!R[-6]C[-2]"},
  };
  for (const auto& c : cases) {
    const CellAddr o = at(c.origin);
    const Formula fromA1 = Formula::parse(c.a1, o);
    // Read as the FormulaR1C1 property reads: "=C1:C2" would be a range of cells in A1.
    const Formula fromR1C1 = Formula::parse(c.r1c1, o, Notation::R1C1);
    EXPECT_EQ(fromA1.toA1(o), c.a1);
    EXPECT_EQ(fromA1.toR1C1(), c.r1c1) << c.a1;
    EXPECT_EQ(fromR1C1.toA1(o), c.a1) << c.r1c1;
    EXPECT_EQ(fromR1C1.toR1C1(), c.r1c1);
  }
}

TEST(FormulaText, PrintsCanonicalFormKeepingParentheses) {
  struct Case {
    const char* written;
    const char* origin;
    const char* a1;
    const char* r1c1;
  };
  const Case cases[] = {
      {"=sum( a1 , 2 )", "B1", "=SUM(A1,2)", "=SUM(RC[-1],2)"},
      {"=round((a1),)", "B1", "=ROUND((A1),)", "=ROUND((RC[-1]),)"},
      {"1+1", "A1", "=1+1", "=1+1"},
      {"=1E3+.5", "A1", "=1000+0.5", "=1000+0.5"},
      {"='Sheet1'!A1", "A1", "=Sheet1!A1", "=Sheet1!RC"},
      {"=rc[-1]&\"say \"\"hi\"\"\"", "B1", "=A1&\"say \"\"hi\"\"\"", "=RC[-1]&\"say \"\"hi\"\"\""},
      {"=-(-2)^2%", "A1", "=-(-2)^2%", "=-(-2)^2%"},
      {"=nosuch(1,)", "A1", "=NOSUCH(1,)", "=NOSUCH(1,)"},
      {"=IF(A1<>\"\",#N/A,TRUE)", "B2", "=IF(A1<>\"\",#N/A,TRUE)", "=IF(R[-1]C[-1]<>\"\",#N/A,TRUE)"},
      // A reference that falls off the sheet from its cell prints as #REF! in A1 only.
      {"=R[-5]C+1", "A2", "=#REF!+1", "=R[-5]C+1"},
      // Array constants, intersection (a space) and union (a comma inside parentheses).
      {"={1,-2.5;\"a\",TRUE}", "A1", "={1,-2.5;\"a\",TRUE}", "={1,-2.5;\"a\",TRUE}"},
      {"=SUM(A1:C3 B2:D4)", "E5", "=SUM(A1:C3 B2:D4)", "=SUM(R[-4]C[-4]:R[-2]C[-2] R[-3]C[-3]:R[-1]C[-1])"},
      {"=SUM((A1,C1:C2))", "B1", "=SUM((A1,C1:C2))", "=SUM((RC[-1],RC[1]:R[1]C[1]))"},
      // Files mark newer functions; the prefix is no part of the name.
      {"=_xlfn.IFNA(1,2)", "A1", "=IFNA(1,2)", "=IFNA(1,2)"},
      // Every literal reads back as the same double.
      {"=ROUNDDOWN(2.9999999999999996,0)", "A1", "=ROUNDDOWN(2.9999999999999996,0)",
       "=ROUNDDOWN(2.9999999999999996,0)"},
      {"=0.1+1E+300+1.2345678901234567", "A1", "=0.1+1E+300+1.2345678901234567",
       "=0.1+1E+300+1.2345678901234567"},
  };
  for (const auto& c : cases) {
    const Formula f = Formula::parse(c.written, at(c.origin));
    EXPECT_EQ(f.toA1(at(c.origin)), c.a1) << c.written;
    EXPECT_EQ(f.toR1C1(), c.r1c1) << c.written;
  }
}

TEST(FormulaText, ValuationFormulaReadsBackAsWritten) {
  const std::string written =
      "=ROUND((RC[-20]*(1+RC[-19]+RC[-18]+RC[-17]+RC[-16]+RC[-14])+RC[-20]*(1+RC[-19]+RC[-18]+"
      "RC[-17]+RC[-16]+RC[-14])*RC[-15]/2),0)*RC[-29]";
  const CellAddr ai5{5, 35};
  const Formula f = Formula::parse(written, ai5);
  EXPECT_EQ(f.toR1C1(), written);
  EXPECT_EQ(f.toA1(ai5), "=ROUND((O5*(1+P5+Q5+R5+S5+U5)+O5*(1+P5+Q5+R5+S5+U5)*T5/2),0)*F5");
  EXPECT_EQ(f.toA1({9, 35}), "=ROUND((O9*(1+P9+Q9+R9+S9+U9)+O9*(1+P9+Q9+R9+S9+U9)*T9/2),0)*F9");
  // The row pass writes the same text into every row: one tree serves them all.
  const Formula next = Formula::parse(written, {6, 35});
  EXPECT_TRUE(next.sharesTreeWith(f));
  const Formula copy = f;  // NOLINT(performance-unnecessary-copy-initialization): the copy is what is tested
  EXPECT_TRUE(copy.sharesTreeWith(f));
  // A1 text with relative references means something else in every cell: shared only where it
  // stands for the same offsets, as a formula copied down a sheet does.
  EXPECT_FALSE(Formula::parse("=A1", {2, 2}).sharesTreeWith(Formula::parse("=A1", {3, 2})));
  const Formula paper = Formula::parse("=ROUND(D12*J11+$C$3,0)", {17, 5});
  EXPECT_TRUE(Formula::parse("=ROUND(D38*J37+$C$3,0)", {43, 5}).sharesTreeWith(paper));
  EXPECT_FALSE(Formula::parse("=ROUND(D38*J37+$C$4,0)", {43, 5}).sharesTreeWith(paper));
  EXPECT_FALSE(Formula::parse("=ROUND(D38*J37+$C$3,1)", {43, 5}).sharesTreeWith(paper));
  EXPECT_FALSE(Formula::parse("=ROUND(D38*J37+$C$3,0.30000000000000004)", {43, 5})
                   .sharesTreeWith(Formula::parse("=ROUND(D12*J11+$C$3,0.3)", {17, 5})));
}

TEST(FormulaText, RefusesTextThatIsNoFormula) {
  const std::string deepParens = "=" + std::string(600, '(') + "1" + std::string(600, ')');
  const std::string manyMinus = "=" + std::string(100000, '-') + "1";
  const std::string cases[] = {
      "",
      "=",
      "=1+",
      "=SUM(1",
      "=foo",
      "=foo+1",
      "=A1:",
      "=)",
      "=1 2",
      "='unterminated!A1",
      "=\"abc",
      "=ROUND(1)",
      "=ROUND(1,2,3)",
      "=IF(1)",
      "=TODAY(1)",
      "=#FOO!",
      "=A0",
      "=XFE1",
      "=A1048577",
      "=R0C1",
      "=R1C16385",
      "=R[1048576]C",
      "=1..2",
      "=Sheet!",
      "=Sheet!1",
      "=(1",
      "=1)",
      "=,",
      "={1,2",
      "={1,2;3}",
      "={A1}",
      "=(1,2)",
      "=A1:Sheet2!B2",
      "=A1:5:5",
      "=A:1",
      "=RC[-1]:A1",
      "=1E",
      "=A1%%%B2",
      "=@A1",
      "=''!A1",
      deepParens,
      manyMinus,
  };
  for (const auto& text : cases) {
    EXPECT_THROW(Formula::parse(text, {5, 5}), ParseError) << text.substr(0, 40);
  }
  // A long flat chain is no deep nesting: it parses and prints back as written.
  std::string longChain = "=1";
  for (int i = 0; i < 600; ++i) longChain += "+1";
  EXPECT_EQ(Formula::parse(longChain, {5, 5}).toA1({5, 5}), longChain);
}

TEST(FormulaText, FileTextCarriesPrefixOfNewerFunctions) {
  const Formula f =
      Formula::parse("=IFNA(XLOOKUP(1,A1:A3,B1:B3),SUM(A1))+_xlfn.MAXIFS(A1:A3,B1:B3,1)", {5, 5});
  EXPECT_EQ(f.toFileText({5, 5}),
            "=_xlfn.IFNA(_xlfn.XLOOKUP(1,A1:A3,B1:B3),SUM(A1))+_xlfn.MAXIFS(A1:A3,B1:B3,1)");
  EXPECT_EQ(Formula::parse(f.toFileText({5, 5}), {5, 5}).toA1({5, 5}), f.toA1({5, 5}));
}

// A save prints most formulas from shared trees at many cells; whatever it prints, a tree
// printed again at another cell reads exactly as toFileText says there.
TEST(FormulaText, FilePrinterAgreesWithFileTextAtEveryCell) {
  const std::vector<Formula> formulas = {
      Formula::parse("=ROUND(D4+D4*10/100*D5+D6,0)*$B$2&\"元\"", {10, 10}),
      Formula::parse("=R[-1]C*'参数 表'!R5C[2]+SUM(R1C1:R[1]C[1])+IFNA(C[-1],1.5E+20)", {10, 10}),
      Formula::parse("=Sheet1!A:B+'It''s'!3:4", {10, 10}),
      Formula::parse("=\"<a & b>\"&TRUE&#N/A", {10, 10}),
      Formula::kept("FOO.BAR(A1)", Value::number(1)),
  };
  const CellAddr origins[] = {{10, 10}, {49, 10}, {10, 11}, {1, 1}, {kMaxRows, kMaxColumns}, {10, 10}};
  FileTextPrinter printer;
  for (int pass = 0; pass < 2; ++pass) {
    for (const Formula& f : formulas) {
      for (const CellAddr& at : origins) {
        std::string printed = "x";
        printer.append(printed, f, at);
        EXPECT_EQ(printed, "x" + f.toFileText(at)) << f.toA1({10, 10}) << " at " << toA1(at);
      }
    }
  }
}

TEST(FormulaText, ParseErrorMessageKeepsWholeCharacters) {
  try {
    Formula::parse("=1+＄", {1, 1});
    ADD_FAILURE() << "accepted";
  } catch (const ParseError& e) {
    EXPECT_EQ(std::string(e.what()), "unexpected character '＄'");
    EXPECT_EQ(e.position(), 3u);
  }
}

TEST(FormulaText, ParseErrorsSayWhere) {
  struct Case {
    const char* text;
    std::size_t position;
  };
  const Case cases[] = {{"=SUM(1", 6}, {"=1+", 3}, {"=1+foo", 3}, {"=RC[-1]+", 8}, {"=A1+#FOO", 4}};
  for (const auto& c : cases) {
    try {
      Formula::parse(c.text, {5, 5});
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const ParseError& e) {
      EXPECT_EQ(e.position(), c.position) << c.text << ": " << e.what();
    }
  }
}

TEST(FormulaText, ForcedNotation) {
  // R5 is a cell in A1 and a whole row in R1C1.
  EXPECT_EQ(Formula::parse("=R5", {1, 1}, Notation::A1).toR1C1(), "=R[4]C[17]");
  EXPECT_EQ(Formula::parse("=R5", {1, 1}, Notation::R1C1).toA1({1, 1}), "=$5:$5");
  EXPECT_EQ(Formula::parse("=R5", {1, 1}).toA1({1, 1}), "=R5");
  EXPECT_THROW(Formula::parse("=RC[-1]", {1, 5}, Notation::A1), ParseError);
}

TEST(FormulaReferences, ResolvedAtTheirCell) {
  const Formula f = Formula::parse("=SUM(A1:B2)+数据!$C$3+A:A+D1", {5, 4});
  const auto refs = f.references({5, 4});
  ASSERT_EQ(refs.size(), 4u);
  EXPECT_EQ(refs[0].sheet, "");
  EXPECT_EQ(refs[0].range, (RangeAddr{{1, 1}, {2, 2}}));
  EXPECT_EQ(refs[1].sheet, "数据");
  EXPECT_EQ(refs[1].range, RangeAddr::cell({3, 3}));
  EXPECT_EQ(refs[2].range, (RangeAddr{{1, 1}, {kMaxRows, 1}}));
  EXPECT_EQ(refs[3].range, RangeAddr::cell({1, 4}));
  for (const auto& r : refs) EXPECT_TRUE(r.valid);
  // The same tree resolved three rows higher: the relative references fall off the sheet.
  const auto higher = f.references({2, 4});
  EXPECT_FALSE(higher[0].valid);
  EXPECT_TRUE(higher[1].valid);
  EXPECT_TRUE(higher[2].valid);
  EXPECT_FALSE(higher[3].valid);
  EXPECT_EQ(f.references({9, 4})[3].range, RangeAddr::cell({5, 4}));
}

TEST(FormulaReferences, Depth) {
  EXPECT_EQ(Formula().depth(), 0);
  EXPECT_EQ(Formula::parse("=1", {1, 1}).depth(), 1);
  EXPECT_EQ(Formula::parse("=SUM(1,2)", {1, 1}).depth(), 2);
  EXPECT_EQ(Formula::parse("=(1+2)*3", {1, 1}).depth(), 4);
}

TEST(FormulaEdits, FollowDeletedRows) {
  struct Case {
    const char* ownSheet;
    const char* oldOrigin;
    const char* newOrigin;
    const char* deletedSheet;
    int first, count;
    const char* before;  // A1 at the old cell
    const char* after;   // A1 at the new cell
  };
  const Case cases[] = {
      {"S", "A10", "A8", "S", 5, 2, "=A12+A3", "=A10+A3"},
      {"S", "A10", "A8", "S", 5, 2, "=$A$12+A$3", "=$A$10+A$3"},
      {"S", "A10", "A8", "S", 5, 2, "=A5+1", "=#REF!+1"},
      {"S", "A10", "A8", "S", 5, 2, "=A6*2", "=#REF!*2"},
      {"S", "A10", "A7", "S", 5, 3, "=SUM(A3:A6)", "=SUM(A3:A4)"},
      {"S", "A10", "A7", "S", 5, 3, "=SUM(A6:A9)", "=SUM(A5:A6)"},
      {"S", "A10", "A8", "S", 5, 2, "=SUM(A4:B9)", "=SUM(A4:B7)"},
      {"S", "A10", "A8", "S", 5, 2, "=SUM(A5:A6)", "=SUM(#REF!)"},
      {"S", "A10", "A8", "S", 5, 2, "=SUM(5:8)", "=SUM(5:6)"},
      {"S", "A10", "A8", "S", 5, 2, "=SUM(A:A)", "=SUM(A:A)"},
      {"S", "A1", "A1", "S", 5, 2, "=A2+A12", "=A2+A10"},
      // Other sheets: references into the deleted sheet move, others keep their cells.
      {"S", "A10", "A10", "T", 5, 2, "=T!A12+A12", "=T!A10+A12"},
      {"S", "A10", "A10", "T", 5, 2, "=t!A12", "=t!A10"},
      {"T", "A10", "A8", "T", 5, 2, "=S!A3+S!A12", "=S!A3+S!A12"},
      {"S", "A10", "A10", "数据", 1, 1, "=数据!A2+'数据'!A1", "=数据!A1+#REF!"},
  };
  for (const auto& c : cases) {
    const Formula f = Formula::parse(c.before, at(c.oldOrigin));
    const Formula g =
        f.afterRowsDeleted(c.ownSheet, at(c.oldOrigin), at(c.newOrigin), c.deletedSheet, c.first, c.count);
    EXPECT_EQ(g.toA1(at(c.newOrigin)), c.after) << c.before << " deleting " << c.first << "+" << c.count;
  }
}

TEST(FormulaEdits, ShareTheTreeWhenNothingMoves) {
  const Formula whole = Formula::parse("=SUM(A:A)*2", {10, 2});
  EXPECT_TRUE(whole.afterRowsDeleted("S", {10, 2}, {8, 2}, "S", 5, 2).sharesTreeWith(whole));
  const Formula above = Formula::parse("=A1+B2", {3, 3});
  EXPECT_TRUE(above.afterRowsDeleted("S", {3, 3}, {3, 3}, "S", 5, 2).sharesTreeWith(above));
  const Formula elsewhere = Formula::parse("=A12", {10, 1});
  EXPECT_TRUE(elsewhere.afterRowsDeleted("S", {10, 1}, {10, 1}, "T", 5, 2).sharesTreeWith(elsewhere));
  // A relative reference below moves with its cell: same offset, same tree.
  const Formula rel = Formula::parse("=A12+$C$1", {10, 1});
  EXPECT_TRUE(rel.afterRowsDeleted("S", {10, 1}, {8, 1}, "S", 5, 2).sharesTreeWith(rel));
  const Formula moved = Formula::parse("=A12+1", {3, 1});
  EXPECT_FALSE(moved.afterRowsDeleted("S", {3, 1}, {3, 1}, "S", 5, 2).sharesTreeWith(moved));
}

}  // namespace
}  // namespace engine::formula
