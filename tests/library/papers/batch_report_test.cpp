/*
 * Checks the text and outcome that a paper batch reports when something goes wrong. passStopped
 * turns a RowPassEnd and the pass's PassWords into a message. The message names where a row pass
 * stopped, what the stopped row received, and from which row on nothing changed. BatchTally
 * collects row and page events; together with SkippedSteps it decides whether the batch is
 * complete and what its core outcome is. It also gives a page-break note, a Chinese report for the
 * box and an English shortfall for the log.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "library/papers/batch_report.h"

namespace {

using papers::RowPassEnd;

// With three formula columns, a selection row takes five writes in this order: the mark, the
// number, then AI, AJ and AK. rowWrites in the cases below counts how many of these five landed.
constexpr std::array kThreeFormulas = {
    layout::RowFormula{layout::column("AI"), "=1"},
    layout::RowFormula{layout::column("AJ"), "=2"},
    layout::RowFormula{layout::column("AK"), "=3"},
};
constexpr papers::PassWords kSelection = papers::selectionPass(kThreeFormulas);

// Builds a failed end at `row` whose reason is always the same word, so that the head checked
// below can be spelled out in full.
RowPassEnd stoppedAt(int row, RowPassEnd::Row rowIs, int writes) {
  RowPassEnd end{.how = RowPassEnd::How::Failed, .row = row, .rowIs = rowIs, .rowWrites = writes};
  end.reason = "原因";
  return end;
}

// The message says what the row where the pass stopped got and what it did not, and from which
// row on nothing was touched.
TEST(PassStopped, SaysWhatTheStoppedRowGotAndThatTheRowsBelowKeepTheirContents) {
  // This tail is shared by the selection cases and is appended after the row that follows the stop
  // ("第7"). For an unread row it follows row 6 itself, since nothing there was touched.
  const std::string below = "行及以下各行的编号、选中标记和计算公式没有更新，仍是上一次的内容。";
  struct Case {
    const char* what;
    RowPassEnd end;
    papers::PassWords words;
    std::string expected;
  };
  // Worked case: 4 writes on a filled row means the mark, number, AI and AJ are in and AK is not.
  // A kSurveyNumbering row is finished after 2 writes, so nothing is listed as missing and the
  // tail names only numbers and marks.
  const Case cases[] = {
      {"third formula failed", stoppedAt(6, RowPassEnd::Row::Filled, 4), kSelection,
       "第6行已写入选中标记、编号、AI列公式和AJ列公式，AK列公式没有写入；第7" + below},
      {"nothing written", stoppedAt(6, RowPassEnd::Row::Filled, 0), kSelection,
       "第6行的选中标记、编号、AI列公式、AJ列公式和AK列公式都没有写入；第7" + below},
      {"numbered, no formula", stoppedAt(6, RowPassEnd::Row::Filled, 2), kSelection,
       "第6行已写入选中标记和编号，AI列公式、AJ列公式和AK列公式没有写入；第7" + below},
      {"survey row complete", stoppedAt(6, RowPassEnd::Row::Filled, 2), papers::kSurveyNumbering,
       "第6行已写入选中标记和编号；第7行及以下各行的编号和选中标记没有更新，仍是上一次的内容。"},
      {"empty row, mark cleared", stoppedAt(6, RowPassEnd::Row::Empty, 1), kSelection,
       "第6行是空行，选中标记已清空，编号没有清空；第7" + below},
      {"empty row cleared", stoppedAt(6, RowPassEnd::Row::Empty, 2), kSelection,
       "第6行是空行，其选中标记和编号已清空；第7" + below},
      {"row not read", stoppedAt(6, RowPassEnd::Row::Unread, 0), kSelection, "第6" + below},
  };
  for (const Case& c : cases) {
    const std::string text = papers::passStopped(c.end, c.words);
    // Every message opens with the pass name, the row and the reason, followed by a blank line;
    // find() == 0 pins that head to the very start.
    const std::string head = std::string(c.words.name) + "在第6行中止：原因\n\n";
    EXPECT_EQ(text.find(head), 0u) << c.what << ": " << text;
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.what << ": " << text;
  }
}

// The refusal's English text never appears: both messages render the WrongPassword refusal and its
// sheet name in Chinese. Only the failure before the rows adds that none of the rows changed.
TEST(PassStopped, TellsAPassThatNeverStartedFromOneThatFailedAfterItsRows) {
  const host::Error refusal(host::Refusal::WrongPassword, {"机器设备参数表", {}},
                            "the password is not correct");
  const std::string before = papers::passStopped(papers::failedBeforeRows(refusal), kSelection);
  EXPECT_EQ(before,
            "“选中底稿”未能开始：保护密码不正确，工作表“机器设备参数表”仍受保护\n\n"
            "参数表各行的编号、选中标记和计算公式都没有更新。");
  const std::string after = papers::passStopped(papers::failedAfterRows(refusal), kSelection);
  EXPECT_EQ(
      after,
      "“选中底稿”已处理完参数表各行，但未能重新保护参数表：保护密码不正确，工作表“机器设备参数表”仍受保护");
}

// The page after the last page needs no break, and a sheet full of breaks is no failure: the
// batch is complete, and only the breaks between pages that the sheet had no room for are
// counted in its note and its warning. A break missing for another reason still falls short.
TEST(BatchTally, CountsOnlyTheBreaksBetweenPagesPastTheSheetsLimit) {
  // A PageBreakLimit refusal on the papers sheet, which the tally below still counts as complete
  // rather than as a shortfall.
  const host::Error full(host::Refusal::PageBreakLimit, {"机器设备评估工作底稿", {}}, "at most 1023 breaks");
  // Every page past 1023 reports a missing break, including the last page, which needs none. For
  // 1024 pages the single report is the last page's and none count. For 1025 pages two are
  // reported and one counts; for 2000 pages 977 are reported and 976 count.
  for (int pages : {1024, 1025, 2000}) {
    SCOPED_TRACE(pages);
    papers::BatchTally tally;
    papers::SkippedSteps steps;
    for (int page = 1; page <= pages; ++page) {
      tally.rowSelected();
      tally.pageBuilt();
      if (page > 1023) tally.breakMissing(page, full);
    }
    EXPECT_TRUE(tally.complete(steps));
    const core::Outcome outcome = papers::batchOutcome(tally, steps);
    EXPECT_EQ(tally.breaksPastLimit(), pages - 1024);
    if (pages == 1024) {
      EXPECT_EQ(outcome, core::Ending::Done);
      EXPECT_EQ(tally.breakLimitNote(), "");
      continue;
    }
    EXPECT_EQ(outcome, core::Ending::DoneWithWarnings);
    ASSERT_EQ(outcome.warnings().size(), 1u);
    EXPECT_EQ(
        outcome.warnings()[0].find(std::to_string(pages - 1024) + " manual page breaks after page 1024"), 0u)
        << outcome.warnings()[0];
    const std::string note = tally.breakLimitNote();
    EXPECT_NE(note.find("第1024页之后的" + std::to_string(pages - 1024) + "个分页符未能保存"),
              std::string::npos)
        << note;
    EXPECT_NE(note.find("在页面排满处分页"), std::string::npos) << note;
    // Both 1025 and 2000 pages fit in two batches of at most 1024, so both get the same advice.
    EXPECT_NE(note.find("建议您分2批生成，每批不超过1024份。"), std::string::npos) << note;
  }

  // A missing break carrying a plain host::Error, with no PageBreakLimit refusal, is a real
  // shortfall: the tally is incomplete and the outcome is Unfinished.
  papers::BatchTally refused;
  papers::SkippedSteps steps;
  for (int page = 1; page <= 3; ++page) {
    refused.rowSelected();
    refused.pageBuilt();
    if (page == 1) refused.breakMissing(page, host::Error("the window refused"));
  }
  EXPECT_FALSE(refused.complete(steps));
  EXPECT_EQ(papers::batchOutcome(refused, steps), core::Ending::Unfinished);
}

// A row's failure reaches the box in Chinese and the log in the host's English.
TEST(BatchTally, ReportsARowInChineseAndTheLogInTheHostsWords) {
  papers::BatchTally tally;
  papers::SkippedSteps steps;
  tally.rowSelected();
  // The thrown error is recorded against row 5 instead of escaping, and it feeds both the box text
  // and the log line.
  steps.skipFailure(5, [] {
    throw host::Error(host::Refusal::LockedCells, {"机器设备评估工作底稿", "A1:L9"},
                      "cannot paste into '机器设备评估工作底稿'!A1:L9: it holds locked cells");
  });
  EXPECT_NE(
      tally.report(steps, "份设备底稿")
          .find("第5行：工作表“机器设备评估工作底稿”的A1:L9含有锁定的单元格，且该工作表受保护，无法写入"),
      std::string::npos);
  // No page was built for the one selected row, hence "0 of 1"; the log keeps the host's English
  // message word for word.
  EXPECT_EQ(
      tally.shortfall(steps),
      "0 of 1 selected rows were made; row 5 failed: cannot paste into '机器设备评估工作底稿'!A1:L9: it holds "
      "locked cells");
}

}  // namespace
