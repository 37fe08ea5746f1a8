/*
 * Builds a row for each of the 32 module slots and lets the user edit the octal start addresses of
 * their X and Y points. The constructor fills the rows from ed_.plcSettings.udtModuleSlots, checks
 * both letters for overlaps and then lets edits through. An edit that passes StartEdited is stored
 * in the plan, redrawn by ShowRange and checked by CheckOverlap; a refused one is marked red and
 * leaves the plan alone. Red marks set blnAdrsErr_X or blnAdrsErr_Y, which hold back cmdOk_Click.
 */
#include "editor/plcsettings/frmconfig.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "editor/comm/commstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/plcsettings/dialogparts.h"
#include "editor/files/plcsettingsstate.h"
#include "platform/messagebox.h"

namespace {

constexpr int kMapLast = 512;  // the overlap maps hold points 0 to 512
// Module 128 shows its name without addresses and leaves Send enabled; 129 is shown in red and
// disables it. 129 is also the highest number used as an index into udtExpModules.
constexpr int kNullModule = 128;
constexpr int kBadModule = 129;
const QColor kTeal(0x00, 0x80, 0x80);

// FillSlot shows addresses for these numbers alone. Any other number in range gets just its name
// and, except for 128, turns Send off, so a new module type with points has to be listed here.
bool HasOwnEntry(int m) {
  static const int kIds[] = {0, 1, 2, 5, 32, 33, 38, 40, 41, 45, 48, 49, 53, 57, 64, 65, 71, 72, 73, 80, 81};
  for (int id : kIds)
    if (id == m) return true;
  return m >= 84 && m <= 89;
}

QString Octal(int value, int digits) { return QStringLiteral("%1").arg(value, digits, 8, QLatin1Char('0')); }

}  // namespace

frmConfig::frmConfig(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmConfig"));
  setModal(true);
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextModuleAddressPlan));
  // Starts as not confirmed, so closing the window in any way other than a confirmed Send reads as
  // a refusal.
  ed_.comm.ops.blnConfigOK = false;
  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  // Base headings, slot labels and buttons at 12 point, the other headings
  // at 9; the addresses and the warning in the fixed-pitch font.
  const QFont big = MakeFont(ed_.start.strUiFontName, 12);
  const QFont small = MakeFont(ed_.start.strUiFontName, 9);
  const QFont address = MakeFont(ed_.start.strMonoFontName, FontSizeOfText(kTextMonoFontSize));
  auto label = [this](const QString& text, const QFont& font) {
    auto* l = new QLabel(text, this);
    l->setFont(font);
    return l;
  };
  int row = 0;
  for (int base = 0; base < 4; ++base) {
    grid->addWidget(label(GetResText(kTextBase) + QStringLiteral(" ") + QString::number(base), big), row, 0);
    grid->addWidget(label(GetResText(kTextModuleName), small), row, 1);
    grid->addWidget(label(GetResText(kTextXAddress), small), row, 2, 1, 3);
    grid->addWidget(label(GetResText(kTextYAddress), small), row, 5, 1, 3);
    ++row;
    for (int pos = 0; pos < 8; ++pos, ++row) {
      const int s = base * 8 + pos;
      grid->addWidget(label(GetResText(kTextSlot) + QStringLiteral(" ") + QString::number(pos), big), row, 0);
      lblModuleName[size_t(s)] = new QLabel(this);
      lblModuleName[size_t(s)]->setObjectName(QStringLiteral("lblModuleName%1").arg(s));
      grid->addWidget(lblModuleName[size_t(s)], row, 1);
      for (int g = 0; g < 2; ++g) {
        const bool x = g == 0;
        Group& grp = x ? groupX[size_t(s)] : groupY[size_t(s)];
        const QString letter = x ? QStringLiteral("X") : QStringLiteral("Y");
        grp.letter = new QLabel(letter, this);
        grp.letter->setObjectName(QStringLiteral("lbl_%1_%2").arg(letter).arg(s));
        grp.start = new QLineEdit(this);
        grp.start->setObjectName(QStringLiteral("txtStartAdrs_%1_%2").arg(letter).arg(s));
        grp.start->setMaxLength(2);
        grp.letter->setFont(address);
        grp.start->setFont(address);
        grp.others = new QLabel(this);
        grp.others->setFont(address);
        grp.others->setObjectName(QStringLiteral("lbl_%1_Others_%2").arg(letter).arg(s));
        grid->addWidget(grp.letter, row, x ? 2 : 5);
        grid->addWidget(grp.start, row, x ? 3 : 6);
        grid->addWidget(grp.others, row, x ? 4 : 7);
        // textEdited fires for the user's typing and not for setText, so the redraw in ShowRange
        // does not call StartEdited again.
        connect(grp.start, &QLineEdit::textEdited, this, [this, x, s] { StartEdited(x, s); });
      }
    }
  }
  Label1 = new QLabel(GetResText(kTextPlannedAddressWarning), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  Label1->setAutoFillBackground(true);
  Label1->setFont(MakeFont(ed_.start.strMonoFontName, FontSizeOfText(kStatusFontSizeText)));
  outer->addWidget(Label1);
  auto* buttons = new QHBoxLayout;
  cmdOk = new QPushButton(GetResText(kTextSend), this);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdCancel = new QPushButton(GetResText(kTextCancel), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdOk->setFont(big);
  cmdCancel->setFont(big);
  buttons->addWidget(cmdOk);
  buttons->addWidget(cmdCancel);
  outer->addLayout(buttons);
  connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  for (int s = 0; s < kSlots; ++s) FillSlot(s);
  CheckOverlap(true);
  CheckOverlap(false);
  blnPlanLoaded_ = true;
  Timer1->start();
}

int frmConfig::Points(bool x, int slot) const {
  const int m = ed_.plcSettings.udtModuleSlots[size_t(slot)].intModule;
  if (m < 0 || m > kBadModule) return 0;
  const typExpModule& e = ed_.start.udtExpModules[size_t(m)];
  return x ? e.inputs : e.outputs;
}

// Send is disabled here and nowhere enabled again, so one unusable slot blocks it for the life of
// the dialog.
void frmConfig::FillSlot(int s) {
  Group& gx = groupX[size_t(s)];
  Group& gy = groupY[size_t(s)];
  auto hide = [](Group& g) {
    g.letter->hide();
    g.start->hide();
    g.others->hide();
  };
  const int m = ed_.plcSettings.udtModuleSlots[size_t(s)].intModule;
  if (m < 0 || m > kBadModule) {
    hide(gx);
    hide(gy);
    lblModuleName[size_t(s)]->setText(QStringLiteral("???"));
    cmdOk->setEnabled(false);
    ShowMessage(GetResText(kTextModuleNotReasonable), msgbox::OKOnly);
    return;
  }
  lblModuleName[size_t(s)]->setText(ed_.start.udtExpModules[size_t(m)].name);
  if (HasOwnEntry(m)) {
    if (Points(true, s) > 0) ShowRange(true, s); else hide(gx);
    if (Points(false, s) > 0) ShowRange(false, s); else hide(gy);
    return;
  }
  hide(gx);
  hide(gy);
  if (m == kNullModule) return;
  if (m == kBadModule) SetTextColor(lblModuleName[size_t(s)], Qt::red);
  cmdOk->setEnabled(false);
}

// Shows the start and the end of the run so that the parts read as one range: start 2 with 16
// points gives 02 and 0-X037, as 2 * 8 + 16 - 1 = 31 is octal 037.
void frmConfig::ShowRange(bool x, int s) {
  typModuleSlot& slot = ed_.plcSettings.udtModuleSlots[size_t(s)];
  int16_t& start = x ? slot.intStartX : slot.intStartY;
  // start is a reference into the plan, so the 128 becomes 0 there too, and the overlap check that
  // follows counts from point 0.
  if (start == 128) start = 0;
  Group& g = x ? groupX[size_t(s)] : groupY[size_t(s)];
  g.start->setText(Octal(start, 2));
  g.others->setText(QStringLiteral("0-") + (x ? QStringLiteral("X") : QStringLiteral("Y")) +
                    Octal(start * 8 + Points(x, s) - 1, 3));
  g.letter->show();
  g.start->show();
  g.others->show();
}

// The error flag covers the whole letter and stays set until the next CheckOverlap for it, which
// runs after an accepted edit.
void frmConfig::MarkRed(bool x, int s) {
  Group& g = x ? groupX[size_t(s)] : groupY[size_t(s)];
  g.red = true;
  SetTextColor(g.letter, Qt::red);
  SetTextColor(g.start, Qt::red);
  SetTextColor(g.others, Qt::red);
  (x ? blnAdrsErr_X : blnAdrsErr_Y) = true;
}

// X and Y are separate address spaces, checked one at a time. Clearing the old marks also clears
// the red of a refused text in another field of the letter; ReparseFields finds such a field again
// at Send.
void frmConfig::CheckOverlap(bool x) {
  for (int s = 0; s < kSlots; ++s) {
    Group& g = x ? groupX[size_t(s)] : groupY[size_t(s)];
    g.red = false;
    SetTextColor(g.letter, kTeal);
    SetTextColor(g.others, kTeal);
    SetTextColor(g.start, Qt::black);
  }
  (x ? blnAdrsErr_X : blnAdrsErr_Y) = false;
  // Gives the first and last point of a slot's run, 16 to 31 for start 2 with 16 points, or false
  // when the slot has no points.
  auto run = [&](int s, int& first, int& last) {
    const int m = ed_.plcSettings.udtModuleSlots[size_t(s)].intModule;
    const int n = Points(x, s);
    if (m < 0 || m > kBadModule || n <= 0) return false;
    const typModuleSlot& slot = ed_.plcSettings.udtModuleSlots[size_t(s)];
    first = (x ? slot.intStartX : slot.intStartY) * 8;
    last = first + n - 1;
    return true;
  };
  std::array<bool, kMapLast + 1> used{};
  for (int s = 0; s < kSlots; ++s) {
    // The map holds the points of every slot except s, so a slot never clashes with itself and
    // both slots of an overlapping pair turn red.
    used.fill(false);
    for (int o = 0; o < kSlots; ++o) {
      int first = 0, last = 0;
      if (o == s || !run(o, first, last)) continue;
      for (int p = std::max(first, 0); p <= std::min(last, kMapLast); ++p) used[size_t(p)] = true;
    }
    int first = 0, last = 0;
    if (!run(s, first, last)) continue;
    // A run the PLC reported past the last point cannot be planned as it is.
    bool clash = first < 0 || last > kMapLast - 1;
    for (int p = std::max(first, 0); !clash && p <= std::min(last, kMapLast); ++p) clash = used[size_t(p)];
    if (clash) MarkRed(x, s);
  }
}

void frmConfig::StartEdited(bool x, int s) {
  if (!blnPlanLoaded_) return;
  Group& g = x ? groupX[size_t(s)] : groupY[size_t(s)];
  const QString text = g.start->text().trimmed();
  // A single digit may be the first half of an entry, so it is neither judged nor stored;
  // ReparseFields compares it with the plan at Send.
  if (text.size() <= 1) return;
  const QString letter = x ? QStringLiteral("X") : QStringLiteral("Y");
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('7')) {
      MarkRed(x, s);
      ShowMessage(letter + GetResText(kTextNumberSystemOct), msgbox::OKOnly);
      return;
    }
  }
  const int v = text.toInt(nullptr, 8);
  // The last point may be 511 at most: with 16 points, 76 is accepted (62 * 8 + 15 = 511) and 77
  // refused (63 * 8 + 15 = 519).
  if (v * 8 + Points(x, s) - 1 < kMapLast) {
    typModuleSlot& slot = ed_.plcSettings.udtModuleSlots[size_t(s)];
    (x ? slot.intStartX : slot.intStartY) = int16_t(v);
    ShowRange(x, s);
    CheckOverlap(x);
    return;
  }
  MarkRed(x, s);
  ShowMessage(GetResText(x ? kTextLegalComponentNumberX : kTextLegalComponentNumberY), msgbox::OKOnly);
}

void frmConfig::ReparseFields() {
  for (int g = 0; g < 2; ++g) {
    const bool x = g == 0;
    for (int s = 0; s < kSlots; ++s) {
      const Group& grp = x ? groupX[size_t(s)] : groupY[size_t(s)];
      if (grp.start->isHidden()) continue;
      const typModuleSlot& slot = ed_.plcSettings.udtModuleSlots[size_t(s)];
      bool ok = false;
      const int v = grp.start->text().trimmed().toInt(&ok, 8);
      // A 3 typed over a stored 5 differs and is marked, and an empty field fails to convert; a 7
      // over a stored 7 passes without its leading zero.
      if (!ok || v != (x ? slot.intStartX : slot.intStartY)) MarkRed(x, s);
    }
  }
}

// ReparseFields has to come first: the plan is what gets written, not the text, and the flags
// alone would miss text that was never stored.
void frmConfig::cmdOk_Click() {
  ReparseFields();
  if (blnAdrsErr_X || blnAdrsErr_Y) {
    ShowMessage(GetResText(kTextAddressOverlapped), msgbox::OKOnly);
    return;
  }
  if (ShowMessage(GetResText(kTextSetIoConfigAsk), msgbox::YesNo | msgbox::Exclamation) != msgbox::Yes) return;
  ed_.comm.ops.blnConfigOK = true;
  accept();
}

void frmConfig::cmdCancel_Click() {
  ed_.comm.ops.blnConfigOK = false;
  reject();
}

void frmConfig::Timer1_Timer() {
  blinkRed_ = !blinkRed_;
  QPalette p = palette();
  if (blinkRed_) {
    p.setColor(QPalette::Window, Qt::red);
    p.setColor(QPalette::WindowText, Qt::white);
  } else {
    p.setColor(QPalette::Window, palette().color(QPalette::Button));
    p.setColor(QPalette::WindowText, Qt::red);
  }
  Label1->setPalette(p);
  // Each red phase is followed by a plain one, and the fourth plain one stops the timer: 8 ticks
  // of 500 ms, about 4 seconds, ending with red text on the button colour.
  if (!blinkRed_ && ++blinkReturns_ >= 4) Timer1->stop();
}
