// The real message box and common dialogs, on Qt Widgets.
#pragma once

#include <QMessageBox>
#include <QPointer>
#include <map>

#include "platform/dialogs.h"
#include "platform/messagebox.h"

class QEvent;
class QWidget;

namespace platformui {

class QtMessageSink : public msgbox::Sink {
 public:
  int Show(const msgbox::Request& request) override;
  // A notice: a box shown without a modal loop, gone when the user closes
  // it or the program withdraws it.
  int Post(const msgbox::Request& request) override;
  void Withdraw(int notice) override;

 private:
  int lastNotice_ = 0;
  std::map<int, QPointer<QMessageBox>> notices_;
};

class QtDialogProvider : public dialogs::Provider {
 public:
  std::optional<QString> OpenFile(const dialogs::FileRequest& r) override;
  std::optional<dialogs::SaveChoice> SaveFileChoice(const dialogs::FileRequest& r) override;
  std::optional<dialogs::FontChoice> ChooseFont(const dialogs::FontChoice& initial) override;
  std::optional<dialogs::PrinterChoice> ChoosePrinter(const dialogs::PrinterChoice& initial) override;
  QStringList InstalledPrinters() override;
};

// Installs the real sink and provider for the life of the program.
void InstallRealDialogs();

// A message box is a window of its own: it belongs to the window where the
// user was typing and gives the focus back to that very control when it
// closes. The focus-out that the box causes on that control carries the
// reason ActiveWindowFocusReason (a menu's: PopupFocusReason); an in-place
// editor that commits or hides on losing the focus takes only a focus-out
// inside its own window for one, else a refused entry would be checked
// again behind the box and the editor would be gone when the box closes.
bool FocusLeftInsideWindow(const QEvent* event);

}  // namespace platformui
