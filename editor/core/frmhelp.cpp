/*
 * Shows the keyboard reference in a read-only text box. The constructor puts in the built-in text,
 * replaces it when the help file could be read, and then widens the window to the longest line.
 * ShowHotKeyHelp combines blnHotKeyHelpOpen, set by the constructor and cleared by the destructor,
 * with a guarded pointer to choose between raising the open window and building a new one.
 */
#include "editor/core/frmhelp.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/infowindows_logic.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "platform/messagebox.h"
#include "platform/twips.h"

namespace {

// Turns null by itself when the window, which deletes itself on close, is destroyed.
QPointer<frmHelp> g_open;

// Window size and the margins the text box leaves, in twips.
constexpr int kWidth = 6585;
constexpr int kHeight = 6285;
constexpr int kLessWidth = 120;
constexpr int kLessHeight = 405;

}  // namespace

frmHelp::frmHelp(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmHelp"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);

  txtHelp = new QPlainTextEdit(this);
  txtHelp->setObjectName(QStringLiteral("txtHelp"));
  txtHelp->setReadOnly(true);
  txtHelp->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtHelp->setPlainText(HotKeyHelpBuiltIn());

  // Load.
  ed_.start.blnHotKeyHelpOpen = true;
  ApplyTexts();
  const int w = twips::ToPixels(kWidth - kLessWidth);
  const int h = twips::ToPixels(kHeight - kLessHeight);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(txtHelp);
  resize(w, h);
  txtHelp->setFont(MakeFont(ed_.start.strMonoFontName, 9));

  const QString path = HotKeyHelpPath();
  QString text;
  const HotKeyFileResult r = ReadHotKeyHelp(path, text);
  // An empty file leaves the built-in text in place without a message; the other failures leave it
  // too but are reported.
  if (r == HotKeyFileResult::Read)
    txtHelp->setPlainText(text);
  else if (r != HotKeyFileResult::Empty)
    ShowMessage(HotKeyHelpMessage(r, path), msgbox::Exclamation);

  // As wide as the longest line of the text, so that no line is cut.
  int widest = 0;
  const QFontMetrics fm(txtHelp->font());
  // toPlainText separates lines with a plain line feed, even for the built-in text, which is
  // joined with CR LF.
  for (const QString& line : txtHelp->toPlainText().split(u'\n')) widest = std::max(widest, fm.horizontalAdvance(line));
  // The width needed besides the text: both frame edges, both document margins, the vertical
  // scroll bar and 4 spare pixels.
  const int chrome = 2 * txtHelp->frameWidth() + 2 * static_cast<int>(txtHelp->document()->documentMargin()) +
                     txtHelp->verticalScrollBar()->sizeHint().width() + 4;
  // Grows the window only; a text of short lines keeps the width set above.
  if (widest + chrome > width()) resize(widest + chrome, height());
}

frmHelp::~frmHelp() { ed_.start.blnHotKeyHelpOpen = false; }

void frmHelp::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QDialog::keyPressEvent(event);
}

frmHelp* ShowHotKeyHelp(Editor& ed, QWidget* parent) {
  if (ed.start.blnHotKeyHelpOpen && g_open) {
    g_open->raise();
    g_open->activateWindow();
    g_open->setFocus();
    return g_open;
  }
  g_open = new frmHelp(ed, parent);
  g_open->show();
  return g_open;
}

void frmHelp::ApplyTexts() { setWindowTitle(GetResText(kTextHotKey)); }

void frmHelp::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}
