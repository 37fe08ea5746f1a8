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

// Rereads the four keys into strRecentFiles and updates the menu: item n + 1
// is "&" + (n + 1) + "." + the path; at the first empty key the separator is
// shown when n > 0, hidden when n = 0, and the items from there on keep
// their state.
void LoadRecentFileMenu(Editor& ed, RecentMenu& menu);

// Puts a path at the head of the list (a path already listed moves up,
// exact comparison; otherwise every entry moves one down and the fourth
// falls off to index 4), writes the four keys and marks the menu for
// rebuilding.
void AddRecentFile(Editor& ed, const QString& path);

// True when the path's last three characters are ".IL" in any case.
bool IsIlPath(const QString& path);
