/*
 * Shows an HTML help file in a text browser window and turns the F1 key into a help request.
 * HelpKeyFilter catches the key and passes the focused widget to its callback, HelpContextOfWidget
 * finds the context number for a widget, and ShowAt opens a file at an anchor. The filter and the
 * window do not know each other; the callback's owner connects them.
 */
#include "editor/mainwindow/htmlhelp.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"

frmHtmlHelp::frmHtmlHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmHtmlHelp"));
  // Closing only hides the window, so ShowAt can bring the same object back.
  setAttribute(Qt::WA_DeleteOnClose, false);
  txtHelp = new QTextBrowser(this);
  txtHelp->setObjectName(QStringLiteral("txtHelp"));
  txtHelp->setOpenLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(txtHelp);
  // Inside the screen, at most 760 x 560 pixels.
  QSize size(760, 560);
  // The limit is nine tenths of the free screen area. With 800 x 600 available that is 720 x 540,
  // which replaces 760 x 560; without a screen the full size stays.
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(s->availableGeometry().size() * 9 / 10);
  resize(size);
  ApplyTexts();
}

void frmHtmlHelp::ApplyTexts() {
  // "&Help", "說明(&H)": the caption without its access key.
  QString help = GetResText(kTextHelpMenu);
  // This drops a whole trailing "(&H)". An ampersand inside a word, as in "&Help", does not match
  // and is left to CaptionWithoutMnemonic.
  help.remove(QRegularExpression(QStringLiteral("\\(&[^)]\\)$")));
  setWindowTitle(ProgramTitle() + u' ' + CaptionWithoutMnemonic(help));
}

void frmHtmlHelp::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmHtmlHelp::ShowAt(const QString& path, const QString& anchor) {
  QUrl url = QUrl::fromLocalFile(path);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  txtHelp->setSource(url);
  if (!anchor.isEmpty()) txtHelp->scrollToAnchor(anchor);
  const bool overModal = QApplication::activeModalWidget() && QApplication::activeModalWidget() != this;
  // Qt applies a changed modality only when a window is shown anew, so a visible window is hidden
  // first. With the modality unchanged it stays up and does not flicker.
  if (isVisible() && windowModality() != (overModal ? Qt::ApplicationModal : Qt::NonModal)) hide();
  setWindowModality(overModal ? Qt::ApplicationModal : Qt::NonModal);
  show();
  raise();
  activateWindow();
}

HelpKeyFilter::HelpKeyFilter(std::function<void(QWidget*)> helpKey, QObject* parent)
    : QObject(parent), helpKey_(std::move(helpKey)) {}

// Returning false lets an event go on to its receiver. Objects that are not widgets, such as
// window handles, see key events too and are skipped, which also keeps the cast to QWidget below
// valid. A plain F1 is swallowed, so it does not travel on to the parent widgets.
bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  // The key goes to the widget that has the focus; it is handled here once.
  if (helpKey_) helpKey_(static_cast<QWidget*>(watched));
  return true;
}

// A widget without the property yields 0 and the search moves to its parent, as it does for a
// stored 0 or a negative number. A text box without a context in a dialog with 120 therefore gives
// 120. The walk does not stop at a window's edge but goes on to the window's own parent.
int HelpContextOfWidget(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const int context = w->property("HelpContextID").toInt();
    if (context > 0) return context;
  }
  return 0;
}
