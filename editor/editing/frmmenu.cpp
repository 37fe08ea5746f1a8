// frmMenu: the owner of the ladder window's page-tab popup.
#include "editor/editing/frmmenu.h"

#include <QAction>
#include <QMenu>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/ladderview/frm16x12.h"

// Form_Load runs inside the constructor, so page_ is already set when a caller first asks PageMenu
// for it.
frmMenu::frmMenu(Editor& ed, std::function<frm16x12*()> ladder, QWidget* parent)
    : QWidget(parent), ed_(ed), ladder_(std::move(ladder)) {
  setObjectName(QStringLiteral("frmMenu"));
  setWindowTitle(QStringLiteral("Menu"));
  hide();
  Form_Load();
}

QAction* frmMenu::AddItem(const QString& name, const QString& caption, void (frm16x12::*click)()) {
  QAction* a = page_->addAction(caption);
  a->setObjectName(name);
  // The ladder window is looked up at each trigger, not when the menu is built, so the item acts
  // on whatever window ladder_ returns at that moment. An empty ladder_ or a null result makes the
  // click do nothing.
  connect(a, &QAction::triggered, this, [this, click] {
    if (frm16x12* w = ladder_ ? ladder_() : nullptr) (w->*click)();
  });
  return a;
}

void frmMenu::Form_Load() {
  ApplyUiFont(ed_, this);
  // The menu is a child of this window, so Qt deletes it together with the window.
  page_ = new QMenu(QStringLiteral("Page"), this);
  page_->setObjectName(QStringLiteral("mnuPage"));
  AddItem(QStringLiteral("mnuPageAdd"), GetResText(kTextSetLabel), &frm16x12::mnuPageAdd_Click);
  AddItem(QStringLiteral("mnuPageRemove"), GetResText(kTextDeleteLabel), &frm16x12::mnuPageRemove_Click);
  AddItem(QStringLiteral("mnuPageRename"), GetResText(kTextRenameLabel) + QStringLiteral("..."),
          &frm16x12::mnuPageRename_Click);
  AddItem(QStringLiteral("mnuPageDelCmt"), GetResText(kTextDeleteNetComment), &frm16x12::mnuPageDelCmt_Click);
}
