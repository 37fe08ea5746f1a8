// The mnemonic view window, offscreen: what it lists, its caption and
// layout, reloading after it was closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "asmfixture.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/disasm.h"
#include "editor/instructions/mnemonicview.h"
#include "platform/twips.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"

namespace {

// The mnemonic view as the user sees it: the open window of that name.
frmMnemoView* OpenMnemoView() {
  // Both the type and the object name must match. Visibility isn't checked, so a hidden view that
  // still exists is found too.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* view = qobject_cast<frmMnemoView*>(w); view && w->objectName() == QLatin1String("frmMnemoView")) return view;
  return nullptr;
}

class MnemoViewWindow : public AsmTest {
 protected:
  void SetUp() override {
    // Qt needs the application object before any widget is built, so this comes ahead of the base
    // set-up.
    TestApp<QApplication>();
    AsmTest::SetUp();
  }
  void TearDown() override {
    // A view left by one test would be found by the next one's lookup. Deleting null does nothing,
    // so tests without a window pass through here as well.
    delete OpenMnemoView();
    QCoreApplication::processEvents();
  }

  // Translates the lines the way the network assembly does: words into the
  // program, the step of every line into lineSteps_.
  void Program(const QStringList& lines) {
    int step = 0;
    // Starts with step 0 for the first line. Each later entry is the step after a line, so the
    // list ends one longer than the lines: one word, then two, gives 0, 1, 3.
    lineSteps_.assign(1, 0);
    for (const QString& line : lines) {
      const AsmResult r = Asm(line);
      // A failed assertion leaves only this helper; the calling test runs on.
      ASSERT_EQ(r.code, 0) << line.toStdString();
      for (uint16_t w : r.words) ed_->prog.intProgWords[step++] = static_cast<int16_t>(w);
      lineSteps_.push_back(static_cast<int16_t>(step));
    }
    ed_->prog.intProgSteps = static_cast<int16_t>(step);
  }
  QStringList Listed() const {
    QStringList items;
    const frmMnemoView* view = OpenMnemoView();
    // A missing window and an empty list both come back as no items.
    if (!view) return items;
    for (int i = 0; i < view->ListboxInstr->count(); ++i) items << view->ListboxInstr->item(i)->text();
    return items;
  }

  std::vector<int16_t> lineSteps_;
};

TEST_F(MnemoViewWindow, ListsTheProgramWithSteps) {
  Program({"LD X10", "OUT T5 K100", "MOV K10 D100", "DMOV K100000 D0", "END"});
  DisassembleProgram(*ed_);
  ASSERT_FALSE(ed_->assembler.blnDisasmError);
  EXPECT_FALSE(ed_->assembler.blnMnemoViewOpen);

  frmMnemoView* view = ShowMnemonicViewLines(*ed_, lineSteps_);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(OpenMnemoView(), view);
  EXPECT_TRUE(view->isVisible());
  EXPECT_TRUE(ed_->assembler.blnMnemoViewOpen);
  EXPECT_EQ(view->windowTitle(), GetResText(kTextMnemonic));
  EXPECT_EQ(view->windowTitle(), "Mnemonic");
  // Each step is the sum of the word counts before it: 1, 2, 5 and 7 words put the lines at 0, 1,
  // 3, 8 and 15.
  EXPECT_EQ(Listed(), (QStringList{"0\tLD X10", "1\tOUT T5 K100", "3\tMOV K10 D100", "8\tDMOV K100000 D0",
                                   "15\tEND"}));
  EXPECT_EQ(view->ListboxInstr->font().pointSize(), 12);
}

TEST_F(MnemoViewWindow, StopsAtTheFirstEmptyLine) {
  ed_->prog.strILLines[0] = "LD X0";
  ed_->prog.strILLines[1] = "OUT Y0";
  ed_->prog.strILLines[3] = "END";  // after the gap: not listed
  ShowMnemonicViewLines(*ed_, {0, 1, 2, 3});
  EXPECT_EQ(Listed(), (QStringList{"0\tLD X0", "1\tOUT Y0"}));
  // Filling again replaces the list.
  ed_->prog.strILLines[1].clear();
  ShowMnemonicViewLines(*ed_, {0, 1});
  EXPECT_EQ(Listed(), QStringList{"0\tLD X0"});
}

TEST_F(MnemoViewWindow, LayoutInTwips) {
  frmMnemoView* view = ShowMnemonicViewLines(*ed_, {});
  EXPECT_EQ(view->width(), twips::ToPixels(frmMnemoView::kWidthTwips));
  EXPECT_EQ(view->height(), twips::ToPixels(frmMnemoView::kHeightTwips));
  view->resize(400, 300);
  // The expected size goes from pixels to twips, loses the margin there and is converted back, so
  // rounding enters in that order.
  EXPECT_EQ(view->ListboxInstr->width(), twips::ToPixels(twips::FromPixels(400) - 120));
  EXPECT_EQ(view->ListboxInstr->height(), twips::ToPixels(twips::FromPixels(300) - 405));
}

TEST_F(MnemoViewWindow, ClosingUnloads) {
  frmMnemoView* view = ShowMnemonicViewLines(*ed_, {});
  ASSERT_TRUE(ed_->assembler.blnMnemoViewOpen);
  view->close();
  QCoreApplication::processEvents();
  // Deferred deletions are not run by processEvents outside an event loop, so they are sent
  // explicitly. From here on the old pointer must not be used; the window is looked up again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ed_->assembler.blnMnemoViewOpen);
  EXPECT_EQ(OpenMnemoView(), nullptr);
  // The next request loads it again.
  ed_->prog.strILLines[0] = "NOP";
  ShowMnemonicViewLines(*ed_, {7});
  ASSERT_NE(OpenMnemoView(), nullptr);
  EXPECT_TRUE(ed_->assembler.blnMnemoViewOpen);
  EXPECT_EQ(Listed(), QStringList{"7\tNOP"});
}

}  // namespace
