// Save and load lose nothing the model holds, and the same workbook always saves to the
// same bytes.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <stdexcept>

#include "engine/model/errors.h"
#include "engine/xlsx/xlsx.h"
#include "tests/engine/xlsx/sample_workbook.h"
#include "tests/engine/xlsx/test_files.h"
#include "tests/engine/xlsx/workbook_dump.h"

namespace engine::xlsx {
namespace {

using testing::TempDir;

TEST(RoundTrip, EveryFeatureSurvivesSaveAndLoad) {
  TempDir dir;
  auto book = testing::sampleWorkbook();
  save(*book, dir / "a.xlsx");
  LoadResult loaded = load(dir / "a.xlsx");
  EXPECT_EQ(loaded.kind, ContentKind::Workbook);
  EXPECT_TRUE(loaded.warnings.empty()) << loaded.warnings.front();
  EXPECT_EQ(testing::dump(*loaded.workbook), testing::dump(*book));

  // Saving again, and saving what was loaded, give the very same bytes.
  save(*book, dir / "b.xlsx");
  save(*loaded.workbook, dir / "c.xlsx");
  std::string first = testing::readBytes(dir / "a.xlsx");
  EXPECT_EQ(testing::readBytes(dir / "b.xlsx"), first);
  EXPECT_EQ(testing::readBytes(dir / "c.xlsx"), first);
}

TEST(RoundTrip, LargeSheetRoundTrips) {
  // Large enough for the reader to parse on its own thread.
  TempDir dir;
  Workbook book;
  Worksheet& ws = book.addSheet("大");
  StyleId bold = book.styles().intern([] {
    Style s;
    s.font.bold = true;
    return s;
  }());
  Value label = Value::text("标签");
  for (int r = 1; r <= 40000; ++r) {
    ws.setValue({r, 1}, label);
    for (int c = 2; c <= 5; ++c) ws.setValue({r, c}, Value::number(r * 10 + c + 0.5));
    if (r % 100 == 0)
      ws.setFormula({r, 6}, formula::Formula::parse(
                                "=SUM(B" + std::to_string(r) + ":E" + std::to_string(r) + ")", {r, 6}));
    if (r % 7 == 0) ws.setCellStyle({r, 2}, bold);
    if (r % 26 == 1 && r > 1 && ws.rowBreaks().size() < 1000) ws.addRowBreak(r);
  }
  ws.merge(RangeAddr{{39999, 7}, {40000, 9}});
  save(book, dir / "big.xlsx");
  LoadResult loaded = load(dir / "big.xlsx");
  EXPECT_EQ(testing::dump(*loaded.workbook), testing::dump(book));
}

TEST(RoundTrip, ProtectionStillUnlocksWithItsPassword) {
  TempDir dir;
  auto book = testing::sampleWorkbook();
  save(*book, dir / "a.xlsx");
  auto loaded = load(dir / "a.xlsx").workbook;
  Worksheet& data = *loaded->findSheet("数据");
  EXPECT_THROW(data.unprotect("wrong"), Refused);
  data.unprotect(testing::kPassword);
  EXPECT_FALSE(data.isProtected());
  EXPECT_TRUE(loaded->isStructureProtected());
  loaded->unprotectStructure(testing::kPassword);
  EXPECT_FALSE(loaded->isStructureProtected());
}

TEST(RoundTrip, TemplateKindComesFromTheBytesNotTheName) {
  TempDir dir;
  auto book = testing::sampleWorkbook();
  save(*book, dir / "looks-like-a-workbook.xlsx", ContentKind::Template);
  save(*book, dir / "looks-like-a-template.xlt", ContentKind::Workbook);
  EXPECT_EQ(load(dir / "looks-like-a-workbook.xlsx").kind, ContentKind::Template);
  EXPECT_EQ(load(dir / "looks-like-a-template.xlt").kind, ContentKind::Workbook);
  std::string t = testing::readBytes(dir / "looks-like-a-workbook.xlsx");
  std::string w = testing::readBytes(dir / "looks-like-a-template.xlt");
  EXPECT_NE(t, w);
}

TEST(RoundTrip, ColourIndexesReadBackAsWritten) {
  TempDir dir;
  Workbook book;
  Worksheet& ws = book.addSheet("S");
  for (int index = 0; index <= 56; ++index) {
    ws.setValue({index + 1, 1}, Value::number(index));
    ws.editStyle(RangeAddr::cell({index + 1, 1}), [&](Style& s) {
      s.font.color = Color::indexed(index);
      s.fill = Fill{Pattern::Solid, Color::indexed(index), {}};
    });
  }
  save(book, dir / "c.xlsx");
  auto loaded = load(dir / "c.xlsx").workbook;
  for (int index = 0; index <= 56; ++index) {
    const Style& s = loaded->styles().get(loaded->sheet(0).cellAt({index + 1, 1})->style);
    EXPECT_EQ(s.font.color, Color::indexed(index)) << index;
    EXPECT_EQ(s.fill.foreground, Color::indexed(index)) << index;
    EXPECT_EQ(s.fill.pattern, Pattern::Solid);
  }
}

// Long flat sums and concatenations are legal up to the formula length desktop spreadsheets
// accept; they load with their formula, and one character more is refused where it is typed.
TEST(RoundTrip, LongFlatFormulasKeepTheirFormulaAndTheLengthLimitHoldsAtTheDoor) {
  TempDir dir;
  Workbook book;
  Worksheet& ws = book.addSheet("S");
  std::string sum = "=1", concat = "=\"a\"", mixed = "=1";
  double mixedValue = 1;
  while (sum.size() + 2 <= 8193) sum += "+1";         // 4,096 terms, 8,191 characters
  for (int i = 1; i < 2000; ++i) concat += "&\"a\"";  // 2,000 terms
  for (int i = 0; i < 1000; ++i) {                    // runs of ten of one operator, then ten of the other
    mixed += (i / 10) % 2 ? "-1" : "+2";
    mixedValue += (i / 10) % 2 ? -1 : 2;
  }
  ws.enterText({1, 1}, sum);
  ws.enterText({2, 1}, concat);
  ws.enterText({3, 1}, mixed);
  save(book, dir / "long.xlsx");
  LoadResult loaded = load(dir / "long.xlsx");
  Worksheet& back = loaded.workbook->sheet(0);
  EXPECT_EQ(back.formulaA1({1, 1}), sum);
  EXPECT_EQ(back.value({1, 1}), Value::number(4096));
  EXPECT_EQ(back.formulaA1({2, 1}), concat);
  EXPECT_EQ(back.value({2, 1}), Value::text(std::string(2000, 'a')));
  EXPECT_EQ(back.formulaA1({3, 1}), mixed);
  EXPECT_EQ(back.value({3, 1}), Value::number(mixedValue));
  EXPECT_NO_THROW(ws.enterText({5, 1}, sum + "1"));         // 8,192 characters
  EXPECT_THROW(ws.enterText({4, 1}, sum + "+1"), Refused);  // 8,193 characters
  EXPECT_TRUE(ws.value({4, 1}).isEmpty());
}

// Files this process writes may grow to `bytes` while it lives.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(AtomicSave, FailureLeavesTheTargetAndNoTemporaryFile) {
  TempDir dir;
  auto book = testing::sampleWorkbook();
  std::filesystem::create_directory(dir / "taken");  // a folder where the file should go
  EXPECT_THROW(save(*book, dir / "taken"), FileError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "taken"));
  EXPECT_THROW(save(*book, dir / "no-such-folder" / "a.xlsx"), FileError);

  // A disk that fills up halfway through the write. The file size limit holds for root too,
  // whom permissions do not stop; SIGXFSZ ignored turns it into an EFBIG from write().
  testing::writeBytes(dir / "keep.xlsx", "old contents");
  {
    FileSizeLimit fullDisk(512);
    EXPECT_THROW(save(*book, dir / "keep.xlsx"), FileError);
  }
  EXPECT_EQ(testing::readBytes(dir / "keep.xlsx"), "old contents");

  save(*book, dir / "keep.xlsx");
  EXPECT_NE(testing::readBytes(dir / "keep.xlsx"), "old contents");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    ++entries;
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
  EXPECT_EQ(entries, 2);  // "taken" and "keep.xlsx"
}

}  // namespace
}  // namespace engine::xlsx
