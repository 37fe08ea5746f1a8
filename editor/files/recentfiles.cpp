/*
 * Keeps the recently opened projects, newest first, in the editor state and writes the shown
 * entries to the settings store. Reading and showing both stop at the first empty entry, so the
 * list must have no gaps.
 */
#include "editor/files/recentfiles.h"

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/files/projectstate.h"
#include "platform/settings.h"

namespace {
const QString kSection = QStringLiteral("FN_RecentOpenFiles");
}  // namespace

void ReadRecentFiles(Editor& ed) {
  for (int n = 0; n < kRecentFilesShown; ++n) {
    const QString value = settings::GetSetting(ProgramTitle(), kSection, QString::number(n), QString());
    if (value.isEmpty()) return;
    ed.project.strRecentFiles[n] = value;
  }
}

void ShowRecentFileMenu(const Editor& ed, RecentMenu& menu) {
  for (int n = 0; n < kRecentFilesShown; ++n) {
    const QString& value = ed.project.strRecentFiles[n];
    if (value.isEmpty()) {
      menu.separatorVisible = n > 0;
      return;
    }
    // The number is the access key, so entry 0 starts with "&1."; an & within the path must not
    // become another.
    menu.items[n].caption = QStringLiteral("&") + QString::number(n + 1) + QStringLiteral(".") + EscapeMnemonics(value);
    menu.items[n].visible = true;
  }
}

void AddRecentFile(Editor& ed, const QString& pathIn) {
  // A copy: the caller may pass an entry of the list itself.
  const QString path = pathIn;
  auto& list = ed.project.strRecentFiles;
  int k = -1;
  for (int i = 0; i < kRecentFilesShown; ++i)
    if (!list[i].isEmpty() && list[i] == path) {
      k = i;
      break;
    }
  // A listed path moves to the front: found at 2, only entries 0 and 1 shift down. Otherwise all
  // shift and entry 4 drops out.
  const int last = k >= 0 ? k : kRecentFiles - 1;
  for (int i = last; i > 0; --i) list[i] = list[i - 1];
  list[0] = path;
  QList<QPair<QString, QString>> values;
  for (int i = 0; i < kRecentFilesShown; ++i) values.append({QString::number(i), list[i]});
  ed.project.blnRecentFilesChanged = true;
  // The menu shows the list for this run whether or not the file keeps it.
  QString why;
  if (!settings::SaveSettings(ProgramTitle(), kSection, values, &why))
    SayUnsavedSettings(ed, why, nullptr, SettingsWrite::Own);
}

// A path shorter than three characters is compared whole, giving false.
bool IsIlPath(const QString& path) { return path.right(3).compare(QStringLiteral(".IL"), Qt::CaseInsensitive) == 0; }
