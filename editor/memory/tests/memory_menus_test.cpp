// The file-register editor, the bitmap editor and the link table reached
// from the main window's menus, as a user opens them: each comes up modally
// over the main window and closes again.
#include <QDialog>

#include "editor/mainwindow/tests/mainfixture.h"
#include "editor/monitor/monitorstate.h"

namespace {

using MemoryMenus = MainFixture<TwentyRowMain>;

TEST_F(MemoryMenus, MenuItemsOpenTheWindows) {
  const struct {
    const char* item;
    const char* window;
  } cases[] = {
      {"mnuSystem_FileReg", "frmFileReg3"},
      {"mnuBmpEditor", "frmBmpEdit"},
      {"mnuCommDataEdit", "frmCommDataList"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    QString shown;
    WhenDialogOpens([&](QWidget* w) {
      shown = w->objectName();
      if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
    Click(c.item);
    EXPECT_EQ(shown, c.window);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  EXPECT_TRUE(boxes_.boxes.isEmpty());
}

}  // namespace
