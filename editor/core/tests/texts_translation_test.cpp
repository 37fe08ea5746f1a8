// Every program's Chinese text tables against its English one: each English
// number has a Traditional and a Simplified text, no Chinese table holds a
// number the English one lacks, and per number the parts the code relies on
// agree: placeholders, accelerator letters, line breaks, tabs and the
// leading and trailing blanks that texts put together at run time rely on.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <climits>
#include <map>

#include "platform/numtexts.h"

namespace {

struct TableSet {
  const char* english;      // path in the source tree
  const char* traditional;  // its Traditional Chinese twin
  const char* simplified;   // the Simplified one the script derives
};

const TableSet kTables[] = {
    {"editor/core/texts/english.txt", "editor/core/texts/tchinese.txt", "editor/core/texts/schinese.txt"},
    {"loader/texts/english.txt", "loader/texts/tchinese.txt", "loader/texts/schinese.txt"},
    {"plcaccess/texts/english.txt", "plcaccess/texts/tchinese.txt", "plcaccess/texts/schinese.txt"},
    {"ddeprogram/texts/english.txt", "ddeprogram/texts/tchinese.txt", "ddeprogram/texts/schinese.txt"},
    {"bridge/texts/common.txt", "bridge/texts/common_tc.txt", "bridge/texts/common_sc.txt"},
    {"bridge/texts/tamblin.txt", "bridge/texts/tamblin_tc.txt", "bridge/texts/tamblin_sc.txt"},
    {"bridge/texts/wexcombe.txt", "bridge/texts/wexcombe_tc.txt", "bridge/texts/wexcombe_sc.txt"},
};

QString SourcePath(const char* relative) { return QStringLiteral(KELVO_SOURCE_ROOT "/") + QLatin1String(relative); }

// A table's texts; a table file that does not exist reads as empty.
std::map<int, QString> Read(const char* relative, bool mustExist) {
  QFile f(SourcePath(relative));
  std::map<int, QString> out;
  if (!f.open(QIODevice::ReadOnly)) {
    EXPECT_FALSE(mustExist) << relative << " cannot be read";
    return out;
  }
  const texts::ParsedTable t = texts::ParseTable(f.readAll());
  EXPECT_EQ(t.badLines, 0) << relative;
  for (auto it = t.texts.cbegin(); it != t.texts.cend(); ++it) out.emplace(it.key(), it.value());
  return out;
}

QStringList Sorted(QStringList l) {
  l.sort();
  return l;
}

// Format markers: %1.. and printf-style %s %d ..., {0}...
QStringList Placeholders(const QString& text) {
  static const QRegularExpression re(QStringLiteral("%[0-9]+|%[sdiuxXfcg]|\\{[0-9]+\\}"));
  QStringList out;
  for (auto m = re.globalMatch(text); m.hasNext();) out << m.next().captured();
  return Sorted(out);
}

// Accelerator letters ("&F" in "&File" and in "檔案(&F)"), upper-cased; "&&"
// is a plain ampersand and "& " no accelerator.
QStringList Accelerators(const QString& text) {
  QStringList out;
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    if (text[i + 1].isLetterOrNumber() && text[i + 1].unicode() < 0x80) out << text[i + 1].toUpper();
  }
  return Sorted(out);
}

QString LeadingBlanks(const QString& text) {
  qsizetype n = 0;
  while (n < text.size() && text[n] == u' ') ++n;
  return text.left(n);
}

QString TrailingBlanks(const QString& text) {
  qsizetype n = 0;
  while (n < text.size() && text[text.size() - 1 - n] == u' ') ++n;
  return text.right(n);
}

// What must agree between an English text and its translation; the empty
// string when they agree, else the first difference.
QString Mismatch(const QString& english, const QString& chinese) {
  struct Part {
    const char* name;
    QString (*of)(const QString&);
  };
  static const Part parts[] = {
      {"placeholders", [](const QString& s) { return Placeholders(s).join(u' '); }},
      {"accelerators", [](const QString& s) { return Accelerators(s).join(u' '); }},
      {"line breaks", [](const QString& s) { return QString::number(s.count(u'\n')) + u'/' + QString::number(s.count(u'\r')); }},
      {"tabs", [](const QString& s) { return QString::number(s.count(u'\t')); }},
      {"leading blanks", LeadingBlanks},
      {"trailing blanks", TrailingBlanks},
  };
  for (const Part& p : parts) {
    const QString a = p.of(english), b = p.of(chinese);
    if (a != b) return QStringLiteral("%1 differ: [%2] vs [%3]").arg(QLatin1String(p.name), a, b);
  }
  return {};
}

TEST(TextsTranslation, MarkersAgreeOnSamples) {
  struct { const char* english; const char* chinese; bool agree; } cases[] = {
      {"&File", "檔案(&F)", true},
      {"Save &As...", "另存新檔(&A)...", true},
      {"&File", "檔案(&E)", false},
      {"&File", "檔案", false},
      {"PLS & PLF", "PLS 及 PLF", true},
      {"Line %1 of %2", "第 %1 行，共 %2 行", true},
      {"Line %1 of %2", "第 %1 行", false},
      {"One\nTwo", "一\n二", true},
      {"One\nTwo", "一二", false},
      {"Ladder Error! ", "梯形圖錯誤！ ", true},
      {"Ladder Error! ", "梯形圖錯誤！", false},
      {" at ", "在第", false},
      {"  RTC    install", "  RTC已安裝", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Mismatch(QString::fromUtf8(c.english), QString::fromUtf8(c.chinese)).isEmpty(), c.agree)
        << c.english << " / " << c.chinese;
}

TEST(TextsTranslation, EveryEnglishNumberHasMatchingChineseTexts) {
  for (const TableSet& set : kTables) {
    SCOPED_TRACE(set.english);
    const auto english = Read(set.english, true);
    ASSERT_FALSE(english.empty());
    const auto traditional = Read(set.traditional, false);
    const auto simplified = Read(set.simplified, false);
    const QString englishPath = QLatin1String(set.english);
    int missing = 0;
    for (const auto& [number, text] : english) {
      for (const auto* table : {&traditional, &simplified}) {
        const char* which = table == &traditional ? set.traditional : set.simplified;
        const auto it = table->find(number);
        if (it == table->end()) {
          ++missing;
          ADD_FAILURE() << which << " lacks " << number;
          continue;
        }
        const QString why = Mismatch(text, it->second);
        EXPECT_TRUE(why.isEmpty()) << which << " " << number << ": " << why.toStdString();
        EXPECT_FALSE(it->second.isEmpty() && !text.isEmpty()) << which << " " << number << " is empty";
      }
    }
    EXPECT_EQ(missing, 0);
    for (const auto* table : {&traditional, &simplified})
      for (const auto& [number, text] : *table)
        EXPECT_TRUE(english.count(number)) << number << " is not an English number";
    // The Simplified table is derived from the Traditional one, number for number.
    EXPECT_EQ(traditional.size(), simplified.size());
  }
}

}  // namespace
