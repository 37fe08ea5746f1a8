// Test helpers of the main window driven offscreen: the test program's
// application object, a main window loaded over a KY1 editor with an open
// project and a ladder window laid out for 20 rows, its menu items, the
// instruction list a ladder translates to, and answers to modal dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/startup_state.h"
#include "editor/editing/editcursor.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/tests/translatedil.h"
#include "editor/editing/undo.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/frmmain.h"
#include "editor/mainwindow/tests/recordingtoolwindows.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/settings.h"
#include "editor/core/tests/programfocus.h"
#include "editor/core/tests/programfonts.h"
#include "editor/core/tests/test_app.h"
#include "platform/tests/scriptedsink.h"

// The main window as the tests load it (MainFixture lays its ladder window
// out for 20 rows).
class TwentyRowMain : public frmMain {
 public:
  using frmMain::frmMain;
};

template <class Main = TwentyRowMain>
class MainFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The main window's place and size follow the screen's.
    TestAppOnScreen<QApplication>(QSize(1024, 768));
    QFile::remove(settings::FilePath(ProgramTitle()));
    ed_ = MakeViewEditor();
    EXPECT_TRUE(UseProgramFonts(*ed_)) << "the interface fonts are not installed";
    ed_->start.intFrameTopHeight = 98;
    ed_->start.intCaptionHeight = 34;
    ed_->start.lngUiLcid = 1033;
    main_ = new Main(*ed_);
    main_->MDIForm_Load();
    // The user works in the program.
    userAtProgram_ = std::make_unique<UserAtProgram>();
    // The window as high as 20 ladder rows below its frame and caption.
    main_->resize(main_->width(), ed_->start.intFrameTopHeight + ed_->start.intCaptionHeight + 16 + 20 * 31);
    ed_->doc.strFileState = QStringLiteral("New");
    ed_->ladder.intLadderLength = 20;
    ed_->view.blnFlagComment = false;
    LayOutWindow(*ed_, 1000, HeightForRows(*ed_, 20));
    ResetUndo(*ed_);
  }
  void TearDown() override {
    main_->MDIForm_Unload();
    delete main_;
    QFile::remove(settings::FilePath(ProgramTitle()));
  }

  // Shows the main window and its ladder window as the program does, the
  // cursor on the first cell; the ladder window, or null when none opened.
  QWidget* ShowLadderWindow() {
    main_->show();
    main_->LoadLadderWindowHidden(0);
    QWidget* ladder = main_->LadderWindow();
    if (!ladder) return nullptr;
    ladder->show();
    LayOutWindow(*ed_, 1000, HeightForRows(*ed_, 20));
    CursorAt(0, 0);
    return ladder;
  }
  // Draws the picture into the grid of 20 rows and shows it.
  void Draw(const QString& picture) {
    DrawLadder(*ed_, picture);
    ed_->ladder.intLadderLength = 20;
    int16_t top = 0;
    Show_VisualObject_InForm(*ed_, top);
  }
  void Click(const char* item) {
    QAction* a = main_->Item(QString::fromLatin1(item));
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
  }
  bool Enabled(const char* item) {
    QAction* a = main_->Item(QString::fromLatin1(item));
    return a != nullptr && a->isEnabled();
  }
  // The cursor on a contact cell (column 0..9) or the output cell (10).
  void CursorAt(int column, int row) {
    if (column == 10) {
      PlaceCursorOnOutput(*ed_, static_cast<int16_t>(row));
    } else {
      int16_t cell = static_cast<int16_t>(row * 10 + column);
      PlaceCursorOnContact(*ed_, cell);
    }
  }
  // The instruction list the ladder translates to, blanks collapsed.
  static QStringList Il(Editor& e) { return TranslatedIl(e); }
  static QStringList IlOf(const QString& picture) { return TranslatedIlOf(picture); }

  std::unique_ptr<Editor> ed_;
  Main* main_ = nullptr;
  std::unique_ptr<UserAtProgram> userAtProgram_;
  msgbox::ScriptedSink boxes_;
};

// Acts on the next modal dialog as soon as it is shown; gives up after a
// second when none opens.
inline void WhenDialogOpens(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer;
  poll->setInterval(5);
  auto tries = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, act, tries] {
    QWidget* w = QApplication::activeModalWidget();
    if (!w && ++*tries < 200) return;
    poll->stop();
    poll->deleteLater();
    if (w) act(w);
  });
  poll->start();
}
