#include "editor/chart/frmchart.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSaveFile>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/chart/chartfile.h"
#include "editor/chart/chartsampling.h"
#include "editor/chart/chartstate.h"
#include "editor/chart/frmchartconfig.h"
#include "editor/comm/commstate.h"
#include "editor/comm/dispatch.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/uifont.h"
#include "editor/ladderview/ladderpainter.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

constexpr int kPlotLeft = 50;
constexpr int kPlotTop = 5;
constexpr int kPlotRightMargin = 50;
constexpr int kPlotBottomMargin = 30;
constexpr int kGridColour = 0x808080;
const QString kDccFilter = QStringLiteral("*.DCC|*.DCC|*.*|*.*");

QString Caption(int number, const char* more = "") { return GetResText(number) + QString::fromLatin1(more); }

}  // namespace

// --- The canvas -----------------------------------------------------------

ChartCanvas::ChartCanvas(frmChart& owner) : QWidget(&owner), owner_(owner) {
  setObjectName(QStringLiteral("ChartCanvas"));
  setMinimumSize(300, 200);
}

void ChartCanvas::resizeEvent(QResizeEvent*) { owner_.LayoutAndRedraw(); }

void ChartCanvas::mousePressEvent(QMouseEvent* e) {
  const QRect plot = owner_.PlotRect();
  if (!plot.contains(e->position().toPoint())) return;
  ChartDoc& c = owner_.Doc();
  const ChartScales s = ComputeScales(c, plot.width(), plot.height());
  c.lngCursor = static_cast<int32_t>(vb::RoundHalfEven((e->position().x() - plot.left()) * s.samplesPerPixel)) +
                c.lngViewStart;
  owner_.LayoutAndRedraw();
}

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
    const int x = plot.left() + static_cast<int>(vb::RoundHalfEven(i * a.pixelsPerDivision));
    p.drawLine(x, bottom, x, bottom + 5);
    const int w = fm.horizontalAdvance(a.time[i].text);
    p.drawText(x + 3 - w / 2, bottom + 5 + fm.ascent(), a.time[i].text);
    if (i + 1 == a.time.size()) p.drawText(x + 3 - w / 2 + w + 2, bottom + 5 + fm.ascent(), c.strTimeUnit);
  }
  // Value axes: right-aligned labels on the left, left-aligned on the right.
  p.setPen(Colour(c.lngColorTemp));
  for (const ChartLabel& l : a.left) {
    const int y = plot.top() + l.at;
    p.drawLine(plot.left(), y, plot.left() - 5, y);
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
  const double cx = (c.lngCursor - c.lngViewStart) / s.samplesPerPixel;
  p.drawLine(QPointF(plot.left() + cx, plot.top()), QPointF(plot.left() + cx, plot.bottom()));
  QStringList boxes{owner_.CursorText()};
  if (c.blnTimer && !owner_.LatestText().isEmpty()) boxes << owner_.LatestText();
  int top = plot.top() + 4;
  for (const QString& text : boxes) {
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int w = 96;
    for (const QString& l : lines) w = std::max(w, fm.horizontalAdvance(l) + 24);
    const QRect box(plot.right() - w - 1, top, w, fm.height() * (int(lines.size()) + 1));
    p.fillRect(box, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(box);
    int y = box.top() + fm.height() / 2;
    for (const QString& l : lines) {
      p.drawText(box.left() + 20, y + fm.ascent(), l);
      y += fm.height();
    }
    top = box.bottom() + 1;
  }
}

// --- The window -----------------------------------------------------------

frmChart::frmChart(Editor& ed, CommDispatcher* dispatcher, int16_t slot, QWidget* parent)
    : QMainWindow(parent, Qt::Window), ed_(ed), disp_(dispatcher), doc_(std::make_unique<ChartDoc>(ed, slot)) {
  setObjectName(QStringLiteral("frmChart"));
  setAttribute(Qt::WA_DeleteOnClose);
  LoadChart(*doc_);
  setWindowTitle(GetResText(2100) + QLatin1Char(' ') + QString::number(slot + 1));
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
  ApplyUiFont(ed_, this);
  HScroll1->setMinimum(0);
  HScroll1->setMaximum(ScrollMaximum(*doc_));
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) {
    // The view keeps its span and starts at the scroll bar's sample.
    ChartDoc& c = *doc_;
    const int32_t span = c.lngViewEnd - c.lngViewStart;
    c.lngViewStart = v * c.intScrollUnit;
    c.lngViewEnd = c.lngViewStart + span;
    LayoutAndRedraw();
  });
  Timer1.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  resize(720, 460);
  LayoutAndRedraw();
}

frmChart::~frmChart() { Timer1.stop(); }

QAction* frmChart::AddAction(QMenu* menu, const QString& name, const QString& caption, std::function<void()> run) {
  QAction* a = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
  a->setObjectName(name);
  connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
  actions_.insert(name, a);
  return a;
}

void frmChart::SetEnabled(const QString& name, bool on) {
  if (QAction* a = actions_.value(name)) a->setEnabled(on);
}

void frmChart::BuildMenus() {
  QMenu* file = menuBar()->addMenu(Caption(2113));
  file->setObjectName(QStringLiteral("mnuFile"));
  AddAction(file, QStringLiteral("mnuFileOpen"), Caption(2114, "..."), [this] { mnuFileOpen_Click(); });
  AddAction(file, QStringLiteral("mnuFileSave"), Caption(2115, "..."), [this] { mnuFileSave_Click(); });
  file->addSeparator();
  AddAction(file, QStringLiteral("mnuExit"), Caption(1017), [this] { close(); });
  AddAction(nullptr, QStringLiteral("mnuConfigReg"), Caption(2102, "..."), [this] { mnuConfigReg_Click(); });
  AddAction(nullptr, QStringLiteral("mnuStart"), Caption(2103), [this] { mnuStart_Click(); });
  AddAction(nullptr, QStringLiteral("mnuStop"), Caption(2104), [this] { mnuStop_Click(); });
  AddAction(nullptr, QStringLiteral("mnuClear"), Caption(2107), [this] { mnuClear_Click(); });
  AddAction(nullptr, QStringLiteral("mnuPlcRun"), Caption(2109), [this] { mnuPlcRun_Click(); });
  AddAction(nullptr, QStringLiteral("mnuPlcStop"), Caption(2110), [this] { mnuPlcStop_Click(); });
  QMenu* view = menuBar()->addMenu(Caption(2142));
  view->setObjectName(QStringLiteral("mnuConfig2"));
  struct Toggle {
    const char* name;
    int text;
    bool ChartDoc::*flag;
  };
  for (const Toggle& t : {Toggle{"mnuShowDot", 2149, &ChartDoc::blnShowDot},
                          Toggle{"mnuShowLine", 2150, &ChartDoc::blnShowLine},
                          Toggle{"mnuShowFill", 2151, &ChartDoc::blnShowFill}}) {
    QAction* a = AddAction(view, QString::fromLatin1(t.name), Caption(t.text), [this, flag = t.flag] {
      doc_.get()->*flag = !(doc_.get()->*flag);
      LayoutAndRedraw();
    });
    a->setCheckable(true);
    a->setChecked(doc_.get()->*t.flag);
    connect(a, &QAction::triggered, a, [this, a, flag = t.flag] { a->setChecked(doc_.get()->*flag); });
  }
  // Stop and Clear wait for samples (Start, Open).
  SetEnabled(QStringLiteral("mnuStop"), false);
  SetEnabled(QStringLiteral("mnuClear"), false);
}

QRect frmChart::PlotRect() const {
  const int w = std::max(canvas->width() - kPlotLeft - kPlotRightMargin, 1);
  const int h = std::max(canvas->height() - kPlotTop - kPlotBottomMargin, 2);
  return QRect(kPlotLeft, kPlotTop, w, h);
}

void frmChart::LayoutAndRedraw() {
  if (blnRedrawBusy_ || !canvas) return;
  blnRedrawBusy_ = true;
  ChartDoc& c = *doc_;
  const QRect plot = PlotRect();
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
    for (size_t i = 1; i < curve.points.size(); ++i) {
      if (c.blnShowDot) p.drawPoint(curve.points[i]);
      if (c.blnShowLine) p.drawLine(curve.points[i - 1], curve.points[i]);
    }
  }
  p.end();
  int listed = 0;
  cursorText_ = CursorReadout(c, listed);
  const QSignalBlocker block(HScroll1);
  HScroll1->setMaximum(ScrollMaximum(c));
  HScroll1->setValue(c.lngViewStart / std::max<int16_t>(c.intScrollUnit, 1));
  HScroll1->setSingleStep(axes_.smallChange);
  blnRedrawBusy_ = false;
  canvas->update();
}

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
  ChartDoc& c = *doc_;
  // Without a register to sample the configuration comes first.
  if (!ChartHasSampledChannel(c) && mnuConfigReg_Click()) return;
  if (disp_ && !disp_->MP_CommMonitorPage()) return;
  LinkPort* port = ed_.comm.ops.objCommPort;
  if (!port) return;
  ChartTickResult first;
  const ChartStart r = ChartStartSampling(c, *port, ed_.comm.strStNo, first);
  if (first.kind == ChartTick::Sampled || first.kind == ChartTick::Full) DrawNewSample(first.sample);
  if (r == ChartStart::Full) SamplingEnded();
  if (r != ChartStart::Started) return;
  SetEnabled(QStringLiteral("mnuStart"), false);
  SetEnabled(QStringLiteral("mnuFileOpen"), false);
  SetEnabled(QStringLiteral("mnuStop"), true);
  SetEnabled(QStringLiteral("mnuClear"), true);
  Timer1.start();
  canvas->update();
}

bool frmChart::mnuConfigReg_Click() {
  ed_.chart.intChartSlot = doc_->intChartSlot;
  frmChartConfig3 dialog(*doc_, this);
  dialog.exec();
  if (dialog.blnChartConfigUnchanged) return true;
  ApplyTimeBase(*doc_, dialog.Period());
  LayoutAndRedraw();
  return false;
}

void frmChart::SamplingEnded() {
  Timer1.stop();
  SetEnabled(QStringLiteral("mnuStop"), false);
  SetEnabled(QStringLiteral("mnuFileOpen"), true);
  latestText_.clear();
  canvas->update();
}

void frmChart::Timer1_Timer() {
  const ChartTickResult r = ChartTimerTick(*doc_, ed_.comm.ops.objCommPort, ed_.comm.strStNo);
  switch (r.kind) {
    case ChartTick::LinkLost:
      SetEnabled(QStringLiteral("mnuStart"), true);
      SetEnabled(QStringLiteral("mnuFileOpen"), true);
      return;
    case ChartTick::Stopped: Timer1.stop(); return;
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
    case ChartTick::Full:
      DrawNewSample(r.sample);
      SamplingEnded();
      return;
  }
}

void frmChart::mnuStop_Click() {
  if (ShowMessage(GetResText(2210), msgbox::OKCancel, windowTitle()) == msgbox::Cancel) return;
  SetEnabled(QStringLiteral("mnuStart"), true);
  ChartStopSampling(*doc_);
  SetEnabled(QStringLiteral("mnuFileOpen"), true);
  Timer1.stop();
  latestText_.clear();
  canvas->update();
}

void frmChart::mnuClear_Click() {
  if (ShowMessage(GetResText(2211), msgbox::OKCancel, windowTitle()) == msgbox::Cancel) return;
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
  setWindowTitle(GetResText(2100) + QStringLiteral(" (") + QFileInfo(path).fileName() + QLatin1Char(')'));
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
  const QByteArray bytes = f.readAll();
  f.close();
  if (bytes.isEmpty()) return;
  setCursor(Qt::WaitCursor);
  const bool read = ReadDccFile(*doc_, bytes);
  unsetCursor();
  if (!read) return;
  ChartAfterOpen(*doc_);
  latestText_.clear();
  LayoutAndRedraw();
  SetEnabled(QStringLiteral("mnuStop"), true);
  SetEnabled(QStringLiteral("mnuClear"), true);
}

void frmChart::mnuFileSave_Click() {
  dialogs::FileRequest req;
  req.filter = kDccFilter;
  req.overwritePrompt = false;
  const std::optional<QString> path = dialogs::Current().SaveFile(req);
  if (!path || path->isEmpty()) return;
  FileCaption(*path);
  QSaveFile f(*path);
  setCursor(Qt::WaitCursor);
  const bool ok = f.open(QIODevice::WriteOnly) && f.write(WriteDccFile(*doc_)) >= 0 && f.commit();
  unsetCursor();
  if (!ok) {
    ShowMessage(f.errorString() + QStringLiteral(" (") + *path + QLatin1Char(')'), msgbox::Exclamation);
    return;
  }
  doc_->blnChartUnsaved = false;
}

// --- Closing ------------------------------------------------------------------

void frmChart::Form_QueryUnload(int16_t& cancel) {
  const int16_t answer = ChartQueryUnload(*doc_, windowTitle());
  if (answer != 0) cancel = answer;
}

void frmChart::closeEvent(QCloseEvent* e) {
  int16_t cancel = 0;
  Form_QueryUnload(cancel);
  if (cancel != 0) {
    e->ignore();
    return;
  }
  Timer1.stop();
  e->accept();
}
