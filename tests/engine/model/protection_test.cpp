#include <gtest/gtest.h>

#include "engine/model/protection.h"
#include "engine/model/workbook.h"

namespace engine {
namespace {

TEST(PasswordHash, SaltedHashVerifiesOnlyItsPassword) {
  const PasswordHash h = hashPassword("tlov!rdm$qaf2749");
  EXPECT_EQ(h.algorithm, "SHA-512");
  EXPECT_EQ(h.spinCount, 100000u);
  EXPECT_FALSE(h.hashValue.empty());
  EXPECT_EQ(h.hashValue.find("tlov"), std::string::npos);
  EXPECT_TRUE(verifyPassword(h, "tlov!rdm$qaf2749"));
  EXPECT_FALSE(verifyPassword(h, "tlov!rdm$qaf2748"));
  EXPECT_FALSE(verifyPassword(h, ""));
  // The same password in one process reuses its salt and hash: no second spin.
  EXPECT_EQ(hashPassword("tlov!rdm$qaf2749"), h);
  EXPECT_TRUE(hashPassword("").empty());
  EXPECT_TRUE(verifyPassword(PasswordHash{}, ""));
}

TEST(PasswordHash, SaltedHashFollowsTheFileFormatsAlgorithm) {
  // Worked out independently: SHA-512 over a zero salt and the UTF-16LE password, then three
  // rounds over the hash and a little-endian round counter.
  PasswordHash h;
  h.algorithm = "SHA-512";
  h.saltValue = "AAAAAAAAAAAAAAAAAAAAAA==";
  h.spinCount = 3;
  h.hashValue = "pjoFmeczjm72RBiC1MXLNeWmVQleODqXjxrnNM25RYYPR6ruu4xtG8m0wd5gIjLCYDi4BxI9/Jme//QrcVK7tA==";
  EXPECT_TRUE(verifyPassword(h, "评估abc"));
  EXPECT_FALSE(verifyPassword(h, "评估ab"));
  h.spinCount = 2;
  EXPECT_FALSE(verifyPassword(h, "评估abc"));
}

// A workbook made from the template: every protection under the template's password gets the
// workbook's own random salt, while one under another password keeps its own hash.
TEST(PasswordHash, ANewWorkbookGetsSaltsOfItsOwn) {
  PasswordHash shipped;  // as a template would carry it (three spins, to stay quick)
  shipped.algorithm = "SHA-512";
  shipped.saltValue = "AAAAAAAAAAAAAAAAAAAAAA==";
  shipped.spinCount = 3;
  shipped.hashValue =
      "pjoFmeczjm72RBiC1MXLNeWmVQleODqXjxrnNM25RYYPR6ruu4xtG8m0wd5gIjLCYDi4BxI9/Jme//QrcVK7tA==";
  const PasswordHash foreign = hashPassword("someone else's");
  auto makeFromTemplate = [&](Workbook& book) {
    book.setProtection({.structure = true, .windows = false, .password = shipped});
    book.addSheet("a").setProtection({.enabled = true, .password = shipped, .options = {}});
    book.addSheet("b").setProtection({.enabled = true, .password = foreign, .options = {}});
    book.renewSalts("评估abc", "评估abc");
  };
  Workbook book, another;
  makeFromTemplate(book);
  makeFromTemplate(another);
  const PasswordHash own = book.protection().password;
  EXPECT_NE(own.saltValue, shipped.saltValue);
  EXPECT_EQ(own.spinCount, kMaxSpinCount);
  EXPECT_TRUE(verifyPassword(own, "评估abc"));
  EXPECT_EQ(book.sheet(0).protection().password, own);
  EXPECT_EQ(book.sheet(1).protection().password, foreign);
  EXPECT_NE(another.protection().password.saltValue, own.saltValue) << "each workbook has salts of its own";
}

// More spins than desktop spreadsheets write would make every check hang: such a hash opens
// with no password.
TEST(PasswordHash, SpinCountsAboveWhatDesktopsWriteOpenNothing) {
  PasswordHash h = hashPassword("pw");
  h.spinCount = 2147483648u;
  EXPECT_FALSE(verifyPassword(h, "pw"));
}

TEST(PasswordHash, LegacySixteenBitHash) {
  PasswordHash legacy;
  EXPECT_EQ(legacyPasswordHash("test"), 0xCBEB);
  legacy.legacy = legacyPasswordHash("secret");
  EXPECT_TRUE(verifyPassword(legacy, "secret"));
  EXPECT_FALSE(verifyPassword(legacy, "Secret"));
  EXPECT_NE(legacyPasswordHash("a"), legacyPasswordHash("b"));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(PasswordHash, DerivedSaltsMakeBuildsRepeatable) {
  deriveSaltsFrom("a build");
  const PasswordHash first = hashPassword("pw");
  deriveSaltsFrom("a build");  // forgets what was worked out, as a new process would
  const PasswordHash again = hashPassword("pw");
  EXPECT_EQ(first, again);
  EXPECT_TRUE(verifyPassword(again, "pw"));
  // The salt comes from the build alone: it says nothing about the password.
  EXPECT_EQ(hashPassword("other").saltValue, first.saltValue);
  deriveSaltsFrom("another build");
  EXPECT_NE(hashPassword("pw").saltValue, first.saltValue);
}

}  // namespace
}  // namespace engine
