#include <gtest/gtest.h>

#include "engine/model/workbook.h"

namespace engine {
namespace {

CellAddr at(const char* a1) { return *parseA1Cell(a1); }
RangeAddr range(const char* a1) { return *parseA1Range(a1); }

struct Book : ::testing::Test {
  Workbook book;
  Worksheet& sheet = book.addSheet("机器设备参数表");
  Worksheet& other = book.addSheet("设备");
  Value v(Worksheet& s, const char* a1) { return s.value(at(a1)); }
  double n(Worksheet& s, const char* a1) { return s.value(at(a1)).asNumber(); }
};

TEST_F(Book, FormatsFollowCellThenRowThenColumnThenDefault) {
  Style red;
  red.font.color = Color::indexed(3);
  Style grey;
  grey.fill = {Pattern::Solid, Color::indexed(15), {}};
  const StyleId redId = book.styles().intern(red);
  const StyleId greyId = book.styles().intern(grey);
  EXPECT_EQ(book.styles().intern(red), redId);  // deduplicated

  sheet.setColumnStyle(13, 256, greyId);  // "M:IV"
  sheet.setRowStyle(2, 2, redId);
  EXPECT_EQ(sheet.effectiveStyle(at("N5")), greyId);
  EXPECT_EQ(sheet.effectiveStyle(at("N2")), redId);  // the row's format wins over the column's
  EXPECT_EQ(sheet.effectiveStyle(at("A5")), kDefaultStyle);
  sheet.setValue(at("N7"), Value::number(1));  // a new cell takes the column's format
  EXPECT_EQ(sheet.cellAt(at("N7"))->style, greyId);
  sheet.setCellStyle(at("N7"), redId);
  EXPECT_EQ(sheet.effectiveStyle(at("N7")), redId);

  sheet.editStyle(range("M:IV"), [](Style& s) { s.fill = {}; });
  EXPECT_EQ(sheet.effectiveStyle(at("P9")), kDefaultStyle);
  EXPECT_EQ(book.styles().get(sheet.effectiveStyle(at("N7"))).font.color, Color::indexed(3));
}

TEST_F(Book, WidthsAndHeightsHaveTheHostsLimits) {
  sheet.setColumnWidth(1, 1, 3.75);
  EXPECT_DOUBLE_EQ(sheet.columnWidth(1), 3.75);
  EXPECT_THROW(sheet.setColumnWidth(1, 1, 255.5), Refused);
  EXPECT_THROW(sheet.setColumnWidth(1, 1, -1), Refused);
  sheet.setRowHeight(3, 3, 137.25);
  EXPECT_THROW(sheet.setRowHeight(3, 3, 409.5), Refused);
  // Every row at once changes the sheet's default rather than touching a million rows.
  sheet.setRowHeight(1, kMaxRows, 20);
  EXPECT_DOUBLE_EQ(sheet.rowHeight(3), 20);
  EXPECT_DOUBLE_EQ(sheet.rowHeight(900000), 20);
  EXPECT_EQ(sheet.maxRow(), 3);
}

TEST_F(Book, AutofitCountsWideCharactersDouble) {
  sheet.setValue(at("A1"), Value::text("abcd"));
  sheet.setValue(at("B1"), Value::text("设备名称"));
  sheet.autofitColumns(1, 2);
  EXPECT_GT(sheet.columnWidth(2), sheet.columnWidth(1) * 1.6);
  EXPECT_LT(sheet.columnWidth(1), 8);
}

// A cell holds at most 32,767 UTF-16 units, whether typed, pasted or set as a value; a
// character beyond U+FFFF counts two.
TEST_F(Book, TextLongerThanACellHoldsIsRefused) {
  std::string emoji;
  for (int i = 0; i < 16383; ++i) emoji += "\U0001F600";
  const std::string longest(32767, 'a');
  sheet.setValue(at("A1"), Value::text(longest));
  sheet.enterText(at("A2"), emoji);
  EXPECT_EQ(v(sheet, "A2").asText(), emoji);
  for (const std::string& text : {longest + "a", emoji + "\U0001F600", std::string(100000, 'x')}) {
    SCOPED_TRACE(text.size());
    EXPECT_THROW(sheet.setValue(at("B1"), Value::text(text)), Refused);
    try {
      sheet.enterText(at("B2"), "'" + text);
      ADD_FAILURE() << "typed";
    } catch (const Refused& e) {
      EXPECT_NE(std::string(e.what()).find("more than the 32767 a cell holds"), std::string::npos)
          << e.what();
    }
  }
  EXPECT_TRUE(v(sheet, "B1").isEmpty());
  EXPECT_TRUE(v(sheet, "B2").isEmpty());
}

TEST_F(Book, ProtectedSheetRefusesWhatTheHostRefuses) {
  Style unlocked;
  unlocked.locked = false;
  sheet.setColumnStyle(3, 3, book.styles().intern(unlocked));
  sheet.protect("pw");
  EXPECT_THROW(sheet.setValue(at("A5"), Value::number(1)), Refused);
  EXPECT_THROW(sheet.enterText(at("A5"), "1"), Refused);
  EXPECT_THROW(sheet.clearContents(range("A5:B9")), Refused);
  EXPECT_THROW(sheet.editStyle(range("A1"), [](Style& s) { s.font.bold = true; }), Refused);
  EXPECT_THROW(sheet.setColumnWidth(1, 1, 5), Refused);
  EXPECT_THROW(sheet.setRowHeight(1, 1, 5), Refused);
  EXPECT_THROW(sheet.deleteRows(5, 2), Refused);
  sheet.enterText(at("C5"), "车床");  // unlocked cells stay writable
  EXPECT_EQ(v(sheet, "C5"), Value::text("车床"));

  EXPECT_THROW(sheet.unprotect("wrong"), Refused);
  EXPECT_TRUE(sheet.isProtected());
  sheet.unprotect("pw");
  EXPECT_FALSE(sheet.isProtected());
  sheet.unprotect("anything");  // unprotecting an unprotected sheet does nothing

  ProtectionOptions full;
  full.allowFormattingCells = true;
  sheet.protect("pw", full);
  sheet.editStyle(range("A1"), [](Style& s) { s.font.color = Color::indexed(3); });
  EXPECT_THROW(sheet.setValue(at("A1"), Value::number(1)), Refused);
}

TEST_F(Book, VisibilityAndSelectionRules) {
  book.setSheetVisibility(other, Visibility::Hidden);
  EXPECT_THROW(book.activateSheet(other), Refused);
  EXPECT_THROW(book.setSheetVisibility(sheet, Visibility::Hidden), Refused);  // the last visible
  book.protectStructure("pw");
  EXPECT_THROW(book.setSheetVisibility(other, Visibility::Visible), Refused);
  EXPECT_THROW(book.unprotectStructure("nope"), Refused);
  book.unprotectStructure("pw");
  book.setSheetVisibility(other, Visibility::Visible);
  book.activateSheet(other);
  book.setSheetVisibility(other, Visibility::Hidden);  // the active sheet moves on
  EXPECT_EQ(&book.activeSheet(), &sheet);
  EXPECT_THROW(book.addSheet("设备"), Refused);
  EXPECT_THROW(book.addSheet("a/b"), Refused);
}

TEST_F(Book, RowBreaksStopAtTheFileFormatsLimit) {
  for (int i = 0; i < Worksheet::kMaxRowBreaks; ++i) sheet.addRowBreak(27 + 26 * i);
  EXPECT_THROW(sheet.addRowBreak(27 + 26 * Worksheet::kMaxRowBreaks), Refused);
  sheet.addRowBreak(27);  // an existing break is not a new one
  EXPECT_EQ(sheet.rowBreaks().size(), static_cast<std::size_t>(Worksheet::kMaxRowBreaks));
}

TEST_F(Book, FindsTheLastValueAndTheUsedRange) {
  EXPECT_FALSE(sheet.findLastValue());
  sheet.setValue(at("C5"), Value::text("x"));
  sheet.setValue(at("D9"), Value::number(0));
  sheet.setValue(at("A12"), Value::text(""));  // an empty text is not a value to find
  EXPECT_EQ(sheet.findLastValue(), at("D9"));
  EXPECT_EQ(sheet.usedRange(), range("A5:D12"));
}

// Cells come back sorted by column whatever order they were written in, reads between the
// writes included, and a sheet walks only the rows that hold something.
TEST_F(Book, CellsWrittenInAnyOrderReadBackInOrder) {
  auto columnsOf = [&](int row) {
    std::vector<int> cols;
    for (const CellEntry& e : sheet.rowCells(row)) {
      EXPECT_EQ(e.cell.value, Value::number(e.col)) << "row " << row << ", column " << e.col;
      cols.push_back(e.col);
    }
    return cols;
  };
  std::vector<int> inOrder(300);
  for (int i = 0; i < 300; ++i) inOrder[static_cast<std::size_t>(i)] = i + 1;
  std::vector<int> shuffled = inOrder;
  for (std::size_t i = shuffled.size() - 1; i > 0; --i)
    std::swap(shuffled[i], shuffled[(i * 7919) % (i + 1)]);
  const std::vector<int> rightToLeft(inOrder.rbegin(), inOrder.rend());
  const struct {
    const char* label;
    const std::vector<int>& order;
  } cases[] = {{"in order", inOrder}, {"right to left", rightToLeft}, {"shuffled", shuffled}};
  int row = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ++row;
    other.enterText({row, 1},
                    "=SUM('机器设备参数表'!" + std::to_string(row) + ":" + std::to_string(row) + ")");
    double sum = 0;
    for (std::size_t i = 0; i < c.order.size(); ++i) {
      const int col = c.order[i];
      sheet.setValue({row, col}, Value::number(col));
      sheet.setValue({row, col}, Value::number(col));  // again: still one cell
      sum += col;
      if (i == 100) {
        EXPECT_EQ(other.value({row, 1}), Value::number(sum));  // a read between writes
      }
    }
    EXPECT_EQ(columnsOf(row), inOrder);
    EXPECT_EQ(other.value({row, 1}), Value::number(300.0 * 301 / 2));
  }
}

TEST_F(Book, OnlyRowsThatHoldSomethingAreWalked) {
  auto rowsHeld = [&] {
    std::vector<int> rows;
    for (int r = sheet.nextRow(0); r; r = sheet.nextRow(r)) rows.push_back(r);
    return rows;
  };
  EXPECT_EQ(sheet.maxRow(), 0);
  EXPECT_EQ(rowsHeld(), std::vector<int>{});
  sheet.setValue({kMaxRows, 2}, Value::number(1));
  EXPECT_EQ(sheet.maxRow(), kMaxRows);
  EXPECT_EQ(rowsHeld(), std::vector<int>{kMaxRows});
  EXPECT_EQ(sheet.previousRow(kMaxRows), 0);
  EXPECT_EQ(sheet.usedRange(), (RangeAddr{{kMaxRows, 2}, {kMaxRows, 2}}));

  // Bottom to top, on both sides of the boundaries the rows are kept in.
  for (int r : {200000, 130, 129, 128, 3, 1}) sheet.setValue({r, 1}, Value::number(r));
  sheet.setRowHeight(500000, 500000, 20);
  EXPECT_EQ(rowsHeld(), (std::vector<int>{1, 3, 128, 129, 130, 200000, 500000, kMaxRows}));
  EXPECT_EQ(sheet.previousRow(200000), 130);
  EXPECT_EQ(sheet.previousRow(128), 3);
  EXPECT_EQ(sheet.rowHeight(500000), 20);
  EXPECT_EQ(sheet.rowHeight(499999), sheet.defaultRowHeight());
  EXPECT_EQ(sheet.findLastValue(), (CellAddr{kMaxRows, 2}));

  sheet.deleteRows(100, 29);  // rows 100 to 128
  EXPECT_EQ(rowsHeld(), (std::vector<int>{1, 3, 100, 101, 199971, 499971, kMaxRows - 29}));
  EXPECT_EQ(n(sheet, "A100"), 129);
  EXPECT_EQ(n(sheet, "A199971"), 200000);
  EXPECT_EQ(sheet.rowHeight(499971), 20);
  EXPECT_EQ(sheet.cellAt({kMaxRows, 2}), nullptr);
}

TEST_F(Book, FormulasReadBackInBothNotations) {
  const char* ai =
      "=ROUND((RC[-20]*(1+RC[-19]+RC[-18]+RC[-17]+RC[-16]+RC[-14])+RC[-20]*(1+RC[-19]+RC[-18]+RC[-17]+RC[-16]+RC[-14])*RC[-15]/2),0)*RC[-29]";
  sheet.enterText(at("AI5"), ai);
  EXPECT_EQ(sheet.formulaR1C1(at("AI5")), ai);
  EXPECT_EQ(sheet.formulaA1(at("AI5")), "=ROUND((O5*(1+P5+Q5+R5+S5+U5)+O5*(1+P5+Q5+R5+S5+U5)*T5/2),0)*F5");
  sheet.enterText(at("B1"), "=COUNTIF(B5:B10000,\"√\")");
  EXPECT_EQ(sheet.formulaR1C1(at("B1")), "=COUNTIF(R[4]C:R[9999]C,\"√\")");
  EXPECT_THROW(sheet.enterText(at("A1"), "=SUM(("), Refused);
  sheet.enterText(at("A2"), "001");
  EXPECT_EQ(sheet.formulaA1(at("A2")), "1");
}

TEST_F(Book, WritesRecomputeOnlyWhatDependsOnThem) {
  sheet.setValue(at("A1"), Value::number(2));
  sheet.enterText(at("B1"), "=A1*10");
  sheet.enterText(at("C1"), "=B1+1");
  sheet.enterText(at("D1"), "=SUM(A1:A100)");
  sheet.enterText(at("E1"), "=7");
  EXPECT_EQ(n(sheet, "C1"), 21);
  EXPECT_EQ(n(sheet, "D1"), 2);
  EXPECT_EQ(n(sheet, "E1"), 7);
  const auto before = book.evaluationCount();
  sheet.setValue(at("A50"), Value::number(5));  // only the sum reads A50
  EXPECT_EQ(n(sheet, "C1"), 21);
  EXPECT_EQ(n(sheet, "E1"), 7);
  EXPECT_EQ(book.evaluationCount(), before);
  EXPECT_EQ(n(sheet, "D1"), 7);
  EXPECT_EQ(book.evaluationCount(), before + 1);
  sheet.setValue(at("A1"), Value::number(3));
  EXPECT_EQ(n(sheet, "C1"), 31);
  EXPECT_EQ(book.evaluationCount(), before + 3);

  // A row pass over 10,000 rows stays linear: each row's formula reads its own row only.
  for (int row = 5; row < 10005; ++row) {
    sheet.setValue({row, 1}, Value::number(row));
    sheet.enterText({row, 2}, "=RC[-1]*2");
    ASSERT_EQ(sheet.value({row, 2}).asNumber(), row * 2);
  }
  EXPECT_LT(book.evaluationCount(), before + 3 + 10000 + 10);
}

TEST_F(Book, RecalculatingEverythingLeavesLaterChangesVisible) {
  // Before a save every formula is computed; formulas nobody had read must still follow
  // the cells they read afterwards.
  sheet.setValue(at("A1"), Value::number(2));
  sheet.enterText(at("B1"), "=A1*10");
  sheet.enterText(at("C1"), "=B1+1");
  book.recalculateAll();
  EXPECT_EQ(sheet.cellAt(at("B1"))->value, Value::number(20));
  EXPECT_EQ(sheet.cellAt(at("C1"))->value, Value::number(21));
  sheet.setValue(at("A1"), Value::number(3));
  EXPECT_EQ(n(sheet, "C1"), 31);
  sheet.setValue(at("A1"), Value::number(4));
  EXPECT_EQ(n(sheet, "C1"), 41);
}

TEST_F(Book, CircularReferencesGiveAnErrorAndEnd) {
  sheet.enterText(at("A1"), "=B1+1");
  sheet.enterText(at("B1"), "=A1+1");
  EXPECT_TRUE(v(sheet, "A1").isError());
  sheet.enterText(at("C1"), "=C1");
  EXPECT_TRUE(v(sheet, "C1").isError());
}

TEST_F(Book, LongChainsDoNotExhaustTheStack) {
  sheet.setValue({1, 1}, Value::number(1));
  for (int row = 2; row <= 20000; ++row) sheet.enterText({row, 1}, "=R[-1]C+1");
  EXPECT_EQ(sheet.value({20000, 1}).asNumber(), 20000);
}

// Formulas that refer downward, directly or through INDIRECT, far past the depth a recursion
// may go: computed in order, right, and again after a change at the bottom. A cycle longer
// than that depth is a circular reference that ends. (How long they take: bench_recalc.)
TEST_F(Book, ChainsReferringDownwardAreComputedInOrder) {
  constexpr int kRows = 5000;
  for (int row = 1; row < kRows; ++row) {
    sheet.enterText({row, 1}, "=R[1]C+1");
    sheet.enterText({row, 2}, "=INDIRECT(\"B\"&ROW()+1)+1");
  }
  sheet.setValue({kRows, 1}, Value::number(0));
  sheet.setValue({kRows, 2}, Value::number(0));
  EXPECT_EQ(n(sheet, "A1"), kRows - 1);
  EXPECT_EQ(n(sheet, "B1"), kRows - 1);
  EXPECT_EQ(sheet.value({kRows / 2, 1}).asNumber(), kRows - kRows / 2);
  sheet.setValue({kRows, 1}, Value::number(10));
  EXPECT_EQ(n(sheet, "A1"), kRows - 1 + 10);

  for (int row = 1; row <= 3000; ++row) other.enterText({row, 1}, row < 3000 ? "=R[1]C+1" : "=R1C+1");
  EXPECT_TRUE(other.value({1, 1}).isError());
  EXPECT_TRUE(other.value({3000, 1}).isError());
  book.recalculateAll();
  EXPECT_TRUE(other.value({1500, 1}).isError());
}

TEST_F(Book, PastedBlocksMoveTheirRelativeReferences) {
  // A two-block page: the second block's formula reads a cell of the first block.
  other.enterText(at("C7"), "5");
  other.enterText(at("D12"), "100");
  other.enterText(at("G12"), "=D12*C7");
  other.enterText(at("H12"), "=$C$7");
  Style boxed;
  boxed.borders.top.style = BorderStyle::Thin;
  other.setCellStyle(at("A1"), book.styles().intern(boxed));
  other.merge(range("A1:L1"));
  const Clipboard first = other.copy(range("A1:L9"));
  const Clipboard second = other.copy(range("A10:L26"));
  for (int page = 0; page < 2; ++page) {
    const int r = 1 + 26 * page;
    sheet.paste(first, {r, 1});
    sheet.paste(second, {r + 9, 1});
  }
  // Within a page, relative references keep pointing into the same page.
  EXPECT_EQ(sheet.formulaA1(at("G38")), "=D38*C33");
  EXPECT_EQ(n(sheet, "G38"), 500);
  EXPECT_EQ(sheet.formulaA1(at("H38")), "=$C$7");  // absolute stays put
  EXPECT_EQ(sheet.cellAt(at("A27"))->style, other.cellAt(at("A1"))->style);
  EXPECT_EQ(sheet.merges().size(), 2u);
  EXPECT_EQ(sheet.merges()[1], range("A27:L27"));
  // Pages keep the values of the moment: a later template edit does not reach them.
  other.enterText(at("D12"), "1");
  EXPECT_EQ(n(sheet, "G38"), 500);
  // A pasted page's formula is live on its own cells.
  sheet.setValue(at("D38"), Value::number(2));
  EXPECT_EQ(n(sheet, "G38"), 10);
  // Pasting over part of a merged area is refused.
  EXPECT_THROW(sheet.paste(other.copy(range("B1:C1")), at("C27")), Refused);
}

TEST_F(Book, DeletedRowsMoveAndBreakReferences) {
  for (int row = 1; row <= 10; ++row) sheet.setValue({row, 1}, Value::number(row));
  sheet.enterText(at("B10"), "=A9");  // moves with its target
  sheet.enterText(at("B2"), "=A4");   // its target is deleted
  sheet.enterText(at("B1"), "=SUM(A1:A10)");
  other.enterText(at("A1"), "='机器设备参数表'!A8");
  sheet.addRowBreak(4);
  sheet.addRowBreak(8);
  sheet.merge(range("C8:D8"));
  sheet.deleteRows(3, 3);  // rows 3, 4, 5 go
  EXPECT_EQ(sheet.formulaA1(at("B7")), "=A6");
  EXPECT_EQ(n(sheet, "B7"), 9);
  EXPECT_EQ(v(sheet, "B2"), Value::error(ErrorCode::Ref));
  EXPECT_EQ(sheet.formulaA1(at("B1")), "=SUM(A1:A7)");
  EXPECT_EQ(n(sheet, "B1"), 55 - 12);
  EXPECT_EQ(other.formulaA1(at("A1")), "=机器设备参数表!A5");
  EXPECT_EQ(n(other, "A1"), 8);
  EXPECT_EQ(sheet.rowBreaks(), std::vector<int>{5});
  EXPECT_EQ(sheet.merges(), std::vector<RangeAddr>{range("C5:D5")});

  // Deleting every row leaves column formats alone.
  Style grey;
  grey.fill = {Pattern::Solid, Color::indexed(15), {}};
  sheet.setColumnStyle(13, 256, book.styles().intern(grey));
  sheet.deleteCellsShiftUp(RangeAddr::wholeSheet());
  EXPECT_EQ(sheet.maxRow(), 0);
  EXPECT_NE(sheet.effectiveStyle(at("M3")), kDefaultStyle);
  EXPECT_THROW(sheet.deleteCellsShiftUp(range("A1:B2")), Refused);
}

}  // namespace
}  // namespace engine
