/*
 * Builds the entry dialog in code and turns what the user types into a checked symbol and state
 * number. The constructor places the widgets in twips and ends with Form_Load, which reads the
 * mode, symbol and state of ed.sfc, so the caller must set these before constructing the dialog.
 * OK passes the input through CheckSfcEntry and stores it on SfcEntryCheck::Ok; the other results
 * leave the dialog open.
 */
#include "editor/sfc/frmsfcentry.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <initializer_list>

#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/sfc/sfcedit.h"
#include "editor/sfc/sfcstate.h"
#include "platform/messagebox.h"
#include "platform/twips.h"

namespace {

QRect Twips(int left, int top, int width, int height) {
  return QRect(twips::ToPixels(left), twips::ToPixels(top), twips::ToPixels(width), twips::ToPixels(height));
}

}  // namespace

frmSfcEntry::frmSfcEntry(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmSfcEntry"));
  setFixedSize(twips::ToPixels(2895), twips::ToPixels(1575));
  lblSymbol = new QLabel(this);
  lblSymbol->setObjectName(QStringLiteral("lblSymbol"));
  lblSymbol->setGeometry(Twips(120, 120, 1095, 255));
  cbSymbol = new QComboBox(this);
  cbSymbol->setObjectName(QStringLiteral("cbSymbol"));
  cbSymbol->setGeometry(Twips(1320, 120, 1455, 300));
  lblState = new QLabel(this);
  lblState->setObjectName(QStringLiteral("lblState"));
  lblState->setGeometry(Twips(120, 480, 975, 255));
  tbState = new QLineEdit(this);
  tbState->setObjectName(QStringLiteral("tbState"));
  tbState->setGeometry(Twips(1320, 480, 1455, 375));
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setGeometry(Twips(240, 1080, 1095, 375));
  // As the default button, it is also pressed by Enter in the state box.
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(Twips(1560, 1080, 1095, 375));
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  Form_Load();
}

void frmSfcEntry::Form_Load() {
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextSfcEntry));
  lblSymbol->setText(GetResText(kTextSymbol));
  lblState->setText(GetResText(kTextStateNumber));
  cmdOK->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  // Must follow the font and the texts above, since it measures the captions with both.
  FitCaptions();
  const SfcState& s = ed_.sfc;
  // In other modes the list stays empty, its current index is -1 and cmdOK_Click falls back to
  // kSfcState.
  if (s.lngSfcEntryMode == 1) {
    cbSymbol->addItem(QStringLiteral("State"), int{kSfcState});
    cbSymbol->addItem(QStringLiteral("Jump"), int{kSfcJump});
    cbSymbol->addItem(QStringLiteral("Reset"), int{kSfcReset});
    cbSymbol->addItem(QStringLiteral("|"), int{kSfcVLine});
  }
  // The cast gives findData the same int type the items were stored with; a symbol not in the list
  // selects the first item.
  const int at = cbSymbol->findData(static_cast<int>(s.lngSfcEntrySymbol));
  cbSymbol->setCurrentIndex(at >= 0 ? at : 0);
  if (s.intSfcEntryState >= 0) {
    tbState->setText(QStringLiteral("S") + QString::number(s.intSfcEntryState));
    tbState->selectAll();
  }
  tbState->setFocus();
}

void frmSfcEntry::FitCaptions() {
  // The captions reach up to their boxes; a caption longer than that moves
  // the boxes, and widens the window, by what it lacks.
  const int room = cbSymbol->x() - lblSymbol->x() - 4;
  int need = 0;
  for (QLabel* l : {lblSymbol, lblState}) need = std::max(need, l->fontMetrics().horizontalAdvance(l->text()) + 2);
  // At 15 twips per pixel the room is 88 - 8 - 4 = 76 pixels; a need of 90 gives a shift of 14,
  // which moves the boxes and Cancel by 14 and OK by 7.
  const int shift = std::max(0, need - room);
  for (QLabel* l : {lblSymbol, lblState}) l->resize(room + shift, l->height());
  if (shift == 0) return;
  for (QWidget* w : std::initializer_list<QWidget*>{cbSymbol, tbState, cmdCancel}) w->move(w->x() + shift, w->y());
  cmdOK->move(cmdOK->x() + shift / 2, cmdOK->y());
  setFixedSize(width() + shift, height());
}

void frmSfcEntry::cmdOK_Click() {
  QString text = tbState->text();
  const int32_t symbol = cbSymbol->currentIndex() >= 0 ? cbSymbol->currentData().toInt() : int{kSfcState};
  int16_t n = -1;
  const SfcEntryCheck check = CheckSfcEntry(ed_, text, symbol, n);
  // Goes back into the box before the result is looked at, so a change made by the check shows on
  // a refusal too.
  tbState->setText(text);
  switch (check) {
    case SfcEntryCheck::Ignore:
      return;
    case SfcEntryCheck::OutOfRange:
      ShowMessage(SfcEntryRangeMessage(ed_), msgbox::Exclamation);
      return;
    case SfcEntryCheck::StateUsed:
      ShowMessage(GetResText(kTextStateNumberUsed), msgbox::Exclamation);
      tbState->selectAll();
      return;
    case SfcEntryCheck::Ok:
      break;
  }
  ed_.sfc.lngSfcEntrySymbol = symbol;
  ed_.sfc.intSfcEntryState = n;
  accept();
}

void frmSfcEntry::cmdCancel_Click() {
  ed_.sfc.intSfcEntryState = -1;
  // The qualified call matters: a plain reject() would reach the override below, which calls this
  // method again without end.
  QDialog::reject();
}

// Qt also calls this when the title bar's close button is used, so that too leaves -1.
void frmSfcEntry::reject() { cmdCancel_Click(); }
