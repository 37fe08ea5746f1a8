// The print preview window.
#include "editor/print/printpreview.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printerpage.h"
#include "editor/print/printsettings.h"
#include "editor/print/printstate.h"
#include "editor/print/printwindows.h"

namespace {

// A twip is 1/1440 inch, so 15 to a pixel makes the preview's 100 % equal to 96 pixels an inch.
constexpr double kTwipsPerPixel = 15.0;

// Rounds to the nearest pixel, halves away from zero: 5760 twips give 384, 22.5 twips (1.5 pixels)
// give 2.
int Px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// The height of "X" in twips on the target, as a whole number.
double XHeight(PrintTarget& t, const QString& font, double size) {
  // TextHeight measures in the font last set on the target, so SetFont goes first; the target
  // keeps that font afterwards.
  t.SetFont(font, size);
  return std::round(t.TextHeight(QStringLiteral("X")));
}

}  // namespace

// Builds the widgets, then lets the printout lay itself out once against the printer to learn the
// page count and the drawing unit. FitPage and the scroll ranges rest on both, so the first
// Form_Resize comes last.
frmPrintPreview::frmPrintPreview(Editor& ed, ProgramPrinting& printing, PreviewPrintout printout, QWidget* parent)
    : QDialog(parent), ed_(ed), printing_(printing), printout_(std::move(printout)) {
  setObjectName(QStringLiteral("frmPrintPreview"));
  setWindowTitle(GetResText(kTextPrintPreview));
  setSizeGripEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QMenuBar(this);
  mnuPrint = bar->addAction(GetResText(kTextPrintItem) + QStringLiteral("(&P)"));
  mnuPrintNow = bar->addAction(GetResText(kTextPrintNow) + QStringLiteral("(&N)"));
  mnuPrintCancel = bar->addAction(GetResText(kTextCancelPrinting));
  mnuPrintCancel->setVisible(false);
  layout->setMenuBar(bar);
  auto* area = new QWidget(this);
  area->setObjectName(QStringLiteral("previewArea"));
  layout->addWidget(area, 1);
  Picture2 = new QFrame(area);
  Picture2->setFrameShape(QFrame::Box);
  Picture2->setAutoFillBackground(true);
  Picture1 = new QLabel(Picture2);
  Picture1->setFocusPolicy(Qt::StrongFocus);
  Picture1->setContextMenuPolicy(Qt::NoContextMenu);
  // The label takes the focus and the clicks, so its mouse and key events reach the window through
  // eventFilter.
  Picture1->installEventFilter(this);
  VScroll1 = new QScrollBar(Qt::Vertical, area);
  HScroll1 = new QScrollBar(Qt::Horizontal, area);
  mnuZoom = new QMenu(QStringLiteral("Zoom"), this);
  mnuZoomNormal = mnuZoom->addAction(QStringLiteral("Normal"));
  mnuZoom100 = mnuZoom->addAction(QStringLiteral("100%"));
  ApplyUiFont(ed_, this);

  connect(mnuPrint, &QAction::triggered, this, [this] { mnuPrint_Click(); });
  connect(mnuPrintNow, &QAction::triggered, this, [this] { mnuPrintNow_Click(); });
  connect(mnuPrintCancel, &QAction::triggered, this, [this] { mnuPrintCancel_Click(); });
  connect(mnuZoomNormal, &QAction::triggered, this, [this] { mnuZoomNormal_Click(); });
  connect(mnuZoom100, &QAction::triggered, this, [this] { mnuZoom100_Click(); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this](int v) { VScroll1_Change(v); });
  // The horizontal bar has two positions: 0 shows the sheet from its left edge, 1 moves it left by
  // half its width.
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) {
    Picture2->move(v == 1 ? -Picture2->width() / 2 : 0, Picture2->y());
  });

  // Load: Normal mode, the printer in the kind's orientation, the layout of
  // the printout for the printer and its drawing unit at 100 %.
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  intZoomMode = 1;
  // The orientation is set before the measuring target is made, so that the sizes and offsets
  // taken from it are those of the turned page.
  QPrinter& printer = printing_.Printer();
  printer.setPageOrientation(p.intOrientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
  PrinterPrintTarget measure(printer);
  run.objPrintTarget = &measure;
  GetPrinterOffsets(ed_);
  run.sngZoom = 1.0f;
  const int16_t pages = printout_.layout ? printout_.layout() : 1;
  // The shared pointer refers to a local target and has to be cleared before that goes out of
  // scope.
  run.objPrintTarget = nullptr;
  // The unit the layout left at zoom 1 is the base that FitPage multiplies and RunOnPrinter prints
  // with; 15 stands in when the layout set none.
  sngBaseTwips = run.sngTwips > 0 ? run.sngTwips : 15.0f;
  intPageCount = std::max<int16_t>(pages, 1);
  p.intTotalPages = intPageCount;
  intCurPage = 1;
  // Form_Resize returns at once while this flag is set, so it is cleared just before the first
  // real layout.
  blnLoading_ = false;
  Form_Resize();
}

frmPrintPreview::~frmPrintPreview() { ed_.printRun.objPrintTarget = nullptr; }

namespace {

// The size of the resource list's font on paper.
double ResourcesPrinterFontSize(const PrintState& p) { return p.intOrientation == 1 ? 7.0 : 10.0; }

}  // namespace

// Gives the font the preview's lists are drawn in. For the other print kinds the result stays as
// default constructed.
ListSurfaceFont PreviewListFont(const Editor& ed, bool full) {
  ListSurfaceFont out;
  switch (ed.print.intPrintKind) {
    case kPrintCrossRef:
      out.name = ed.start.strFixedFontName;
      out.size = full ? 11.0 : 4.5;
      break;
    case kPrintResources: {
      // The printer's font at the zoom's share of its size, as the surface
      // grants it.
      const double printerSize = ResourcesPrinterFontSize(ed.print);
      QFont granted(ed.start.strFixedFontName);
      // In Normal mode portrait asks for 7 * 0.5 = 3.5 points and landscape for 3.75 instead of
      // 10. The size is read back from the QFont below, and FitPage derives the zoom from that
      // value.
      granted.setPointSizeF(full ? printerSize : (ed.print.intOrientation == 1 ? printerSize * 0.5 : 3.75));
      out.name = ed.start.strFixedFontName;
      out.size = granted.pointSizeF();
      break;
    }
    default: break;
  }
  return out;
}

// Settles zoom and drawing unit for the current mode and print kind and leaves them in the shared
// run state. Form_Resize calls it before it sizes the sheet or draws, since both use these values.
void frmPrintPreview::FitPage() {
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  const bool full = intZoomMode == 3;
  QPrinter& printer = printing_.Printer();
  float zoom = 1.0f;
  listFontName_.clear();
  // Size 0 tells DrawPreviewPage to set no list font; just the two list kinds fill it in below.
  listFontSize_ = 0;
  switch (p.intPrintKind) {
    case kPrintTitle:
    case kPrintCrossRef: {
      // The zoom is what the fonts granted on each side give.
      const bool title = p.intPrintKind == kPrintTitle;
      const QString font = title ? ed_.start.strUiFontName : ed_.start.strFixedFontName;
      const double printerSize = title ? GetResText(kTextTitleFontSize).toDouble() : 11.0;
      const double surfaceSize = title ? (full ? printerSize : 8.25) : PreviewListFont(ed_, full).size;
      PrinterPrintTarget paper(printer);
      const double h = XHeight(paper, font, printerSize);
      // One pixel is enough, as the image serves only to measure the font at zoom 1.
      QImage probe(1, 1, QImage::Format_RGB32);
      PrinterPrintTarget screen(printer, probe, 1.0);
      const double s = XHeight(screen, font, surfaceSize);
      // If "X" is 240 twips high on paper and 105 on the surface, the zoom is 105 / 240 = 0.4375.
      // A height of 0 would divide by zero, so it falls back to 1.
      zoom = h > 0 ? float(s / h) : 1.0f;
      if (!title) {
        listFontName_ = font;
        listFontSize_ = surfaceSize;
      }
      break;
    }
    case kPrintResources: {
      // The zoom is the share of the printer's size that the size granted
      // on the surface gives.
      const ListSurfaceFont list = PreviewListFont(ed_, full);
      listFontName_ = list.name;
      listFontSize_ = list.size;
      // With the sizes granted as asked, Normal mode gives 3.5 / 7 = 0.5 in portrait and 3.75 / 10
      // = 0.375 in landscape.
      zoom = float(listFontSize_ / ResourcesPrinterFontSize(p));
      break;
    }
    case kPrintSfc:
      zoom = full ? 1.0f : 0.45f;
      break;
    default:
      zoom = full ? 1.0f : FitLadderNormalZoom(sngBaseTwips);
      if (!full) sngNormalZoom = zoom;
      break;
  }
  float twips = zoom * sngBaseTwips;
  if (p.intPrintKind == kPrintSfc) zoom = FitSfcZoom(zoom, sngBaseTwips, twips);
  // Remembered in Normal mode only, so that mnuZoomNormal_Click still finds it after a spell at
  // 100 %. The ladder's was stored in the switch above.
  if (!full && p.intPrintKind != kPrintLadder) sngNormalZoom = zoom;
  run.sngZoom = zoom;
  run.sngTwips = twips;
}

// Draws page intCurPage into a fresh image through the same callback that prints it, then shows
// the image in Picture1. It relies on the zoom and unit FitPage left in the run state.
void frmPrintPreview::DrawPreviewPage() {
  // The page procedures let window events run between rows; a page change
  // or layout among them waits for the page being drawn.
  if (drawing_) return;
  drawing_ = true;
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  QPrinter& printer = printing_.Printer();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PrinterPrintTarget measure(printer);
  // The image covers the printable area, not the whole paper: 11520 twips at zoom 0.5 are 384
  // pixels. At least one pixel a side keeps the image valid.
  const QSize size(std::max(1, Px(measure.ScaleWidth() * run.sngZoom)), std::max(1, Px(measure.ScaleHeight() * run.sngZoom)));
  QImage surface(size, QImage::Format_RGB32);
  surface.fill(palette().color(QPalette::Base));
  {
    // The target draws into surface by reference, so this block ends it before the image is turned
    // into a pixmap.
    PrinterPrintTarget page(printer, surface, run.sngZoom);
    if (listFontSize_ > 0) page.SetFont(listFontName_, listFontSize_);
    run.objPrintTarget = &page;
    p.blnPrintToPrinter = false;
    if (printout_.drawPage) printout_.drawPage(intCurPage);
    page.EndDoc();
    run.objPrintTarget = nullptr;
  }
  drawing_ = false;
  Picture1->setPixmap(QPixmap::fromImage(surface));
  Picture1->resize(surface.size());
  QApplication::restoreOverrideCursor();
}

// Lays out the whole window: zoom first, then the sheet's size, the page image and last the scroll
// bars, which depend on the sheet's size and the page count.
void frmPrintPreview::Form_Resize() {
  if (isMinimized() || blnLoading_ || blnInLayout_ || drawing_) return;
  // LayoutVScroll may resize the window, which comes back here through resizeEvent; the flag stops
  // that recursion.
  blnInLayout_ = true;
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  if (intZoomMode == 1) {
    VScroll1->hide();
    Picture2->move(Picture2->x(), 0);
  }
  Picture1->setCursor(intZoomMode == 1 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  FitPage();
  PrinterPrintTarget measure(printing_.Printer());
  // Picture2 is the paper and Picture1 its printable area, so the label is shifted by the
  // printer's zoomed margins.
  Picture1->move(Px(run.sngZoom * p.lngPrnOffsetLR[0]), Px(run.sngZoom * p.lngPrnOffsetTop));
  const int border = 2 * Picture2->frameWidth();
  Picture2->resize(Px(run.sngZoom * measure.PaperWidth()) + border, Px(run.sngZoom * measure.PaperHeight()) + border);
  DrawPreviewPage();
  // Read after the drawing, so that a total the page callback has changed is taken up by the
  // scroll range.
  intPageCount = std::max<int16_t>(p.intTotalPages, 1);
  LayoutVScroll();
  LayoutHScroll();
  blnInLayout_ = false;
}

// Each page has two scroll positions, its top and its lower half: three pages give the range 0 to
// 5.
void frmPrintPreview::LayoutVScroll() {
  QWidget* area = VScroll1->parentWidget();
  // A smaller range can clamp the value and emit valueChanged, which would move the sheet or
  // redraw in the middle of the layout.
  const QSignalBlocker block(VScroll1);
  VScroll1->setRange(0, 2 * intPageCount - 1);
  VScroll1->hide();
  if (intZoomMode == 1) {
    // A page step is a whole page in Normal mode and half a page at 100 %; keyPressEvent uses the
    // same step.
    VScroll1->setPageStep(2);
    if (windowState() == Qt::WindowNoState) {
      const QSize want(Picture2->width() + VScroll1->sizeHint().width(), Picture2->height());
      const QSize screen = this->screen() ? this->screen()->availableSize() : QSize(4096, 4096);
      // Adding the difference between wanted and present area keeps room for what surrounds the
      // area. The height stops at the screen's; a sheet too tall for it gets the bar even if it is
      // the only page.
      resize(width() + want.width() - area->width(), std::min(height() + want.height() - area->height(), screen.height()));
      if (height() + want.height() - area->height() > screen.height()) VScroll1->show();
    }
  } else {
    VScroll1->setPageStep(1);
    VScroll1->show();
  }
  VScroll1->setSingleStep(1);
  VScroll1->setGeometry(area->width() - VScroll1->sizeHint().width(), 0, VScroll1->sizeHint().width(), area->height());
  if (intPageCount > 1) VScroll1->show();
  VScroll1->raise();
}

// Runs after LayoutVScroll, because the bar's length leaves out the vertical bar's width when that
// is visible.
void frmPrintPreview::LayoutHScroll() {
  QWidget* area = HScroll1->parentWidget();
  const QSignalBlocker block(HScroll1);
  const int h = HScroll1->sizeHint().height();
  HScroll1->setGeometry(0, area->height() - h, area->width() - (VScroll1->isVisible() ? VScroll1->width() : 0), h);
  HScroll1->setRange(0, 1);
  HScroll1->setPageStep(1);
  HScroll1->setVisible(Picture2->width() > area->width());
  HScroll1->raise();
}

void frmPrintPreview::VScroll1_Change(int v) {
  if (v % 2 != 0) {
    // The lower half of the page: the sheet moves up, nothing is redrawn.
    Picture2->move(Picture2->x(), -(Picture2->height() - 2 * Picture2->frameWidth()) / 2);
  } else {
    // Value 4 is the top of page 3 (4 / 2 + 1), and 5 is that page's lower half.
    intCurPage = static_cast<int16_t>(v / 2 + 1);
    Picture2->move(Picture2->x(), 0);
    DrawPreviewPage();
  }
  Picture1->raise();
  Picture1->setFocus();
}

void frmPrintPreview::mnuZoom100_Click() {
  ed_.printRun.sngZoom = 1.0f;
  // Set before the window changes state, since showMaximized can call Form_Resize through the
  // events it raises and that must see the new mode.
  intZoomMode = 3;
  if (isMaximized())
    Form_Resize();
  else
    showMaximized();
  Form_Resize();
}

void frmPrintPreview::mnuZoomNormal_Click() {
  ed_.printRun.sngZoom = sngNormalZoom;
  intZoomMode = 1;
  showNormal();
  Form_Resize();
  // The horizontal bar may have moved the sheet left at 100 %; Normal mode shows it from its left
  // edge.
  if (Picture2->x() < 0) Picture2->move(0, Picture2->y());
  // Clearing the lowest bit goes from a lower half to the top of the same page, 5 to 4. A changed
  // value runs VScroll1_Change, which moves the sheet back and redraws it.
  VScroll1->setValue(VScroll1->value() & ~1);
}

// Runs body with the shared state switched from the preview to the printer, then puts the
// preview's zoom and unit back. False means nothing was started, because a print is running or the
// printer is not ready; a cancelled run still returns true.
bool frmPrintPreview::RunOnPrinter(const std::function<void()>& body) {
  PrintState& p = ed_.print;
  PrintRunState& run = ed_.printRun;
  if (p.blnPrinting || !printing_.ReadyPrinter()) return false;
  const float keepTwips = run.sngTwips, keepZoom = run.sngZoom;
  {
    PrinterPrintTarget target(printing_.Printer());
    run.objPrintTarget = &target;
    p.blnPrintToPrinter = true;
    p.blnPrinting = true;
    run.sngTwips = sngBaseTwips;
    run.sngZoom = 1.0f;
    mnuPrintCancel->setVisible(true);
    // Cleared before body, so that a cancel left over from earlier does not stop this run.
    run.blnPrintCancel = false;
    body();
    mnuPrintCancel->setVisible(false);
    // A cancelled document is discarded, not printed.
    if (run.blnPrintCancel) {
      run.blnPrintCancel = false;
      target.KillDoc();
    }
    // A callback may leave the document open, as DrawLadderPrintPage does, so it is ended here.
    target.EndDoc();
  }
  run.objPrintTarget = nullptr;
  run.sngTwips = keepTwips;
  run.sngZoom = keepZoom;
  p.blnPrintToPrinter = false;
  p.blnPrinting = false;
  return true;
}

// The window closes only if the run took place; otherwise it stays open for another try.
void frmPrintPreview::mnuPrint_Click() {
  if (RunOnPrinter([this] {
        if (printout_.printAll) printout_.printAll();
      }))
    accept();
}

// Prints the page on show and leaves the preview open.
void frmPrintPreview::mnuPrintNow_Click() {
  RunOnPrinter([this] {
    if (printout_.drawPage) printout_.drawPage(intCurPage);
  });
}

// Only raises a flag: the printing code tests it, as PrintLadderPageRange does after each page,
// and RunOnPrinter then discards the document.
void frmPrintPreview::mnuPrintCancel_Click() { ed_.printRun.blnPrintCancel = true; }

void frmPrintPreview::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  Form_Resize();
}

void frmPrintPreview::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) Form_Resize();
}

// Moving the scroll bar is enough, since its valueChanged turns the page. The value is held within
// the range: from 1 a step of 2 up ends at 0.
void frmPrintPreview::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_PageUp:
      VScroll1->setValue(std::max(0, VScroll1->value() - VScroll1->pageStep()));
      return;
    case Qt::Key_PageDown:
      VScroll1->setValue(std::min(VScroll1->maximum(), VScroll1->value() + VScroll1->pageStep()));
      return;
    case Qt::Key_Escape:
      reject();
      return;
    default:
      QDialog::keyPressEvent(e);
  }
}

// A left click on the page switches between Normal and 100 %, a right click opens the zoom menu.
bool frmPrintPreview::eventFilter(QObject* watched, QEvent* e) {
  if (watched == Picture1) {
    if (e->type() == QEvent::MouseButtonPress) {
      auto* m = static_cast<QMouseEvent*>(e);
      if (m->button() == Qt::LeftButton) {
        if (intZoomMode == 1)
          mnuZoom100_Click();
        else
          mnuZoomNormal_Click();
        return true;
      }
      if (m->button() == Qt::RightButton) {
        mnuZoom->popup(m->globalPosition().toPoint());
        return true;
      }
    }
    if (e->type() == QEvent::KeyPress) {
      // Keys pressed on the label are handled as the window's own; returning true keeps them from
      // being handled a second time.
      keyPressEvent(static_cast<QKeyEvent*>(e));
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}
