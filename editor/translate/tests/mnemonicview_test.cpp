// The mnemonic view after a translation, offscreen.
#include <QApplication>
#include <QListWidget>

#include "translatefixture.h"
#include "editor/instructions/mnemonicview.h"
#include "editor/translate/showmnemonicview.h"
#include "editor/core/tests/test_app.h"

namespace {

// The mnemonic view as the user sees it: the open window of that name.
frmMnemoView* OpenMnemoView() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* view = qobject_cast<frmMnemoView*>(w); view && w->objectName() == QLatin1String("frmMnemoView")) return view;
  return nullptr;
}

class MnemonicViewTest : public TranslateTest {
 protected:
  void SetUp() override {
    TestApp<QApplication>();
    TranslateTest::SetUp();
  }
  void TearDown() override {
    delete OpenMnemoView();
    QCoreApplication::processEvents();
    TranslateTest::TearDown();
  }
};

TEST_F(MnemonicViewTest, ListsEveryLineWithItsStep) {
  Translate("X0 ~ (T0 K100)\n~ [CMT pump]\nX1 ~ (Y1)");
  ASSERT_EQ(Boxes(), QStringList());
  frmMnemoView* view = ShowMnemonicView(ed());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(OpenMnemoView(), view);
  EXPECT_TRUE(view->isVisible());
  QStringList items;
  for (int i = 0; i < view->ListboxInstr->count(); ++i) items << view->ListboxInstr->item(i)->text();
  EXPECT_EQ(items, QStringList({"0\tLD     X0", "1\tOUT    T0 K100", "3\tCMT    pump", "5\tLD     X1", "6\tOUT    Y1 "}));

  // A second translation refreshes the open window.
  DrawLadderRow(ed(), "X2 ~ (Y2)", 0);
  ParseLadder(ed());
  EXPECT_EQ(ShowMnemonicView(ed()), view);
  EXPECT_EQ(view->ListboxInstr->item(0)->text(), "0\tLD     X2");
}

}  // namespace
