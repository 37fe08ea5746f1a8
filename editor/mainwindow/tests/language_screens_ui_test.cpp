// The interface languages seen on the screen: the main window, a dialog and
// a message in English, Traditional and Simplified Chinese, driven offscreen
// through the language items of the main window. Their texts come from the
// chosen table, every character the Chinese tables hold has a glyph in a
// font installed by the setup (no empty boxes), and the pictures are written
// to the build folder's screens/ for a reviewer.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QSet>

#include "editor/comm/commstate.h"
#include "editor/core/linkstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/texttable.h"
#include "editor/editing/frmgoto.h"
#include "editor/mainwindow/tests/mainfixture.h"
#include "platform/ui/qtdialogs.h"

namespace {

QString ScreensDir() {
  const QString dir = QStringLiteral(KELVO_SCREENS_DIR);
  QDir().mkpath(dir);
  return dir;
}

void Save(QWidget* w, const QString& name) {
  const QImage shot = w->grab().toImage();
  EXPECT_FALSE(shot.isNull()) << name.toStdString();
  EXPECT_TRUE(shot.save(ScreensDir() + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
}

QString Table(texts::Language language, int number) {
  return texts::Lookup(language, number).value_or(QStringLiteral("<missing>"));
}

frmGoto* OpenGoto() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* g = qobject_cast<frmGoto*>(w); g && g->isVisible()) return g;
  return nullptr;
}

class LanguageScreens : public MainFixture<> {};

TEST_F(LanguageScreens, MainWindowDialogAndMessageInEachLanguage) {
  struct {
    const char* item;
    texts::Language language;
    const char* tag;
  } cases[] = {
      {"mnuLanguageTC", texts::Language::TraditionalChinese, "tchinese"},
      {"mnuLanguageSC", texts::Language::SimplifiedChinese, "schinese"},
      {"mnuLanguageEnglish", texts::Language::English, "english"},
  };
  ASSERT_NE(ShowLadderWindow(), nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const QString tag = QString::fromLatin1(c.tag);
    Click(c.item);
    ASSERT_EQ(TextLanguage(), c.language);
    EXPECT_EQ(main_->Item(QStringLiteral("mnuFile"))->text(), Table(c.language, 1001));
    EXPECT_EQ(main_->Item(QStringLiteral("mnuEdit"))->text(), Table(c.language, 1002));
    Save(main_, QStringLiteral("main_") + tag);

    // Edit / Find Row opens the go-to window in the chosen language.
    Click("mnuFindRow");
    frmGoto* dialog = OpenGoto();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), Table(c.language, 1034));
    EXPECT_EQ(dialog->lblGoto->text(), Table(c.language, 1116) + u':');
    EXPECT_EQ(dialog->cbOK->text(), Table(c.language, 2001));
    Save(dialog, QStringLiteral("dialog_") + tag);
    dialog->close();

    // The program's own message box with a text of the table.
    platformui::QtMessageSink real;
    msgbox::Sink* scripted = msgbox::SetSink(&real);
    QString shown;
    WhenDialogOpens([&](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        shown = box->text();
        Save(box, QStringLiteral("message_") + tag);
        if (QAbstractButton* no = box->button(QMessageBox::No)) {
          no->click();
          return;
        }
      }
      w->close();
    });
    msgbox::Show(GetResText(kTextOverwritePlcProgramAsk), msgbox::YesNo | msgbox::Question);
    msgbox::SetSink(scripted);
    EXPECT_EQ(shown, GetResText(kTextOverwritePlcProgramAsk));
    EXPECT_EQ(shown, Table(c.language, 4149));
  }
}

// Switching the language also changes what was shown before the switch:
// the ladder window's caption and the status bar's row, column and link.
TEST_F(LanguageScreens, LadderCaptionAndStatusBarFollowTheLanguage) {
  const struct {
    const char* item;
    texts::Language language;
  } cases[] = {
      {"mnuLanguageTC", texts::Language::TraditionalChinese},
      {"mnuLanguageSC", texts::Language::SimplifiedChinese},
      {"mnuLanguageEnglish", texts::Language::English},
  };
  ASSERT_NE(ShowLadderWindow(), nullptr);
  ed_->link.intConnectType = 1;
  ed_->link.intCommPort = 0;
  ASSERT_EQ(main_->PanelText(2), QStringLiteral("COM Port"));
  main_->SetLadderCaption(QStringLiteral("[Ladder -- Entry & Edit]---[/home/u/pump.PRJ]"));
  CursorAt(2, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    Click(c.item);
    const texts::Language l = c.language;
    EXPECT_EQ(main_->LadderWindow()->windowTitle(), Table(l, 8391) + QStringLiteral("---[/home/u/pump.PRJ]"));
    EXPECT_EQ(main_->PanelText(6), Table(l, 1116) + QStringLiteral(":3"));
    EXPECT_EQ(main_->PanelText(7), Table(l, 1117) + QStringLiteral(":2"));
    EXPECT_EQ(main_->PanelText(2), Table(l, 1121));
    if (l == texts::Language::English) {
      EXPECT_EQ(main_->LadderWindow()->windowTitle(), QStringLiteral("[Ladder -- Entry & Edit]---[/home/u/pump.PRJ]"));
      EXPECT_EQ(main_->PanelText(6), QStringLiteral("Row:3"));
      EXPECT_EQ(main_->PanelText(7), QStringLiteral("Col:2"));
      EXPECT_EQ(main_->PanelText(2), QStringLiteral("COM Port"));
    } else {
      EXPECT_NE(main_->PanelText(6).left(3), QStringLiteral("Row"));
      EXPECT_NE(main_->PanelText(2), QStringLiteral("COM Port"));
      EXPECT_FALSE(main_->LadderWindow()->windowTitle().startsWith(QStringLiteral("[Ladder")));
    }
  }
}

// The cross reference's "Drive" heading names the driving coil, not a disk.
TEST(LanguageTables, DriveHeadingReadsDrive) {
  EXPECT_EQ(Table(texts::Language::English, 8473), QStringLiteral("Drive"));
  EXPECT_EQ(Table(texts::Language::TraditionalChinese, 8473), QStringLiteral("\u9a45\u52d5"));
  EXPECT_EQ(Table(texts::Language::SimplifiedChinese, 8473), QStringLiteral("\u9a71\u52a8"));
}

TEST(LanguageFonts, EveryCharacterOfTheChineseTablesHasAGlyph) {
  TestApp<QApplication>();
  QList<QRawFont> fonts;
  for (const QString& family : QFontDatabase::families()) {
    const QRawFont raw = QRawFont::fromFont(QFont(family));
    if (raw.isValid()) fonts << raw;
  }
  ASSERT_FALSE(fonts.isEmpty());
  QSet<char32_t> characters;
  for (texts::Language language : {texts::Language::TraditionalChinese, texts::Language::SimplifiedChinese}) {
    const auto& table = texts::Table(language);
    EXPECT_FALSE(table.isEmpty());
    for (const QString& text : table)
      for (char32_t ch : text.toUcs4())
        if (ch > 0x7F) characters.insert(ch);
  }
  EXPECT_GT(characters.size(), 500);
  QStringList lacking;
  for (char32_t ch : characters) {
    bool found = false;
    for (const QRawFont& f : fonts) found = found || f.supportsCharacter(ch);
    if (!found) lacking << QString::fromUcs4(&ch, 1);
  }
  EXPECT_TRUE(lacking.isEmpty()) << lacking.join(u' ').toStdString();
}

}  // namespace
