/*
 * A modal dialog that edits a strip of eight rows of dots, two columns to a file register. Column
 * numbers are absolute: register r owns columns 2r and 2r + 1 of the buffer in ed.memory, and the
 * scroll bar's value is the first visible column. Opening loads the register range into the
 * buffer, mouse, keys and menu change only the buffer, and OK saves the accepted range. Picture1
 * is a bare widget whose painting and input arrive through eventFilter. blnBmpChanged_ decides
 * whether OK saves, whether closing has edits to ask about, and whether the buffer may be reloaded
 * from the registers.
 */
#include "editor/memory/frmbmpedit.h"

#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/core/subclass.h"
#include "editor/core/textids.h"
#include "editor/core/texttable.h"
#include "editor/core/uifont.h"
#include "editor/files/projectstate.h"
#include "editor/memory/bitmaparea.h"
#include "editor/memory/frmfilereg3.h"
#include "editor/memory/gridedit.h"
#include "editor/memory/memorystate.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/ui/qtdialogs.h"
#include <QWheelEvent>

namespace {

constexpr int kBmpCellTwips = 225;  // one pixel lamp
constexpr int kBmpRows = 8;
constexpr int kBmpMinWidthTwips = 7560;
// Eight lamp rows take 8 x 225 = 1800 twips and the four digits below them 4 x 150 = 600, which
// leaves 225 spare.
constexpr int kBmpPictureTwips = 2625;

int Px(int tw) { return twips::ToPixels(tw); }

// A lamp: a circle with a light grey rim, red when lit, white when dark, on
// a white ground (blue under the cursor).
void DrawLamp(QPainter& p, int x, int y, bool lit, bool cursor) {
  const int size = Px(kBmpCellTwips);
  p.fillRect(x, y, size, size, cursor ? QColor(0, 0, 255) : QColor(Qt::white));
  p.setPen(QColor(0xC0, 0xC0, 0xC0));
  p.setBrush(lit ? QColor(255, 0, 0) : QColor(Qt::white));
  // The circle runs from x + 1 to x + size - 2, so the ground colour stays visible around it and
  // the blue of the cursor shows.
  p.drawEllipse(x + 1, y + 1, size - 3, size - 3);
}

// Drawn in code on a transparent ground, so the button needs no picture file: a yellow body and a
// black tip.
QIcon PenIcon() {
  QPixmap pm(16, 16);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(QColor(0xFF, 0xD7, 0x00));
  const QPointF body[] = {{3, 11}, {11, 3}, {13, 5}, {5, 13}};
  p.drawPolygon(body, 4);
  p.setBrush(Qt::black);
  const QPointF tip[] = {{3, 11}, {5, 13}, {1, 15}};
  p.drawPolygon(tip, 3);
  return QIcon(pm);
}

}  // namespace

frmBmpEdit::frmBmpEdit(Editor& ed, QWidget* parent) : GuardedCloseDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmBmpEdit"));
  setModal(true);
  // Form_Layout returns at once while this is set, and the scroll bar's handler does not redraw.
  // The range is not known yet, so nothing may be laid out from it.
  blnResizing_ = true;
  // The order matters: BuildMenu fills the menu bar made here, and ApplyTexts writes to the
  // labels, the menu and its items.
  BuildControls();
  BuildMenu();
  // Opening: texts and font, the stored area checked, the range and the
  // column buffer loaded, the pen on.
  ApplyTexts();
  ApplyUiFont(ed_, this);
  MemoryEditorsState& m = ed_.memory;
  PlcAreaState& areas = ed_.areas;
  // Start and end are checked separately, so one bad address does not throw away the other. The
  // correction goes into the stored area as well as the dialog.
  if (areas.intBmpArea[0] < kBmpFirstReg || areas.intBmpArea[0] > kBmpLastReg) {
    ShowMessage(QStringLiteral("Start Address is wrong! Use D1000."), msgbox::Exclamation);
    areas.intBmpArea[0] = 1000;
  }
  if (areas.intBmpArea[1] < kBmpFirstReg || areas.intBmpArea[1] > kBmpLastReg) {
    ShowMessage(QStringLiteral("End Address is wrong! Use D1499."), msgbox::Exclamation);
    areas.intBmpArea[1] = 1499;
  }
  intBmpStartReg_ = areas.intBmpArea[0];
  intBmpEndReg_ = areas.intBmpArea[1];
  txtStart->setText(QStringLiteral("D") + QString::number(intBmpStartReg_));
  txtEnd->setText(QStringLiteral("D") + QString::number(intBmpEndReg_));
  InitBmpBuffer(m, ed_.project, intBmpStartReg_, intBmpEndReg_);
  chkPen->setChecked(true);
  blnPenOn_ = true;
  blnBmpChanged_ = false;
  Item(QStringLiteral("mnuWindow8x16"))->setChecked(m.blnShow8x16);
  intBmpFirstCol_ = 2 * intBmpStartReg_;
  blnResizing_ = false;
  // The first real layout: it needs both registers and the cleared flag, and gives the scroll bar
  // its range.
  Form_Layout();
  HookGridForm(ed_, this);
}

frmBmpEdit::~frmBmpEdit() {
  // Undoes the constructor's HookGridForm, which registered a dialog that is about to go.
  UnhookGridForm(ed_, this);
}

// Finds an item by the object name BuildMenu gave it; null when there is none.
QAction* frmBmpEdit::Item(const QString& name) const { return findChild<QAction*>(name); }

// The cursor is kept in ed.memory and may have been set in a wider window, so it is clamped on
// reading too. The upper limit is intBmpViewCols_ itself, not one less: the column cut off at the
// right edge is drawn and can hold the cursor.
int frmBmpEdit::CursorX() const { return std::clamp<int>(ed_.memory.intBmpCursorX, 0, intBmpViewCols_); }
int frmBmpEdit::CursorY() const { return std::clamp<int>(ed_.memory.intBmpCursorY, 0, kBmpRows - 1); }

void frmBmpEdit::SetCursor(int x, int y) {
  ed_.memory.intBmpCursorX = static_cast<int16_t>(std::clamp(x, 0, intBmpViewCols_));
  ed_.memory.intBmpCursorY = static_cast<int16_t>(std::clamp(y, 0, kBmpRows - 1));
}

void frmBmpEdit::BuildControls() {
  auto* top = new QVBoxLayout(this);
  menuBar = new QMenuBar(this);
  top->setMenuBar(menuBar);
  auto* row = new QHBoxLayout;
  lblStart = new QLabel(this);
  txtStart = new QLineEdit(this);
  txtStart->setObjectName(QStringLiteral("txtStart"));
  lblEnd = new QLabel(this);
  txtEnd = new QLineEdit(this);
  txtEnd->setObjectName(QStringLiteral("txtEnd"));
  chkPen = new QPushButton(this);
  chkPen->setObjectName(QStringLiteral("chkPen"));
  chkPen->setCheckable(true);
  chkPen->setIcon(PenIcon());
  // Buttons in a dialog are auto-default unless told otherwise, and Enter would then press one.
  chkPen->setAutoDefault(false);
  cmdOK = new QPushButton(this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setAutoDefault(false);
  cmdCancel = new QPushButton(this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  row->addWidget(lblStart);
  row->addWidget(txtStart);
  row->addWidget(lblEnd);
  row->addWidget(txtEnd);
  row->addWidget(chkPen);
  row->addStretch();
  row->addWidget(cmdOK);
  row->addWidget(cmdCancel);
  top->addLayout(row);
  Picture1 = new QWidget(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setFixedHeight(Px(kBmpPictureTwips));
  // A plain widget takes no keyboard focus by itself; without this no key would reach the filter.
  Picture1->setFocusPolicy(Qt::StrongFocus);
  Picture1->setAutoFillBackground(false);
  Picture1->installEventFilter(this);
  top->addWidget(Picture1);
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  top->addWidget(HScroll1);
  setMinimumWidth(Px(kBmpMinWidthTwips));
  // Only the width may change.
  setFixedHeight(sizeHint().height());

  txtStart->installEventFilter(this);
  txtEnd->installEventFilter(this);
  connect(chkPen, &QPushButton::toggled, this, [this](bool on) {
    // The toggle also comes from the constructor, when the picture is not yet visible and cannot
    // usefully take the focus.
    blnPenOn_ = on;
    if (Picture1->isVisible()) Picture1->setFocus();
  });
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int value) {
    // Stored before the test below, so the first column follows the bar even while a layout is
    // running. That layout redraws at its end, and skipping the rest keeps the focus where it is
    // during a resize.
    intBmpFirstCol_ = value;
    if (blnResizing_) return;
    Redraw();
    Picture1->setFocus();
  });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

namespace {

// The Edit menu's items and their texts' numbers (no name: a separator).
struct BmpItemText {
  const char* name;
  int text;
};
// One table serves both BuildMenu and ApplyTexts. Its order is the menu's order, and the names
// serve as object names and as the commands MenuCommand compares, so a renamed entry must be
// changed there too.
constexpr BmpItemText kBmpMenuItems[] = {
    {"mnuInsertChar", kTextInsertChar}, {"mnuDelChar", kTextDeleteChar}, {"mnuInsertRow", kTextInsertAColumn},
    {"mnuDelRow", kTextDeleteAColumn},  {nullptr, 0},                     {"mnuCopyChar", kTextCopyChar},
    {"mnuPasteChar", kTextPasteChar},   {nullptr, 0},                     {"mnuWindow8x16", kTextShow8x16Window},
    {nullptr, 0},                       {"mnuClear", kTextClearAfterCursor}, {"mnuSet", kTextSetAfterCursor}};

}  // namespace

void frmBmpEdit::ApplyTexts() {
  setWindowTitle(GetResText(kTextEditDisplayGraph));
  lblStart->setText(GetResText(kTextStartRegister));
  lblEnd->setText(GetResText(kTextEndRegister));
  cmdOK->setText(GetResText(kTextOk));
  cmdCancel->setText(GetResText(kTextCancel));
  const QString edit = GetResText(kTextEditMenu);
  // The menu has to keep a title that can be clicked, hence the fallback for an empty text.
  mnuEdit->setTitle(edit.isEmpty() ? QStringLiteral("Edit") : edit);
  for (const BmpItemText& i : kBmpMenuItems)
    if (i.name)
      if (QAction* a = Item(QString::fromLatin1(i.name))) a->setText(GetResText(i.text));
}

void frmBmpEdit::changeEvent(QEvent* event) {
  GuardedCloseDialog::changeEvent(event);
  // Texts are set apart from building so that a change of language can repeat them without making
  // the controls again.
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmBmpEdit::BuildMenu() {
  mnuEdit = menuBar->addMenu(QString());
  mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
  for (const BmpItemText& i : kBmpMenuItems) {
    if (!i.name) {
      mnuEdit->addSeparator();
      continue;
    }
    QAction* a = mnuEdit->addAction(QString());
    const QString name = QString::fromLatin1(i.name);
    a->setObjectName(name);
    // Ticking this item in code does not emit triggered, so setting its first state in the
    // constructor does not run the command.
    if (name == u"mnuWindow8x16") a->setCheckable(true);
    connect(a, &QAction::triggered, this, [this, name] { MenuCommand(name); });
  }
}

// --- Layout and drawing ------------------------------------------------------------

void frmBmpEdit::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  Form_Layout();
}

void frmBmpEdit::Form_Layout() {
  // The guard also stops a nested call while the new scroll range is being set.
  if (blnResizing_ || isMinimized()) return;
  blnResizing_ = true;
  // Whole columns only, and at least one: a picture 504 pixels wide with 15-pixel cells gives 502
  // / 15 = 33.
  intBmpViewCols_ = std::max(1, (Picture1->width() - 2) / Px(kBmpCellTwips));
  SetScrollRange();
  blnResizing_ = false;
  Redraw();
}

void frmBmpEdit::SetScrollRange() {
  const int min = 2 * intBmpStartReg_;
  // A range narrower than the view starts at its first column.
  const int max = std::max(min, 2 * intBmpEndReg_ - intBmpViewCols_ + 1);
  // For D1000 to D1499 and 33 whole columns the range is 2000 to 2998 - 33 + 1 = 2966. At 2966 the
  // cut-off column at the right edge is 2966 + 33 = 2999, the last column of D1499.
  HScroll1->setRange(min, max);
  HScroll1->setPageStep(intBmpViewCols_);
  HScroll1->setSingleStep(1);
  // A narrower range may have moved the value, so it is read back here and not assumed.
  intBmpFirstCol_ = HScroll1->value();
}

// Only requests a paint; several requests in a row are merged, and the drawing happens when the
// paint event reaches eventFilter.
void frmBmpEdit::Redraw() { Picture1->update(); }

void frmBmpEdit::DrawBitmap(QPainter& p) {
  const MemoryEditorsState& m = ed_.memory;
  const int cell = Px(kBmpCellTwips);
  p.fillRect(Picture1->rect(), Qt::white);
  QFont font = p.font();
  font.setPointSize(8);
  p.setFont(font);
  const int first = 2 * intBmpStartReg_;
  // One column more than the whole ones, which fills the strip left at the right edge.
  for (int i = 0; i <= intBmpViewCols_; ++i) {
    const int c = intBmpFirstCol_ + i;
    if (c < 0 || c > kBmpLastColumn) continue;  // past the buffer: nothing to show
    const int x = cell * i;
    const uint8_t bits = m.bytBmpColumns[size_t(c)];
    // Bit 0 is the top row and bit 7 the bottom one.
    for (int r = 0; r < kBmpRows; ++r) DrawLamp(p, x, cell * r, (bits >> r) & 1, false);
    // A line stands at every sixth column from the start of the range: 2000, 2006, 2012 for D1000.
    // The second remainder keeps the result in 0 to 5 when c lies before the first column, where
    // C++ would give a negative one.
    if (((c - first) % 6 + 6) % 6 == 0) {
      p.setPen(Qt::black);
      p.drawLine(x, 0, x, Px(1800));
    }
    // An even column is the first of its register, so column 2000 is labelled 1000, its digits one
    // below another under the lamps.
    if (c % 2 == 0) {
      const QString digits = QStringLiteral("%1").arg(c / 2, 4, 10, QLatin1Char('0'));
      p.setPen(Qt::black);
      for (int k = 0; k < 4; ++k) p.drawText(x + Px(150) - cell / 2, Px(1800 + 150 * k), cell, Px(150), Qt::AlignCenter,
                                             digits.mid(k, 1));
    }
  }
  if (m.blnShow8x16) {
    p.setPen(QPen(QColor(0, 0, 255), 3));
    p.setBrush(Qt::NoBrush);
    // 3600 by 1800 twips frame 16 columns of 8 rows. The frame stays at the left edge of the view
    // while the bitmap scrolls under it.
    p.drawRect(0, 0, Px(3600), Px(1800));
  }
  const int col = CursorColumn();
  // The column is tested before it is used as an index, because the cursor may stand past the
  // buffer. This lamp is drawn last so that neither a line nor the frame covers it.
  const bool lit = col >= 0 && col <= kBmpLastColumn && ((m.bytBmpColumns[size_t(col)] >> CursorY()) & 1);
  DrawLamp(p, cell * CursorX(), cell * CursorY(), lit, true);
}

// Only the sign of wParam counts: negative moves one view to the right, anything else one view to
// the left, each stopping at the end of the range.
void frmBmpEdit::MyVScroll2_Change(int32_t wParam) {
  if (wParam < 0)
    HScroll1->setValue(std::min(HScroll1->value() + intBmpViewCols_, HScroll1->maximum()));
  else
    HScroll1->setValue(std::max(HScroll1->value() - intBmpViewCols_, HScroll1->minimum()));
}

// --- Mouse, keys, menu ----------------------------------------------------------------

void frmBmpEdit::MouseDown(QMouseEvent* mouse) {
  // The cursor stays where it was, so the menu's commands act on the cursor's column and not on
  // the point clicked.
  if (mouse->button() == Qt::RightButton) {
    mnuEdit->popup(mouse->globalPosition().toPoint());
    return;
  }
  if (mouse->button() != Qt::LeftButton) return;
  const int cell = Px(kBmpCellTwips);
  const QPoint at = mouse->position().toPoint();
  const int row = at.y() / cell;
  if (row < kBmpRows) {
    SetCursor(at.x() / cell, row);
    if (blnPenOn_) {
      blnBmpChanged_ = true;
      TogglePixel(ed_.memory, CursorColumn(), CursorY());
    }
  } else {
    // A click on the digits below the lamps picks the column and the bottom row but changes no
    // dot, even with the pen on.
    SetCursor(at.x() / cell, kBmpRows - 1);
  }
  Picture1->setFocus();
  Redraw();
}

void frmBmpEdit::KeyDown(QKeyEvent* key) {
  // Other modifiers are dropped, so the keypad's own flag cannot spoil the comparisons with Ctrl
  // and Ctrl+Shift below.
  const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
  const int x = CursorX();
  const int y = CursorY();
  QScrollBar* s = HScroll1;
  if (key->key() == Qt::Key_F && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
    if (MemoryEditors* editors = ed_.roles.memoryEditors) {
      editors->ShowFileRegisters();
    } else {
      frmFileReg3 fileRegs(ed_, this);
      fileRegs.exec();
    }
    // While the bitmap holds no edits of its own it shows what the
    // file-register editor left in the registers.
    if (!blnBmpChanged_) {
      InitBmpBuffer(ed_.memory, ed_.project, intBmpStartReg_, intBmpEndReg_);
      Redraw();
    }
    return;
  }
  switch (key->key()) {
    case Qt::Key_Left:
      // The cursor first walks to the edge of the view; only there does the strip scroll beneath
      // it.
      if (x > 0)
        SetCursor(x - 1, y);
      else if (s->value() > s->minimum())
        s->setValue(s->value() - 1);
      break;
    case Qt::Key_Right:
      // Stops at the last whole column, one short of what SetCursor would allow, and scrolls from
      // there on.
      if (x + 1 < intBmpViewCols_)
        SetCursor(x + 1, y);
      else if (s->value() < s->maximum())
        s->setValue(s->value() + 1);
      break;
    case Qt::Key_Up:
      if (y > 0) SetCursor(x, y - 1);
      break;
    case Qt::Key_Down:
      if (y < kBmpRows - 1) SetCursor(x, y + 1);
      break;
    case Qt::Key_Clear:
      blnBmpChanged_ = true;
      // Works whether or not the pen is on; the pen concerns only the mouse.
      TogglePixel(ed_.memory, CursorColumn(), y);
      break;
    case Qt::Key_PageUp:
      if (s->value() - intBmpViewCols_ >= s->minimum()) s->setValue(s->value() - intBmpViewCols_);
      break;
    case Qt::Key_PageDown:
      if (s->value() + intBmpViewCols_ < s->maximum())
        s->setValue(s->value() + intBmpViewCols_);
      else
        s->setValue(s->maximum());
      break;
    case Qt::Key_Home:
      if (mods != Qt::ControlModifier) return;
      SetCursor(0, 0);
      s->setValue(s->minimum());
      break;
    case Qt::Key_End:
      if (mods != Qt::ControlModifier) return;
      // Sets the cursor on the cut-off column at the right edge. With the bar at its maximum and a
      // range wider than the view, that is the last column of the end register.
      SetCursor(intBmpViewCols_, kBmpRows - 1);
      s->setValue(s->maximum());
      break;
    default:
      return;
  }
  Redraw();
}

void frmBmpEdit::KeyPress(const QString& text) {
  blnBmpChanged_ = true;
  // The text must not be empty; eventFilter calls this only when it holds a character.
  const QChar ch = text.at(0);
  // Control characters such as Enter, Tab and Backspace write no glyph and leave the cursor in
  // place.
  if (ch.unicode() < 32) {
    Redraw();
    return;
  }
  // Latin-1 characters take their own glyphs (the accented letters 192 to
  // 255 included); anything beyond Latin-1 writes a blank cell.
  WriteGlyph(ed_.memory, CursorColumn(), GlyphCodeOfChar(ch));
  AdvanceCursor();
  Redraw();
}

void frmBmpEdit::AdvanceCursor() {
  const int x = CursorX();
  // With 33 whole columns a cursor at 25 moves to 31, while at 26 (26 + 8 = 34) the strip scrolls
  // by 6 instead and the cursor keeps its place on the screen. Near the end of the range, when
  // neither fits, nothing moves.
  if (x + 8 <= intBmpViewCols_)
    SetCursor(x + 6, CursorY());
  else if (HScroll1->value() + 6 <= HScroll1->maximum())
    HScroll1->setValue(HScroll1->value() + 6);
}

void frmBmpEdit::MenuCommand(const QString& item) {
  MemoryEditorsState& m = ed_.memory;
  const int col = CursorColumn();
  if (item == u"mnuCopyChar") {
    CopyCharCell(m, col);
    // Copying changes no dot, so it leaves before the bitmap is marked as changed.
    return;
  }
  if (item == u"mnuWindow8x16") {
    // A setting of the view, kept in ed.memory for the next opening; it does not count as an edit
    // of the bitmap.
    m.blnShow8x16 = !m.blnShow8x16;
    Item(item)->setChecked(m.blnShow8x16);
  } else {
    // The shifting and filling commands are given the accepted end register as their limit, not
    // the text in the end box.
    blnBmpChanged_ = true;
    if (item == u"mnuInsertChar")
      InsertColumns(m, col, kCharCellColumns, intBmpEndReg_);
    else if (item == u"mnuDelChar")
      DeleteColumns(m, col, kCharCellColumns, intBmpEndReg_);
    else if (item == u"mnuInsertRow")
      InsertColumns(m, col, 1, intBmpEndReg_);
    else if (item == u"mnuDelRow")
      DeleteColumns(m, col, 1, intBmpEndReg_);
    else if (item == u"mnuPasteChar") {
      // The cursor moves on only when something was pasted.
      if (PasteCharCell(m, col)) AdvanceCursor();
    } else if (item == u"mnuClear")
      FillAfterCursor(m, col, 0, intBmpEndReg_);
    else if (item == u"mnuSet")
      FillAfterCursor(m, col, 255, intBmpEndReg_);
  }
  Redraw();
}

// --- Range boxes ----------------------------------------------------------------------

void frmBmpEdit::RejectStartReg() {
  txtStart->setFocus();
  ShowMessage(GetResText(kTextRangeD1000ToEnd), msgbox::Exclamation);
  // Back to the start last accepted.
  txtStart->setText(QStringLiteral("D") + QString::number(intBmpStartReg_));
}

void frmBmpEdit::CheckStartBox() {
  // Without typing there is nothing to check, so merely passing through the box neither asks nor
  // marks a change.
  if (!blnRangeTyped_) return;
  const QString text = txtStart->text().toUpper();
  txtStart->setText(text);
  if (!text.startsWith(u'D')) {
    RejectStartReg();
    return;
  }
  const int n = TextToInteger(text.mid(1));
  if (n < kBmpFirstReg) {
    RejectStartReg();
    return;
  }
  if (n < intBmpEndReg_) {
    // With D1000 to D1499, typing D1200 would drop D1000 to D1199, so it asks first. Going back
    // from D1200 to D1000 drops nothing and loads D1000 to D1199.
    if (n > intBmpStartReg_) {
      if (ShowMessage(GetResText(kTextRangeSmallerGiveUp), msgbox::YesNo) != msgbox::Yes) return;
    } else if (n < intBmpStartReg_) {
      // Only the registers that enter the range: the old first one keeps
      // its edits.
      LoadRegsToBmp(ed_.memory, ed_.project, n, intBmpStartReg_ - 1);
    }
    blnRangeTyped_ = false;
    blnBmpChanged_ = true;
    intBmpStartReg_ = static_cast<int16_t>(n);
    SetScrollRange();
    Redraw();
    return;
  }
  // A start at or past the old end begins a new range of 500 registers, which must end by D7999,
  // so D7500 is the highest such start.
  if (n + 499 >= 8000) {
    RejectStartReg();
    return;
  }
  blnBmpChanged_ = true;
  // Set before CheckEndBox runs, because that compares the new end with this start.
  intBmpStartReg_ = static_cast<int16_t>(n);
  SetScrollRange();
  txtEnd->setText(QStringLiteral("D") + QString::number(n + 499));
  // CheckEndBox does nothing unless this is set. The end n + 499 always lies past the old one
  // here, so it asks no question and loads the registers after the old end: for D2000 after D1499
  // these are D1500 to D2499.
  blnRangeTyped_ = true;
  CheckEndBox();
}

void frmBmpEdit::CheckEndBox() {
  if (!blnRangeTyped_) return;
  // Cleared before anything else, so a focus change caused by the messages below finds nothing
  // left to check.
  blnRangeTyped_ = false;
  const QString text = txtEnd->text().toUpper();
  txtEnd->setText(text);
  // A text without the D becomes -1 and fails the range test like any wrong number.
  const int n = text.startsWith(u'D') ? TextToInteger(text.mid(1)) : -1;
  if (n < kBmpFirstReg || n > kBmpLastReg) {
    txtEnd->setFocus();
    ShowMessage(GetResText(kTextRangeD1000ToD7999), msgbox::Exclamation);
    txtEnd->setText(QStringLiteral("D") + QString::number(intBmpEndReg_));
    return;
  }
  // An end equal to the start passes: a range of one register is allowed.
  if (n < intBmpStartReg_) {
    // A range must not end before it starts.
    txtEnd->setFocus();
    ShowMessage(QStringLiteral("Range From D") + QString::number(intBmpStartReg_) + QStringLiteral(" to D7999!"),
                msgbox::Exclamation);
    txtEnd->setText(QStringLiteral("D") + QString::number(intBmpEndReg_));
    return;
  }
  if (n < intBmpEndReg_) {
    // After a No the accepted end stays as it was, and that is the one OK saves.
    if (ShowMessage(GetResText(kTextRangeSmallerGiveUp), msgbox::YesNo) != msgbox::Yes) return;
  } else if (n > intBmpEndReg_) {
    // Only the registers after the old end are loaded; reading the whole range again would
    // overwrite the edits in the buffer.
    LoadRegsToBmp(ed_.memory, ed_.project, intBmpEndReg_ + 1, n);
  }
  blnBmpChanged_ = true;
  intBmpEndReg_ = static_cast<int16_t>(n);
  SetScrollRange();
  Redraw();
}

// --- OK, Cancel, events ----------------------------------------------------------------

void frmBmpEdit::cmdOK_Click() {
  // Without changes the dialog closes and writes nothing, and the boxes are not checked either.
  if (blnBmpChanged_) {
    for (QLineEdit* box : {txtStart, txtEnd}) {
      const QString text = box->text();
      // Both boxes must read as a D register even though their numbers are not used for saving. A
      // wrong one keeps the dialog open with the edits intact.
      if (!IsDeviceToken(text.toUpper()) || !text.toUpper().startsWith(u'D')) {
        // Taken from the built-in table itself, not from the text-override file.
        ShowMessage(texts::Lookup(TextLanguage(), 8698).value_or(GetResText(kTextMustBeFileRegister)), msgbox::Exclamation);
        return;
      }
    }
    // The range accepted in the boxes, not a text the user declined.
    SaveBmpArea(ed_, intBmpStartReg_, intBmpEndReg_);
    // QueryClose passes this flag on, so edits already saved no longer count as given up.
    blnBmpChanged_ = false;
  }
  closing_ = true;
  done(QDialog::Accepted);
}

bool frmBmpEdit::QueryClose() { return ConfirmGiveUpModified(blnBmpChanged_, windowTitle()); }

void frmBmpEdit::cmdCancel_Click() { reject(); }

bool frmBmpEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Picture1) {
    switch (event->type()) {
      case QEvent::Paint: {
        QPainter p(Picture1);
        DrawBitmap(p);
        // The picture has been painted in full, so the event goes no further.
        return true;
      }
      case QEvent::Resize:
        // The number of visible columns depends on this widget's width, which the dialog's layout
        // sets, so its own resize counts them again.
        Form_Layout();
        break;
      case QEvent::MouseButtonPress:
        MouseDown(static_cast<QMouseEvent*>(event));
        return true;
      case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) break;  // the Cancel button's key
        const QString text = key->text();
        // Ctrl combinations, Clear and Delete may carry text too. They go to KeyDown, because
        // KeyPress would take Delete's code 127, which is above its limit of 32, for a glyph.
        const bool character = !text.isEmpty() && !(key->modifiers() & Qt::ControlModifier) &&
                               key->key() != Qt::Key_Clear && key->key() != Qt::Key_Delete;
        if (character)
          KeyPress(text);
        else
          KeyDown(key);
        return true;
      }
      default:
        break;
    }
  } else if (watched == txtStart || watched == txtEnd) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // Escape passes on without marking the box as typed, so leaving by it starts no range check.
      if (key == Qt::Key_Escape) return false;
      blnRangeTyped_ = true;
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        watched == txtStart ? CheckStartBox() : CheckEndBox();
        // Enter ends here after the check and does not reach the dialog, where it could press a
        // button.
        return true;
      }
    } else if (platformui::FocusLeftInsideWindow(event)) {
      // Leaving the box for another control checks it as Enter does; the event itself still takes
      // its normal way.
      watched == txtStart ? CheckStartBox() : CheckEndBox();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void frmBmpEdit::wheelEvent(QWheelEvent* e) {
  HandleWheel(e, [this](int32_t wParam) { MyVScroll2_Change(wParam); });
}
