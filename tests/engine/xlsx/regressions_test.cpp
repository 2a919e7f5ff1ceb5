// Replays every input kept in tests/data/regressions/ (inputs the fuzzer once broke the
// reader with) and the fuzzer's seeds: each loads or is refused with a FileError, nothing else.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/xlsx/xlsx.h"
#include "tests/engine/xlsx/test_files.h"

namespace engine::xlsx {
namespace {

int replayFolder(const std::filesystem::path& folder, bool mustLoad) {
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() == ".md") continue;
    SCOPED_TRACE(entry.path().string());
    ++replayed;
    std::string bytes = testing::readBytes(entry.path());
    try {
      LoadResult r = loadBytes(bytes, entry.path().filename().string());
      EXPECT_GE(r.workbook->sheetCount(), 1u);
    } catch (const FileError& e) {
      EXPECT_FALSE(mustLoad) << e.what();
    } catch (const std::exception& e) {
      ADD_FAILURE() << "not a FileError: " << e.what();
    }
  }
  return replayed;
}

// An empty folder would pass unseen: the replay counts what it read.
TEST(Regressions, KeptInputsAreRefusedOrLoadedNeverAnythingElse) {
  EXPECT_GE(replayFolder(PAPERGEN_TEST_DATA_DIR "/regressions", false), 1)
      << "tests/data/regressions holds no input";
}

TEST(Regressions, FuzzSeedsLoad) { EXPECT_GE(replayFolder(PAPERGEN_TEST_DATA_DIR "/xlsx-seeds", true), 4); }

}  // namespace
}  // namespace engine::xlsx
