/*
 * Answers file, font and printer dialogs from scripts, one per kind of answer, while counting the
 * dialogs shown; a used-up script gives nullopt, as a cancelled dialog does.
 */
#include "platform/tests/scriptedprovider.h"

namespace dialogs {
namespace {

template <typename T>
std::optional<T> Next(QList<std::optional<T>>& script) {
  // A scripted nullopt is used up like other answers, so a cancel can stand between two choices.
  return script.isEmpty() ? std::nullopt : script.takeFirst();
}

}  // namespace

ScriptedProvider::ScriptedProvider() : previous_(SetProvider(this)) {}
// Gives the place back to the provider before it, unless another provider
// took it meanwhile.
ScriptedProvider::~ScriptedProvider() {
  // The swap itself tells who was installed, so it comes first and is undone if that was another
  // provider.
  Provider* installed = SetProvider(previous_);
  if (installed != this) SetProvider(installed);
}

std::optional<QString> ScriptedProvider::OpenFile(const FileRequest& r) {
  ++dialogsShown;
  fileRequests.append(r);
  return Next(openAnswers);
}
std::optional<SaveChoice> ScriptedProvider::SaveFileChoice(const FileRequest& r) {
  ++dialogsShown;
  fileRequests.append(r);
  const std::optional<QString> path = Next(saveAnswers);
  // Taken before the path is tested: a cancelled save uses up its type too, keeping both scripts
  // in step.
  const int type = saveTypes.isEmpty() ? r.filterIndex : saveTypes.takeFirst();
  if (!path) return std::nullopt;
  return SaveChoice{*path, type};
}
std::optional<FontChoice> ScriptedProvider::ChooseFont(const FontChoice&) {
  ++dialogsShown;
  return Next(fontAnswers);
}
std::optional<PrinterChoice> ScriptedProvider::ChoosePrinter(const PrinterChoice&) {
  ++dialogsShown;
  return Next(printerAnswers);
}

QStringList ScriptedProvider::InstalledPrinters() { return printers; }

}  // namespace dialogs
