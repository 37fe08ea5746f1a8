/*
 * Shows one device class at a time as a grid of lamps and lets the user change assignments by
 * clicking a lamp or typing a range. The working data sits in the caller's UsageMapState. Each
 * action changes that state first, then Repaint fetches a new view from PaintLampGrid and hands it
 * to the lamp widget and the scroll bar. Class changes, check boxes and a refresh on activation
 * all pass through optDevice_Click, which also resets the range boxes. OK commits the state and
 * Cancel may ask first; both leave through Close, and Form_Unload does its work once per window.
 */
#include "editor/crossref/frmresourceusing.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass.h"
#include "editor/core/textids.h"
#include "editor/crossref/childplace.h"
#include "platform/messagebox.h"
#include <QWheelEvent>

namespace {

// Top and left have keys, while the other two entries are null: the window has a fixed size, so
// only its position is kept.
constexpr ChildPlaceKeys kResUsingKeys{"ResUsingTop", "ResUsingLeft", nullptr, nullptr};
// The row labels end at x = 96, so lamps start clear of them; ten lamps of 16 pixels then reach
// 104 + 160 = 264, the width given to the lamp widget.
constexpr int kLampLeft0 = 104;
constexpr int kPitch = 16;

// The colour numbers hold red in the low byte and blue in the third, so 0x0000FF becomes
// QColor(255, 0, 0). Passing the number straight to QColor would swap red and blue.
QColor FromBgr(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

void Lamp(QLabel* l, int32_t colour) {
  // A label does not fill its background by itself; without this the palette colour set below
  // would not show.
  l->setAutoFillBackground(true);
  l->setFrameShape(QFrame::Box);
  QPalette p = l->palette();
  p.setColor(QPalette::Window, FromBgr(colour));
  l->setPalette(p);
}

}  // namespace

// Turns a point into a grid row and a drawn column, then looks for the lamp of that row placed in
// that column, since view.column may put lamps in another order than their index. Example with ten
// lamps per row: the point (130, 40) gives r = 40 / 16 - 1 = 1 and a = 26 / 16 = 1, so lamps 10 to
// 19 are searched for column 1. A hidden lamp counts as no hit.
int LampGridWidget::LampAt(QPoint p) const {
  const int r = p.y() / kPitch - 1;
  const int a = (p.x() - kLampLeft0) / kPitch;
  // The left edge needs its own test because integer division rounds toward zero: x = 100 gives -4
  // / 16 = 0 and would pass as column 0. The header line gives r = -1 and is turned away here too.
  if (p.x() < kLampLeft0 || r < 0 || r >= rowsShown || a < 0 || a >= lampsPerRow) return -1;
  for (int j = 0; j < lampsPerRow; ++j) {
    const int k = r * lampsPerRow + j;
    if (view.column[size_t(k)] == a) return view.visible[size_t(k)] ? k : -1;
  }
  return -1;
}

// The inverse of LampAt, and the two must stay in step. With ten lamps per row, lamp 23 lies in
// row 2, so its top is 16 * 3 = 48; the added 1 leaves room for the header line.
QRect LampGridWidget::LampCell(int k) const {
  const int r = k / lampsPerRow;
  return QRect(kLampLeft0 + kPitch * view.column[size_t(k)], kPitch * (r + 1), kPitch, kPitch);
}

void LampGridWidget::paintEvent(QPaintEvent*) {
  QPainter g(this);
  g.setFont(QFont(QStringLiteral("Courier New"), 9));
  for (int j = 0; j < lampsPerRow; ++j)
    g.drawText(QRect(kLampLeft0 + kPitch * j + 3, 0, 15, kPitch), Qt::AlignLeft, QString::number(view.header[size_t(j)]));
  for (int r = 0; r < rowsShown; ++r) {
    if (!view.rowVisible[size_t(r)]) continue;
    const int y = kPitch * (r + 1);
    g.drawText(QRect(8, y, 40, kPitch), Qt::AlignLeft, view.leftLabel[size_t(r)]);
    g.drawText(QRect(48, y, 8, 12), Qt::AlignLeft, QStringLiteral("-"));
    g.drawText(QRect(56, y, 40, 12), Qt::AlignLeft, view.rightLabel[size_t(r)]);
    for (int j = 0; j < lampsPerRow; ++j) {
      const int k = r * lampsPerRow + j;
      if (!view.visible[size_t(k)]) continue;
      const QRect cell = LampCell(k);
      g.fillRect(cell, FromBgr(view.color[size_t(k)]));
      g.setPen(Qt::black);
      // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the frame
      // is pulled in to stay inside the cell and off its neighbours.
      g.drawRect(cell.adjusted(0, 0, -1, -1));
    }
  }
}

void LampGridWidget::mousePressEvent(QMouseEvent* e) {
  const int k = LampAt(e->position().toPoint());
  if (k >= 0 && clicked) clicked(k);
}

// Builds the controls at fixed pixel places, sets and measures the captions, and only then puts
// the window in its frame, so that the frame takes the final size. The usage map is loaded before
// the first class is selected, because that selection already paints from it.
frmResourceUsing::frmResourceUsing(Editor& ed, UsageMapState& state, int resClass, QMdiArea* mdi, QWidget* parent)
    : QDialog(parent), ed_(ed), s_(state) {
  // The child in the main window and the modal window have names of their
  // own; both take the wheel through their hook.
  setObjectName(mdi ? QStringLiteral("frmResourceUsingChild") : QStringLiteral("frmResourceUsing"));
  // The right-hand column starts at x = 288, which leaves 385 - 288 = 97 pixels, the same number
  // as kDesignWidth in FitRightColumn.
  setFixedSize(385, 441);
  lamps_ = new LampGridWidget(this);
  lamps_->setObjectName(QStringLiteral("lbl_Lamp"));
  lamps_->setGeometry(0, 0, 264, 441);
  lamps_->clicked = [this](int k) { lbl_Lamp_Click(k); };
  vsb = new QScrollBar(Qt::Vertical, this);
  vsb->setObjectName(QStringLiteral("vsb"));
  vsb->setGeometry(264, 16, 16, 416);
  vsb->setPageStep(25);
  // Repaint and optDevice_Click move the bar themselves; ignoreScroll_ keeps those moves from
  // being taken as scrolling by the user and from starting another repaint.
  connect(vsb, &QScrollBar::valueChanged, this, [this](int value) {
    if (ignoreScroll_) return;
    ScrollUsageMap(ed_, s_, value);
    Repaint();
  });
  auto check = [this](const char* name, QRect place) {
    auto* b = new QCheckBox(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    return b;
  };
  chkOrder07 = check("chkOrder07", QRect(288, 0, 89, 16));
  chkMS8 = check("chkMS8", QRect(288, 16, 97, 16));
  chkShowColor_Sub = check("chkShowColor_Sub", QRect(288, 240, 97, 16));
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame2"));
  frame->setGeometry(296, 32, 80, 201);
  Frame2 = frame;
  // The classes without a word of their own keep their device names.
  const QString captions[kUsageClasses] = {
      QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("M"),   QStringLiteral("S"),
      QStringLiteral("T"), QStringLiteral("C"), QStringLiteral("D16"), QString(),
      QString(),           QStringLiteral("D32"), QStringLiteral("DReal"), QString()};
  // Indexed by class number, not by place on the screen: class 9 stands at 128, above classes 7
  // and 8. Class 10 has no place of its own; its button exists but stays hidden, so that the array
  // index remains the class number.
  const int tops[kUsageClasses] = {16, 32, 48, 64, 80, 96, 112, 144, 160, 128, 0, 176};
  for (int c = 0; c < kUsageClasses; ++c) {
    auto* o = new QRadioButton(captions[c], frame);
    o->setObjectName(QStringLiteral("optDevice%1").arg(c));
    o->setGeometry(8, tops[c], 70, 16);
    o->setVisible(c != 10);
    optDevice[size_t(c)] = o;
    // Uses clicked, which a setChecked call from code does not emit, so optDevice_Click can tick
    // the button without calling itself again.
    connect(o, &QRadioButton::clicked, this, [this, c] { optDevice_Click(c); });
  }
  auto legend = [this](int top, int32_t colour, QLabel** lampOut, QLabel** labelOut) {
    auto* lamp = new QLabel(this);
    lamp->setGeometry(288, top, 16, 16);
    Lamp(lamp, colour);
    auto* label = new QLabel(this);
    label->setGeometry(304, top, 80, 16);
    if (lampOut) *lampOut = lamp;
    if (labelOut) *labelOut = label;
  };
  legend(264, ed_.start.lngColorUsed, nullptr, &lblUsed);
  legend(280, ed_.start.lngColorAssigned, nullptr, &lblAssigned);
  legend(296, ed_.start.lngColorUsedSub, &lblSU_Lmp, &lblSU);
  legend(312, ed_.start.lngColorAssignedSub, &lblSM_Lmp, &lblSM);
  lblCompType = new QLabel(this);
  lblCompType->setGeometry(288, 336, 8, 13);
  txtNumFrom = new QLineEdit(this);
  txtNumFrom->setObjectName(QStringLiteral("txtNumFrom"));
  txtNumFrom->setGeometry(296, 336, 33, 13 + 6);
  Label6 = new QLabel(this);
  Label6->setGeometry(328, 336, 16, 13);
  txtNumTo = new QLineEdit(this);
  txtNumTo->setObjectName(QStringLiteral("txtNumTo"));
  txtNumTo->setGeometry(344, 336, 33, 13 + 6);
  auto button = [this](const char* name, QRect place) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setAutoDefault(false);
    return b;
  };
  cbManualJoin = button("cbManualJoin", QRect(288, 354, 94, 22));
  cbManualRemove = button("cbManualRemove", QRect(288, 382, 94, 22));
  cmdOK = button("cmdOK", QRect(288, 408, 41, 25));
  cmdCancel = button("cmdCancel", QRect(336, 408, 45, 25));
  cmdOK->setDefault(true);
  connect(cbManualJoin, &QPushButton::clicked, this, [this] { cbManualJoin_Click(); });
  connect(cbManualRemove, &QPushButton::clicked, this, [this] { cbManualRemove_Click(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  // The three boxes work alike: the state takes the new setting first, then the shown class is
  // selected again, since the selection and the painting work from the state and not from the
  // boxes.
  connect(chkShowColor_Sub, &QCheckBox::toggled, this, [this] {
    s_.chkShowColor_Sub = chkShowColor_Sub->isChecked();
    optDevice_Click(s_.intShownClass);
  });
  connect(chkOrder07, &QCheckBox::toggled, this, [this] {
    s_.chkOrder07 = chkOrder07->isChecked();
    optDevice_Click(s_.intShownClass);
  });
  connect(chkMS8, &QCheckBox::toggled, this, [this] {
    s_.chkMS8 = chkMS8->isChecked();
    optDevice_Click(s_.intShownClass);
  });

  ApplyTexts();
  FitRightColumn();

  if (mdi) {
    sub_ = mdi->addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The frame gets activation and, just after opening, the keyboard focus, so its events are
    // watched in eventFilter. The modal window has no frame and installs no filter.
    sub_->installEventFilter(this);
  }
  QWidget* w = sub_ ? static_cast<QWidget*>(sub_) : this;
  if (sub_) sub_->adjustSize();
  const QRect place = RestoreChildPlace(w, kResUsingKeys);
  // Kept as read, to be handed back to StoreChildPlace when the window closes.
  placeTwips_ = place.topLeft();
  LoadUsageMap(ed_, s_);
  // Class 10 is let through by name beside whatever IsUsageClass accepts; other numbers fall back
  // to class 0.
  optDevice_Click(IsUsageClass(resClass) || resClass == 10 ? resClass : 0);
  HookGridForm(ed_, this);
  // Cleared last, so that no change mark set during the load or the first selection remains when
  // the user starts.
  s_.blnResClassChanged.fill(false);
}

// Covers a window destroyed without having been closed; after a normal close the call returns at
// once. On this path onClosed runs during destruction, so a handler must not count on a whole
// window.
frmResourceUsing::~frmResourceUsing() { Form_Unload(false); }

namespace {

// The word-register classes show the other word size's marks beside their own.
bool HasSubSize(int cls) { return cls == 6 || cls == 8 || cls == 9 || cls == 10 || cls == 11; }

}  // namespace

// Fills the captions that depend on the language, among them the radio buttons 7, 8 and 11, which
// the constructor leaves empty. Callers follow it with FitRightColumn, as new texts may need more
// room.
void frmResourceUsing::ApplyTexts() {
  setWindowTitle(GetResText(kTextResourceUsageCheckingEditing));
  chkOrder07->setText(GetResText(kTextSeq0To7Row));
  chkMS8->setText(GetResText(kTextEightPerRow));
  Frame2->setTitle(GetResText(kTextCompClass));
  optDevice[7]->setText(GetResText(kTextSpecM));
  optDevice[8]->setText(GetResText(kTextSpecD));
  optDevice[11]->setText(GetResText(kTextSpecD) + QStringLiteral("32"));
  lblUsed->setText(GetResText(kTextProgramUsing));
  lblAssigned->setText(GetResText(kTextAssignUsing));
  cbManualJoin->setText(GetResText(kTextManualAdd));
  cbManualRemove->setText(GetResText(kTextManualRemove));
  cmdOK->setText(GetResText(kTextOkUsage));
  cmdCancel->setText(GetResText(kTextCancelUsage));
  ApplySubSizeTexts(s_.intShownClass);
}

void frmResourceUsing::ApplySubSizeTexts(int cls) {
  // The legends of the other word size name it: D32 beside D16 and the
  // special D registers, D16 beside the others.
  if (!HasSubSize(cls)) {
    // Classes without a second word size get fixed texts here; optDevice_Click hides these
    // controls for them.
    lblSU->setText(GetResText(kTextProgramD16));
    lblSM->setText(GetResText(kTextAssignD16));
    chkShowColor_Sub->setText(GetResText(kTextDisplayToo));
    return;
  }
  const QString other = (cls == 6 || cls == 8) ? QStringLiteral("D32") : QStringLiteral("D16");
  lblSU->setText(GetResText(kTextProgramUse) + other);
  lblSM->setText(GetResText(kTextAssignUse) + other);
  chkShowColor_Sub->setText(GetResText(kTextDisplay) + other);
}

void frmResourceUsing::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() != QEvent::LanguageChange) return;
  ApplyTexts();
  FitRightColumn();
  // FitRightColumn may have widened the window, and the frame has to follow it.
  if (sub_) sub_->adjustSize();
}

// Finds the widest need of all captions and widens the column by what is missing. With a need of
// 120 and a column of 97, grow is 23 and each of OK and Cancel gets (97 + 23 - 7) / 2 = 56 pixels.
// A second call then sees a column of 408 - 288 = 120 and changes nothing.
void frmResourceUsing::FitRightColumn() {
  // The captions of the right-hand column in every form they take (the order
  // caption and the sub-size legends change with the class shown).
  const QFontMetrics fm = chkOrder07->fontMetrics();
  const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, chkOrder07) +
                  style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, chkOrder07) + 2;
  constexpr int kLampRoom = 16 + 2;
  constexpr int kDesignWidth = 97;
  int need = 0;
  const auto take = [&](const QString& text, int extra) { need = std::max(need, fm.horizontalAdvance(text) + extra); };
  for (int n : {6125, 6126, 8161, 8162}) take(GetResText(n), box);
  for (const QString& other : {QStringLiteral("D16"), QStringLiteral("D32")}) {
    take(GetResText(kTextDisplay) + other, box);
    take(GetResText(kTextProgramUse) + other, kLampRoom);
    take(GetResText(kTextAssignUse) + other, kLampRoom);
  }
  for (int n : {8167, 8168, 8169, 8170}) take(GetResText(n), kLampRoom);
  for (QRadioButton* o : optDevice) take(o->text(), 8 + box + 8);
  take(Frame2->title(), 8 + 16);
  for (QPushButton* b : {cbManualJoin, cbManualRemove}) take(b->text(), 12);
  // OK and Cancel share the column's width.
  const int pair = std::max(cmdOK->fontMetrics().horizontalAdvance(cmdOK->text().remove(u'&')),
                            cmdCancel->fontMetrics().horizontalAdvance(cmdCancel->text().remove(u'&'))) + 10;
  need = std::max(need, 2 * pair + 7);
  // The column only grows: 97 as designed, wider once a language needed it.
  const int column = std::max(kDesignWidth, width() - 288);
  const int grow = need - column;
  if (grow <= 0) return;
  // The width limit picks out the captioned controls and the group box and leaves the 16-pixel
  // lamps and the range boxes as they are. OK and Cancel may pass the limit after an earlier
  // growth, but their geometry is set afresh below.
  for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->x() >= 288 && w->width() >= 60) w->resize(w->width() + grow, w->height());
  // The radio buttons are children of the group box, so the loop over direct children does not
  // reach them.
  for (QRadioButton* o : optDevice) o->resize(o->width() + grow, o->height());
  const int half = (column + grow - 7) / 2;
  cmdOK->setGeometry(288, cmdOK->y(), half, cmdOK->height());
  cmdCancel->setGeometry(288 + half + 7, cmdCancel->y(), half, cmdCancel->height());
  setFixedSize(width() + grow, height());
}

void frmResourceUsing::Form_Unload(bool sayUnsaved) {
  // Closing, Close and the destructor all lead here; the flag makes sure the hook is removed, the
  // place stored and onClosed called once only.
  if (unloaded_) return;
  unloaded_ = true;
  UnhookGridForm(ed_, this);
  // The window's place is the program's own keeping.
  QString why;
  if (!StoreChildPlace(sub_ ? static_cast<QWidget*>(sub_) : this, kResUsingKeys, QRect(placeTwips_, QSize()), &why) &&
      sayUnsaved)
    SayUnsavedSettings(ed_, why, nullptr, SettingsWrite::Own);
  if (onClosed) onClosed();
}

// The common way to show a class or to show the current one again. It ticks the button, clears the
// typed range, selects the class in the state, shows the boxes that fit the class and repaints.
// Numbers outside the class range are ignored.
void frmResourceUsing::optDevice_Click(int cls) {
  if (cls < 0 || cls >= kUsageClasses) return;
  optDevice[size_t(cls)]->setChecked(true);
  const QString letter = UsageClassLetter(cls);
  lblCompType->setText(letter);
  Label6->setText(u'-' + letter);
  txtNumFrom->clear();
  txtNumTo->clear();
  ignoreScroll_ = true;
  SelectUsageClass(ed_, s_, cls);
  // The eight-per-row choice is offered for M and S only.
  chkMS8->setVisible(cls == 2 || cls == 3);
  const bool wordSizes = HasSubSize(cls);
  ApplySubSizeTexts(cls);
  chkShowColor_Sub->setVisible(wordSizes);
  for (QLabel* l : {lblSU, lblSM, lblSU_Lmp, lblSM_Lmp}) l->setVisible(wordSizes && chkShowColor_Sub->isChecked());
  Repaint();
  ignoreScroll_ = false;
}

// Takes a fresh view from the state and gives it to the widget together with the row length and
// row count. The three belong together: LampAt and paintEvent compute their indexes into the view
// from those two numbers.
void frmResourceUsing::Repaint() {
  const LampGridView v = PaintLampGrid(ed_, s_);
  lamps_->view = v;
  lamps_->lampsPerRow = s_.intLampsPerRow;
  lamps_->rowsShown = s_.intLampRowsShown;
  chkOrder07->setText(v.orderCaption);
  // The former value is put back at the end instead of false, because optDevice_Click calls this
  // with the flag already set and needs it to hold until it is done.
  const bool wasIgnoring = ignoreScroll_;
  ignoreScroll_ = true;
  vsb->setVisible(v.scrollVisible);
  // A smaller range can push the bar's value down and emit valueChanged, which is why the flag is
  // set before this. The value then comes from the first row remembered for the shown class.
  vsb->setRange(0, v.scrollMax);
  if (v.scrollVisible) vsb->setValue(s_.intClassFirstRow[size_t(s_.intShownClass)]);
  ignoreScroll_ = wasIgnoring;
  lamps_->update();
}

// k is the lamp's position in the grid as displayed, counted row by row from the top, not a device
// number.
void frmResourceUsing::lbl_Lamp_Click(int k) {
  ToggleLampAssign(ed_, s_, k);
  Repaint();
}

void frmResourceUsing::cbManualJoin_Click() {
  // A false result means there is nothing new to show, so the grid is left as it is; removing
  // works the same way with the last argument false.
  if (ApplyManualRange(ed_, s_, txtNumFrom->text(), txtNumTo->text(), true)) Repaint();
}

void frmResourceUsing::cbManualRemove_Click() {
  if (ApplyManualRange(ed_, s_, txtNumFrom->text(), txtNumTo->text(), false)) Repaint();
}

// A negative wParam moves down, others move up, by as many rows as are shown and not by the bar's
// page step. With 26 rows shown, value 10 and maximum 30, a turn down gives min(36, 30) = 30.
// Setting the value triggers the scrolling and the repaint through valueChanged.
void frmResourceUsing::MyVScroll2_Change(int32_t wParam) {
  if (!vsb->isVisible()) return;
  const int value = wParam < 0 ? std::min(vsb->value() + s_.intLampRowsShown, vsb->maximum())
                               : std::max(vsb->value() - s_.intLampRowsShown, vsb->minimum());
  vsb->setValue(value);
}

void frmResourceUsing::Form_Activate() {
  // The used marks are read again only when the device data ask for it, so an ordinary activation
  // keeps the typed range and the picture.
  if (!ed_.devices.blnRebuildUsedComps) return;
  RefreshUsedMarks(ed_, s_);
  optDevice_Click(s_.intShownClass);
}

// The child closes its frame, which closes this widget and so reaches Form_Unload through
// closeEvent. The modal window ends exec() with the result first and unloads directly.
void frmResourceUsing::Close() {
  if (sub_) {
    sub_->close();
  } else {
    QDialog::done(committed_ ? QDialog::Accepted : QDialog::Rejected);
    Form_Unload();
  }
}

void frmResourceUsing::cmdOK_Click() {
  // Must be set before Close, which derives the dialog result from it: OK with a false result from
  // the commit ends as Rejected.
  committed_ = CommitAssignWork(ed_, s_);
  Close();
}

void frmResourceUsing::cmdCancel_Click() {
  // The question comes only when a class has changed. No is the default button, so a hasty Enter
  // keeps the window and the changes.
  if (AnyUsageClassChanged(s_) && ShowMessage(GetResText(kTextManualAssignmentAsk), msgbox::YesNo | msgbox::Exclamation | msgbox::DefaultButton2) != msgbox::Yes)
    return;
  Close();
}

void frmResourceUsing::closeEvent(QCloseEvent* e) {
  Form_Unload();
  // The child closes with its frame, whoever closes it (OK, Cancel, Esc,
  // the callers that unload it, the title-bar close box, which asks
  // nothing): the dialog's own close would go through Cancel again and
  // keep the frame on the screen.
  if (sub_) {
    e->accept();
    return;
  }
  QDialog::closeEvent(e);
}

bool frmResourceUsing::eventFilter(QObject* watched, QEvent* e) {
  if (watched == sub_ && e->type() == QEvent::WindowActivate) Form_Activate();
  // Esc on the frame (the focus is there just after the window opened) is
  // Cancel, as it is on the window's own controls.
  if (watched == sub_ && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
      static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
    // Goes through the override to cmdCancel_Click, so Esc asks the same question as the button.
    // Returning true keeps the frame from handling the key as well.
    reject();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void frmResourceUsing::wheelEvent(QWheelEvent* e) {
  HandleWheel(e, [this](int32_t wParam) { MyVScroll2_Change(wParam); });
}
