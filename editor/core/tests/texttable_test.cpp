/*
 * Checks the number-to-text tables from two sides. The parser tests feed ParseTable small byte
 * strings and compare the texts it returns, while the built-in tests ask Lookup for chosen numbers
 * in a given language. The built-in expectations are exact, blanks and odd spellings included, so
 * a change to one of those table texts has to be made here too.
 */
#include <gtest/gtest.h>

#include "editor/core/texttable.h"
#include "editor/core/tests/builtin_texts.h"

TEST(TextTable, ParsesNumberTabTextWithEscapes) {
  const auto t = texts::ParseTable("10\tOne\n20\tTwo\\nlines\\tand \\\\ slash\r\nbad line\n\n30\t\n");
  EXPECT_EQ(t.texts.value(10), "One");
  EXPECT_EQ(t.texts.value(20), "Two\nlines\tand \\ slash");
  // value() gives an empty string for a number that is not there as well, so only contains() shows
  // that a line with nothing after its tab is kept.
  EXPECT_TRUE(t.texts.contains(30));
  EXPECT_EQ(t.texts.value(30), "");
  // Only "bad line", which has no number and tab, counts; the blank line after it does not.
  EXPECT_EQ(t.badLines, 1);
}

// An escape the table does not know keeps its backslash, as a backslash at
// the end of a line does; the runs between escapes stay as they are.
TEST(TextTable, KeepsUnknownEscapesAndALastBackslash) {
  struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"1\t\\q", "\\q"},
      {"2\tend\\", "end\\"},
      {"3\t\\n\\n", "\n\n"},
      {"4\t\\\\n", "\\n"},
      {"5\ta\\rb\\x\\tc", "a\rb\\x\tc"},
      {"6\tplain text, no escape", "plain text, no escape"},
  };
  // Escapes are read left to right: in case 4 the two backslashes become one and the n after them
  // stays a letter, not a line break.
  for (const auto& c : cases) {
    const auto t = texts::ParseTable(QByteArray(c.line) + '\n');
    // Stops the test here, as begin() of an empty table must not be read.
    ASSERT_EQ(t.texts.size(), 1) << c.line;
    EXPECT_EQ(t.texts.begin().value(), QString::fromUtf8(c.text)) << c.line;
  }
}

TEST(TextTable, BuiltInEnglishTexts) {
  struct { int number; const char* text; } cases[] = {
      {4410, "Work area doesn't be created yet."},
      {6254, "ErrorCode:"},
      {4700, "No response from PLC! \nPlease check PLC power, connector or Station Number!"},
      {8564, "T and C need K or D value. Such as \"T0 K1\"."},
      {6037, "ou need to enter 'Component Number' at least."},  // stored as the program has it
      {3025, "    Mode"},
      {4506, "Creating Resource Using Table, please wait..."},
      {8612, "Overwriting Compare Contact is not full!"},
      {1240, "Input/Output Simulation Box"},
      {1000, "&H409"},
  };
  for (const auto& c : cases) {
    const auto t = texts::Lookup(texts::Language::English, c.number);
    ASSERT_TRUE(t.has_value()) << c.number;
    EXPECT_EQ(*t, QString::fromUtf8(c.text)) << c.number;
  }
  // A floor, not the exact count, so texts can be added without touching this line.
  EXPECT_GT(BuiltInTexts(texts::Language::English).size(), 1400);
  EXPECT_FALSE(texts::Lookup(texts::Language::English, 99999).has_value());
}

TEST(TextTable, BuiltInChineseTexts) {
  struct { texts::Language language; int number; const char* text; } cases[] = {
      {texts::Language::TraditionalChinese, 1000, "&H404"},
      {texts::Language::SimplifiedChinese, 1000, "&H804"},
      {texts::Language::TraditionalChinese, 1001, "檔案(&F)"},
      {texts::Language::SimplifiedChinese, 1001, "文件(&F)"},
      {texts::Language::TraditionalChinese, 4410, "尚未建立工作區。"},
      {texts::Language::SimplifiedChinese, 4410, "尚未创建工作区。"},
      {texts::Language::TraditionalChinese, 4700, "PLC 沒有回應！ \n請檢查 PLC 電源、接頭或站號！"},
      {texts::Language::SimplifiedChinese, 1022, "插入一行"},  // a row: 列 in Taiwan, 行 on the mainland
      {texts::Language::TraditionalChinese, 4129, "梯形圖錯誤！ "},
  };
  // Numbers 1000, 1001 and 4410 are asked for in both languages with different answers, so
  // mixed-up tables would fail.
  for (const auto& c : cases) {
    const auto t = texts::Lookup(c.language, c.number);
    ASSERT_TRUE(t.has_value()) << c.number;
    EXPECT_EQ(*t, QString::fromUtf8(c.text)) << c.number;
  }
  EXPECT_FALSE(texts::Lookup(texts::Language::TraditionalChinese, 99999).has_value());
}
