/*
 * Lists the used resources of the ticked classes, each within its range, and saves the list as a
 * text file. A tick or an entered range goes into the filters first; Rebuild then makes the list
 * from filters and ticks, FillGrid copies it into cells, and ScrollToClass moves to the class
 * concerned. The filters belong to the opener and outlast the window. One index stands for a class
 * in the boxes, the text fields, the filters and the list alike.
 */
#include "editor/crossref/frmprintinfo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/crossref/childplace.h"
#include "editor/crossref/crossref.h"
#include "editor/instructions/usedscan.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include <QWheelEvent>
#include "editor/core/subclass.h"
#include "editor/core/textids.h"

namespace {

constexpr ChildPlaceKeys kResListKeys{"ResListTop", "ResListLeft", "ResListWidth", "ResListHeight"};
// Left edges in twips, by class in the order of the constructor's letters, X Y M S T C D; each
// field stands to the right of its box.
constexpr int kCheckLeft[kResClasses] = {120, 1600, 3120, 4620, 6120, 7620, 9120};
constexpr int kTextLeft[kResClasses] = {550, 2040, 3550, 5050, 6550, 8050, 9550};
constexpr int kResWidthInX[4] = {9, 17, 73, 11};
const char* const kTips[kResClasses] = {"OCT 0-777 (Enter for confirm)", "OCT 0-777 (Enter for confirm)",
                                        "0-9255 (Enter for confirm)",    "0-999 (Enter for confirm)",
                                        "0-255 (Enter for confirm)",     "0-255 (Enter for confirm)",
                                        "0-9255 (Enter for confirm)"};

}  // namespace

// The controls are created before the window enters its frame, because resizeEvent and eventFilter
// use the grid and can be called from then on.
frmPrintInfo::frmPrintInfo(Editor& ed, ResourceListFilters& filters, QMdiArea* mdi, QWidget* parent)
    : QWidget(parent), ed_(ed), filters_(filters) {
  setObjectName(QStringLiteral("frmPrintInfo"));
  setAttribute(Qt::WA_DeleteOnClose);
  const char letters[] = "XYMSTCD";
  for (int i = 0; i < kResClasses; ++i) {
    auto* box = new QCheckBox(QString(QLatin1Char(letters[i])), this);
    box->setObjectName(QStringLiteral("Check%1").arg(i));
    box->setGeometry(twips::ToPixels(kCheckLeft[i]), twips::ToPixels(150), twips::ToPixels(400) + 12,
                     twips::ToPixels(195) + 4);
    Check[size_t(i)] = box;
    auto* text = new QLineEdit(this);
    text->setObjectName(QStringLiteral("Text%1").arg(i));
    text->setToolTip(QString::fromLatin1(kTips[i]));
    text->setGeometry(twips::ToPixels(kTextLeft[i]), twips::ToPixels(i == 2 || i == 5 ? 120 : 100),
                      twips::ToPixels(850), twips::ToPixels(285));
    // The filters may hold ranges from an earlier open, so the fields start from them and not from
    // a fixed text.
    text->setText(ResourceRangeText(filters_, i));
    Text[size_t(i)] = text;
    connect(box, &QCheckBox::toggled, this, [this, i] { Check_Click(i); });
    connect(text, &QLineEdit::returnPressed, this, [this, i] { Text_KeyPress(i); });
  }
  MSFlexGrid1 = new QTableWidget(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->horizontalHeader()->hide();
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->setColumnCount(4);
  QFont font(ed_.start.strFixedFontName.isEmpty() ? QStringLiteral("Courier New") : ed_.start.strFixedFontName, 8);
  MSFlexGrid1->setFont(font);
  const int x = QFontMetrics(font).horizontalAdvance(u'X');
  int total = 0;
  for (int c = 0; c < 4; ++c) {
    MSFlexGrid1->setColumnWidth(c, kResWidthInX[c] * x);
    total += kResWidthInX[c] * x;
  }
  const int rowHeight = QFontMetrics(font).height() + 4;
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
  const int gridTop = twips::ToPixels(480);
  // Room for 24 rows below the strip of boxes and fields, which takes 480 twips, or 32 pixels at
  // 96 dots an inch.
  const QSize natural(total + twips::ToPixels(250 + 150), gridTop + 24 * rowHeight + twips::ToPixels(100 + 700));
  MSFlexGrid1->viewport()->installEventFilter(this);
  MSFlexGrid1->installEventFilter(this);

  mnuRL_Edit = new QMenu(this);
  mnuRL_Edit->setObjectName(QStringLiteral("mnuRL_Edit"));
  mnuRL_Save = mnuRL_Edit->addAction(QString());
  mnuRL_Save->setObjectName(QStringLiteral("mnuRL_Save"));
  connect(mnuRL_Save, &QAction::triggered, this, [this] { mnuRL_Save_Click(); });
  ApplyTexts();

  if (mdi) sub_ = mdi->addSubWindow(this);
  if (sub_) sub_->installEventFilter(this);
  QWidget* frame = sub_ ? static_cast<QWidget*>(sub_) : this;
  frame->resize(natural);
  RebuildUsedComps(ed_);
  Rebuild();
  if (MSFlexGrid1->rowCount() > 1) MSFlexGrid1->setCurrentCell(1, 0);
  remembered_ = RestoreChildPlace(frame, kResListKeys);
}

frmPrintInfo::~frmPrintInfo() { Form_Unload(false); }

void frmPrintInfo::Form_Unload(bool sayUnsaved) {
  // closeEvent and the destructor both come here, and the second call must not store the place or
  // call onClosed again.
  if (unloaded_) return;
  unloaded_ = true;
  // The window's place is the program's own keeping.
  QString why;
  if (!StoreChildPlace(sub_ ? static_cast<QWidget*>(sub_) : this, kResListKeys, remembered_, &why) && sayUnsaved)
    SayUnsavedSettings(ed_, why, nullptr, SettingsWrite::Own);
  if (onClosed) onClosed();
}

// Makes the list anew but does not repeat the scan of used devices, so a caller that needs a fresh
// scan runs RebuildUsedComps first.
void frmPrintInfo::Rebuild() {
  std::array<bool, kResClasses> ticked{};
  for (int i = 0; i < kResClasses; ++i) ticked[size_t(i)] = Check[size_t(i)]->isChecked();
  building_ = true;
  BuildResourceList(ed_, filters_, ticked, list_);
  // Writes the array back to the boxes. A box that changes fires Check_Click, which records the
  // filter but, with building_ set, starts no further build.
  for (int i = 0; i < kResClasses; ++i) Check[size_t(i)]->setChecked(ticked[size_t(i)]);
  building_ = false;
  FillGrid();
}

void frmPrintInfo::ApplyTexts() {
  setWindowTitle(GetResText(kTextUsedResourceList));
  mnuRL_Save->setText(GetResText(kTextSaveItem));
}

void frmPrintInfo::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::LanguageChange) return;
  ApplyTexts();
  // The class headings in the list are words of the tables too: the list
  // is built again with the same ticks and ranges, at the same place.
  if (MSFlexGrid1->rowCount() == 0) return;
  const int top = MSFlexGrid1->verticalScrollBar()->value();
  const int row = MSFlexGrid1->currentRow();
  const int column = MSFlexGrid1->currentColumn();
  Rebuild();
  if (row >= 0) MSFlexGrid1->setCurrentCell(row, column);
  // Comes last, because making a cell current can scroll the grid by itself.
  MSFlexGrid1->verticalScrollBar()->setValue(top);
}

// Each pass makes new items. setItem hands them to the grid, which deletes the ones they replace,
// and setRowCount drops the rows beyond the new length.
void frmPrintInfo::FillGrid() {
  MSFlexGrid1->setRowCount(list_.intResListRows);
  for (int r = 0; r < list_.intResListRows; ++r) {
    for (int c = 0; c < 4; ++c) {
      auto* cell = new QTableWidgetItem(list_.rows[size_t(r)][size_t(c)]);
      if (c == 0) cell->setTextAlignment(Qt::AlignCenter);
      if (list_.isHeading[size_t(r)]) cell->setBackground(QColor(0xC0, 0xFF, 0xFF));
      MSFlexGrid1->setItem(r, c, cell);
    }
  }
}

void frmPrintInfo::ScrollToClass(int index) {
  if (MSFlexGrid1->rowCount() <= 1) return;
  // Held to the last row: a class row of 40 in a grid of 30 rows scrolls to row 29.
  const int row = std::min<int>(list_.intResClassRow[size_t(index)], MSFlexGrid1->rowCount() - 1);
  if (QTableWidgetItem* item = MSFlexGrid1->item(row, 0)) MSFlexGrid1->scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void frmPrintInfo::Check_Click(int index) {
  // Recorded before the building_ test, so the filter also follows a box that Rebuild sets.
  filters_.blnResClassOn[size_t(index)] = Check[size_t(index)]->isChecked();
  if (building_) return;
  Rebuild();
  ScrollToClass(index);
}

// Runs on Enter alone; text typed without it changes no filter. Whether or not the range is
// accepted, the field is then rewritten from the filters, so it shows the range in force and not
// what was typed.
void frmPrintInfo::Text_KeyPress(int index) {
  if (ApplyResourceRange(ed_, filters_, index, Text[size_t(index)]->text())) {
    Rebuild();
    ScrollToClass(index);
  }
  Text[size_t(index)]->setText(ResourceRangeText(filters_, index));
}

void frmPrintInfo::Form_Activate() {
  if (!ed_.devices.blnRebuildUsedComps) return;
  RebuildUsedComps(ed_);
  Rebuild();
}

void frmPrintInfo::mnuRL_Save_Click() {
  dialogs::FileRequest r;
  r.filter = GetResText(kTextTextFileFilter);
  const std::optional<QString> path = dialogs::Current().SaveFile(r);
  if (!path || path->isEmpty()) return;
  QString error;
  if (!SaveListFile(ResourceListFileBytes(list_), *path, &error)) {
    ed_.err.strErrModule = QStringLiteral("frmPintInfo");
    ed_.err.strErrProc = QStringLiteral("mnuRL_Save_Click");
    RaiseRuntimeError(ed_, 75, error);
    ReportError(ed_, *path, QString());
  }
}

void frmPrintInfo::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    (sub_ ? static_cast<QWidget*>(sub_) : this)->close();
    return;
  }
  QWidget::keyPressEvent(e);
}

// The grid is placed by hand and takes what lies below the 480-twip strip. At 96 dots an inch a
// window 400 pixels high leaves it 368, and one lower than 32 leaves it 0 instead of a negative
// height.
void frmPrintInfo::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  MSFlexGrid1->setGeometry(0, twips::ToPixels(480), width(), std::max(0, height() - twips::ToPixels(480)));
}

void frmPrintInfo::closeEvent(QCloseEvent* e) {
  // Runs while the frame still has a place to store, and with messages on, unlike the call in the
  // destructor.
  Form_Unload();
  QWidget::closeEvent(e);
}

bool frmPrintInfo::eventFilter(QObject* watched, QEvent* e) {
  if (watched == sub_ && e->type() == QEvent::WindowActivate) Form_Activate();
  if (watched == MSFlexGrid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  // The press is swallowed once the popup is up, so a right click does not move the grid's current
  // cell.
  if (watched == MSFlexGrid1->viewport() && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    mnuRL_Edit->popup(MSFlexGrid1->viewport()->mapToGlobal(static_cast<QMouseEvent*>(e)->pos()));
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

void frmPrintInfo::wheelEvent(QWheelEvent* e) { WheelScrollGrid(ed_, MSFlexGrid1, e); }
