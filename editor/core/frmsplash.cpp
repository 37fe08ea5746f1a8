/*
 * Shows a frameless start-up window centred over the main window and removes it at the first sign
 * of the user. Key presses, mouse events caught by the event filter and the 10-second timer all
 * end in Unload, which closes the window once; closing also deletes it. The position is worked out
 * at construction and again at each show, from the sizes the windows have at that moment.
 */
#include "editor/core/frmsplash.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/core/editor.h"
#include "editor/core/infowindows_logic.h"
#include "editor/core/logo.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"

namespace {

QLabel* NewLabel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QString::fromLatin1(name));
  return l;
}

}  // namespace

frmSplash::frmSplash(Editor& ed, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::SplashScreen | Qt::FramelessWindowHint), ed_(ed), main_(mainWindow) {
  setObjectName(QStringLiteral("frmSplash"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFrameShape(QFrame::Box);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(10000);
  imgLogo = new LogoPicture(Frame1);
  imgLogo->setObjectName(QStringLiteral("imgLogo"));
  lblCompanyProduct = NewLabel(Frame1, "lblCompanyProduct");
  lblProductName = NewLabel(Frame1, "lblProductName");
  lblVersion = NewLabel(Frame1, "lblVersion");
  lblPlatform = NewLabel(Frame1, "lblPlatform");
  lblCompany = NewLabel(Frame1, "lblCompany");
  lblWarning = NewLabel(Frame1, "lblWarning");
  lblWarning->setWordWrap(true);

  auto* grid = new QGridLayout(Frame1);
  grid->addWidget(lblCompanyProduct, 0, 0, 1, 2);
  // The logo spans rows 1 to 3, beside the product name, platform and version.
  grid->addWidget(imgLogo, 1, 0, 3, 1, Qt::AlignTop);
  grid->addWidget(lblProductName, 1, 1);
  grid->addWidget(lblPlatform, 2, 1);
  grid->addWidget(lblVersion, 3, 1);
  grid->addWidget(lblCompany, 4, 0, 1, 2);
  grid->addWidget(lblWarning, 5, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Frame1);

  // The mouse over the frame, or over anything on it, closes the window.
  Frame1->setMouseTracking(true);
  Frame1->installEventFilter(this);
  // findChildren searches the whole tree below the frame, so this must run after the logo and
  // labels exist; a child created later would get no filter. Tracking makes Qt report movement
  // with no button held.
  for (QWidget* w : Frame1->findChildren<QWidget*>()) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  }
  connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

  // Load.
  const QString ui = ed_.start.strUiFontName;
  lblCompanyProduct->setFont(MakeFont(ed_.start.strSerifFontName, 24));
  lblCompanyProduct->setText(GetResText(kTextWelcomeKelvoPlc));
  lblVersion->setFont(MakeFont(ui, 12));
  lblVersion->setText(VersionCaption());
  lblCompany->setFont(MakeFont(ui, 12));
  lblCompany->setText(GetResText(kTextKelvoPlcToolset));
  lblWarning->setFont(MakeFont(ui, FontSizeOfText(kStatusFontSizeText)));
  lblWarning->setText(GetResText(kTextCopyrightWarning));
  lblProductName->setText(QStringLiteral("Brenvistakorn"));
  lblPlatform->setText(QStringLiteral("For Windows 98,Me,2000,XP"));
  resize(480, 300);
  CenterInMain();
  Timer1->start();
}

void frmSplash::CenterInMain() {
  if (!main_) return;
  QWidget* client = main_;
  // The central widget leaves out the menu, tool and status bars, so the splash is centred in the
  // work area; without one the whole window is used.
  if (auto* mw = qobject_cast<QMainWindow*>(main_); mw && mw->centralWidget()) client = mw->centralWidget();
  const QPoint p = CenterInMainWindow(client->width(), client->height(), width(), height());
  // The computed point is relative to client, while a top-level window is moved in screen
  // coordinates.
  move(client->mapToGlobal(p));
}

void frmSplash::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  CenterInMain();
}

void frmSplash::Timer1_Timer() {
  Timer1->stop();
  Unload();
}

void frmSplash::Unload() {
  // close() deletes the window only later, through the event loop, so further key or mouse events
  // can still arrive; the flag turns those calls into no-ops.
  if (unloading_) return;
  unloading_ = true;
  Timer1->stop();
  close();
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
  event->accept();
  Unload();
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
      Unload();
      // Consumes the event, so the label or frame under the mouse does not handle it as well.
      return true;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

frmSplash* ShowSplash(Editor& ed, QWidget* mainWindow) {
  auto* s = new frmSplash(ed, mainWindow);
  s->show();
  return s;
}
