// The print dialog as the user finds it: the window frmPrintSetting3 among
// the program's windows (it opens on its own or over the main window).
#pragma once

#include <QApplication>
#include <QWidget>

#include "editor/print/printwindows.h"

// The print dialog once it has been shown (it stays, hidden, after Exit);
// nullptr before.
inline frmPrintSetting3* PrintDialogWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("frmPrintSetting3"))
      if (auto* dialog = qobject_cast<frmPrintSetting3*>(w)) return dialog;
  return nullptr;
}
