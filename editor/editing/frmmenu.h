// frmMenu: the hidden window that owns the popup menus of other windows
// (HMI, Page, Num System, Edit of Resource List, Edit of Cross Ref, SFC).
// A window pops up one of its menus at the pointer; each item forwards the
// choice to the window the menu serves. Created on first use and kept for
// the run; never shown.
#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class frm16x12;
struct Editor;

class frmMenu : public QWidget {
  Q_OBJECT
 public:
  // ladder gives the ladder window (the Page items' target); mainItem runs
  // a menu item of the main window by name (the Num System items).
  frmMenu(Editor& ed, std::function<frm16x12*()> ladder, std::function<void(const QString&)> mainItem,
          QWidget* parent = nullptr);

  // The top-level menus by name (mnuHmi, mnuPage, mnuNumSys2, mnuRL_Edit,
  // mnuCR_Edit, mnuSfc) and any item by name.
  QMenu* Menu(const QString& name) const { return menus_.value(name); }
  QAction* Item(const QString& name) const { return items_.value(name); }

 private:
  QMenu* AddMenu(const QString& name, const QString& caption);
  QAction* AddItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> click = {});
  void Form_Load();

  Editor& ed_;
  std::function<frm16x12*()> ladder_;
  std::function<void(const QString&)> mainItem_;
  QHash<QString, QMenu*> menus_;
  QHash<QString, QAction*> items_;
};
