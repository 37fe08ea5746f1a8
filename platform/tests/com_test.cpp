// The class registry and late-bound calls of the component model, and the
// tables of numbered texts.
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "platform/com/comobject.h"
#include "platform/numtexts.h"

namespace {

// Gives each test its own empty class registry by pointing XDG_CONFIG_HOME at a fresh temporary
// folder before any call into com. The library path names a real file that is no library, so
// registering a class succeeds and loading it fails.
class ComRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8());
    library_ = dir_.path() + "/libthing.so";
    QFile f(library_);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a library");
  }
  QTemporaryDir dir_;
  QString library_;
};

TEST_F(ComRegistryTest, ClassesByProgIdAndClsid) {
  const QString clsid = "{11111111-2222-3333-4444-555555555555}";
  EXPECT_TRUE(com::RegisterClass(clsid, "Thing.Class", library_));
  EXPECT_EQ(com::ClsidOfProgId("Thing.Class"), clsid);
  // The class id was registered in upper or lower case as written; the lookup must find it from
  // the lower-cased form too.
  EXPECT_EQ(com::LibraryOfClsid(clsid.toLower()), library_);
  EXPECT_TRUE(QFile::exists(dir_.path() + "/kelvo/ComClasses.ini"));

  // A library that does not load is refused with a reason.
  QString error;
  // The ProgID is still registered here, so the failure comes from loading the file. After
  // UnregisterClass below, the same call fails earlier, at the lookup, with its own message.
  EXPECT_FALSE(com::CreateObject("Thing.Class", &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(com::RegisterServer(library_, false, &error));
  // A path with no file behind it is told apart from a file that does not load: its message must
  // say so.
  EXPECT_FALSE(com::RegisterServer(dir_.path() + "/missing.so", false, &error));
  EXPECT_TRUE(error.contains("No such library"));

  com::UnregisterClass(clsid, "Thing.Class");
  EXPECT_TRUE(com::ClsidOfProgId("Thing.Class").isEmpty());
  EXPECT_TRUE(com::LibraryOfClsid(clsid).isEmpty());
  EXPECT_FALSE(com::CreateObject("Thing.Class", &error));
  EXPECT_EQ(error, "Class not registered: Thing.Class");
}

// Each call lacks one part: the class id, the ProgID, then the library file. The last check shows
// that no refused call left an entry behind.
TEST_F(ComRegistryTest, IncompleteEntriesAreRefused) {
  EXPECT_FALSE(com::RegisterClass("", "Thing.Class", library_));
  EXPECT_FALSE(com::RegisterClass("{1}", "", library_));
  EXPECT_FALSE(com::RegisterClass("{1}", "Thing.Class", dir_.path() + "/missing.so"));
  EXPECT_TRUE(com::ClsidOfProgId("Thing.Class").isEmpty());
}

// The first pair differs in braces and letter case and still matches; the second differs in the
// last digit alone, E against F, and must not.
TEST(ComIds, CompareWithoutBracesAndCase) {
  EXPECT_TRUE(com::SameId("{6723F1EE-76BA-4802-9907-AD629705128E}", "6723f1ee-76ba-4802-9907-ad629705128e"));
  EXPECT_FALSE(com::SameId("{6723F1EE-76BA-4802-9907-AD629705128E}", "{6723F1EE-76BA-4802-9907-AD629705128F}"));
}

// An object with one method "Twice" that doubles its argument in place.
class Doubler : public com::IDispatch {
 public:
  com::DispId GetIDOfName(const QString& name) const override {
    return name.compare("Twice", Qt::CaseInsensitive) == 0 ? 7 : com::kDispIdUnknown;
  }
  bool Invoke(com::DispId id, com::InvokeKind, QVariantList& args, QVariant* result) override {
    // Both checks come before the argument is touched, so a refused call leaves the caller's list
    // as it was.
    if (id != 7 || args.size() != 1) return false;
    args[0] = args[0].toInt() * 2;
    // The result pointer is optional: InvokeByName is also called without one.
    if (result) *result = true;
    return true;
  }
};

// The name "twice" resolves to id 7 despite its case, and Invoke writes 42 over the 21 in the
// caller's own list. "Advise" fails because it has no id, while two arguments fail inside Invoke
// although the name is known.
TEST(ComInvoke, ByNameWithArgumentsByReference) {
  Doubler d;
  QVariantList args{21};
  QVariant result;
  EXPECT_TRUE(com::InvokeByName(d, "twice", args, &result));
  EXPECT_EQ(args[0].toInt(), 42);
  EXPECT_TRUE(result.toBool());
  EXPECT_FALSE(com::InvokeByName(d, "Advise", args));
  QVariantList two{1, 2};
  EXPECT_FALSE(com::InvokeByName(d, "Twice", two));
  EXPECT_EQ(d.QueryInterface("{11111111-2222-3333-4444-555555555555}"), nullptr);
}

TEST(NumberedTexts, TableFormAndFiles) {
  const texts::ParsedTable t = texts::ParseTable("101\tOne\\nTwo\n\nbad line\n102\tA\\\\B\\tC\r\n");
  EXPECT_EQ(t.texts.value(101), "One\nTwo");
  EXPECT_EQ(t.texts.value(102), "A\\B\tC");
  EXPECT_EQ(t.badLines, 1);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile f(dir.path() + "/english.txt");
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("104\tNo the Station Number!\n");
  // Closed before LoadTable opens the same file by name, so that the buffered line is on disk.
  f.close();
  EXPECT_EQ(texts::LoadTable(f.fileName()).value(104), "No the Station Number!");
  EXPECT_TRUE(texts::LoadTable(dir.path() + "/missing.txt").isEmpty());
}

TEST(NumberedTexts, LanguageOfTheLocale) {
  const struct {
    const char* locale;
    texts::Language language;
  } cases[] = {
      {"zh_TW", texts::Language::TraditionalChinese}, {"zh_HK", texts::Language::TraditionalChinese},
      {"zh_CN", texts::Language::SimplifiedChinese},  {"zh_SG", texts::Language::SimplifiedChinese},
      {"en_US", texts::Language::English},            {"de_DE", texts::Language::English},
  };
  // Holds the default locale of the moment. The default is process-wide, so it is put back at the
  // end for the tests that run later.
  const QLocale saved;
  for (const auto& c : cases) {
    QLocale::setDefault(QLocale(c.locale));
    EXPECT_EQ(texts::SystemLanguage(), c.language) << c.locale;
  }
  QLocale::setDefault(saved);
}

// One program's tables in a folder: english.txt, tchinese.txt, schinese.txt.
class TextTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    Write("english.txt", "104\tNo the Station Number!\n105\tDownload\n106\tLine one\\nLine two\n");
    // UTF-8 bytes for number 104 only: 105 and 106 are left out of both Chinese tables so that the
    // fallback to English can be tested.
    Write("tchinese.txt", "104\t\xE7\x84\xA1\xE7\xAB\x99\xE8\x99\x9F!\n");
    Write("schinese.txt", "104\t\xE6\x97\xA0\xE7\xAB\x99\xE5\x8F\xB7!\n");
  }
  void Write(const QString& name, const QByteArray& content) {
    QFile f(dir_.path() + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
  }
  QTemporaryDir dir_;
};

TEST_F(TextTablesTest, LanguageTableThenEnglish) {
  // Static so that the lambda can count without a capture, and set to 0 separately because a
  // static keeps its value when the test is repeated in one process.
  static int registered;
  registered = 0;
  // The callback has run exactly once by the time the constructor returns, before any text is
  // asked for.
  const texts::TextTables t(texts::TableFiles::InFolder(dir_.path()), [] { ++registered; });
  EXPECT_EQ(registered, 1);
  const struct {
    texts::Language language;
    int number;
    const char* text;
  } cases[] = {
      {texts::Language::English, 104, "No the Station Number!"},
      {texts::Language::TraditionalChinese, 104, "\xE7\x84\xA1\xE7\xAB\x99\xE8\x99\x9F!"},
      {texts::Language::SimplifiedChinese, 104, "\xE6\x97\xA0\xE7\xAB\x99\xE5\x8F\xB7!"},
      // Numbers a Chinese table lacks read the English text.
      {texts::Language::TraditionalChinese, 105, "Download"},
      {texts::Language::SimplifiedChinese, 106, "Line one\nLine two"},
      // A number no table holds gives the empty text.
      {texts::Language::English, 999, ""},
      {texts::Language::TraditionalChinese, 999, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(t.Text(c.language, c.number).toStdString(), std::string(c.text)) << c.number;
  // Lookup reads the table of the given language alone: 105 is missing there, although Text finds
  // "Download" for the same number through the English fallback.
  EXPECT_FALSE(t.Lookup(texts::Language::TraditionalChinese, 105).has_value());
  EXPECT_EQ(t.Lookup(texts::Language::English, 105).value_or(QString()), "Download");
  EXPECT_EQ(t.Table(texts::Language::English).size(), 3);

  // Without a language the locale chooses the table.
  const QLocale saved;
  QLocale::setDefault(QLocale("zh_TW"));
  // Text without a language follows the default locale at the time of the call: the same object
  // answers in Chinese here and in English after the next setDefault.
  EXPECT_EQ(t.Text(104).toStdString(), "\xE7\x84\xA1\xE7\xAB\x99\xE8\x99\x9F!");
  EXPECT_EQ(t.Text(105), "Download");
  QLocale::setDefault(QLocale("en_US"));
  EXPECT_EQ(t.Text(104), "No the Station Number!");
  QLocale::setDefault(saved);
}

// Files of one language are merged in list order and the first to hold a number wins: 105 is
// "Connect" from own.txt, not "Download", while 104 comes from english.txt. The fallback reads the
// merged English table, so Traditional Chinese also gets "Connect" for 105.
TEST_F(TextTablesTest, SeveralFilesPerLanguageFirstWins) {
  Write("own.txt", "105\tConnect\n");
  const QString d = dir_.path() + u'/';
  // The lists stand for English, Traditional and Simplified Chinese in that order. A file that
  // does not exist adds nothing and does not stop the next one from being read.
  const texts::TextTables t({{d + "own.txt", d + "english.txt"}, {d + "missing.txt", d + "tchinese.txt"}, {}});
  EXPECT_EQ(t.Text(texts::Language::English, 105), "Connect");
  EXPECT_EQ(t.Text(texts::Language::English, 104), "No the Station Number!");
  EXPECT_EQ(t.Text(texts::Language::TraditionalChinese, 105), "Connect");
  EXPECT_EQ(t.Text(texts::Language::TraditionalChinese, 104).toStdString(), "\xE7\x84\xA1\xE7\xAB\x99\xE8\x99\x9F!");
  // A language without files reads English throughout.
  EXPECT_TRUE(t.Table(texts::Language::SimplifiedChinese).isEmpty());
  EXPECT_EQ(t.Text(texts::Language::SimplifiedChinese, 104), "No the Station Number!");
}

}  // namespace
