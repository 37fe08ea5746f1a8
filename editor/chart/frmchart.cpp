/*
 * Shows one chart document in a window: curves are drawn into a stored picture, and the canvas
 * paints that picture with axis labels, cursor line and readout boxes on top. Commands, keys and
 * the scroll bar change the document's view or samples and then call LayoutAndRedraw, which
 * rebuilds the axes, scales and picture together. While sampling runs, a timer asks the sampling
 * code for a result, and new samples are added to the existing picture without a full redraw.
 * Closing, by the user or by a tick, goes through the document's close query first.
 */
#include "editor/chart/frmchart.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/chart/chartfile.h"
#include "editor/chart/chartsampling.h"
#include "editor/chart/chartstate.h"
#include "editor/chart/chartview.h"
#include "editor/chart/frmchartconfig.h"
#include "editor/chart/frmchartlist.h"
#include "editor/core/linkstate.h"
#include "editor/print/printerpage.h"
#include "editor/print/printwindows.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/files/document.h"
#include "editor/files/textio.h"
#include "editor/ladderview/ladderpainter.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "protocol/linkport.h"
#include "platform/vb.h"
#include "platform/filesave.h"

namespace {

// The margins, in pixels, hold the axis labels that paintEvent draws around the plot: a canvas 720
// wide leaves 720 - 50 - 50 = 620 columns for the curves.
constexpr int kPlotLeft = 50;
constexpr int kPlotTop = 5;
constexpr int kPlotRightMargin = 50;
constexpr int kPlotBottomMargin = 30;
constexpr int kGridColour = 0x808080;
const QString kDccFilter = QStringLiteral("*.DCC|*.DCC|*.*|*.*");

// Each command's text: its number in the tables and what follows it.
struct ChartActionText {
  const char* name;
  int text;
  const char* more;
};
// The names must match the object names given in BuildMenus, since ApplyTexts looks the actions up
// by them and passes over a name it does not find.
constexpr ChartActionText kChartActionTexts[] = {
    {"mnuFileOpen", kTextOpen, "..."},   {"mnuFileSave", kTextSave, "..."},
    {"mnuPrint", kTextPrintMenu, ""},    {"mnuExit", kTextExitMenu, ""},
    {"mnuConfig2", kTextSetup, "..."},   {"mnuConfigReg", kTextConfigRange, "..."},
    {"mnuStart", kTextStart, ""},        {"mnuStop", kTextStop, ""},
    {"mnuZoomOut", kTextZoomOut, ""},    {"mnuZoomIn", kTextZoomIn, ""},
    {"mnuClear", kTextClear, ""},        {"mnuList", kTextList, "..."},
    {"mnuPlcRun", kTextPlcRun, ""},      {"mnuPlcStop", kTextPlcStop, ""},
    {"mnuRedraw2", kTextRedrawDetail, ""}, {"mnuZoom_All", kTextAll, ""},
    {"mnuShowDot", 2149, ""},            {"mnuShowLine", 2150, ""},
    {"mnuShowFill", 2151, ""},
};

}  // namespace

// --- The canvas -----------------------------------------------------------

ChartCanvas::ChartCanvas(frmChart& owner) : QWidget(&owner), owner_(owner) {
  setObjectName(QStringLiteral("ChartCanvas"));
  setMinimumSize(120, 80);
}

// The picture has exactly the plot's size, so a new canvas size needs a new picture and not just a
// repaint.
void ChartCanvas::resizeEvent(QResizeEvent*) { owner_.LayoutAndRedraw(); }

void ChartCanvas::mousePressEvent(QMouseEvent* e) {
  const QRect plot = owner_.PlotRect();
  if (!plot.contains(e->position().toPoint())) return;
  if (e->button() == Qt::RightButton) {
    owner_.mnuPopMenu_->popup(e->globalPosition().toPoint());
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  // A readout box is dragged up and down by its frame or text.
  const QPoint at = e->position().toPoint();
  // Both boxes are where the last paint put them. The cursor box is tested first, so it takes the
  // drag where the two overlap.
  if (curBox.contains(at) || nowBox.contains(at)) {
    if (curBox.contains(at)) {
      dragging_ = &curTop;
    } else {
      // A negative nowTop means the box still follows the cursor box. Its present offset is stored
      // before the drag, or the box would jump to the plot's top on the first move.
      if (nowTop < 0) nowTop = nowBox.top() - plot.top();
      dragging_ = &nowTop;
    }
    dragFrom_ = at.y();
    return;
  }
  // The cursor goes to the clicked sample, also beyond the latest one.
  ChartDoc& c = owner_.Doc();
  // Pixels from the plot's left edge become samples: at 2 samples per pixel, with the view
  // starting at 1000, a click 100 pixels in gives 2 * 100 + 1000 = 1200.
  c.lngCursor = static_cast<int32_t>(
      vb::RoundHalfEven(owner_.scales_.samplesPerPixel * (e->position().x() - plot.left()) + c.lngViewStart));
  c.lngIntervalL = c.lngCursor;
  int listed = 0;
  owner_.cursorText_ = CursorReadout(c, listed);
  update();
}

void ChartCanvas::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_ || !(e->buttons() & Qt::LeftButton)) return;
  const int y = e->position().toPoint().y();
  *dragging_ = std::max(1, *dragging_ + y - dragFrom_);
  // The reference point follows the mouse, so each move adds only its own distance: from 100 to
  // 107 the box goes down by 7. It also follows while the offset is held at 1.
  dragFrom_ = y;
  update();
}

void ChartCanvas::mouseReleaseEvent(QMouseEvent*) { dragging_ = nullptr; }

// Draws in layers, the stored picture first and the readout boxes last, so that the boxes cover
// curves and cursor. It also records the box rectangles that mousePressEvent tests.
void ChartCanvas::paintEvent(QPaintEvent*) {
  QPainter p(this);
  ChartDoc& c = owner_.Doc();
  p.fillRect(rect(), Colour(c.lngColorBK));
  const QRect plot = owner_.PlotRect();
  p.drawImage(plot.topLeft(), owner_.Picture1());
  const ChartAxes& a = owner_.Axes();
  const QFontMetrics fm = p.fontMetrics();
  const int bottom = plot.top() + a.bottomRow;
  // Time axis: ticks below the plot and a label centred 3 pixels right of each.
  p.setPen(Colour(c.lngColorTime));
  for (size_t i = 0; i < a.time.size(); ++i) {
    // Each tick is rounded from its own product, so rounding errors do not add up: at 61.7 pixels
    // a division, tick 10 is at 617, not at 10 * 62 = 620.
    const int x = plot.left() + static_cast<int>(vb::RoundHalfEven(i * a.pixelsPerDivision));
    p.drawLine(x, bottom, x, bottom + 5);
    const int w = fm.horizontalAdvance(a.time[i].text);
    p.drawText(x + 3 - w / 2, bottom + 5 + fm.ascent(), a.time[i].text);
    // The time unit is written once, 2 pixels after the last label.
    if (i + 1 == a.time.size()) p.drawText(x + 3 - w / 2 + w + 2, bottom + 5 + fm.ascent(), c.strTimeUnit);
  }
  // Value axes: right-aligned labels on the left, left-aligned on the right.
  p.setPen(Colour(c.lngColorTemp));
  for (const ChartLabel& l : a.left) {
    const int y = plot.top() + l.at;
    p.drawLine(plot.left(), y, plot.left() - 5, y);
    // The label field is 35 pixels wide from x = 8, so right-aligned text ends just short of the
    // tick, which runs from 50 to 45.
    p.drawText(QRect(8, y - 6, 35, fm.height()), Qt::AlignRight | Qt::AlignTop, l.text);
  }
  p.setPen(Colour(c.lngColorDuty));
  for (const ChartLabel& l : a.right) {
    const int y = plot.top() + l.at;
    p.drawLine(plot.right(), y, plot.right() + 5, y);
    p.drawText(plot.right() + 9, y - 6 + fm.ascent(), l.text);
  }
  // The cursor line and the readouts at the plot's right edge.
  const ChartScales s = ComputeScales(c, plot.width(), plot.height());
  p.setPen(Colour(c.lngColorCursor));
  // This is the reverse of the click's calculation: sample 1200 in a view from 1000 at 2 samples
  // per pixel lies at 100. It stays fractional, unlike the ticks.
  const double cx = (c.lngCursor - c.lngViewStart) / s.samplesPerPixel;
  p.drawLine(QPointF(plot.left() + cx, plot.top()), QPointF(plot.left() + cx, plot.bottom()));
  QStringList boxes{owner_.CursorText()};
  // The second box appears only while the document's timer flag is set and there is a latest
  // sample to tell of.
  if (c.blnTimer && !owner_.LatestText().isEmpty()) boxes << owner_.LatestText();
  int top = plot.top() + curTop;
  curBox = nowBox = QRect();
  for (const QString& text : boxes) {
    // curBox was reset just above and is filled by the first pass, so a box that is no longer null
    // marks the second pass.
    const bool now = !curBox.isNull();
    if (now && nowTop >= 0) top = plot.top() + nowTop;
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int w = 96;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l) + 24);
    // One line of extra height is shared above and below the text: 3 lines at a font height of 15
    // give a box of 60, with the text starting 7 below its top.
    const QRect box(plot.right() - w - 1, top, w, fm.height() * (int(lines.size()) + 1));
    (now ? nowBox : curBox) = box;
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(box);
    int y = box.top() + fm.height() / 2;
    for (const QString& l : lines) {
      p.drawText(box.left() + 20, y + fm.ascent(), l);
      y += fm.height();
    }
    // The next box goes directly below this one unless a drag has given it a place of its own.
    top = box.bottom() + 1;
  }
}

// --- The window -----------------------------------------------------------

frmChart::frmChart(Editor& ed, CommDispatcher* dispatcher, int16_t slot, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ed_(ed), disp_(dispatcher), doc_(std::make_unique<ChartDoc>(ed, slot)) {
  setObjectName(QStringLiteral("frmChart"));
  // An accepted close deletes the window, which clears the guarded pointer ChartSlots holds for
  // it.
  setAttribute(Qt::WA_DeleteOnClose);
  // The window is at least 4000 x 3000 twips.
  setMinimumSize(4000 / 15, 3000 / 15);
  // The document is loaded before the menus are built, because BuildMenus sets the check marks
  // from its flags.
  LoadChart(*doc_);
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  HScroll1 = new QScrollBar(Qt::Horizontal, central);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));
  canvas = new ChartCanvas(*this);
  canvas->setParent(central);
  layout->addWidget(HScroll1);
  layout->addWidget(canvas, 1);
  setCentralWidget(central);
  BuildMenus();
  ApplyTexts();
  ApplyUiFont(ed_, this);
  HScroll1->setMinimum(0);
  HScroll1->setMaximum(ScrollMaximum(*doc_));
  HScroll1->setFocusPolicy(Qt::NoFocus);
  canvas->setFocusPolicy(Qt::StrongFocus);
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) {
    // SyncScrollBar sets the bar from the view. Without this test the bar's coarser value, counted
    // in units of several samples, would be written back and shift the view.
    if (blnScrollSync_) return;
    ScrollBarChanged(*doc_, v, HScroll1->pageStep());
    LayoutAndRedraw();
  });
  // A factor of 1 keeps the span about as it is but brings it to whole divisions.
  ZoomByFactor(*doc_, 1);
  TimeBaseApplied();
  // The interval is only how often the tick is asked. Whether a sample is due is decided in
  // ChartTimerTick, which answers NotDue in between.
  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  resize(720, 460);
  LayoutAndRedraw();
}

frmChart::~frmChart() { Timer1.stop(); }

// Without a menu the action goes straight onto the menu bar. It starts with no text; ApplyTexts or
// TimeBaseApplied fills that in later by looking up its name.
QAction* frmChart::AddAction(QMenu* menu, const QString& name, std::function<void()> run) {
  QAction* a = menu ? menu->addAction(QString()) : menuBar()->addAction(QString());
  a->setObjectName(name);
  // The chart's commands (and the link they drive) ask and tell over the chart.
  connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
    const msgbox::OwnerScope over(this);
    run();
  });
  actions_.insert(name, a);
  return a;
}

void frmChart::SetEnabled(const QString& name, bool on) {
  if (QAction* a = actions_.value(name)) a->setEnabled(on);
}

void frmChart::BuildMenus() {
  QMenu* file = menuBar()->addMenu(QString());
  file->setObjectName(QStringLiteral("mnuFile"));
  mnuFile_ = file;
  AddAction(file, QStringLiteral("mnuFileOpen"), [this] { mnuFileOpen_Click(); });
  AddAction(file, QStringLiteral("mnuFileSave"), [this] { mnuFileSave_Click(); });
  AddAction(file, QStringLiteral("mnuPrint"), [this] { mnuPrint_Click(); });
  file->addSeparator();
  AddAction(file, QStringLiteral("mnuExit"), [this] { close(); });
  AddAction(nullptr, QStringLiteral("mnuConfig2"), [this] { mnuConfigReg_Click(); });
  AddAction(nullptr, QStringLiteral("mnuConfigReg"), [this] { mnuConfigReg_Click(); });
  AddAction(nullptr, QStringLiteral("mnuStart"), [this] { mnuStart_Click(); });
  AddAction(nullptr, QStringLiteral("mnuStop"), [this] { mnuStop_Click(); });
  AddAction(nullptr, QStringLiteral("mnuZoomOut"), [this] { mnuZoomOut_Click(); });
  AddAction(nullptr, QStringLiteral("mnuZoomIn"), [this] { mnuZoomIn_Click(); });
  AddAction(nullptr, QStringLiteral("mnuClear"), [this] { mnuClear_Click(); });
  AddAction(nullptr, QStringLiteral("mnuList"), [this] { mnuList_Click(); });
  AddAction(nullptr, QStringLiteral("mnuPlcRun"), [this] { mnuPlcRun_Click(); });
  AddAction(nullptr, QStringLiteral("mnuPlcStop"), [this] { mnuPlcStop_Click(); });
  // The pop menu of a right click on the plot.
  mnuPopMenu_ = new QMenu(this);
  QMenu* view = mnuPopMenu_;
  AddAction(view, QStringLiteral("mnuRedraw2"), [this] { mnuRedraw_Click(); });
  QMenu* rough = view->addMenu(QString());
  rough->setObjectName(QStringLiteral("mnuViewRough"));
  mnuRough_ = rough;
  // The span in each name is the key by which TimeBaseApplied finds the item again to set its text
  // and visibility, so both lists of spans must agree.
  for (int32_t units : {50, 100, 500, 1000, 5000})
    AddAction(rough, QStringLiteral("mnuZoom_%1").arg(units), [this, units] { mnuZoom_Click(units); });
  AddAction(rough, QStringLiteral("mnuZoom_All"), [this] { mnuZoom_Click(0); });
  view->addSeparator();
  struct Toggle {
    const char* name;
    bool ChartDoc::*flag;
  };
  for (const Toggle& t : {Toggle{"mnuShowDot", &ChartDoc::blnShowDot}, Toggle{"mnuShowLine", &ChartDoc::blnShowLine},
                          Toggle{"mnuShowFill", &ChartDoc::blnShowFill}}) {
    QAction* a = AddAction(view, QString::fromLatin1(t.name), [this, flag = t.flag] {
      // A unique_ptr has no ->* operator, so the member pointer is applied to the raw pointer.
      doc_.get()->*flag = !(doc_.get()->*flag);
      LayoutAndRedraw();
    });
    a->setCheckable(true);
    a->setChecked(doc_.get()->*t.flag);
    // A checkable action flips its own mark when clicked. This second connection runs after the
    // handler above, as Qt calls slots in the order they were connected, and sets the mark from
    // the flag itself.
    connect(a, &QAction::triggered, a, [this, a, flag = t.flag] { a->setChecked(doc_.get()->*flag); });
  }
  // Stop, the zooms, Clear and List wait for samples (Start, Open).
  for (const char* n : {"mnuStop", "mnuZoomIn", "mnuZoomOut", "mnuClear", "mnuList"})
    SetEnabled(QString::fromLatin1(n), false);
}

QRect frmChart::PlotRect() const {
  // The lower limits keep the plot from becoming empty, so the picture always has a valid size.
  // The canvas's minimum of 120 x 80 gives 20 x 45.
  const int w = std::max(canvas->width() - kPlotLeft - kPlotRightMargin, 1);
  const int h = std::max(canvas->height() - kPlotTop - kPlotBottomMargin, 2);
  return QRect(kPlotLeft, kPlotTop, w, h);
}

void frmChart::LayoutAndRedraw() {
  // Resize events and scroll bar changes can call this again during a redraw, and the constructor
  // can cause calls before the canvas is set.
  if (blnRedrawBusy_ || !canvas) return;
  blnRedrawBusy_ = true;
  ChartDoc& c = *doc_;
  const QRect plot = PlotRect();
  // Axes and scales are kept for later use: painting, clicks and DrawNewSample rely on them
  // matching the picture, so the three are renewed together.
  axes_ = LayoutAxes(c, plot.width(), plot.height());
  scales_ = ComputeScales(c, plot.width(), plot.height());
  picture_ = QImage(plot.size(), QImage::Format_RGB32);
  picture_.fill(Colour(c.lngColorBK));
  QPainter p(&picture_);
  // The frame, the grid and the reference lines.
  p.setPen(Colour(c.lngColorTime));
  p.drawLine(0, axes_.bottomRow, plot.width(), axes_.bottomRow);
  p.drawLine(0, 0, plot.width(), 0);
  p.drawLine(0, 0, 0, axes_.bottomRow);
  p.drawLine(plot.width() - 1, 0, plot.width() - 1, axes_.bottomRow);
  p.setPen(QPen(Colour(kGridColour), 1, c.blnGridLineType ? Qt::SolidLine : Qt::DotLine));
  for (int x : axes_.vGrid) p.drawLine(x, 0, x, plot.height());
  for (int y : axes_.hGrid) p.drawLine(0, y, plot.width(), y);
  for (const ChartRefRow& r : ReferenceRows(c, scales_)) {
    p.setPen(Colour(r.color));
    p.drawLine(0, r.y, plot.width(), r.y);
  }
  // The curves.
  const ChartRedraw redraw = FullRedraw(c, scales_);
  for (const ChartCurve& curve : redraw.curves) {
    p.setPen(Colour(curve.color));
    // The loop starts at 1 because each line needs the point before it.
    for (size_t i = 1; i < curve.points.size(); ++i) {
      if (c.blnShowDot) p.drawPoint(curve.points[i]);
      if (c.blnShowLine) p.drawLine(curve.points[i - 1], curve.points[i]);
    }
  }
  p.end();
  int listed = 0;
  cursorText_ = CursorReadout(c, listed);
  // This runs while the busy flag is still set, so setting the bar cannot start another redraw.
  SyncScrollBar();
  HScroll1->setSingleStep(axes_.smallChange);
  SetEnabled(QStringLiteral("mnuRedraw2"), redraw.redrawDetailEnabled);
  blnRedrawBusy_ = false;
  canvas->update();
}

// Adds just the new sample's segments, using the scales of the last full redraw, so that the new
// pieces line up with the curves already in the picture.
void frmChart::DrawNewSample(int32_t index) {
  ChartDoc& c = *doc_;
  QPainter p(&picture_);
  for (const ChartSegment& s : NewSampleSegments(c, scales_, index)) {
    p.setPen(Colour(s.color));
    if (c.blnShowDot) p.drawPoint(s.to);
    if (c.blnShowLine) p.drawLine(s.from, s.to);
  }
  p.end();
  latestText_ = LatestReadout(c, index);
  canvas->update();
}

// --- Sampling ---------------------------------------------------------------

void frmChart::mnuStart_Click() {
  // mnuConfigReg_Click returns true when the dialog changed nothing, and Start then gives up.
  // After a change it goes on to the link.
  ChartDoc& c = *doc_;
  // Without a register to sample the configuration comes first.
  if (!ChartHasSampledChannel(c) && mnuConfigReg_Click()) return;
  // With a dispatcher, its check must succeed before the port is used. Without one the check is
  // skipped.
  if (disp_ && !disp_->MP_CommMonitorPage()) return;
  LinkPort* port = ed_.comm.ops.objCommPort;
  if (!port) return;
  ChartTickResult first;
  const ChartStart r = ChartStartSampling(c, *port, ed_.link.strStNo, first);
  // Starting can already deliver a sample, before any timer tick, so it is drawn here. This holds
  // even when that sample fills the store and r is not Started.
  if (first.kind == ChartTick::Sampled || first.kind == ChartTick::Full) DrawNewSample(first.sample);
  if (r == ChartStart::Full) SamplingEnded();
  if (r != ChartStart::Started) return;
  // Open stays off while sampling runs, since it would replace the samples the timer is adding to.
  SetEnabled(QStringLiteral("mnuStart"), false);
  SetEnabled(QStringLiteral("mnuFileOpen"), false);
  for (const char* n : {"mnuStop", "mnuZoomIn", "mnuZoomOut", "mnuClear", "mnuList"})
    SetEnabled(QString::fromLatin1(n), true);
  canvas->nowTop = -1;  // the latest-sample box starts below the cursor box
  Timer1.start();
  canvas->update();
}

bool frmChart::mnuConfigReg_Click() {
  ed_.chart.intChartSlot = doc_->intChartSlot;
  frmChartConfig3 dialog(*doc_, this);
  dialog.exec();
  // Note the sense of the result: true means nothing was changed, false means the new
  // configuration has been applied and drawn.
  if (dialog.blnChartConfigUnchanged) return true;
  ApplyTimeBase(*doc_, dialog.Period());
  // If the table is now shorter than the view, the whole table is shown: a view of 4000 to 8000
  // with a table of 5000 becomes 0 to 5000.
  if (doc_->lngViewEnd > doc_->lngTabSize) {
    doc_->lngViewStart = 0;
    doc_->lngViewEnd = doc_->lngTabSize;
  }
  TimeBaseApplied();
  LayoutAndRedraw();
  return false;
}

// The common end for a full store, whether Start or a later tick reports it.
void frmChart::SamplingEnded() {
  Timer1.stop();
  SetEnabled(QStringLiteral("mnuStop"), false);
  SetEnabled(QStringLiteral("mnuFileOpen"), true);
  latestText_.clear();
  canvas->update();
}

void frmChart::Timer1_Timer() {
  // A tick's boxes, and those of the link it reads, open over the chart.
  const msgbox::OwnerScope over(this);
  LinkPort* port = ed_.comm.ops.objCommPort;
  const ChartTickResult r = ChartTimerTick(*doc_, port, ed_.link.strStNo);
  // ChartTimerTick has done the reading and changed the document. What is left here is to bring
  // the timer, the menus and the picture into line with its result.
  switch (r.kind) {
    case ChartTick::LinkLost:
      SetEnabled(QStringLiteral("mnuStart"), true);
      SetEnabled(QStringLiteral("mnuFileOpen"), true);
      if (r.linkLostWhileSampling) {
        latestText_.clear();
        canvas->update();
        // A failed reply the link has reported leaves the link as it was
        // (the next Start works): the chart only stops. The chart says the
        // link is lost only when it is, when its port is gone.
        if (!port || !port->IsOpen()) {
          ShowMessage(GetResText(kTextChartLinkLost), msgbox::Exclamation, windowTitle());
          raise();
          activateWindow();
        }
      }
      return;
    case ChartTick::ReadFailed: return;
    case ChartTick::Stopped: Timer1.stop(); return;
    // A close query that answered -1 left the window open until sampling had stopped. This tick
    // carries out the close, which asks the query again through closeEvent.
    case ChartTick::Unload:
      Timer1.stop();
      close();
      return;
    case ChartTick::NotDue: return;
    case ChartTick::Sampled:
      DrawNewSample(r.sample);
      // A failed read inside the tick has switched the timer off.
      if (!doc_->blnTimerOn) Timer1.stop();
      return;
    // The sample that filled the store is still a valid one, so it is drawn before sampling is
    // ended.
    case ChartTick::Full:
      DrawNewSample(r.sample);
      SamplingEnded();
      return;
  }
}

void frmChart::mnuStop_Click() {
  // Nothing is stopped before the answer, so Cancel leaves the sampling as it was.
  if (ShowMessage(GetResText(kTextSureStop), msgbox::OKCancel, windowTitle()) == msgbox::Cancel) return;
  SetEnabled(QStringLiteral("mnuStart"), true);
  ChartStopSampling(*doc_);
  SetEnabled(QStringLiteral("mnuFileOpen"), true);
  Timer1.stop();
  latestText_.clear();
  canvas->update();
}

void frmChart::mnuClear_Click() {
  if (ShowMessage(GetResText(kTextSureClear), msgbox::OKCancel, windowTitle()) == msgbox::Cancel) return;
  ClearChart(*doc_);
  LayoutAndRedraw();
}

void frmChart::mnuPlcRun_Click() {
  if (disp_) disp_->MP_PlcRun();
}

void frmChart::mnuPlcStop_Click() {
  if (disp_) disp_->MP_PlcStop();
}

// --- The chart file -----------------------------------------------------------

void frmChart::FileCaption(const QString& path) {
  // SplitPath gives back both parts, but only the file name is kept, for the title.
  QString folder;
  SplitPath(path, folder, captionFile_);
  ApplyTexts();
}

void frmChart::ApplyTexts() {
  // The title names the chart's file once it has one, else the slot.
  const QString title = GetResText(kTextDataCollectionChart);
  // Slots count from 0 and the title from 1, so slot 0 reads as chart 1.
  setWindowTitle(captionFile_.isEmpty() ? title + QLatin1Char(' ') + QString::number(doc_->intChartSlot + 1)
                                        : title + QStringLiteral(" (") + captionFile_ + QLatin1Char(')'));
  if (mnuFile_) mnuFile_->setTitle(GetResText(kTextFile));
  if (mnuRough_) mnuRough_->setTitle(GetResText(kTextViewRoughDiv));
  for (const ChartActionText& t : kChartActionTexts)
    if (QAction* a = actions_.value(QString::fromLatin1(t.name))) a->setText(GetResText(t.text) + QString::fromLatin1(t.more));
}

void frmChart::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  // The zoom spans are not among these texts; they get theirs from TimeBaseApplied.
  if (e->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmChart::mnuFileOpen_Click() {
  dialogs::FileRequest req;
  req.filter = kDccFilter;
  const std::optional<QString> path = dialogs::Current().OpenFile(req);
  if (!path || path->isEmpty()) return;
  FileCaption(*path);
  QFile f(*path);
  if (!f.open(QIODevice::ReadOnly)) {
    ShowMessage(f.errorString() + QStringLiteral(" (") + *path + QLatin1Char(')'), msgbox::Exclamation);
    return;
  }
  // The whole file is read into memory, so it can be closed before the leftovers beside it are
  // removed.
  const QByteArray bytes = f.readAll();
  f.close();
  // What a killed save of this file left beside it goes now.
  filesave::RemoveLeftovers(*path, QString());
  if (bytes.isEmpty()) return;
  setCursor(Qt::WaitCursor);
  const bool read = ReadDccFile(*doc_, bytes);
  unsetCursor();
  // When the data cannot be read, the view is not redrawn and the commands that need samples are
  // not switched on.
  if (!read) return;
  ChartAfterOpen(*doc_);
  // The file may bring another time unit and table size, so the zoom items and the scroll range
  // are renewed before the view is fitted and drawn.
  TimeBaseApplied();
  ZoomByFactor(*doc_, 1);
  latestText_.clear();
  LayoutAndRedraw();
  for (const char* n : {"mnuStop", "mnuZoomIn", "mnuZoomOut", "mnuClear", "mnuList"})
    SetEnabled(QString::fromLatin1(n), true);
}

void frmChart::mnuFileSave_Click() {
  dialogs::FileRequest req;
  req.filter = kDccFilter;
  // The dialog would ask about the name as typed, but the extension is settled afterwards.
  // MayReplace therefore asks about the final name.
  req.overwritePrompt = false;
  std::optional<QString> path;
  // Refusing to replace a file leads back to the dialog; cancelling the dialog leaves without
  // saving.
  for (;;) {
    path = dialogs::Current().SaveFile(req);
    if (!path || path->isEmpty()) return;
    path = dialogs::WithExtension(*path, QStringLiteral("DCC"));
    // A file of that name is replaced only when the user says so.
    if (MayReplace(*path)) break;
  }
  setCursor(Qt::WaitCursor);
  QString error;
  const bool ok = filesave::ReplaceFile(*path, WriteDccFile(*doc_), QString(), &error);
  unsetCursor();
  if (!ok) {
    ShowMessage(error + QStringLiteral(" (") + *path + QLatin1Char(')'), msgbox::Exclamation);
    return;
  }
  // The caption names the file only once it holds the chart.
  FileCaption(*path);
  // Reached only after a successful write, so a failed save leaves the chart marked as unsaved.
  doc_->blnChartUnsaved = false;
}

// --- Closing ------------------------------------------------------------------

void frmChart::Form_QueryUnload(int16_t& cancel) {
  const int16_t answer = ChartQueryUnload(*doc_, windowTitle());
  // A zero answer leaves the caller's value untouched, so a refusal already stored there is not
  // lost.
  if (answer != 0) cancel = answer;
}

void frmChart::closeEvent(QCloseEvent* e) {
  const msgbox::OwnerScope over(this);
  int16_t cancel = 0;
  Form_QueryUnload(cancel);
  // Both non-zero answers keep the window open for now: 2 because the user wants it, -1 because
  // the close follows from a later tick.
  if (cancel != 0) {
    e->ignore();
    return;
  }
  Timer1.stop();
  e->accept();
}

// --- Moving through the samples -------------------------------------------------

void frmChart::SyncScrollBar() {
  // The leading :: picks the free function, which this method's own name would otherwise hide.
  const ChartScrollBar b = ::SyncScrollBar(*doc_);
  blnScrollSync_ = true;
  // The maximum goes first because the bar limits its value to the range: with an old maximum of
  // 500, a value of 800 would be cut to 500.
  HScroll1->setMaximum(b.maximum);
  HScroll1->setPageStep(b.largeChange);
  HScroll1->setValue(b.value);
  blnScrollSync_ = false;
}

void frmChart::TimeBaseApplied() {
  const std::vector<bool> visible = ZoomItemsVisible(*doc_);
  // The order must be that of ZoomItemsVisible, whose flags are matched to these spans by index.
  const int32_t units[] = {50, 100, 500, 1000, 5000};
  for (size_t i = 0; i < visible.size(); ++i) {
    if (QAction* a = Action(QStringLiteral("mnuZoom_%1").arg(units[i]))) {
      a->setText(QStringLiteral("%1 ").arg(units[i]) + doc_->strTimeUnit);
      a->setVisible(visible[i]);
    }
  }
  HScroll1->setMaximum(ScrollMaximum(*doc_));
}

void frmChart::ApplyViewChange() {
  SetEnabled(QStringLiteral("mnuZoomIn"), true);
  SetEnabled(QStringLiteral("mnuZoomOut"), true);
  LayoutAndRedraw();
}

void frmChart::mnuZoomIn_Click() {
  if (blnRedrawBusy_) return;
  SetEnabled(QStringLiteral("mnuZoomOut"), true);
  // A refused zoom has changed nothing, so there is nothing to redraw.
  if (!ZoomIn(*doc_)) {
    SetEnabled(QStringLiteral("mnuZoomIn"), false);
    return;
  }
  LayoutAndRedraw();
}

void frmChart::mnuZoomOut_Click() {
  if (blnRedrawBusy_) return;
  SetEnabled(QStringLiteral("mnuZoomIn"), true);
  // Unlike Zoom In, a false result here still comes with a new view, the whole store, so the
  // redraw follows in both cases.
  if (!ZoomByFactor(*doc_, 2)) SetEnabled(QStringLiteral("mnuZoomOut"), false);
  LayoutAndRedraw();
}

void frmChart::mnuZoom_Click(int32_t units) {
  // The All item passes 0 and takes the path below, which shows the whole table.
  if (units > 0) {
    ViewSpanAroundCursor(*doc_, units);
    ApplyViewChange();
    return;
  }
  doc_->lngViewStart = 0;
  doc_->lngViewEnd = doc_->lngTabSize;
  ApplyViewChange();
  // This has to come after ApplyViewChange, which switches both zoom commands on.
  SetEnabled(QStringLiteral("mnuZoomOut"), false);
}

void frmChart::mnuRedraw_Click() {
  ChartDoc& c = *doc_;
  const QRect plot = PlotRect();
  axes_ = LayoutAxes(c, plot.width(), plot.height());
  scales_ = ComputeScales(c, plot.width(), plot.height());
  // While idx lies inside the view, drawing ends at the sample before it; otherwise it runs to the
  // view's end. For a view of 1000 to 2000, idx 1500 gives 1499 and idx 2500 gives 2000.
  const int32_t last = c.lngViewStart < c.idx && c.idx < c.lngViewEnd ? c.idx - 1 : c.lngViewEnd;
  QPainter p(&picture_);
  // The picture is not cleared, so these curves are laid over what is already there.
  for (const ChartCurve& curve : QuickPlot(c, scales_, last, 1)) {
    p.setPen(Colour(curve.color));
    for (size_t i = 1; i < curve.points.size(); ++i) {
      // With dots switched on, this redraw adds dots only, while LayoutAndRedraw can draw both.
      if (c.blnShowDot) p.drawPoint(curve.points[i]);
      else if (c.blnShowLine) p.drawLine(curve.points[i - 1], curve.points[i]);
    }
  }
  p.end();
  canvas->update();
}

void frmChart::keyPressEvent(QKeyEvent* e) {
  if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return;
  ChartDoc& c = *doc_;
  const int large = HScroll1->pageStep();
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
      // A cursor step that moved the view needs a full redraw. Otherwise the picture still holds,
      // and a new readout and a repaint are enough.
      if (StepCursor(c, e->key() == Qt::Key_Left ? -1 : 1, axes_.lngTimeStep)) {
        LayoutAndRedraw();
      } else {
        int listed = 0;
        cursorText_ = CursorReadout(c, listed);
        canvas->update();
      }
      return;
    // Page Up goes towards later samples and Page Down towards earlier ones. Setting the bar's
    // value is enough, as its valueChanged handler moves the view and redraws.
    case Qt::Key_PageUp: HScroll1->setValue(std::min(HScroll1->value() + large, HScroll1->maximum())); return;
    case Qt::Key_PageDown: HScroll1->setValue(std::max(HScroll1->value() - large, 0)); return;
    case Qt::Key_Home: HScroll1->setValue(0); return;
    case Qt::Key_End:
      // Puts the latest samples on the last page: idx 12000 at 10 samples a unit with a page of
      // 100 gives 1200 - 100 = 1100. The inner limit of 1 prevents a division by zero.
      if (c.idx > 0) HScroll1->setValue(std::max(c.idx / std::max<int16_t>(c.intScrollUnit, 1) - large, 0));
      return;
    default: QMainWindow::keyPressEvent(e);
  }
}

void frmChart::mnuList_Click() {
  SetEnabled(QStringLiteral("mnuList"), false);
  ed_.chart.intChartSlot = doc_->intChartSlot;
  // The list window is created at the first use and shown again afterwards.
  if (!list_) list_ = new frmChartMsfg3(*doc_, this);
  list_->show();
  list_->raise();
  SetEnabled(QStringLiteral("mnuList"), true);
}

// --- Printing -------------------------------------------------------------------

void frmChart::mnuPrint_Click() {
  if (!printing) {
    ShowMessage(GetResText(kTextErrorNoPrinter), msgbox::Exclamation);
    return;
  }
  // Without a printer the chart goes to a PDF file the user names.
  if (!printing->ReadyPrinter()) return;
  // The chart is pictured on white, without its scroll bar.
  ChartDoc& c = *doc_;
  // Drawing takes its colours from the document, so the two are changed there for the picture and
  // must be put back before the second LayoutAndRedraw restores the screen.
  const int32_t background = c.lngColorBK, time = c.lngColorTime;
  c.lngColorBK = 0xFFFFFF;
  c.lngColorTime = 0;
  HScroll1->hide();
  LayoutAndRedraw();
  const QImage shot = canvas->grab().toImage();
  c.lngColorBK = background;
  c.lngColorTime = time;
  HScroll1->show();
  LayoutAndRedraw();
  // The picture fills the page's width or height and keeps its proportions,
  // under the window's caption.
  PrinterPrintTarget target(printing->Printer());
  const double twips = 15.0;
  const double top = 15 * twips;
  // The smaller ratio makes both sides fit. At 15 twips a pixel, an 800 x 600 picture is 12000 x
  // 9000; on a page of 10800 x 15000 the ratios are 0.9 and about 1.64, so it is printed at 10800
  // x 8100.
  const double k = std::min(target.ScaleWidth() / (shot.width() * twips),
                            (target.ScaleHeight() - top) / (shot.height() * twips));
  target.SetForeColor(0);
  target.PrintText((target.ScaleWidth() - target.TextWidth(windowTitle())) / 2, 0, windowTitle());
  target.PaintImage(shot, 0, top, shot.width() * twips * k, shot.height() * twips * k);
  target.EndDoc();
  // Failure is asked for after EndDoc, so that it covers the ending of the job as well.
  if (target.Failed()) ShowMessage(printing->FailedStartText(), msgbox::Exclamation);
}
