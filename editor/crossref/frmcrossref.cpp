#include "editor/crossref/frmcrossref.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableWidget>
#include <QVBoxLayout>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/crossref/childplace.h"
#include "editor/instructions/usedscan.h"
#include "editor/translate/translate.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/twips.h"
#include <QWheelEvent>
#include "editor/core/subclass.h"
#include "editor/core/textids.h"

namespace {

constexpr int kGridWidthInX[kCrossRefColumns] = {7, 0, 9, 17, 6, 4, 6, 0, 4, 18, 0, 0};
constexpr ChildPlaceKeys kPlaceKeys{"CrossRefTop", "CrossRefLeft", "CrossRefWidth", "CrossRefHeight"};

}  // namespace

frmCrossRef::frmCrossRef(Editor& ed, QMdiArea* mdi, QWidget* parent) : QWidget(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmCrossRef"));
  setAttribute(Qt::WA_DeleteOnClose);
  MSFlexGrid1 = new QTableWidget(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->installEventFilter(this);
  MSFlexGrid1->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(MSFlexGrid1);

  mnuCR_Edit = new QMenu(this);
  mnuCR_Edit->setObjectName(QStringLiteral("mnuCR_Edit"));
  auto item = [this](const char* name, int text, auto handler) {
    QAction* a = mnuCR_Edit->addAction(GetResText(text));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, handler);
  };
  item("mnuCR_Goto", kTextFindRow, [this] { mnuCR_Goto_Click(); });
  item("mnuCR_Save", kTextSaveItem, [this] { mnuCR_Save_Click(); });
  item("mnuCR_PrintPreview", kTextPrintPreview, [this] { mnuCR_PrintPreview_Click(); });
  item("mnuCR_Print", kTextPrintMenu, [this] { mnuCR_Print_Click(); });

  connect(MSFlexGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { MSFlexGrid1_Click(1, column); });
  connect(MSFlexGrid1, &QTableWidget::cellClicked, this, [this](int r, int c) { MSFlexGrid1_Click(r + 1, c); });
  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this,
          [this](int r, int c) { MSFlexGrid1_DblClick(r + 1, c); });

  if (mdi) sub_ = mdi->addSubWindow(this);
  if (sub_) sub_->installEventFilter(this);
  Form_Load();
}

frmCrossRef::~frmCrossRef() { Form_Unload(); }

void frmCrossRef::Form_Load() {
  setWindowTitle(GetResText(kTextCrossReferenceList));
  QFont font(ed_.start.strFixedFontName.isEmpty() ? QStringLiteral("Courier New") : ed_.start.strFixedFontName, 8);
  MSFlexGrid1->setFont(font);
  MSFlexGrid1->setColumnCount(kCrossRefColumns);
  const CrossRefRow headings = CrossRefHeadings();
  QStringList labels;
  for (const QString& h : headings) labels << h;
  MSFlexGrid1->setHorizontalHeaderLabels(labels);
  const int x = QFontMetrics(font).horizontalAdvance(u'X');
  int total = 0;
  for (int c = 0; c < kCrossRefColumns; ++c) {
    if (kGridWidthInX[c] == 0) {
      MSFlexGrid1->setColumnHidden(c, true);
      continue;
    }
    const int w = kGridWidthInX[c] * x + twips::ToPixels(375);
    MSFlexGrid1->setColumnWidth(c, w);
    total += w;
  }
  const int rowHeight = QFontMetrics(font).height() + 4;
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
  natural_ = QSize(total + twips::ToPixels(250 + 150), 24 * rowHeight + twips::ToPixels(160 + 600));
  if (sub_) sub_->resize(natural_);
  else resize(natural_);
  remembered_ = RestoreChildPlace(sub_ ? static_cast<QWidget*>(sub_) : this, kPlaceKeys);
  ResetCrossRefList(list_);
  RebuildUsedComps(ed_);
  BuildCrossRef(ed_, list_);
  SortCrossRefDefault(list_);
  FillGrid();
}

void frmCrossRef::Form_Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  StoreChildPlace(sub_ ? static_cast<QWidget*>(sub_) : this, kPlaceKeys, remembered_);
  if (onClosed) onClosed();
}

void frmCrossRef::Rebuild() {
  RebuildUsedComps(ed_);
  ResetCrossRefList(list_);
  BuildCrossRef(ed_, list_);
  FillGrid();
}

void frmCrossRef::Form_Activate() {
  if (!ed_.devices.blnRebuildUsedComps) return;
  Rebuild();
}

void frmCrossRef::FillGrid() {
  const int entries = std::max(list_.intCrossRefRows - 1, 0);
  MSFlexGrid1->setRowCount(entries);
  for (int r = 0; r < entries; ++r) {
    const CrossRefRow& row = list_.rows[size_t(r) + 1];
    for (int c = 0; c < kCrossRefColumns; ++c) {
      auto* cell = new QTableWidgetItem(row[size_t(c)]);
      cell->setTextAlignment(c == kCrNickname ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter) : Qt::Alignment(Qt::AlignCenter));
      MSFlexGrid1->setItem(r, c, cell);
    }
  }
  ShowSortIndicator();
}

void frmCrossRef::ShowSortIndicator() {
  QHeaderView* h = MSFlexGrid1->horizontalHeader();
  h->setSortIndicatorShown(sortShown_);
  if (sortShown_)
    h->setSortIndicator(sort_.intCrossRefSortCol, sort_.intCrossRefSortDir == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void frmCrossRef::MSFlexGrid1_Click(int row, int column) {
  currentRow_ = row;
  bool acted = false;
  currentColumn_ = CrossRefColumnClick(list_, sort_, row, column, ed_.doc.blnParsingOK, &acted);
  if (!acted) return;
  sortShown_ = true;
  FillGrid();
  if (MSFlexGrid1->rowCount() > 0) MSFlexGrid1->setCurrentCell(0, column);
}

void frmCrossRef::GotoSelectedEntry() {
  int column = 0, row = 0;
  if (!CrossRefEntryCell(list_, currentRow_, column, row)) return;
  GotoLadderCell(ed_, column, row);
}

void frmCrossRef::MSFlexGrid1_DblClick(int row, int column) {
  (void)column;
  currentRow_ = row;
  GotoSelectedEntry();
  if (sub_ && sub_->mdiArea()) sub_->mdiArea()->setActiveSubWindow(sub_);
  MSFlexGrid1->setFocus();
}

void frmCrossRef::mnuCR_Goto_Click() {
  GotoSelectedEntry();
  if (focusLadder) focusLadder();
}

void frmCrossRef::mnuCR_Print_Click() {
  if (printList) printList();
}

void frmCrossRef::mnuCR_PrintPreview_Click() {
  if (openPrintPreview) openPrintPreview();
}

void frmCrossRef::mnuCR_Save_Click() {
  dialogs::FileRequest r;
  r.filter = GetResText(kTextTextFileFilter);
  r.defaultExt = QStringLiteral("TXT");
  const std::optional<QString> path = dialogs::Current().SaveFile(r);
  if (!path || path->isEmpty()) return;  // Cancel ends the save silently
  QString error;
  if (!SaveCrossRefFile(list_, *path, &error)) {
    ed_.err.strErrModule = QStringLiteral("frmCrossRef");
    ed_.err.strErrProc = QStringLiteral("mnuCR_Save_Click");
    RaiseRuntimeError(ed_, 75, error);
    ReportError(ed_, *path, QString());
  }
}

void frmCrossRef::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    (sub_ ? static_cast<QWidget*>(sub_) : this)->close();
    return;
  }
  QWidget::keyPressEvent(e);
}

void frmCrossRef::closeEvent(QCloseEvent* e) {
  Form_Unload();
  QWidget::closeEvent(e);
}

bool frmCrossRef::eventFilter(QObject* watched, QEvent* e) {
  if (watched == sub_ && e->type() == QEvent::WindowActivate) Form_Activate();
  if (watched == MSFlexGrid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  if (watched == MSFlexGrid1->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::RightButton) {
      const int r = MSFlexGrid1->rowAt(m->pos().y());
      if (r >= 0) currentRow_ = r + 1;
      mnuCR_Edit->popup(MSFlexGrid1->viewport()->mapToGlobal(m->pos()));
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void frmCrossRef::wheelEvent(QWheelEvent* e) { WheelScrollGrid(ed_, MSFlexGrid1, e); }
