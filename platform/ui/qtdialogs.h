// The real message box and common dialogs, on Qt Widgets.
#pragma once

#include "platform/dialogs.h"
#include "platform/messagebox.h"

class QWidget;

namespace platformui {

class QtMessageSink : public msgbox::Sink {
 public:
  int Show(const msgbox::Request& request) override;
};

class QtDialogProvider : public dialogs::Provider {
 public:
  std::optional<QString> OpenFile(const dialogs::FileRequest& r) override;
  std::optional<QString> SaveFile(const dialogs::FileRequest& r) override;
  std::optional<uint32_t> ChooseColor(uint32_t initial) override;
  std::optional<dialogs::FontChoice> ChooseFont(const dialogs::FontChoice& initial) override;
  std::optional<dialogs::PrinterChoice> ChoosePrinter(const dialogs::PrinterChoice& initial) override;
};

// Installs the real sink and provider for the life of the program.
void InstallRealDialogs();

}  // namespace platformui
