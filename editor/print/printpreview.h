// The print preview: the current printout one page at a time on a page
// surface, exactly as the page procedures draw it on paper, in two zooms
// (Normal and 100 %), with page and half-page movement, printing of every
// page or of the page shown, and a cancel of a running print.
#pragma once

#include <QDialog>
#include <QString>
#include <QImage>
#include <functional>

struct Editor;
class ProgramPrinting;
class QAction;
class QFrame;
class QLabel;
class QMenu;
class QScrollBar;

// The font in which a list printout (the cross reference and the resource
// list) draws its texts on the preview's surface: the fixed font, sized to
// the zoom (full: 100 %, the printer's own size). An empty name for the
// other kinds, which set their fonts themselves.
struct ListSurfaceFont {
  QString name;
  double size = 0;
};
ListSurfaceFont PreviewListFont(const Editor& ed, bool full);

// What a printout kind gives the preview: its layout on the target that
// ed.printRun.objPrintTarget points at (answers the page count and leaves
// sngTwips at the drawing unit of 100 %), the drawing of page n on the
// target (false when cancelled), and the printing of every page.
struct PreviewPrintout {
  std::function<int16_t()> layout;
  std::function<bool(int16_t)> drawPage;
  std::function<void()> printAll;
};

class frmPrintPreview : public QDialog {
  Q_OBJECT
 public:
  frmPrintPreview(Editor& ed, ProgramPrinting& printing, PreviewPrintout printout, QWidget* parent = nullptr);
  ~frmPrintPreview() override;

  QFrame* Picture2 = nullptr;  // the sheet
  QLabel* Picture1 = nullptr;  // the page surface (the printable area)
  QScrollBar* VScroll1 = nullptr;
  QScrollBar* HScroll1 = nullptr;
  QAction* mnuPrint = nullptr;
  QAction* mnuPrintNow = nullptr;
  QAction* mnuPrintCancel = nullptr;
  QMenu* mnuZoom = nullptr;
  QAction* mnuZoomNormal = nullptr;
  QAction* mnuZoom100 = nullptr;

  int16_t intCurPage = 1;
  int16_t intPageCount = 1;
  float sngBaseTwips = 15.0f;
  float sngNormalZoom = 0.45f;
  int16_t intZoomMode = 1;  // 1 Normal, 3 100 %

  void mnuZoomNormal_Click();
  void mnuZoom100_Click();
  void mnuPrint_Click();
  void mnuPrintNow_Click();
  void mnuPrintCancel_Click();
  void Form_Resize();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FitPage();
  void DrawPreviewPage();
  void LayoutVScroll();
  void LayoutHScroll();
  void VScroll1_Change(int v);
  // Runs body with the printer as the target at 100 % (the Cancel
  // Printing command shown), then ends or discards the document and gives
  // the preview its scale back; false when no print could start.
  bool RunOnPrinter(const std::function<void()>& body);

  Editor& ed_;
  ProgramPrinting& printing_;
  PreviewPrintout printout_;
  // The list printouts draw their texts in the surface's own font, sized
  // to the zoom (the fit gives it; size 0 for the other kinds, which set
  // their fonts themselves).
  QString listFontName_;
  double listFontSize_ = 0;
  bool blnLoading_ = true;
  bool blnInLayout_ = false;
  bool drawing_ = false;
};
