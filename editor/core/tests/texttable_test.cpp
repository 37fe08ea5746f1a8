#include <gtest/gtest.h>

#include "editor/core/texttable.h"

TEST(TextTable, ParsesNumberTabTextWithEscapes) {
  const auto t = texts::ParseTable("10\tOne\n20\tTwo\\nlines\\tand \\\\ slash\r\nbad line\n\n30\t\n");
  EXPECT_EQ(t.texts.value(10), "One");
  EXPECT_EQ(t.texts.value(20), "Two\nlines\tand \\ slash");
  EXPECT_TRUE(t.texts.contains(30));
  EXPECT_EQ(t.texts.value(30), "");
  EXPECT_EQ(t.badLines, 1);
}

TEST(TextTable, BuiltInEnglishTexts) {
  EXPECT_EQ(texts::Lookup(texts::Language::English, 4410).value(), "Work area doesn't be created yet.");
  EXPECT_FALSE(texts::Lookup(texts::Language::English, 99999).has_value());
}
