#include "editor/comm/frmplcinfo.h"

#include <QCloseEvent>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/plcinfo.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/mainwindow/mainstate.h"

namespace {
// The open window, which the menu closes instead of opening a second one.
QPointer<frmPlcInfo> g_open;
}  // namespace

frmPlcInfo::frmPlcInfo(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmPlcInfo"));
  setModal(true);
  txtInfo = new QPlainTextEdit(this);
  txtInfo->setObjectName(QStringLiteral("txtInfo"));
  txtInfo->setReadOnly(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(txtInfo);
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  tmClose = new QTimer(this);
  tmClose->setObjectName(QStringLiteral("tmClose"));
  tmClose->setInterval(2000);
  connect(Timer1, &QTimer::timeout, this, &frmPlcInfo::Timer1_Timer);
  connect(tmClose, &QTimer::timeout, this, &frmPlcInfo::tmClose_Timer);
  resize(420, 260);
  Form_Load();
}

frmPlcInfo::~frmPlcInfo() { Form_Unload(); }

void frmPlcInfo::Form_Load() {
  ed_.main.blnPlcInfoOpen = true;
  g_open = this;
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextPlcInformation));
  Timer1->start();
  closePending_ = false;
}

void frmPlcInfo::Timer1_Timer() {
  // Nothing is asked while the window has lost the focus.
  if (lostFocus && lostFocus()) return;
  // Ask the PLC for its information anew.
  LinkPort* port = ed_.comm.ops.objCommPort;
  ed_.comm.ops.blnPlcInfo2OK = false;
  if (port) ReadPlcInfo2(ed_, *port, ed_.link.strStNo);
  // Show the answer; a failed read stops the polling.
  if (ed_.comm.ops.blnPlcInfo2OK)
    FillPlcInfoText();
  else
    Timer1->stop();
  // A close asked for during the read is carried out now.
  if (closePending_) {
    Timer1->stop();
    tmClose->start();
  }
}

void frmPlcInfo::FillPlcInfoText() {
  QFont f = font();
  f.setPointSize(12);
  setFont(f);
  txtInfo->setFont(f);
  // The lines without the break after the last one, which would only make
  // an empty line to scroll to.
  QString text = PlcInfoText(ed_).remove(u'\r');
  if (text.endsWith(u'\n')) text.chop(1);
  txtInfo->setPlainText(text);
  // The window shrinks to its text as it is drawn, every line whole: a line
  // of Chinese characters is as high as the font that draws them, higher
  // than the window font's own line. It never grows.
  const QTextDocument* doc = txtInfo->document();
  qreal textHeight = 2 * doc->documentMargin();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    doc->documentLayout()->blockBoundingRect(b);  // lays the line out
    textHeight += b.layout()->boundingRect().height();
  }
  const int needed = (frameGeometry().height() - height()) + 2 * txtInfo->frameWidth() + int(std::ceil(textHeight));
  if (needed < height()) resize(width(), needed);
}

bool frmPlcInfo::Form_QueryUnload() {
  if (Timer1->isActive() && !closePending_) {
    closePending_ = true;
    return false;
  }
  return true;
}

void frmPlcInfo::reject() {
  // Esc and the window's close go through the close query.
  if (Form_QueryUnload()) QDialog::reject();
}

void frmPlcInfo::closeEvent(QCloseEvent* event) {
  if (Form_QueryUnload()) {
    QDialog::closeEvent(event);
  } else {
    event->ignore();
  }
}

void frmPlcInfo::tmClose_Timer() {
  tmClose->stop();
  Timer1->stop();
  QDialog::reject();
}

void frmPlcInfo::done(int result) {
  Form_Unload();
  QDialog::done(result);
}

void frmPlcInfo::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  Timer1->stop();
  tmClose->stop();
  closePending_ = false;
  ed_.main.blnPlcInfoOpen = false;
  if (g_open == this) g_open = nullptr;
}

void ShowPlcInfo(Editor& ed, QWidget* parent, const std::function<void(const QString&)>& run,
                 const std::function<bool()>& lostFocus) {
  if (ed.main.blnPlcInfoOpen && g_open) {
    g_open->Timer1->stop();
    g_open->tmClose->start();
    return;
  }
  ed.comm.ops.blnPlcInfoOK = false;
  run(QStringLiteral("PlcInfo"));
  if (!ed.comm.ops.blnPlcInfoOK) return;
  frmPlcInfo window(ed, parent);
  window.lostFocus = lostFocus;
  window.exec();
}
