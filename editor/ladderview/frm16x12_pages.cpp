// The page tabs of the ladder window: the strip follows the page model
// (pagetabs.h); a left click on a tab goes to its page (on the lone "Page 0"
// tab it makes the cursor's network a page), a right press pops up the Page
// menu, the paging buttons show the next or the earlier tabs.
#include <QFontMetrics>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolButton>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/editing/pageedit.h"
#include "editor/editing/rowops.h"
#include "editor/ladderview/frm16x12.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/pagetabs.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"

// Ties the tab strip to the page model in ed_.view.pages and turns tab clicks and menu commands
// into work on ladder rows. A press first writes the tab under the pointer to intCurrentTab; the
// click and the remove, rename and delete commands then turn that tab into a row through
// TabToPageRow. Commands that change the pages rebuild the tabs with PageUpdateName, and
// SyncPageTabs copies the model to the widgets.
void frm16x12::ConnectPageTabs() {
  SSTab1->installEventFilter(this);
  SSTab1->setUsesScrollButtons(false);
  SSTab1->setExpanding(false);
  connect(cmdPageH, &QToolButton::clicked, this, [this] {
    PageTabsForward(ed_, TabWidths());
    SyncFromModel();
  });
  connect(cmdPageL, &QToolButton::clicked, this, [this] {
    PageTabsBackward(ed_, TabWidths());
    SyncFromModel();
  });
  askLabel = [this](const QString& defaultText) -> std::optional<QString> {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, GetResText(kTextLabelEdit), GetResText(kTextLabelName), QLineEdit::Normal, defaultText, &ok);
    if (!ok) return std::nullopt;
    return text;
  };
}

int frm16x12::TabTextWidth(const QString& text) const {
  return QFontMetrics(SSTab1->font()).horizontalAdvance(text);
}

std::function<int(const QString&)> frm16x12::TabWidths() {
  // Refreshes the strip width in the model before handing out the measuring function, so the page
  // code works with the present window size: a ScaleWidth of 800 and a left edge of 300 give 500.
  // The function captures this and must not outlive the window.
  ed_.view.pages.intStripWidth = ed_.view.ctl.ScaleWidth - ed_.view.ctl.SSTab1.left;
  return [this](const QString& text) { return TabTextWidth(text); };
}

void frm16x12::SyncPageTabs() {
  const PageTabsState& p = ed_.view.pages;
  // Adding, removing or selecting tabs makes QTabBar emit signals; blocking them keeps a copy from
  // the model from looking like a user's choice.
  const QSignalBlocker block(SSTab1);
  while (SSTab1->count() < p.Tabs()) SSTab1->addTab(QString());
  while (SSTab1->count() > p.Tabs()) SSTab1->removeTab(SSTab1->count() - 1);
  for (int i = 0; i < p.Tabs(); ++i) {
    const QString text = PageTabText(p, i);
    if (SSTab1->tabText(i) != text) SSTab1->setTabText(i, text);
    // A tab without an entry in visible counts as hidden: with 5 tabs and 3 entries, tabs 3 and 4
    // are not shown.
    const bool shown = size_t(i) < p.visible.size() && p.visible[size_t(i)];
    if (SSTab1->isTabVisible(i) != shown) SSTab1->setTabVisible(i, shown);
  }
  // Comes after the visibility loop because QTabBar may select another tab when the current one is
  // hidden.
  if (SSTab1->currentIndex() != p.intCurrentTab) SSTab1->setCurrentIndex(p.intCurrentTab);
  cmdPageL->setEnabled(p.cmdPageLEnabled);
  cmdPageH->setEnabled(p.cmdPageHEnabled);
}

void frm16x12::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) SyncPageTabs();
}

bool frm16x12::PageTabEvent(QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const int tab = SSTab1->tabAt(mouse->position().toPoint());
  if (event->type() == QEvent::MouseButtonPress) {
    // tabAt gives -1 beside the tabs; the current tab then stays as it was.
    if (tab >= 0) ed_.view.pages.intCurrentTab = static_cast<int16_t>(tab);
    if (mouse->button() == Qt::RightButton) {
      // The strip is brought up to date before the menu opens, so it shows the tab the menu
      // commands will work on.
      SyncFromModel();
      if (PageTabMenu* m = ed_.roles.pageTabMenu) m->PopupPageMenu();
      return true;
    }
    return mouse->button() == Qt::LeftButton;
  }
  if (mouse->button() != Qt::LeftButton) return false;
  // The click acts on the tab chosen at the press, even if the pointer has moved to another tab by
  // the release.
  TabClick();
  return true;
}

void frm16x12::TabClick() {
  PageTabsState& p = ed_.view.pages;
  int16_t tab = p.intCurrentTab;
  const int16_t row = TabToPageRow(ed_, tab, TabWidths());
  if (row < 0 && p.captions.value(p.intCurrentTab) == kLonePageCaption)
    mnuPageAdd_Click();
  else
    GotoRow(ed_, row, 10);
  SyncFromModel();
}

// The free function of the same name does the rebuild; its leading :: is needed because the plain
// name would find this member, which takes no arguments.
void frm16x12::PageUpdateName() {
  ::PageUpdateName(ed_, TabWidths());
  SyncFromModel();
}

void frm16x12::mnuPageAdd_Click() {
  PageAdd(ed_, askLabel);
  PageUpdateName();
  RedrawLadder(ed_);
}

void frm16x12::PageRemoveY(int16_t row) {
  UnmarkPage(ed_, row);
  PageUpdateName();
  RedrawLadder(ed_);
}

void frm16x12::mnuPageRemove_Click() {
  int16_t tab = ed_.view.pages.intCurrentTab;
  const int16_t row = TabToPageRow(ed_, tab, TabWidths());
  // A negative row means the tab stands for no page row, so nothing is removed.
  if (row >= 0) PageRemoveY(row);
  SyncFromModel();
}

void frm16x12::mnuPageRename_Click() {
  int16_t tab = ed_.view.pages.intCurrentTab;
  const int16_t row = TabToPageRow(ed_, tab, TabWidths());
  if (row < 0) return;
  // The dialog is given no row, so the cursor has to be on the page's row before it runs.
  GotoRow(ed_, row, 10);
  if (NetCommentDialog* d = ed_.roles.netCommentDialog) d->RunNetCommentDialog();
  RedrawLadder(ed_);
  SyncFromModel();
}

void frm16x12::mnuPageDelCmt_Click() {
  int16_t tab = ed_.view.pages.intCurrentTab;
  const int16_t row = TabToPageRow(ed_, tab, TabWidths());
  if (row < 0) return;
  // Deletes one row, starting at the page's own; the tabs are rebuilt afterwards from the rows
  // that remain.
  DeleteRows(ed_, row, 1, true);
  PageUpdateName();
  RedrawLadder(ed_);
}
