#include "editor/mainwindow/htmlhelp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

frmHtmlHelp::frmHtmlHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("frmHtmlHelp"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  txtHelp = new QTextBrowser(this);
  txtHelp->setObjectName(QStringLiteral("txtHelp"));
  txtHelp->setOpenLinks(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(txtHelp);
  // Inside the screen, at most 760 x 560 pixels.
  QSize size(760, 560);
  if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen())
    size = size.boundedTo(s->availableGeometry().size() * 9 / 10);
  resize(size);
}

void frmHtmlHelp::ShowAt(const QString& path, const QString& anchor) {
  QUrl url = QUrl::fromLocalFile(path);
  if (!anchor.isEmpty()) url.setFragment(anchor);
  txtHelp->setSource(url);
  if (!anchor.isEmpty()) txtHelp->scrollToAnchor(anchor);
  setWindowTitle(txtHelp->documentTitle().isEmpty() ? QStringLiteral("Help") : txtHelp->documentTitle());
  const bool overModal = QApplication::activeModalWidget() && QApplication::activeModalWidget() != this;
  if (isVisible() && windowModality() != (overModal ? Qt::ApplicationModal : Qt::NonModal)) hide();
  setWindowModality(overModal ? Qt::ApplicationModal : Qt::NonModal);
  show();
  raise();
  activateWindow();
}

QUrl frmHtmlHelp::Source() const { return txtHelp->source(); }

HelpKeyFilter::HelpKeyFilter(std::function<void(QWidget*)> helpKey, QObject* parent)
    : QObject(parent), helpKey_(std::move(helpKey)) {}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
  // The key goes to the widget that has the focus; it is handled here once.
  if (helpKey_) helpKey_(static_cast<QWidget*>(watched));
  return true;
}

int HelpContextOfWidget(const QWidget* w) {
  for (; w; w = w->parentWidget()) {
    const int context = w->property("HelpContextID").toInt();
    if (context > 0) return context;
  }
  return 0;
}
