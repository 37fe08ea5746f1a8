// The common-dialog provider of the tests, installed for its lifetime.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/dialogs.h"

namespace dialogs {

// Answers each dialog from its own script, in order, and records
// the requests. An empty script answers cancel.
class ScriptedProvider : public Provider {
 public:
  ScriptedProvider();
  ~ScriptedProvider() override;
  std::optional<QString> OpenFile(const FileRequest& r) override;
  std::optional<SaveChoice> SaveFileChoice(const FileRequest& r) override;
  std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
  std::optional<PrinterChoice> ChoosePrinter(const PrinterChoice& initial) override;
  // The printers named in `printers` (none unless the test names some).
  QStringList InstalledPrinters() override;

  QList<std::optional<QString>> openAnswers, saveAnswers;
  // The type chosen with each save answer, in order (the filter entry, from
  // 1); none left: the one the dialog showed first.
  QList<int> saveTypes;
  QList<std::optional<FontChoice>> fontAnswers;
  QList<std::optional<PrinterChoice>> printerAnswers;
  QStringList printers;
  QList<FileRequest> fileRequests;
  int dialogsShown = 0;

 private:
  Provider* previous_;
};

}  // namespace dialogs
