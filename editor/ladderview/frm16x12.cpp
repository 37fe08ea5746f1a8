/*
 * Joins the Qt widgets of the ladder window to the editor's model. Keys, mouse, wheel, scroll bars
 * and window events are turned into model codes and passed to functions working on Editor;
 * SyncFromModel then copies the control state in ed_.view.ctl back to the widgets. Changes that
 * start in the model arrive through ed_.view.notify, which queues one such sync. The flag syncing_
 * keeps the events raised by a sync from being taken for user input. Two LadderPane widgets show
 * bands of one grid picture and send their pointer events to the form in picture coordinates.
 * Window places and sizes are held in twips, 15 to a pixel.
 */
#include "editor/ladderview/frm16x12.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QRegion>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/keycodes.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass_logic.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/pagetabs.h"
#include "editor/ladderview/viewkeys.h"
#include "editor/ladderview/roles.h"
#include "editor/ladderview/viewstate.h"

namespace {

// The platform's virtual-key code of a Qt key; 0 for keys the view has no
// use for.
int16_t VirtualKey(int key) {
  // Letters and digits are consecutive in both code tables, so the distance from the first one
  // carries over: Qt::Key_C becomes 'C'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>('A' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<int16_t>('0' + (key - Qt::Key_0));
  switch (key) {
    case Qt::Key_Backspace: return kKeyBack;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyReturn;
    case Qt::Key_PageUp: return kKeyPageUp;
    case Qt::Key_PageDown: return kKeyPageDown;
    case Qt::Key_End: return kKeyEnd;
    case Qt::Key_Home: return kKeyHome;
    case Qt::Key_Left: return kKeyLeft;
    case Qt::Key_Up: return kKeyUp;
    case Qt::Key_Right: return kKeyRight;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Insert: return kKeyInsert;
    case Qt::Key_Delete: return kKeyDelete;
    case Qt::Key_Equal: return kKeyEqual;
    default: return 0;
  }
}

// The masks add up, so a test for Ctrl alone has to compare the whole value.
int16_t ShiftState(Qt::KeyboardModifiers m) {
  int16_t s = 0;
  if (m & Qt::ShiftModifier) s |= kShiftMask;
  if (m & Qt::ControlModifier) s |= kCtrlMask;
  if (m & Qt::AltModifier) s |= kAltMask;
  return s;
}

// The platform's button codes: 1 left, 2 right, 4 middle; a set of them
// for the buttons held during a move.
int16_t ButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
  }
}

// Left and right held together give 3.
int16_t ButtonsHeld(Qt::MouseButtons buttons) {
  int16_t held = 0;
  if (buttons & Qt::LeftButton) held |= 1;
  if (buttons & Qt::RightButton) held |= 2;
  if (buttons & Qt::MiddleButton) held |= 4;
  return held;
}

void PlaceWidget(QWidget* w, const lv::ViewBox& box) {
  w->setGeometry(box.left, box.top, box.width, box.height);
  // A box without width or height stays hidden even when the model calls it visible.
  w->setVisible(box.visible && box.width > 0 && box.height > 0);
}

void PlaceBar(QScrollBar* bar, const lv::ViewScrollBar& model) {
  // The range goes first because setValue clamps to it. The model's min may exceed its max, so the
  // two are sorted; steps are at least 1.
  bar->setRange(std::min(model.min, model.max), std::max(model.min, model.max));
  bar->setSingleStep(std::max(model.smallChange, 1));
  bar->setPageStep(std::max(model.largeChange, 1));
  bar->setValue(model.value);
  bar->setGeometry(model.left, model.top, model.width, model.height);
  bar->setVisible(model.visible && model.width > 0 && model.height > 0);
}

}  // namespace

// --- LadderPane ---

LadderPane::LadderPane(frm16x12& form, QWidget* parent) : QWidget(parent), form_(form) {
  // Qt does not clear the background of an opaque widget, so paintEvent has to fill all of the
  // exposed area.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Focus given to a pane goes to the form, where the keys are handled.
  setFocusProxy(&form);
  // Moves without a button change the pointer over the step column.
  setMouseTracking(true);
}

void LadderPane::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  const LadderViewState& view = form_.ed().view;
  p.fillRect(event->rect(), Colour(view.ctl.backColor));
  // From here on the painter works in picture coordinates: with a band that starts at y 560,
  // picture row 560 lands on the pane's top edge.
  p.translate(-band.topLeft());
  // The exposed part, moved into picture coordinates and cut to the band, so that only the rows
  // needing it are drawn.
  QRect area = band.intersected(event->rect().translated(band.topLeft()));
  // rowsEnd is the first pixel row not to be drawn, while QRect::bottom is the last one inside,
  // hence the - 1.
  area.setBottom(std::min(area.bottom(), rowsEnd - 1));
  if (!area.isEmpty()) form_.painter().Paint(p, view, area, form_.fonts());
}

// The wheel over a pane turns the pane's scroll bar, as over the window.
void LadderPane::wheelEvent(QWheelEvent* event) { QApplication::sendEvent(&form_, event); }

// The pane's pointer events are the grid picture's, at the band's place.
void LadderPane::mousePressEvent(QMouseEvent* event) {
  form_.setFocus(Qt::MouseFocusReason);
  form_.PictureMouseEvent(event, event->position().toPoint() + band.topLeft());
}

void LadderPane::mouseMoveEvent(QMouseEvent* event) {
  form_.PictureMouseEvent(event, event->position().toPoint() + band.topLeft());
}

void LadderPane::mouseReleaseEvent(QMouseEvent* event) {
  form_.PictureMouseEvent(event, event->position().toPoint() + band.topLeft());
}

void LadderPane::mouseDoubleClickEvent(QMouseEvent* event) {
  form_.setFocus(Qt::MouseFocusReason);
  form_.PictureMouseEvent(event, event->position().toPoint() + band.topLeft());
}

// --- frm16x12 ---

frm16x12::frm16x12(Editor& ed, QWidget* parent) : QWidget(nullptr), ed_(ed) {
  setObjectName(QStringLiteral("frm16x12"));
  setFocusPolicy(Qt::StrongFocus);
  setWindowTitle(QStringLiteral("Ladder"));
  if (QScreen* screen = QGuiApplication::primaryScreen()) ed_.view.lngScreenWidth = screen->geometry().width();

  // The window's own font gives the scale of every label font of the view.
  const QString uiFont = ed_.start.strUiFontName.isEmpty() ? QStringLiteral("MS Sans Serif") : ed_.start.strUiFontName;
  setFont(MakeFont(uiFont, 8));
  // At least 1, because the scale divides by it; a height of 16 gives a scale of 0.75.
  const int xHeight = std::max(1, QFontMetrics(font()).height());
  ed_.view.sngFontScale = 12.0f / static_cast<float>(xHeight);
  // Needs the scale just set, and fills fonts_ before the line height and the text measuring below
  // use it.
  ApplyFonts();

  Picture1 = new QWidget(this);
  Picture1->setObjectName(QStringLiteral("Picture1"));
  Picture1->setAttribute(Qt::WA_OpaquePaintEvent);
  Picture1->setAutoFillBackground(true);
  pane1 = new LadderPane(*this, Picture1);
  pane2 = new LadderPane(*this, Picture1);
  pane2->hide();

  auto makeBar = [this](Qt::Orientation o, const char* name) {
    auto* bar = new QScrollBar(o, this);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setFocusPolicy(Qt::NoFocus);
    // The filter lets eventFilter catch the wheel over the vertical bars.
    bar->installEventFilter(this);
    return bar;
  };
  VScroll1 = makeBar(Qt::Vertical, "VScroll1");
  VScroll2 = makeBar(Qt::Vertical, "VScroll2");
  HScroll1 = makeBar(Qt::Horizontal, "HScroll1");
  // Without tracking, valueChanged waits until the slider is released; during a drag sliderMoved
  // reports the position, so the two steps can be treated differently.
  VScroll1->setTracking(false);
  VScroll2->setTracking(false);
  CB1 = new QPushButton(this);
  CB1->setObjectName(QStringLiteral("CB1"));
  CB1->setFocusPolicy(Qt::NoFocus);
  pbSplit1 = new QFrame(this);
  pbSplit1->setObjectName(QStringLiteral("pbSplit1"));
  pbSplit2 = new QFrame(this);
  pbSplit2->setObjectName(QStringLiteral("pbSplit2"));
  for (QFrame* f : {pbSplit1, pbSplit2}) {
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setAutoFillBackground(true);
    f->hide();
  }
  pbSplit2->setCursor(Qt::SizeVerCursor);
  pbSplit2->installEventFilter(this);
  SSTab1 = new QTabBar(this);
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  SSTab1->setFocusPolicy(Qt::NoFocus);
  SSTab1->setShape(QTabBar::RoundedSouth);
  SSTab1->addTab(PageTabText(ed_.view.pages, 0));
  cmdPageL = new QToolButton(this);
  cmdPageL->setObjectName(QStringLiteral("cmdPageL"));
  cmdPageL->setArrowType(Qt::LeftArrow);
  cmdPageL->setFocusPolicy(Qt::NoFocus);
  cmdPageH = new QToolButton(this);
  cmdPageH->setObjectName(QStringLiteral("cmdPageH"));
  cmdPageH->setArrowType(Qt::RightArrow);
  cmdPageH->setFocusPolicy(Qt::NoFocus);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->hide();
  Timer1 = new QTimer(this);
  Timer1->setInterval(50);
  // Fires once per start; PictureMouseEvent starts it again while auto-scroll is armed.
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, [this] {
    Timer1_Timer(ed_);
    SyncFromModel();
  });
  setMouseTracking(true);
  Picture1->setMouseTracking(true);
  Timer2 = new QTimer(this);
  Timer2->setInterval(100);
  Timer2->setSingleShot(true);

  ConnectPageTabs();
  connect(VScroll1, &QScrollBar::valueChanged, this, &frm16x12::OnVScroll1Value);
  connect(VScroll2, &QScrollBar::valueChanged, this, &frm16x12::OnVScroll2Value);
  connect(HScroll1, &QScrollBar::valueChanged, this, &frm16x12::OnHScroll1Value);
  connect(VScroll1, &QScrollBar::sliderMoved, this, [this](int position) {
    if (syncing_) return;
    ed_.view.ctl.VScroll1.value = position;
    // Read before the call, which may change the flag. Timer2 starts only when no scroll was
    // pending, so a quick drag does not restart the 100 ms wait with each step.
    const bool arm = !ed_.view.blnScrollPending;
    VScroll1_Scroll(ed_);
    if (arm) Timer2->start();
  });
  connect(VScroll2, &QScrollBar::sliderMoved, this, [this](int position) {
    if (syncing_) return;
    ed_.view.ctl.VScroll2.value = position;
    const bool arm = !ed_.view.blnScrollPending;
    VScroll2_Scroll(ed_);
    if (arm) Timer2->start();
  });
  connect(Timer2, &QTimer::timeout, this, [this] {
    Timer2_Timer(ed_);
    SyncFromModel();
  });

  // Gives the model text widths without tying it to Qt's fonts. The label fonts are fixed-width,
  // so plain ASCII is length times character width, 6 characters of 7 pixels making 42; other text
  // is measured properly, since its glyphs may be wider.
  ed_.view.measureText = [this](const QString& text, lv::LabelFont kind) {
    const int k = static_cast<int>(kind);
    bool ascii = true;
    for (QChar ch : text)
      if (ch.unicode() >= 0x80) {
        ascii = false;
        break;
      }
    if (ascii) return static_cast<int>(text.size()) * fonts_.charWidth[k];
    return QFontMetrics(fonts_.font[k]).horizontalAdvance(text);
  };
  ed_.view.intLabelLineHeight = static_cast<int16_t>(fonts_.lineHeight[static_cast<int>(lv::LabelFont::Name)]);
  // Queued rather than direct, so the model may report many changes in the middle of its work and
  // still cause one sync.
  ed_.view.notify = [this] { ScheduleSync(); };

  if (auto* mdi = qobject_cast<QMdiArea*>(parent)) {
    sub_ = mdi->addSubWindow(this);
  } else if (parent) {
    setParent(parent);
  }
  // The parent passed in may itself be an MDI subwindow.
  if (!sub_) sub_ = qobject_cast<QMdiSubWindow*>(parentWidget());
  if (sub_) sub_->installEventFilter(this);

  // The main window's client area, in twips.
  QSize client;
  if (sub_ && sub_->mdiArea()) client = sub_->mdiArea()->viewport()->size();
  else if (QScreen* screen = QGuiApplication::primaryScreen()) client = screen->availableGeometry().size();
  // Comes after the widgets, fonts and callbacks exist, since loading the form may make use of
  // them. 800 pixels are passed as 12000 twips.
  Form_Load(ed_, client.width() * 15, client.height() * 15);
  MeasureControls();
  SyncFromModel();
}

frm16x12::~frm16x12() {
  // A close has already unloaded the form; this covers a window destroyed without one.
  if (!unloaded_) Form_Unload(ed_);
  // Both callbacks hold this form's address and the editor lives on, so they must go before the
  // form does.
  ed_.view.notify = nullptr;
  ed_.view.measureText = nullptr;
  ed_.view.ctl.formVisible = false;
}

// Returns the widget that stands for the window on the screen: the subwindow if there is one, else
// the form itself. Place, state and visibility are read from and set on this widget.
QWidget* frm16x12::Frame() {
  // The window may also be put into a subwindow after it was created.
  if (!sub_) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
      sub_ = sub;
      sub_->installEventFilter(this);
      ed_.view.ctl.moveRequested = true;  // the subwindow takes the window's place
    }
  }
  return sub_ ? static_cast<QWidget*>(sub_) : static_cast<QWidget*>(this);
}

void frm16x12::SetCaption(const QString& caption) {
  setWindowTitle(caption);
  if (QWidget* frame = Frame(); frame != this) frame->setWindowTitle(caption);
}

void frm16x12::ShowProgress(bool visible, int16_t value) {
  // Visibility goes through the model, because the next sync would overwrite a direct change; the
  // value is not part of that sync and is set on the bar itself.
  ed_.view.ctl.ProgressBar1.visible = visible;
  ProgressBar1->setValue(std::clamp<int>(value, 0, 100));
  SyncFromModel();
}

void frm16x12::ApplyFonts() {
  const QString mono = ed_.start.strMonoFontName.isEmpty() ? GetResText(kTextCourierNew) : ed_.start.strMonoFontName;
  const double scale = ed_.view.sngFontScale;
  auto make = [&](int textNumber) {
    // The size comes from a text resource and is multiplied by the scale: size 12 at 0.75 becomes
    // 9.
    QFont f = MakeFont(mono, FontSizeOfText(textNumber) * scale);
    f.setBold(false);
    f.setStyleHint(QFont::TypeWriter);
    return f;
  };
  fonts_.Set(lv::LabelFont::Operand, make(kTextOperandFontSize));
  fonts_.Set(lv::LabelFont::Name, make(kStatusFontSizeText));
  fonts_.Set(lv::LabelFont::Comment, make(kTextMonoFontSize));
  fonts_.Set(lv::LabelFont::Value, make(kStatusFontSizeText));
}

// The layout takes the scroll bars and the tab strip as thick as this
// platform draws them: a style or font with wider bars or taller tabs than
// the layout's first guess would otherwise lay them over one another, or
// the rows under the bar.
bool frm16x12::MeasureControls() {
  const lv::LadderControls& c = ed_.view.ctl;
  const auto bar = static_cast<int16_t>(HScroll1->sizeHint().height());
  const auto tabs = static_cast<int16_t>(SSTab1->sizeHint().height());
  // Compared before SetControlExtents stores the new sizes; the result tells event() whether a new
  // layout is due.
  const bool changed = c.HScroll1.height != bar || c.SSTab1.height != tabs;
  SetControlExtents(ed_, bar, tabs);
  return changed;
}

// A control whose wanted size changed (another font, style or screen) asks
// its parent for a new layout: the window is laid out again around it.
bool frm16x12::event(QEvent* event) {
  // Unchanged sizes cause no layout, which keeps layout requests from setting each other off
  // without end.
  if (event->type() == QEvent::LayoutRequest && MeasureControls()) {
    Form_Resize(ed_);
    SyncFromModel();
  }
  return QWidget::event(event);
}

void frm16x12::ScheduleSync() {
  // One queued sync covers all notices up to the moment it runs; SyncFromModel clears the flag.
  if (syncPending_) return;
  syncPending_ = true;
  QMetaObject::invokeMethod(this, [this] { SyncFromModel(); }, Qt::QueuedConnection);
}

void frm16x12::RecordFrameGeometry() {
  lv::LadderControls& c = ed_.view.ctl;
  QWidget* frame = Frame();
  // The model's window states: 0 normal, 1 minimised, 2 maximised.
  c.WindowState = frame->isMinimized() ? 1 : (frame->isMaximized() ? 2 : 0);
  // A top-level window is measured with its title bar and borders; a subwindow's geometry already
  // includes them.
  const QRect g = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
  c.Left = g.left() * 15;
  c.Top = g.top() * 15;
  c.Width = g.width() * 15;
  c.Height = g.height() * 15;
}

void frm16x12::SyncFromModel() {
  // Placing widgets raises resize, show and value events whose handlers may come back here. Such a
  // nested call is put off until the running sync is done.
  if (syncing_) {
    ScheduleSync();
    return;
  }
  syncing_ = true;
  syncPending_ = false;
  LadderViewState& v = ed_.view;
  lv::LadderControls& c = v.ctl;
  QWidget* frame = Frame();
  // The request is cleared even when it is not carried out: a minimised or maximised window keeps
  // its place and the request is dropped.
  if (c.moveRequested) {
    c.moveRequested = false;
    if (c.WindowState == 0) {
      frame->move(c.Left / 15, c.Top / 15);
      const QSize outer(c.Width / 15, c.Height / 15);
      // resize() sets the inner size of a top-level window, so its frame is taken off first: 816 x
      // 639 outside with a frame of 16 x 39 gives 800 x 600.
      const QSize chrome = frame->isWindow() ? frame->frameGeometry().size() - frame->size() : QSize(0, 0);
      frame->resize((outer - chrome).expandedTo(QSize(1, 1)));
    }
  }
  if (c.formVisible && !frame->isVisible()) {
    if (c.WindowState == 2) frame->showMaximized();
    else frame->show();
  }
  else if (!c.formVisible && frame->isVisible()) frame->hide();

  Picture1->setGeometry(0, 0, c.ScaleWidth, c.ScaleHeight);
  Picture1->setVisible(c.pictureVisible);
  // The rows are drawn down to the page tabs only: the tab strip does not
  // paint all of its place, and no row may show through it (in monitor mode
  // the taller rows leave rows of the editing layout down there).
  const int gridHeight = c.SSTab1.visible ? std::clamp<int>(c.SSTab1.top, 0, c.ScaleHeight) : c.ScaleHeight;
  QPalette pal = Picture1->palette();
  pal.setColor(QPalette::Window, Colour(c.backColor));
  Picture1->setPalette(pal);
  const bool split = v.intWindowSplit[0] != 0;
  // The height of the upper pane; without a split it takes the whole picture.
  const int upper = split ? v.intPaneRows[0] * v.intRowHeight : c.ScaleHeight;
  pane1->band = QRect(0, 0, c.ScaleWidth, std::max(0, upper));
  // Picture coordinates again, so both panes share the same end.
  pane1->rowsEnd = gridHeight;
  pane2->rowsEnd = gridHeight;
  pane1->setGeometry(pane1->band);
  if (split) {
    // Ten pixels between the panes belong to neither: 10 rows of 55 pixels put the lower pane at
    // 560.
    const int top = upper + 10;
    pane2->band = QRect(0, top, c.ScaleWidth, std::max(0, c.ScaleHeight - top));
    pane2->setGeometry(pane2->band);
    pane2->show();
  } else {
    pane2->hide();
  }
  // Setting a bar may emit valueChanged; the handlers return at once while syncing_ is set, so the
  // model's value is not fed back to it.
  PlaceBar(VScroll1, c.VScroll1);
  PlaceBar(VScroll2, c.VScroll2);
  PlaceBar(HScroll1, c.HScroll1);
  PlaceWidget(CB1, c.CB1);
  PlaceWidget(pbSplit1, c.pbSplit1);
  PlaceWidget(pbSplit2, c.pbSplit2);
  // The ghost of the splitter bar turns black while the bar is dragged.
  for (auto [bar, box] : {std::pair{pbSplit1, &c.pbSplit1}, std::pair{pbSplit2, &c.pbSplit2}}) {
    QPalette barPal = bar->palette();
    barPal.setColor(QPalette::Window, Colour(box->backColor));
    bar->setPalette(barPal);
  }
  PlaceWidget(SSTab1, c.SSTab1);
  PlaceWidget(cmdPageL, c.cmdPageL);
  PlaceWidget(cmdPageH, c.cmdPageH);
  SyncPageTabs();
  PlaceWidget(ProgressBar1, c.ProgressBar1);
  // The controls lie over the picture in this order. Raising a control
  // that is not already the top one repaints it, so the order is made only
  // when it is not so already (a redraw leaves it as it was).
  const std::initializer_list<QWidget*> controls{VScroll1, VScroll2, HScroll1, CB1,      pbSplit1,
                                                 pbSplit2, SSTab1,   cmdPageL, cmdPageH, ProgressBar1};
  const QObjectList& stack = children();
  const auto count = static_cast<qsizetype>(controls.size());
  // raise() moves a widget to the end of children(), which is the top of the stack. The order is
  // therefore right when the list ends with exactly these controls, ProgressBar1 last.
  if (stack.size() < count || !std::equal(controls.begin(), controls.end(), stack.end() - count))
    for (QWidget* w : controls) w->raise();
  // The grid is drawn anew where it shows: the parts under the controls
  // would repaint the controls over them, for nothing.
  auto redraw = [&](LadderPane* pane) {
    // Visible controls are cut out of the pane's rectangle; their places are in form coordinates
    // and have to be mapped to the pane first.
    QRegion shown(pane->rect());
    for (QWidget* w : controls)
      if (w->isVisible()) shown -= QRect(pane->mapFrom(this, w->geometry().topLeft()), w->geometry().size());
    pane->update(shown);
  };
  redraw(pane1);
  if (split) redraw(pane2);
  syncing_ = false;
}

void frm16x12::PictureMouseEvent(QMouseEvent* event, const QPoint& picturePos) {
  const int16_t shift = ShiftState(event->modifiers());
  const int x = picturePos.x();
  const int y = picturePos.y();
  switch (event->type()) {
    case QEvent::MouseButtonPress: mouse_.Press(ed_, x, y, ButtonCode(event->button()), shift); break;
    // A move has no button of its own, so it passes the set of buttons held, while the other
    // events pass the one that changed.
    case QEvent::MouseMove: mouse_.Move(ed_, x, y, ButtonsHeld(event->buttons()), shift); break;
    case QEvent::MouseButtonRelease: mouse_.Release(ed_, x, y, ButtonCode(event->button()), shift); break;
    case QEvent::MouseButtonDblClick: mouse_.DoubleClick(ed_, x, y, ButtonCode(event->button()), shift); break;
    default: return;
  }
  event->accept();
  // Auto-scroll armed: Timer1 fires once, 50 ms after the move that armed it.
  if (ed_.view.mouse.blnTimer1Enabled && !Timer1->isActive()) Timer1->start();
  // Moves repaint through the model's change notice; the rest at once.
  if (event->type() != QEvent::MouseMove) SyncFromModel();
}

// Mouse events a child control does not accept travel up to the form; this tells them from events
// on the grid, which alone may move the cursor.
bool frm16x12::OnBackground(const QPoint& pos) const {
  QWidget* w = childAt(pos);
  return w == nullptr || w == Picture1 || w == pane1 || w == pane2;
}

void frm16x12::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (!OnBackground(pos)) {
    QWidget::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  PictureMouseEvent(event, pos - Picture1->pos());
}

void frm16x12::mouseMoveEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  // A drag that began on the grid goes on over the controls; the release is treated the same way,
  // so the drag always gets its end.
  if (!mouse_.Captured() && !OnBackground(pos)) {
    QWidget::mouseMoveEvent(event);
    return;
  }
  PictureMouseEvent(event, pos - Picture1->pos());
}

void frm16x12::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (!mouse_.Captured() && !OnBackground(pos)) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  PictureMouseEvent(event, pos - Picture1->pos());
}

void frm16x12::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint pos = event->position().toPoint();
  if (!OnBackground(pos)) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  PictureMouseEvent(event, pos - Picture1->pos());
}

// The step column's pointer does not follow the pointer out of the window.
void frm16x12::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  // During a drag or capture the pointer belongs to that action and stays as it is. Otherwise only
  // the custom pointer is reset, so one set for another reason survives.
  if (mouse_.Captured() || ed_.view.mouse.blnDragging) return;
  if (LadderHost* h = ed_.roles.ladderHost; h && h->LadderPointer() == pointers::kCustom) h->SetLadderPointer(pointers::kDefault, 0);
}

// The member hides the model function of the same name, so that one is called with a leading ::.
void frm16x12::Form_KeyDown(int16_t keyCode, int16_t shift) {
  ::Form_KeyDown(ed_, keyCode, shift);
  SyncFromModel();
}

void frm16x12::OnVScroll1Value(int value) {
  // Only changes made by the user pass. The value has to be in the model before the Change
  // function reads it, and the sync then shows the result; the two handlers below follow the same
  // steps.
  if (syncing_) return;
  ed_.view.ctl.VScroll1.value = value;
  VScroll1_Change(ed_);
  SyncFromModel();
}

void frm16x12::OnVScroll2Value(int value) {
  if (syncing_) return;
  ed_.view.ctl.VScroll2.value = value;
  VScroll2_Change(ed_);
  SyncFromModel();
}

void frm16x12::OnHScroll1Value(int value) {
  if (syncing_) return;
  ed_.view.ctl.HScroll1.value = value;
  HScroll1_Change(ed_);
  SyncFromModel();
}

void frm16x12::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  lv::LadderControls& c = ed_.view.ctl;
  // The new inner size must be in the model before Form_Resize lays out the controls from it.
  c.ScaleWidth = width();
  c.ScaleHeight = height();
  // During a sync the size comes from the model, and recording it here would write a half-finished
  // state back.
  if (!syncing_) RecordFrameGeometry();
  MeasureControls();
  Form_Resize(ed_);
  LayoutPageTabs(ed_, true, TabWidths());
  SyncFromModel();
}

void frm16x12::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Inside a subwindow the form hardly moves by itself; the subwindow's moves are recorded in
  // eventFilter.
  if (!syncing_ && !sub_) RecordFrameGeometry();
}

void frm16x12::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  lv::LadderControls& c = ed_.view.ctl;
  c.formVisible = true;
  c.ScaleWidth = width();
  c.ScaleHeight = height();
  if (!syncing_) RecordFrameGeometry();
  MeasureControls();
  Form_Resize(ed_);
  SyncFromModel();
}

void frm16x12::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // A spontaneous hide comes from the window system, as when the window is minimised, and leaves
  // the model's flag alone. The flag also stays while the frame is still visible.
  if (!event->spontaneous() && !Frame()->isVisible()) ed_.view.ctl.formVisible = false;
}

void frm16x12::closeEvent(QCloseEvent* event) {
  // A true result means the close was refused, so the window stays and shows whatever the question
  // changed.
  if (Form_QueryUnload(ed_)) {
    event->ignore();
    SyncFromModel();
    return;
  }
  Form_Unload(ed_);
  // Keeps the destructor from unloading the form a second time.
  unloaded_ = true;
  event->accept();
}

void frm16x12::keyPressEvent(QKeyEvent* event) {
  const int16_t key = VirtualKey(event->key());
  const int16_t shift = ShiftState(event->modifiers());
  // Keys without a code go to the base class, which lets them travel on to the parent.
  if (key != 0) {
    Form_KeyDown(key, shift);
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void frm16x12::wheelEvent(QWheelEvent* event) {
  const int delta = event->angleDelta().y();
  // A purely sideways turn has no vertical part and is left to others.
  if (delta == 0) {
    event->ignore();
    return;
  }
  const int32_t wParam = WheelParam(delta);
  // The wheel turns the pane that holds the cursor, not the one under the pointer.
  if (ed_.view.intCurPane == 2) MyVScroll2_Change(ed_, wParam);
  else MyVScroll1_Change(ed_, wParam);
  SyncFromModel();
  event->accept();
}

// Returning true keeps the event from the watched widget; false lets it through.
bool frm16x12::eventFilter(QObject* watched, QEvent* event) {
  if (watched == SSTab1 && PageTabEvent(event)) return true;
  if (watched == pbSplit2) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        pbSplit2_MouseDown(ed_);
        return true;
      case QEvent::MouseMove: {
        // The offset from the bar's top edge, in twips as the layout expects.
        const int y = static_cast<int>(static_cast<QMouseEvent*>(event)->position().y());
        // The bar has no mouse tracking, so moves come only while a button is held. An offset of 4
        // pixels is passed as 60 twips.
        pbSplit2_MouseMove(ed_, y * 15);
        SyncFromModel();
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
        pbSplit2_MouseUp(ed_);
        SyncFromModel();
        return true;
      default: break;
    }
  }
  // Taken from the bars so that the wheel does the same over them as over the grid, instead of
  // moving the bar under the pointer by Qt's own steps.
  if ((watched == VScroll1 || watched == VScroll2) && event->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
  }
  if (watched == sub_) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        // Only noted, not consumed: the event goes on to the subwindow. Changes made by a sync are
        // left out, as they come from the model.
        if (!syncing_) RecordFrameGeometry();
        break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}
