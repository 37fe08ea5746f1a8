// frmMDR: the multiple components replacement window.
#include "editor/core/ladder.h"
#include "editor/editing/frmmdr.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/editing/editstate.h"

// Gathers the settings of a multiple replacement and hands them to MdrOk. The constructor builds
// the controls and starts the warning's timer; picking a range option, or clicking a row box, also
// presets the nickname handling. cmdOk_Click copies every control into an MdrInput, lets MdrOk
// work on it together with state_, shows the class marks found in state_ afterwards, and closes
// the window only when MdrOk returns true.
void frmMDR::ApplyTexts() {
  setWindowTitle(GetResText(kTextMultipleComponentsReplacement));
  Frame2->setTitle(GetResText(kTextRangeAssignment));
  // Text ids are matched to the buttons by position, so 8397 goes to optRangeAssign[0] and 8398 to
  // optRangeAssign[1].
  const int rangeTexts[] = {8397, 8398};
  for (int i = 0; i < 2; ++i) optRangeAssign[size_t(i)]->setText(GetResText(rangeTexts[i]));
  label4_->setText(GetResText(kTextRowFrom));
  label5_->setText(GetResText(kTextTo));
  Frame1->setTitle(GetResText(kTextCmtHandling));
  const int handleTexts[] = {8402, 8403, 8404};
  for (int i = 0; i < 3; ++i) optHandleCNN[size_t(i)]->setText(GetResText(handleTexts[i]));
  const int columnTexts[] = {8406, 8407, 8408};
  for (int k = 0; k < 3; ++k) columnLabels_[size_t(k)]->setText(GetResText(columnTexts[k]));
  Label6->setText(GetResText(kTextMassReplaceWarning));
  cmdOk->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
}

void frmMDR::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

frmMDR::frmMDR(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmMDR"));
  setProperty("HelpContextID", 509);
  Frame2 = new QGroupBox(this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setGeometry(8, 8, 300, 80);
  for (int i = 0; i < 2; ++i) {
    optRangeAssign[size_t(i)] = new QRadioButton(Frame2);
    optRangeAssign[size_t(i)]->setObjectName(QStringLiteral("optRangeAssign%1").arg(i));
    optRangeAssign[size_t(i)]->setGeometry(8, 20 + 26 * i, 80, 22);
    // clicked comes from the user and not from setChecked, so code that checks an option itself
    // must also call optRangeAssign_Click. The index is captured by value because i is gone when
    // the click arrives.
    connect(optRangeAssign[size_t(i)], &QRadioButton::clicked, this, [this, i] { optRangeAssign_Click(i); });
    Text2[size_t(i)] = new QLineEdit(Frame2);
    Text2[size_t(i)]->setObjectName(QStringLiteral("Text2_%1").arg(i));
    Text2[size_t(i)]->setGeometry(150 + 80 * i, 46, 60, 22);
    // Lets eventFilter see a mouse press in a row box and switch to the row range.
    Text2[size_t(i)]->installEventFilter(this);
  }
  label4_ = new QLabel(Frame2);
  label4_->setGeometry(150, 22, 70, 20);
  label5_ = new QLabel(Frame2);
  label5_->setGeometry(230, 22, 60, 20);
  // Emits no clicked signal, which matters here: the handler uses optHandleCNN, whose buttons are
  // created further down.
  optRangeAssign[0]->setChecked(true);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(8, 96, 300, 100);
  for (int i = 0; i < 3; ++i) {
    optHandleCNN[size_t(i)] = new QRadioButton(Frame1);
    optHandleCNN[size_t(i)]->setObjectName(QStringLiteral("optHandleCNN%1").arg(i));
    optHandleCNN[size_t(i)]->setGeometry(8, 20 + 24 * i, 200, 22);
  }
  optHandleCNN[0]->setChecked(true);

  for (int k = 0; k < 3; ++k) {
    columnLabels_[size_t(k)] = new QLabel(this);
    columnLabels_[size_t(k)]->setGeometry(360 + 80 * k, 8, 70, 20);
  }
  for (int c = 0; c < kMdrClasses; ++c) {
    const int y = 32 + 28 * c;
    chkDevice[size_t(c)] = new QCheckBox(this);
    chkDevice[size_t(c)]->setObjectName(QStringLiteral("chkDevice%1").arg(c));
    // Needed for the partly checked mark that cmdOk_Click sets. The box is disabled because it
    // only displays a result.
    chkDevice[size_t(c)]->setTristate(true);
    chkDevice[size_t(c)]->setEnabled(false);
    chkDevice[size_t(c)]->setGeometry(316, y, 20, 22);
    auto* letter = new QLabel(QString(MdrClassLetter(c)), this);
    letter->setObjectName(QStringLiteral("lblDevice%1").arg(c));
    letter->setGeometry(338, y, 20, 22);
    for (int k = 0; k < 3; ++k) {
      // Text1 is one flat array with three boxes per class, so class 2, column 1 is Text1[7]. The
      // reference makes the assignment below store the new box in the array. cmdOk_Click reads
      // with the same formula.
      QLineEdit*& box = Text1[size_t(3 * c + k)];
      box = new QLineEdit(this);
      box->setObjectName(QStringLiteral("Text1_%1").arg(3 * c + k));
      box->setGeometry(360 + 80 * k, y, 70, 22);
    }
  }
  Label6 = new QLabel(this);
  Label6->setObjectName(QStringLiteral("Label6"));
  Label6->setWordWrap(true);
  // A label does not paint its Window colour by default; without this the red flash would have no
  // background.
  Label6->setAutoFillBackground(true);
  Label6->setGeometry(8, 236, 592, 150);
  cmdOk = new QPushButton(this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdOk->setGeometry(400, 396, 90, 28);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setGeometry(500, 396, 90, 28);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
  setFixedSize(608, 432);
  // Must come after all controls are created, since it sets text on each group, label and button.
  ApplyTexts();
  ApplyUiFont(ed_, this);

  // A line mark gives the row range.
  if (ed_.ladder.blnLineMark) {
    // Only the boxes are filled; the first range option stays checked until the second one is
    // picked or a row box is clicked.
    Text2[0]->setText(QString::number(ed_.ladder.intMarkRowFrom));
    Text2[1]->setText(QString::number(ed_.ladder.intMarkRowTo));
  }
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  Timer1->start();
}

bool frmMDR::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress && (watched == Text2[0] || watched == Text2[1])) {
    // setChecked does not trigger the click handler, so it is called directly to preset the
    // nickname handling too.
    optRangeAssign[1]->setChecked(true);
    optRangeAssign_Click(1);
  }
  // The press is passed on, so the row box still takes the focus and places its cursor.
  return QDialog::eventFilter(watched, event);
}

void frmMDR::optRangeAssign_Click(int index) {
  // All goes with Move to, a row range with Get a copy.
  optHandleCNN[index == 0 ? 0 : 1]->setChecked(true);
}

void frmMDR::Timer1_Timer() {
  // flashOn_ starts false, so the first tick shows the red background.
  flashOn_ = !flashOn_;
  QPalette p = Label6->palette();
  if (flashOn_) {
    p.setColor(QPalette::Window, QColor(255, 0, 0));
    p.setColor(QPalette::WindowText, Qt::white);
  } else {
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    // Counts only the ticks that end a flash: red on ticks 1, 3, 5 and 7, normal on 2, 4, 6 and 8.
    // The timer stops at tick 8, after about four seconds, and leaves red text on the button
    // colour.
    if (++flashes_ >= 4) Timer1->stop();
  }
  Label6->setPalette(p);
}

void frmMDR::cmdOk_Click() {
  MdrInput in;
  in.blnRangeAll = optRangeAssign[0]->isChecked();
  in.strRowFrom = Text2[0]->text();
  in.strRowTo = Text2[1]->text();
  // The last case needs no test of its own: with neither of the first two buttons checked, the
  // handling is Leave.
  in.handling = optHandleCNN[0]->isChecked()   ? MdrNicknames::Move
                : optHandleCNN[1]->isChecked() ? MdrNicknames::Copy
                                               : MdrNicknames::Leave;
  for (int c = 0; c < kMdrClasses; ++c)
    for (int k = 0; k < 3; ++k) in.strBoxes[size_t(c)][size_t(k)] = Text1[size_t(3 * c + k)]->text();
  const bool done = MdrOk(ed_, state_, in);
  // Runs whether or not MdrOk succeeded, so the marks follow state_ even when the window stays
  // open. A class value of 2 shows as partly checked, any other value as unchecked.
  for (int c = 0; c < kMdrClasses; ++c)
    chkDevice[size_t(c)]->setCheckState(state_.intClassCheck[size_t(c)] == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
  if (done) close();
}
