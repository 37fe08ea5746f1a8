// The real save dialog driven offscreen as a user would: the extension of
// the kind saved goes onto every name that does not end in it, and a file of
// the name it then has is replaced only when the user says so.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/ui/qtdialogs.h"

namespace {

int appArgc = 1;
char appArg0[] = "platform_ui_tests";
char* appArgv[] = {appArg0, nullptr};

// Answers the modal windows as they come: the file dialog gets the next name
// typed (none left: Cancel), a question the next answer; what was met is
// noted.
class Answers {
 public:
  Answers(QStringList names, QList<QMessageBox::StandardButton> buttons)
      : names_(std::move(names)), buttons_(std::move(buttons)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Act(); });
    timer_.start(20);
  }
  QStringList seen;

 private:
  void Act() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    if (auto* files = qobject_cast<QFileDialog*>(modal)) {
      auto* edit = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (names_.isEmpty() || !edit) {
        seen << QStringLiteral("dialog, cancelled");
        return files->reject();
      }
      seen << QStringLiteral("dialog, typed ") + QFileInfo(names_.first()).fileName();
      edit->setText(names_.takeFirst());
      QMetaObject::invokeMethod(files, "accept", Qt::QueuedConnection);
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen << QStringLiteral("question: ") + box->text();
      box->button(buttons_.isEmpty() ? QMessageBox::No : buttons_.takeFirst())->click();
    } else {
      seen << modal->metaObject()->className();
      modal->close();
    }
  }
  QStringList names_;
  QList<QMessageBox::StandardButton> buttons_;
  QTimer timer_;
  QWidget* last_ = nullptr;
};

class SaveDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!QApplication::instance()) new QApplication(appArgc, appArgv);
  }
  QString Path(const char* name) const { return QDir(dir.path()).filePath(QString::fromUtf8(name)); }
  std::optional<QString> Save(QStringList names, QList<QMessageBox::StandardButton> buttons, QStringList* seen) {
    dialogs::FileRequest r;
    r.filter = QStringLiteral("Text File(*.TXT)|*.TXT");
    r.initialDir = dir.path();
    r.defaultExt = QStringLiteral("TXT");
    Answers answers(std::move(names), std::move(buttons));
    const std::optional<QString> chosen = provider.SaveFile(r);
    *seen = answers.seen;
    return chosen;
  }
  QTemporaryDir dir;
  platformui::QtDialogProvider provider;
};

}  // namespace

TEST_F(SaveDialog, TheKindsExtensionGoesOntoEveryNameThatDoesNotEndInIt) {
  const struct {
    const char* typed;
    const char* saved;
  } cases[] = {{"list", "list.TXT"}, {"pump v1.2", "pump v1.2.TXT"}, {"ready.txt", "ready.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QStringList seen;
    EXPECT_EQ(Save({Path(c.typed)}, {}, &seen), std::optional<QString>(Path(c.saved)));
    EXPECT_EQ(seen, QStringList({QStringLiteral("dialog, typed ") + QString::fromUtf8(c.typed)}));
  }
}

// "pump v1.2.TXT" exists: the question names it; No shows the dialog again,
// Yes takes the name.
TEST_F(SaveDialog, AFileOfTheNameWithItsExtensionIsReplacedOnlyWhenTheUserSaysSo) {
  QFile existing(Path("pump v1.2.TXT"));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.close();
  const QString question = QStringLiteral("question: pump v1.2.TXT already exists.\nDo you want to replace it?");
  QStringList seen;
  EXPECT_EQ(Save({Path("pump v1.2")}, {QMessageBox::No}, &seen), std::nullopt);
  EXPECT_EQ(seen, QStringList({"dialog, typed pump v1.2", question, "dialog, cancelled"}));
  EXPECT_EQ(Save({Path("pump v1.2")}, {QMessageBox::Yes}, &seen), std::optional<QString>(Path("pump v1.2.TXT")));
  EXPECT_EQ(seen, QStringList({"dialog, typed pump v1.2", question}));
}
