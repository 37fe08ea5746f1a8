/*
 * Shows the chart kept in ed_.sfc and turns keys, clicks, wheel turns and menu commands into calls
 * of the chart functions. Input on the canvas reaches the window through eventFilter, while
 * painting goes the other way: the canvas calls PaintChart, which draws from the shared state.
 * Commands and edits finish with RedrawSfc, which works out the visible cells and scroll ranges
 * again before the repaint. The scroll bars move view and cursor together, and syncing_ silences
 * their handlers while the bars are set from the state. Form_Load must size the cell grid before
 * anything is drawn.
 */
#include "editor/sfc/frmsfc.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPolygonF>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/core/toolicons.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/ladderview/pagetabs.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/sfc/construct.h"
#include "editor/sfc/sfcchart.h"
#include "editor/sfc/sfcdraw.h"
#include "editor/sfc/sfcedit.h"
#include "editor/sfc/sfcfile.h"
#include "editor/sfc/frmsfcentry.h"
#include "editor/sfc/sfcmonitor.h"
#include "editor/sfc/sfcpaint.h"
#include "editor/sfc/sfcstate.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include "platform/ui/screenfit.h"

namespace {

constexpr int kCell = kSfcCellSize;
// In twips, not pixels; Form_Resize converts it and applies it only while the window is neither
// minimised nor maximised.
constexpr int kMinWidthTwips = 2200;

// The surface the chart is painted on; the window paints it.
class SfcCanvas : public QWidget {
 public:
  explicit SfcCanvas(frmSFC& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("SfcCanvas"));
    // Qt does not clear the background for an opaque widget, so paintEvent has to cover the whole
    // surface, which the image of full size does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Painted on an image first, so that the cursor and the state marks
    // can be painted with XOR as on the original surface.
    QImage image(size(), QImage::Format_RGB32);
    // A new QImage has undefined content, and the XOR painting needs a known background.
    image.fill(Qt::white);
    {
      // The inner scope ends this painter before the image is drawn onto the widget.
      QPainter p(&image);
      window_.PaintChart(p, size());
    }
    QPainter out(this);
    out.drawImage(0, 0, image);
  }

 private:
  frmSFC& window_;
};

// The toolbar's tooltips (0 a separator) and the popup menu's items.
constexpr int kToolbarTips[15] = {8583, 8584, 8585, 0, 8586, 8587, 8588, 8589, 8590, 8591, 0, 8592, 8593, 0, 8594};
// The name is the action's object name, by which ApplyTexts finds the item again; the text is a
// resource number.
struct PopupText {
  const char* name;
  int text;
};
constexpr PopupText kPopupTexts[] = {
    {"mnuSfcFileOpen", kTextSfcOpen},         {"mnuSfcFileSave", kTextSaveItem},
    {"mnuSfcInsertRow", kTextInsertRowCtrlDown}, {"mnuSfcInsertCol", kTextInsertColumnCtrlRight},
    {"mnuSfcPrintPreview", kTextPrintPreview}, {"mnuSfcPrint", kTextPrintMenu},
};

// A missing setting reads as "0". Form_Load takes a width of 0 to mean that no place is known.
QString SettingValue(const char* key) {
  return settings::GetSetting(ProgramTitle(), QStringLiteral("SFC"), QString::fromLatin1(key), QStringLiteral("0"));
}

}  // namespace

frmSFC::frmSFC(Editor& ed, SfcWindowPlace& place, QMdiArea* mdi, QWidget* parent)
    : QWidget(parent), ed_(ed), place_(place) {
  setObjectName(QStringLiteral("frmSFC"));
  // Closing also destroys the window, so Form_Unload is reached from both closeEvent and the
  // destructor and guards itself with unloaded_.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QStringLiteral("SFC"));

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  // The buttons show pictures, each with its tooltip.
  Toolbar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Toolbar1->setIconSize(QSize(16, 16));
  // Buttons 4, 11 and 14 are separators; each button hands its key to the
  // chart's command dispatcher.
  const char* keys[15] = {"L", "S", "Q", "", "T", "H", "B", "U", "D", "V", "", "J", "R", "", "C"};
  constexpr ToolPicture kPictures[15] = {
      ToolPicture::SfcLadder,          ToolPicture::SfcState,
      ToolPicture::SfcStateTransition, ToolPicture::None,
      ToolPicture::SfcTransition,      ToolPicture::SfcSelectiveBranch,
      ToolPicture::SfcSelectiveJunction, ToolPicture::SfcSimultaneousBranch,
      ToolPicture::SfcSimultaneousJunction, ToolPicture::SfcVerticalLine,
      ToolPicture::None,               ToolPicture::SfcJump,
      ToolPicture::SfcReset,           ToolPicture::None,
      ToolPicture::SfcConvert};
  // The tooltips, keys and pictures are parallel arrays and must keep the same order; a tooltip of
  // 0 makes a separator. The object names count from 1, so the button at index 1 is Toolbar1_2,
  // and ApplyTexts builds the same names.
  for (int i = 0; i < 15; ++i) {
    if (kToolbarTips[i] == 0) {
      Toolbar1->addSeparator();
      continue;
    }
    QAction* a = Toolbar1->addAction(ToolIcon(kPictures[i]), QString());
    a->setObjectName(QStringLiteral("Toolbar1_%1").arg(i + 1));
    const QString key = QString::fromLatin1(keys[i]);
    connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
  }
  Toolbar1->addSeparator();
  // Undo and Redo stand outside the arrays, with the fixed object numbers 19 and 20 that
  // ApplyTexts also uses.
  for (int i : {19, 20}) {
    const QString key = QString::fromLatin1(i == 19 ? "Undo" : "Redo");
    QAction* a = Toolbar1->addAction(ToolIcon(i == 19 ? ToolPicture::Undo : ToolPicture::Redo), QString());
    a->setObjectName(QStringLiteral("Toolbar1_%1").arg(i));
    connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
  }

  canvas = new SfcCanvas(*this);
  // The canvas has the focus and the mouse, so its wheel, key and button events are handled in
  // this window's eventFilter.
  canvas->installEventFilter(this);
  VScroll1 = new QScrollBar(Qt::Vertical, this);
  VScroll1->setObjectName(QStringLiteral("VScroll1"));
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  // Without focus of their own the scroll bars cannot take the arrow and page keys away from the
  // canvas.
  VScroll1->setFocusPolicy(Qt::NoFocus);
  HScroll1->setFocusPolicy(Qt::NoFocus);
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { VScroll1_Change(v); });
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { HScroll1_Change(v); });

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  for (size_t i = 0; i < panels.size(); ++i) {
    panels[i] = new QLabel(StatusBar1);
    panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    if (i > 0) panels[i]->setAlignment(Qt::AlignCenter);
    StatusBar1->addWidget(panels[i], i == 0 ? 5 : 1);
  }

  auto* grid = new QHBoxLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  grid->addWidget(canvas, 1);
  grid->addWidget(VScroll1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Toolbar1);
  layout->addLayout(grid, 1);
  layout->addWidget(HScroll1);
  layout->addWidget(StatusBar1);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  // Only the interval is set here; MonitorStart starts the timer and MonitorStop stops it.
  Timer1->setInterval(250);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

  mnuSfcPopup = new QMenu(this);
  mnuSfcPopup->setObjectName(QStringLiteral("mnuSfcPopup"));
  // Items are created without text. ApplyTexts fills them in by object name, so it has to run
  // after the last item has been added.
  auto item = [this](const char* name, auto handler) {
    QAction* a = mnuSfcPopup->addAction(QString());
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, handler);
  };
  item("mnuSfcFileOpen", [this] { mnuSfcFileOpen_Click(); });
  item("mnuSfcFileSave", [this] { mnuSfcFileSave_Click(); });
  item("mnuSfcInsertRow", [this] { mnuSfcInsertRow_Click(); });
  item("mnuSfcInsertCol", [this] { mnuSfcInsertCol_Click(); });
  mnuSfcPopup->addSeparator()->setObjectName(QStringLiteral("mnuSfcBar1"));
  item("mnuSfcPrintPreview", [this] { mnuSfcPrintPreview_Click(); });
  item("mnuSfcPrint", [this] { mnuSfcPrint_Click(); });
  ApplyTexts();

  // The subwindow must exist before Form_Load, because Frame() then returns it and the saved place
  // is applied to it.
  if (mdi) sub_ = mdi->addSubWindow(this);
  Form_Load();
}

// Runs at construction and again on a language change. Widgets are looked up by object name, so
// renaming an action here or in the constructor alone would leave its text unset.
void frmSFC::ApplyTexts() {
  for (int i = 0; i < 15; ++i) {
    if (kToolbarTips[i] == 0) continue;
    if (auto* a = Toolbar1->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(i + 1))) {
      a->setText(GetResText(kToolbarTips[i]));
      a->setToolTip(GetResText(kToolbarTips[i]));
    }
  }
  for (int i : {19, 20})
    if (auto* a = Toolbar1->findChild<QAction*>(QStringLiteral("Toolbar1_%1").arg(i)))
      a->setText(GetResText(i == 19 ? kTextUndo : kTextRedo));
  for (const PopupText& p : kPopupTexts)
    if (auto* a = mnuSfcPopup->findChild<QAction*>(QString::fromLatin1(p.name))) a->setText(GetResText(p.text));
}

void frmSFC::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::LanguageChange) return;
  // The language switch: every text of the window from the new tables.
  ApplyTexts();
  // ApplyTexts covers only actions. The status panels are refreshed here and, for row and column,
  // by ShowSfcCursor.
  panels[1]->setText(GetResText(kTextOverwrite));
  ShowSfcCursor();
}

// Passing false keeps a failed save of the settings from being reported while the window is being
// destroyed.
frmSFC::~frmSFC() { Form_Unload(false); }

// Place, size, hiding and closing belong to the surrounding MDI subwindow when there is one, else
// to this widget itself.
QWidget* frmSFC::Frame() const { return sub_ ? static_cast<QWidget*>(sub_) : const_cast<frmSFC*>(this); }

void frmSFC::Form_Load() {
  ApplyUiFont(ed_, this);
  SfcState& s = ed_.sfc;
  s.blnSfcLoaded = true;
  s.intSfcCols = s.intSfcRows = 0;
  s.intRow = s.intCol = 0;
  s.intSfcLeftCol = s.intSfcTopRow = 0;
  s.intCursorPart = 0;
  // Height and width are the working size in cells. The width may later jump to intSfcMaxCols when
  // a conversion needs more columns.
  s.intSfcHeight = 192;
  s.intSfcWidth = 50;
  s.intSfcMaxCols = 150;
  // The full grid is allocated whatever the working size, and a chart held from before is dropped,
  // so each new window starts empty.
  s.udtSfcCells.assign(static_cast<size_t>(kSfcGridCols) * kSfcGridRows, typSfcCell{});
  ClearSfcChart(s);
  ResetStateRows(s);
  ClearStateUse(s);
  s.intStlBlockCap = 10;
  // Eleven entries for a capacity of 10: FindStepLadderBlocks needs one more for the end of the
  // last block.
  s.intStlBlockStart.assign(11, 0);
  // Measured after ApplyUiFont, and kept both here for painting and in the shared state.
  charH_ = QFontMetrics(canvas->font()).height();
  s.intCharH = static_cast<int16_t>(charH_);

  // The place: read once a run, before any place is known.
  if (place_.sngSfcWidth == 0) {
    place_.sngSfcTop = SettingValue("SfcTop").toDouble();
    place_.sngSfcLeft = SettingValue("SfcLeft").toDouble();
    place_.sngSfcWidth = SettingValue("SfcWidth").toDouble();
    place_.sngSfcHeight = SettingValue("SfcHeight").toDouble();
  }
  QWidget* frame = Frame();
  const QWidget* area = sub_ && sub_->mdiArea() ? sub_->mdiArea()->viewport() : nullptr;
  if (area) {
    // A saved corner that is negative or beyond the work area's far edge goes back to 0 for that
    // direction alone.
    if (place_.sngSfcTop < 0 || twips::ToPixels(static_cast<int>(place_.sngSfcTop)) > area->height()) place_.sngSfcTop = 0;
    if (place_.sngSfcLeft < 0 || twips::ToPixels(static_cast<int>(place_.sngSfcLeft)) > area->width()) place_.sngSfcLeft = 0;
  }
  if (place_.sngSfcWidth != 0) {
    frame->setGeometry(twips::ToPixels(static_cast<int>(place_.sngSfcLeft)),
                       twips::ToPixels(static_cast<int>(place_.sngSfcTop)),
                       twips::ToPixels(static_cast<int>(place_.sngSfcWidth)),
                       twips::ToPixels(static_cast<int>(place_.sngSfcHeight)));
  } else {
    // With no saved width the window opens at eight by six cells.
    frame->resize(8 * kCell, 6 * kCell);
  }
  // Whatever place was kept, the whole chart window stands inside the work
  // area, moved up or left before it is made smaller.
  if (area && !area->size().isEmpty())
    frame->setGeometry(screenfit::FitInside(frame->geometry(), QMargins(), area->rect()));
  panels[1]->setText(GetResText(kTextOverwrite));
  // When the window is opened during monitoring, the state marks and the repaint timer have to
  // start at once.
  if (ed_.monitorRun.blnMonitorRunning) MonitorStart();
}

void frmSFC::Form_Unload(bool sayUnsaved) {
  // A close event is followed by the destructor, so the second call must do nothing; otherwise the
  // place would be saved and onClosed called twice.
  if (unloaded_) return;
  unloaded_ = true;
  Timer1->stop();
  const QWidget* frame = Frame();
  // The window's place is the program's own keeping.
  QString why;
  // The order of the conditions matters. A minimised or maximised window writes nothing, so the
  // last saved place stays, and the message appears only when a save was tried, failed and may be
  // reported.
  if (!frame->isMinimized() && !frame->isMaximized() &&
      !settings::SaveSettings(ProgramTitle(), QStringLiteral("SFC"),
                              {{QStringLiteral("SfcTop"), QString::number(place_.sngSfcTop)},
                               {QStringLiteral("SfcLeft"), QString::number(place_.sngSfcLeft)},
                               {QStringLiteral("SfcWidth"), QString::number(place_.sngSfcWidth)},
                               {QStringLiteral("SfcHeight"), QString::number(place_.sngSfcHeight)}},
                              &why) &&
      sayUnsaved)
    SayUnsavedSettings(ed_, why, nullptr, SettingsWrite::Own);
  ed_.sfc.blnSfcLoaded = false;
  if (onClosed) onClosed();
}

void frmSFC::closeEvent(QCloseEvent* e) {
  Form_Unload();
  QWidget::closeEvent(e);
}

void frmSFC::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Form_Resize();
}

void frmSFC::Form_Resize() {
  QWidget* frame = Frame();
  if (frame->isMinimized()) return;
  // The place is recorded in twips and only in the normal state, so a maximised window does not
  // replace the size it had before.
  if (!frame->isMaximized()) {
    const int minWidth = twips::ToPixels(kMinWidthTwips);
    if (frame->width() < minWidth) frame->resize(minWidth, frame->height());
    const QRect g = frame->geometry();
    place_.sngSfcLeft = g.left() * twips::PerPixel;
    place_.sngSfcTop = g.top() * twips::PerPixel;
    place_.sngSfcWidth = g.width() * twips::PerPixel;
    place_.sngSfcHeight = g.height() * twips::PerPixel;
  }
  RedrawSfc();
}

void frmSFC::SetSfcScrollMax() {
  SfcState& s = ed_.sfc;
  // Changing a range can change the bar's value and emit valueChanged, which would move the cursor
  // as if the user had scrolled; syncing_ makes the handlers return at once.
  syncing_ = true;
  VScroll1->setRange(0, std::max(0, s.intSfcRows - s.intSfcVisRows));
  // The columns get one step more than the rows, so that the column after the last used one can be
  // scrolled into view. With 10 visible cells, 30 used rows give 0 to 20 and 30 used columns give
  // 0 to 21.
  HScroll1->setRange(0, std::max(0, s.intSfcCols - s.intSfcVisCols + 1));
  VScroll1->setPageStep(std::max<int>(1, s.intSfcVisRows));
  HScroll1->setPageStep(std::max<int>(1, s.intSfcVisCols));
  syncing_ = false;
  // A lowered maximum moves the view as the bar's own change would.
  if (s.intSfcTopRow > VScroll1->maximum()) VScroll1_Change(VScroll1->maximum());
  // The handler is called directly with syncing_ off, and it comes back here through RedrawSfc.
  // That inner call ends because the view then stands at the maximum.
  if (s.intSfcLeftCol > HScroll1->maximum()) HScroll1_Change(HScroll1->maximum());
  syncing_ = true;
  VScroll1->setValue(s.intSfcTopRow);
  HScroll1->setValue(s.intSfcLeftCol);
  syncing_ = false;
}

void frmSFC::RedrawSfc() {
  SfcState& s = ed_.sfc;
  // The division counts whole cells only; PaintChart adds the partly visible edge row and column
  // itself.
  s.intSfcVisCols = static_cast<int16_t>(canvas->width() / kCell);
  s.intSfcVisRows = static_cast<int16_t>(canvas->height() / kCell);
  HScroll1->setVisible(s.intSfcVisCols < s.intSfcWidth);
  VScroll1->setVisible(s.intSfcVisRows < s.intSfcHeight);
  // Must follow the visible counts above, from which the ranges and page steps are worked out.
  SetSfcScrollMax();
  ShowSfcCursor();
  canvas->update();
}

void frmSFC::ShowSfcCursor() {
  panels[2]->setText(GetResText(kTextRow) + QLatin1Char(' ') + QString::number(ed_.sfc.intRow));
  panels[3]->setText(GetResText(kTextCol) + QLatin1Char(' ') + QString::number(ed_.sfc.intCol));
  canvas->update();
}

void frmSFC::PaintChart(QPainter& painter, const QSize& size) {
  const SfcState& s = ed_.sfc;
  // Nothing is painted while not even one whole cell fits.
  if (s.intSfcVisCols <= 0 || s.intSfcVisRows <= 0) return;
  painter.setFont(canvas->font());
  // The cell grid: dotted lines in the colour of the work area.
  QPen dots(palette().color(QPalette::Mid), 1, Qt::DotLine);
  painter.setPen(dots);
  for (int i = 0; i <= s.intSfcVisRows; ++i) painter.drawLine(0, kCell * i, size.width(), kCell * i);
  for (int i = 1; i <= s.intSfcVisCols; ++i) painter.drawLine(kCell * i, 0, kCell * i, size.height());
  // The cells, the partly visible edge row and column included.
  SfcDrawOps ops;
  // The loops run one past the whole visible cells, so each index is also checked against the
  // working height and width.
  for (int i = 0; i <= std::min<int>(s.intSfcVisRows, s.intSfcHeight) && s.intSfcTopRow + i < s.intSfcHeight; ++i)
    for (int j = 0; j <= std::min<int>(s.intSfcVisCols, s.intSfcWidth) && s.intSfcLeftCol + j < s.intSfcWidth; ++j)
      DrawSfcCell(s, kCell * j, kCell * i, s.intSfcLeftCol + j, s.intSfcTopRow + i, s.intSfcLeftCol, charH_, ops);
  // The cells only collect drawing operations; they are painted together here, before the marks
  // and the cursor that go on top.
  PaintSfcOps(painter, ops, charH_);
  // Active states while monitoring.
  if (monitorOn_)
    for (const SfcStateMark& m : SfcVisibleStateMarks(ed_))
      if (m.on) PaintSfcPicture(painter, kPicCursor40, kCell * m.screenCol + 12.5, kCell * m.screenRow, true);
  // The cursor: XOR yellow, or while monitoring a frame.
  const double x = kCell * (s.intCol - s.intSfcLeftCol) + 12.5;
  // Vertical offsets of cursor parts 1 to 4 inside a cell, matching the limits in Form_MouseDown.
  // Part 0 shows no cursor, so its entry is not used.
  const double band[5] = {0, 0, 40, 55, 70};
  if (s.intCursorPart >= 1 && s.intCursorPart <= 4) {
    const double y = kCell * (s.intRow - s.intSfcTopRow) + band[s.intCursorPart];
    const bool box = s.intCursorPart == 1;
    // State marks use the same picture at the same place as part 1. A second XOR over an active
    // state would cancel its mark, so a plain frame is drawn while monitoring.
    if (monitorOn_) {
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(box ? QRectF(x - 1, y - 1, 63, 42) : QRectF(x, y, 61, 15));
    } else {
      PaintSfcPicture(painter, box ? kPicCursor40 : kPicCursor15, x, y, true);
    }
  }
}

// The member has the same name as the free function, so the call needs the leading :: to reach the
// conversion instead of itself.
void frmSFC::ConstructSFC() {
  ::ConstructSFC(ed_);
  RedrawSfc();
}

void frmSFC::HScroll1_Change(int value) {
  if (syncing_) return;
  SfcState& s = ed_.sfc;
  // The cursor moves with the view and keeps its place on the screen: at column 7 with left column
  // 5, scrolling to 8 puts it at column 10. This must be computed before intSfcLeftCol is
  // overwritten.
  s.intCol = static_cast<int16_t>(s.intCol + value - s.intSfcLeftCol);
  s.intSfcLeftCol = static_cast<int16_t>(value);
  RedrawSfc();
  // Scrolling brings other states onto the screen, so what the monitor reads has to be worked out
  // anew.
  if (ed_.monitorRun.blnMonitorRunning) UpdateNeedToComm(ed_);
}

void frmSFC::VScroll1_Change(int value) {
  if (syncing_) return;
  SfcState& s = ed_.sfc;
  // As with the columns, the old top row is needed here, so it is replaced only afterwards.
  s.intRow = static_cast<int16_t>(s.intRow + value - s.intSfcTopRow);
  s.intSfcTopRow = static_cast<int16_t>(value);
  RedrawSfc();
  if (ed_.monitorRun.blnMonitorRunning) UpdateNeedToComm(ed_);
}

void frmSFC::MyVScroll1_Change(int32_t wParam) {
  const int v = VScroll1->value();
  // A negative wParam scrolls down by two rows, any other up by two, both held within the bar's
  // range. Setting the value fires VScroll1_Change, which moves the cursor along and redraws.
  VScroll1->setValue(wParam < 0 ? std::min(v + 2, VScroll1->maximum()) : std::max(v - 2, VScroll1->minimum()));
}

void frmSFC::wheelEvent(QWheelEvent* e) {
  HandleWheel(e, [this](int32_t wParam) { MyVScroll1_Change(wParam); });
}

bool frmSFC::eventFilter(QObject* watched, QEvent* e) {
  if (watched == canvas && e->type() == QEvent::Wheel) {
    wheelEvent(static_cast<QWheelEvent*>(e));
    return true;
  }
  if (watched == canvas && e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    // Keypad keys carry an extra modifier. Without removing it, Form_KeyDown would match neither
    // its plain nor its Ctrl case for the keypad arrows.
    Form_KeyDown(k->key(), k->modifiers() & ~Qt::KeypadModifier);
    return true;
  }
  if (watched == canvas && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    Form_MouseDown(m->button(), m->position().toPoint());
    // The press is passed on to the canvas, whereas the wheel, key and double-click events end
    // here.
    return false;
  }
  if (watched == canvas && e->type() == QEvent::MouseButtonDblClick) {
    // No position is needed, because the first press of the double click has already set the
    // cursor through Form_MouseDown.
    Form_DblClick();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void frmSFC::contextMenuEvent(QContextMenuEvent* e) {
  if (ed_.monitorRun.blnMonitorRunning) return;
  // The chart file's Open and Save are kept out of the popup.
  for (const char* name : {"mnuSfcFileOpen", "mnuSfcFileSave"})
    mnuSfcPopup->findChild<QAction*>(QString::fromLatin1(name))->setVisible(false);
  // The two print items appear only when their callback has been set, as their handlers do nothing
  // without one.
  mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrintPreview"))->setVisible(bool(openPrintPreview));
  mnuSfcPopup->findChild<QAction*>(QStringLiteral("mnuSfcPrint"))->setVisible(bool(printChart));
  mnuSfcPopup->popup(e->globalPos());
}

void frmSFC::MonitorStart() {
  // While this flag is set PaintChart draws the active states and shows the cursor as a frame.
  monitorOn_ = true;
  Timer1->start();
  // The states on the screen are read from the next monitor step on.
  if (ed_.monitorRun.blnMonitorRunning) UpdateNeedToComm(ed_);
  canvas->update();
}

void frmSFC::MonitorStop() {
  monitorOn_ = false;
  Timer1->stop();
  canvas->update();
}

// A repaint is enough, because PaintChart asks for the current state marks each time.
void frmSFC::Timer1_Timer() { canvas->update(); }

void frmSFC::mnuSfcFileOpen_Click() {
  // The chart is redrawn only when the file function reports success.
  if (::mnuSfcFileOpen_Click(ed_)) RedrawSfc();
}

void frmSFC::mnuSfcFileSave_Click() { ::mnuSfcFileSave_Click(ed_); }

void frmSFC::mnuSfcPrintPreview_Click() {
  if (openPrintPreview) openPrintPreview();
}

void frmSFC::mnuSfcPrint_Click() {
  if (printChart) printChart();
}

// ---- editing ----

void frmSFC::ShowSfcEntry() {
  frmSfcEntry dialog(ed_, this);
  dialog.setModal(true);
  dialog.exec();
}

void frmSFC::Toolbar1_ButtonClick(const QString& key) {
  RunCommand(key);
}

void frmSFC::RunCommand(const QString& key) {
  const bool converted = SfcCommand(ed_, key, *this);
  RedrawSfc();
  // Converted into the ladder: the chart stays loaded, the ladder shows.
  if (converted) Frame()->hide();
}

void frmSFC::Form_KeyDown(int key, Qt::KeyboardModifiers shift) {
  SfcState& s = ed_.sfc;
  const bool monitoring = ed_.monitorRun.blnMonitorRunning;
  // The modifiers must match exactly: Ctrl alone or none at all. A key pressed with Shift or a
  // mixture is ignored.
  if (shift == Qt::ControlModifier) {
    switch (key) {
      case Qt::Key_Home: SfcCursorFirst(s); break;
      case Qt::Key_End: SfcCursorLast(s); break;
      // Inserting is blocked while monitoring, and these cases return because the handler redraws
      // by itself. Cases that break go on to the redraw below.
      case Qt::Key_Down: if (!monitoring) mnuSfcInsertRow_Click(); return;
      case Qt::Key_Right: if (!monitoring) mnuSfcInsertCol_Click(); return;
      default: return;
    }
    RedrawSfc();
    return;
  }
  if (shift != Qt::NoModifier) return;
  switch (key) {
    // Closing unloads the window, so this case returns instead of going on to the redraw.
    case Qt::Key_Escape: Frame()->close(); return;
    case Qt::Key_Home: SfcCursorHome(s); break;
    case Qt::Key_End: SfcCursorEnd(s); break;
    case Qt::Key_Up: SfcCursorUp(s); break;
    case Qt::Key_Down: SfcCursorDown(s); break;
    case Qt::Key_Left: SfcCursorLeft(s); break;
    case Qt::Key_Right: SfcCursorRight(s); break;
    // The page keys only set the scroll bar; VScroll1_Change then moves view and cursor together
    // by the same number of rows.
    case Qt::Key_PageUp: VScroll1->setValue(std::max(0, VScroll1->value() - VScroll1->pageStep())); break;
    case Qt::Key_PageDown:
      VScroll1->setValue(std::min(VScroll1->maximum(), VScroll1->value() + VScroll1->pageStep()));
      break;
    case Qt::Key_Insert: break;  // one edit mode only: the panel keeps "Overwrite"
    case Qt::Key_Delete:
      if (monitoring) return;
      SfcDeleteKey(s);
      break;
    default:
      // Commands would change the chart, so while monitoring only moving, paging and closing
      // remain available.
      if (monitoring) return;
      // The letter keys name their commands; other keys only mark the chart.
      if (key >= 0x20 && key <= 0x7E) RunCommand(QString(QChar(key)).toUpper());
      return;
  }
  RedrawSfc();
}

void frmSFC::Form_DblClick() {
  if (ed_.monitorRun.blnMonitorRunning) return;
  SfcDoubleClick(ed_.sfc, *this);
  RedrawSfc();
}

void frmSFC::Form_MouseDown(Qt::MouseButton button, const QPoint& pos) {
  // While monitoring there is no popup menu, so a right click then moves the cursor like a left
  // one.
  if (button == Qt::RightButton && !ed_.monitorRun.blnMonitorRunning) return;  // the popup menu
  SfcState& s = ed_.sfc;
  int screenCol = pos.x() / kCell;
  int col = s.intSfcLeftCol + screenCol;
  // A click to the right of the working area counts for its last column, and one below it for its
  // last row.
  if (col > s.intSfcWidth - 1) col = s.intSfcWidth - 1;
  const int y = pos.y();
  int row = s.intSfcTopRow + y / kCell;
  if (row > s.intSfcHeight - 1) row = s.intSfcHeight - 1;
  const int r = y % kCell;
  // Splits the cell into the four cursor parts: up to 39 is part 1, 40 to 54 part 2, 55 to 69 part
  // 3 and the rest part 4, so an offset of 45 gives part 2. It is set before the ladder lookup
  // below, which uses it.
  if (r >= 0) s.intCursorPart = static_cast<int16_t>(r < 40 ? 1 : r < 55 ? 2 : r < 70 ? 3 : 4);
  // The ladder rows behind the cell, while the window is neither minimised
  // nor maximised; the chart keeps the focus.
  const QWidget* frame = Frame();
  int ladderColumn = 0, ladderRow = 0;
  if (!frame->isMinimized() && !frame->isMaximized() &&
      SfcCellLadderPlace(ed_, col, row, s.intCursorPart, ladderColumn, ladderRow)) {
    GotoRow(ed_, static_cast<int16_t>(ladderRow), static_cast<int16_t>(ladderColumn));
    canvas->setFocus();
  }
  s.intCol = static_cast<int16_t>(col);
  s.intRow = static_cast<int16_t>(row);
  ShowSfcCursor();
}

void frmSFC::mnuSfcInsertRow_Click() {
  // Checked here as well as in Form_KeyDown, because the popup item calls this handler directly.
  if (ed_.monitorRun.blnMonitorRunning) return;
  SfcInsertRowAtCursor(ed_.sfc);
  RedrawSfc();
}

void frmSFC::mnuSfcInsertCol_Click() {
  if (ed_.monitorRun.blnMonitorRunning) return;
  SfcInsertColumnAtCursor(ed_.sfc);
  RedrawSfc();
}
