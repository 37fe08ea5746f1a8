// The recent-file list: four project paths kept in section
// "FN_RecentOpenFiles" (keys "0" to "3", "0" the newest) and shown as the
// items 1 to 4 of the File menu.
#pragma once

#include <QString>
#include <array>

#include "editor/files/projectstate.h"

struct Editor;

// What the four recent-file items and their separator show.
struct RecentMenu {
  struct Item {
    QString caption;
    bool visible = false;
  };
  std::array<Item, kRecentFilesShown> items;
  bool separatorVisible = true;  // mnuFileBar2
};

// Reads the four keys into strRecentFiles, up to the first empty one (the
// entries from there on stay): at the program's load.
void ReadRecentFiles(Editor& ed);
// The menu of the list of this run: item n + 1 is "&" + (n + 1) + "." +
// the path; at the first empty entry the separator is shown when n > 0,
// hidden when n = 0, and the items from there on keep their state.
void ShowRecentFileMenu(const Editor& ed, RecentMenu& menu);

// Puts a path at the head of the list (a path already listed moves up,
// exact comparison; otherwise every entry moves one down and the fourth
// falls off to index 4), writes the four keys and marks the menu for
// rebuilding. The menu shows the list whether or not the settings file
// keeps it; a failure is said once a run.
void AddRecentFile(Editor& ed, const QString& path);

// True when the path's last three characters are ".IL" in any case.
bool IsIlPath(const QString& path);
