/*
 * Shows the instruction list in a single window that is created on demand and refilled afterwards.
 * ShowMnemonicViewLines makes the items and FillList puts them into the list box. Form_Load, run
 * by the constructor, sets blnMnemoViewOpen, and Form_Unload clears it on closing or destruction.
 */
#include "editor/instructions/mnemonicview.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFont>
#include <QListWidget>
#include <QPointer>
#include <QResizeEvent>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/disasm.h"
#include "platform/twips.h"

namespace {
// The window deletes itself on close; the QPointer then turns null, so the next request creates a
// new one.
QPointer<frmMnemoView> g_view;
}

frmMnemoView::frmMnemoView(Editor& ed, QWidget* parent) : QWidget(parent, Qt::Window), ed_(ed) {
  setObjectName(QStringLiteral("frmMnemoView"));
  setAttribute(Qt::WA_DeleteOnClose);
  ListboxInstr = new QListWidget(this);
  ListboxInstr->setObjectName(QStringLiteral("ListboxInstr"));
  Form_Load();
}

// Covers a window that is destroyed without a close event, for example along with its parent.
frmMnemoView::~frmMnemoView() { Form_Unload(); }

void frmMnemoView::Form_Load() {
  ed_.assembler.blnMnemoViewOpen = true;
  if (!ed_.start.strUiFontName.isEmpty()) setFont(QFont(ed_.start.strUiFontName));
  QFont mono(ed_.start.strMonoFontName.isEmpty() ? QStringLiteral("Monospace") : ed_.start.strMonoFontName);
  mono.setStyleHint(QFont::TypeWriter);
  mono.setPointSize(12);
  ListboxInstr->setFont(mono);
  ApplyTexts();
  resize(twips::ToPixels(kWidthTwips), twips::ToPixels(kHeightTwips));
  Form_Resize();
}

void frmMnemoView::ApplyTexts() { setWindowTitle(GetResText(kTextMnemonic)); }

void frmMnemoView::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmMnemoView::Form_Resize() {
  if (isMinimized()) return;
  // The margins are in twips, so the size is converted, reduced and converted back; a negative
  // result becomes 0.
  const int h = twips::FromPixels(height()) - kListHeightMargin;
  const int w = twips::FromPixels(width()) - kListWidthMargin;
  ListboxInstr->setGeometry(0, 0, std::max(0, twips::ToPixels(w)), std::max(0, twips::ToPixels(h)));
}

void frmMnemoView::Form_Unload() {
  // closeEvent and the destructor both come here; only the first call may act.
  if (unloaded_) return;
  unloaded_ = true;
  ed_.assembler.blnMnemoViewOpen = false;
}

void frmMnemoView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Form_Resize();
}

void frmMnemoView::closeEvent(QCloseEvent* event) {
  Form_Unload();
  QWidget::closeEvent(event);
}

void frmMnemoView::FillList(const QStringList& items) {
  // Must be read before hide(), after which it would be false.
  const bool wasShown = isVisible();
  ListboxInstr->clear();
  hide();
  ListboxInstr->addItems(items);
  show();
  if (wasShown) {
    raise();
    activateWindow();
    setFocus();
  }
}

frmMnemoView* ShowMnemonicViewLines(Editor& ed, const std::vector<int16_t>& lineSteps, QWidget* parent) {
  if (!g_view) g_view = new frmMnemoView(ed, parent);
  g_view->FillList(MnemonicViewItems(ed.prog.strILLines, lineSteps));
  return g_view.data();
}
