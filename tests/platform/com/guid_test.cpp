/*
 * Checks that guid and parseGuid read the braced registry form in either case, that toString
 * writes it back in upper case, and that parseGuid refuses an empty string, missing braces, a
 * non-hex digit or a misplaced hyphen.
 */
#include <gtest/gtest.h>

#include "platform/com/guid.h"

TEST(Guid, ReadsAndWritesTheRegistryForm) {
  constexpr com::Guid g = com::guid("{31C04369-805A-404C-9C08-D1E4B2E47375}");
  EXPECT_EQ(g.data1, 0x31C04369u);
  EXPECT_EQ(g.data4[0], 0x9C);
  EXPECT_EQ(g.data4[7], 0x75);
  EXPECT_EQ(com::toString(g), "{31C04369-805A-404C-9C08-D1E4B2E47375}");
  EXPECT_EQ(com::parseGuid("{31c04369-805a-404c-9c08-d1e4b2e47375}"), g);
  for (const char* bad : {"", "31C04369-805A-404C-9C08-D1E4B2E47375",
                          "{31C04369-805A-404C-9C08-D1E4B2E4737Z}", "{31C04369805A-404C-9C08-D1E4B2E47375-}"})
    EXPECT_FALSE(com::parseGuid(bad)) << bad;
}
