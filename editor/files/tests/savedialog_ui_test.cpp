// Save As through the program's real save dialog, offscreen, as a user
// works it: the type chosen in the dialog's type box is the kind of file
// written (a project, or an IL program file), and the name gets that
// kind's extension.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "editor/files/document.h"
#include "editor/files/ilfile.h"
#include "editor/files/projectfile.h"
#include "editor/files/tests/project_fixture.h"
#include "platform/ui/qtdialogs.h"

namespace {

// What the user does in the save dialog: the type chosen in its type box
// (counted from 1; 0 leaves the one it shows), and the name typed over the
// one it proposes (none: the proposed name is taken).
struct DialogWork {
  int type = 0;
  const char* typed = nullptr;
};

class SaveAsDialog : public ProjectTest {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "files_savedialog_ui_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    ProjectTest::SetUp();
    previous_ = dialogs::SetProvider(&real_);
  }
  void TearDown() override {
    dialogs::SetProvider(previous_);
    ProjectTest::TearDown();
  }

  // Runs Save As (il: "Save as IL File...") with the real dialog worked as
  // given; what the dialog showed first is noted.
  SaveResult SaveAs(bool il, const DialogWork& work) {
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible()) return;
      poll.stop();
      auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
      auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (!types || !name) return d->reject();
      shownType = types->currentIndex() + 1;
      shownName = name->text();
      if (work.type > 0) {
        // The type box worked by its keys, as a user picks from it.
        types->setFocus();
        QTest::keyClick(types, Qt::Key_Home);
        for (int i = 1; i < work.type; ++i) QTest::keyClick(types, Qt::Key_Down);
      }
      name->setFocus();
      if (work.typed) {
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, QString::fromUtf8(work.typed));
      }
      QTest::keyClick(name, Qt::Key_Return);
    });
    poll.start();
    return Cancel_Save_OpenByNew(*ed, il);
  }

  // The kind of file at the path: "project", "IL", "missing" or "other".
  static QString KindOf(const QString& path) {
    if (!QFileInfo::exists(path)) return QStringLiteral("missing");
    const QByteArray data = ReadBytes(path);
    IlFileContents il;
    if (ParseIlFile(data, il, nullptr) == IlRead::Ok) return QStringLiteral("IL");
    if (projfile::ParseProjectFile(data).result == projfile::ReadResult::Complete) return QStringLiteral("project");
    return QStringLiteral("other");
  }

  int shownType = 0;
  QString shownName;

 private:
  platformui::QtDialogProvider real_;
  dialogs::Provider* previous_ = nullptr;
};

}  // namespace

// Each type of the dialog, from Save As and from Save as IL File..., with a
// name typed bare, with a dot at its end, with the other kind's extension,
// or taken as the dialog proposes it (the project's name without its
// extension).
TEST_F(SaveAsDialog, TheTypeChosenIsTheKindWritten) {
  const struct {
    bool il;
    DialogWork work;
    int shown;           // the type the dialog shows first
    const char* saved;   // the file written
    const char* kind;
  } cases[] = {
      {false, {0, "prog"}, 1, "prog.PLC", "project"},
      {false, {2, "prog2"}, 1, "prog2.IL", "IL"},
      {false, {2, "a.PLC"}, 1, "a.IL", "IL"},
      {false, {0, "x."}, 1, "x.PLC", "project"},
      {false, {2, "y."}, 1, "y.IL", "IL"},
      {false, {0, "z.IL"}, 1, "z.PLC", "project"},
      {true, {0, nullptr}, 2, "pump.IL", "IL"},
      {true, {0, "b.PLC"}, 2, "b.IL", "IL"},
      {true, {1, "c"}, 2, "c.PLC", "project"},
      {true, {2, "d"}, 2, "d.IL", "IL"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.il ? "Save as IL, " : "Save As, ") + (c.work.typed ? c.work.typed : "as proposed"));
    BuildSmallProject(*ed);
    ed->doc.strProjectFile = Path(QStringLiteral("pump.PLC"));
    ed->doc.strFileState = QStringLiteral("Old");
    const QStringList before = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(SaveAs(c.il, c.work), SaveResult::Saved);
    EXPECT_EQ(shownType, c.shown);
    EXPECT_EQ(shownName.toStdString(), "pump");
    EXPECT_EQ(KindOf(Path(QString::fromLatin1(c.saved))).toStdString(), c.kind);
    // Nothing else is written.
    QStringList now = QDir(dir.path()).entryList(QDir::Files);
    now.removeOne(QString::fromLatin1(c.saved));
    EXPECT_EQ(now.join(u',').toStdString(), before.join(u',').toStdString());
    EXPECT_TRUE(sink.boxes.isEmpty());
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(Path(f));
  }
}
