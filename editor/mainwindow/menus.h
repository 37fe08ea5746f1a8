// The main window's menus as designed: every item with its menu, its
// designed caption, its shortcut key and whether it is a submenu, a
// separator, a check item or an item that is never shown. The window builds
// its menu bar and its two popup menus from this table; the captions shown
// at run time come from the caption table (captions.h).
#pragma once

#include <cstdint>

enum MenuFlags : uint8_t {
  kMenuItem = 0,
  kMenuSubmenu = 1,     // a menu or submenu holding further items
  kMenuSeparator = 2,   // a separator ("-")
  kMenuNeverShown = 4,  // designed in, never visible
  kMenuCheckable = 8,   // carries a check mark
  kMenuPopup = 16,      // a top-level menu that serves only as a popup
};

struct MenuEntry {
  const char* parent;    // the menu that holds the item; "" for the menu bar
  const char* name;      // control name; separators without a name have ""
  const char* design;    // designed caption
  const char* shortcut;  // key sequence in Qt's portable form, or ""
  uint8_t flags;
};

// All entries in menu order: each menu's entry comes before its items.
const MenuEntry* MenuTable();
int MenuTableSize();
