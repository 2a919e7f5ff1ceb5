#include <gtest/gtest.h>

#include "engine/model/protection.h"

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
  h.hashValue =
      "pjoFmeczjm72RBiC1MXLNeWmVQleODqXjxrnNM25RYYPR6ruu4xtG8m0wd5gIjLCYDi4BxI9/Jme//QrcVK7tA==";
  EXPECT_TRUE(verifyPassword(h, "评估abc"));
  EXPECT_FALSE(verifyPassword(h, "评估ab"));
  h.spinCount = 2;
  EXPECT_FALSE(verifyPassword(h, "评估abc"));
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
  EXPECT_NE(hashPassword("other").saltValue, first.saltValue);
  deriveSaltsFrom("another build");
  EXPECT_NE(hashPassword("pw").saltValue, first.saltValue);
}

}  // namespace
}  // namespace engine
