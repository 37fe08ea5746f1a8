// frmMenu: the hidden window that owns the ladder window's page-tab popup
// (add, remove and rename a page, delete its net comment). The ladder
// window pops it up at the pointer through the PageTabMenu role; each item
// runs the ladder window's handler. Created on first use and kept for the
// run; never shown. The other windows build their popups themselves.
#pragma once

#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class frm16x12;
struct Editor;

class frmMenu : public QWidget {
  Q_OBJECT
 public:
  // ladder gives the ladder window (the Page items' target).
  frmMenu(Editor& ed, std::function<frm16x12*()> ladder, QWidget* parent = nullptr);

  // The page menu (mnuPage); its items are named for their commands.
  QMenu* PageMenu() const { return page_; }

 private:
  QAction* AddItem(const QString& name, const QString& caption, void (frm16x12::*click)());
  void Form_Load();

  Editor& ed_;
  std::function<frm16x12*()> ladder_;
  QMenu* page_ = nullptr;
};
