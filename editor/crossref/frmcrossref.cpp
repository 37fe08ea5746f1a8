/*
 * Shows the cross reference list in a grid that reads the list in place. Form_Load, Rebuild and a
 * sorting click share one path: BeginChange, change the list, then FillGrid, which ends the model
 * reset. Input arrives through signals and the event filter, and currentRow_ holds the chosen
 * entry as a list row, one above its model row. Closing and destruction both pass through
 * Form_Unload, which acts once.
 */
#include "editor/crossref/frmcrossref.h"

#include <QAbstractTableModel>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTableView>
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

// Widths in characters by list column; 0 hides the column.
constexpr int kGridWidthInX[kCrossRefColumns] = {7, 0, 9, 17, 6, 4, 6, 0, 4, 18, 0, 0};
constexpr ChildPlaceKeys kPlaceKeys{"CrossRefTop", "CrossRefLeft", "CrossRefWidth", "CrossRefHeight"};

// The popup's items and their texts.
struct PopupItem {
  const char* name;
  int text;
};
// The order must match the handlers array in the constructor, which pairs the two by index;
// ApplyTexts finds the actions again by these names.
constexpr PopupItem kPopupItems[] = {
    {"mnuCR_Goto", kTextFindRow},
    {"mnuCR_Save", kTextSaveItem},
    {"mnuCR_PrintPreview", kTextPrintPreview},
    {"mnuCR_Print", kTextPrintMenu},
};

}  // namespace

// The list as the grid's model: the grid's rows are the list's entries
// (list rows 1..), its headings the list's row 0. Nothing is copied; the
// window brackets every change of the list with BeginChange and EndChange.
class CrossRefModel : public QAbstractTableModel {
 public:
  CrossRefModel(const CrossRefList& list, QObject* parent) : QAbstractTableModel(parent), list_(list) {}

  // Has to be followed by EndChange: in between, the view must not read the rows, which may be
  // cleared or reordered.
  void BeginChange() { beginResetModel(); }
  void EndChange() { endResetModel(); }
  void HeadingsChanged() { emit headerDataChanged(Qt::Horizontal, 0, kCrossRefColumns - 1); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Entries(); }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : kCrossRefColumns;
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= Entries() || index.column() >= kCrossRefColumns) return QVariant();
    // Skips the headings: model row 0 is list row 1.
    if (role == Qt::DisplayRole) return list_.rows[size_t(index.row()) + 1][size_t(index.column())];
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(index.column() == kCrNickname ? Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter)
                                                               : Qt::Alignment(Qt::AlignCenter));
    return QVariant();
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Vertical) return section + 1;
    if (section < 0 || section >= kCrossRefColumns || list_.rows.empty()) return QVariant();
    return list_.rows[0][size_t(section)];
  }

 private:
  // The row vector may hold more room than is in use, and the heading row is no entry: 5 rows in
  // use out of 100 give 4, and an empty list gives 0 instead of -1.
  int Entries() const {
    const int64_t rows = std::min<int64_t>(list_.intCrossRefRows, static_cast<int64_t>(list_.rows.size()));
    return static_cast<int>(std::max<int64_t>(rows - 1, 0));
  }

  const CrossRefList& list_;
};

// A null list is replaced by one of the window's own. list_ refers to what kept_ holds, so kept_
// must stay declared before it in the class.
frmCrossRef::frmCrossRef(Editor& ed, std::shared_ptr<CrossRefList> list, QMdiArea* mdi, QWidget* parent)
    : QWidget(parent), ed_(ed), kept_(list ? std::move(list) : std::make_shared<CrossRefList>()), list_(*kept_) {
  setObjectName(QStringLiteral("frmCrossRef"));
  setAttribute(Qt::WA_DeleteOnClose);
  MSFlexGrid1 = new QTableView(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  model_ = new CrossRefModel(list_, this);
  MSFlexGrid1->setModel(model_);
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  // Key presses go to the grid and mouse presses to its viewport, so eventFilter has to watch both
  // to catch Esc and the right button.
  MSFlexGrid1->installEventFilter(this);
  MSFlexGrid1->viewport()->installEventFilter(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(MSFlexGrid1);

  mnuCR_Edit = new QMenu(this);
  mnuCR_Edit->setObjectName(QStringLiteral("mnuCR_Edit"));
  const std::function<void()> handlers[] = {[this] { mnuCR_Goto_Click(); }, [this] { mnuCR_Save_Click(); },
                                            [this] { mnuCR_PrintPreview_Click(); }, [this] { mnuCR_Print_Click(); }};
  for (size_t i = 0; i < std::size(kPopupItems); ++i) {
    QAction* a = mnuCR_Edit->addAction(GetResText(kPopupItems[i].text));
    a->setObjectName(QString::fromLatin1(kPopupItems[i].name));
    connect(a, &QAction::triggered, this, handlers[i]);
  }

  // A heading click is passed on as list row 1, the row that sorts. Cell clicks add 1 to the model
  // row, so a click on the first entry sorts as well.
  connect(MSFlexGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { MSFlexGrid1_Click(1, column); });
  connect(MSFlexGrid1, &QTableView::clicked, this,
          [this](const QModelIndex& i) { MSFlexGrid1_Click(i.row() + 1, i.column()); });
  connect(MSFlexGrid1, &QTableView::doubleClicked, this,
          [this](const QModelIndex& i) { MSFlexGrid1_DblClick(i.row() + 1, i.column()); });

  // The frame has to exist before Form_Load, which sizes and places it.
  if (mdi) sub_ = mdi->addSubWindow(this);
  if (sub_) sub_->installEventFilter(this);
  Form_Load();
}

frmCrossRef::~frmCrossRef() {
  // Meant for a window destroyed without a close; after a close it does nothing.
  Form_Unload(false);
  // The grid lets go of the list first: it must not read it any more. The
  // entries' texts go; the room of the rows stays for the next open.
  MSFlexGrid1->setModel(nullptr);
  ResetCrossRefList(list_);
}

void frmCrossRef::Form_Load() {
  setWindowTitle(GetResText(kTextCrossReferenceList));
  QFont font(ed_.start.strFixedFontName.isEmpty() ? QStringLiteral("Courier New") : ed_.start.strFixedFontName, 8);
  MSFlexGrid1->setFont(font);
  const int x = QFontMetrics(font).horizontalAdvance(u'X');
  int total = 0;
  for (int c = 0; c < kCrossRefColumns; ++c) {
    if (kGridWidthInX[c] == 0) {
      MSFlexGrid1->setColumnHidden(c, true);
      continue;
    }
    // With 7-pixel characters a 9-character column gets 63 pixels plus the padding, which is 25
    // pixels for 375 twips at 96 dots an inch: 88 in all.
    const int w = kGridWidthInX[c] * x + twips::ToPixels(375);
    MSFlexGrid1->setColumnWidth(c, w);
    total += w;
  }
  const int rowHeight = QFontMetrics(font).height() + 4;
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(rowHeight);
  natural_ = QSize(total + twips::ToPixels(250 + 150), 24 * rowHeight + twips::ToPixels(160 + 600));
  if (sub_) sub_->resize(natural_);
  else resize(natural_);
  // Comes after the natural size, so that a remembered place has the last word.
  remembered_ = RestoreChildPlace(sub_ ? static_cast<QWidget*>(sub_) : this, kPlaceKeys);
  // The grid is held off until FillGrid, since the list is emptied and then only partly built in
  // between.
  model_->BeginChange();
  ResetCrossRefList(list_);
  RebuildUsedComps(ed_);
  BuildCrossRef(ed_, list_);
  SortCrossRefDefault(list_);
  FillGrid();
}

void frmCrossRef::Form_Unload(bool sayUnsaved) {
  if (unloaded_) return;
  unloaded_ = true;
  // The window's place is the program's own keeping.
  QString why;
  // StoreChildPlace stands first in the test, so the place is stored even when no message is
  // wanted.
  if (!StoreChildPlace(sub_ ? static_cast<QWidget*>(sub_) : this, kPlaceKeys, remembered_, &why) && sayUnsaved)
    SayUnsavedSettings(ed_, why, nullptr, SettingsWrite::Own);
  if (onClosed) onClosed();
}

void frmCrossRef::Rebuild() {
  model_->BeginChange();
  RebuildUsedComps(ed_);
  ResetCrossRefList(list_);
  BuildCrossRef(ed_, list_);
  FillGrid();
}

// Called from eventFilter when the frame is activated; without the flag the list is left alone, so
// merely switching windows builds nothing.
void frmCrossRef::Form_Activate() {
  if (!ed_.devices.blnRebuildUsedComps) return;
  Rebuild();
}

// Needs an open BeginChange, which each caller has made.
void frmCrossRef::FillGrid() {
  model_->EndChange();
  ShowSortIndicator();
}

void frmCrossRef::ApplyTexts() {
  setWindowTitle(GetResText(kTextCrossReferenceList));
  for (const PopupItem& item : kPopupItems)
    if (QAction* a = mnuCR_Edit->findChild<QAction*>(QString::fromLatin1(item.name))) a->setText(GetResText(item.text));
  // The heading row is the list's own row 0: the grid, the saved file and
  // the printout all read it.
  if (!list_.rows.empty()) {
    list_.rows[0] = CrossRefHeadings();
    model_->HeadingsChanged();
  }
}

void frmCrossRef::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmCrossRef::ShowSortIndicator() {
  QHeaderView* h = MSFlexGrid1->horizontalHeader();
  h->setSortIndicatorShown(sortShown_);
  if (sortShown_)
    h->setSortIndicator(sort_.intCrossRefSortCol, sort_.intCrossRefSortDir == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}

// Every click records its row, but only list row 1 sorts: a click on the third entry arrives as
// row 3 and goes no further. The model reset drops the grid's current cell, so after a sort it is
// put back on the first entry, in step with currentRow_ = 1.
void frmCrossRef::MSFlexGrid1_Click(int row, int column) {
  currentRow_ = row;
  bool acted = false;
  if (row != 1) return;
  model_->BeginChange();
  CrossRefColumnClick(list_, sort_, row, column, ed_.doc.blnParsingOK, &acted);
  if (acted) sortShown_ = true;
  FillGrid();
  if (acted && model_->rowCount() > 0) MSFlexGrid1->setCurrentIndex(model_->index(0, column));
}

void frmCrossRef::GotoSelectedEntry() {
  int column = 0, row = 0;
  if (!CrossRefEntryCell(list_, currentRow_, column, row)) return;
  GotoLadderCell(ed_, column, row);
}

// Activation and focus end on this window, so the user can go on to the next entry;
// mnuCR_Goto_Click hands the focus to the ladder instead.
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
    // Set before the error is raised and reported, so that the place is on record by then.
    ed_.err.strErrModule = QStringLiteral("frmCrossRef");
    ed_.err.strErrProc = QStringLiteral("mnuCR_Save_Click");
    RaiseRuntimeError(ed_, 75, error);
    ReportError(ed_, *path, QString());
  }
}

void frmCrossRef::keyPressEvent(QKeyEvent* e) {
  // Closing goes to the frame when there is one; the frame in turn closes this widget, which
  // brings closeEvent.
  if (e->key() == Qt::Key_Escape) {
    (sub_ ? static_cast<QWidget*>(sub_) : this)->close();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Unloads here and not just in the destructor, so that a failure to store the place can still be
// told to the user.
void frmCrossRef::closeEvent(QCloseEvent* e) {
  Form_Unload();
  QWidget::closeEvent(e);
}

bool frmCrossRef::eventFilter(QObject* watched, QEvent* e) {
  // Not consumed, because Qt needs the activation for itself.
  if (watched == sub_ && e->type() == QEvent::WindowActivate) Form_Activate();
  if (watched == MSFlexGrid1 && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    keyPressEvent(static_cast<QKeyEvent*>(e));
    return true;
  }
  if (watched == MSFlexGrid1->viewport() && e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::RightButton) {
      const int r = MSFlexGrid1->rowAt(m->pos().y());
      // rowAt gives -1 below the last row, and the current entry then stays as it was.
      if (r >= 0) currentRow_ = r + 1;
      mnuCR_Edit->popup(MSFlexGrid1->viewport()->mapToGlobal(m->pos()));
      // Swallowing the press leaves the grid's own selection where it was, while currentRow_
      // follows the pointer for Find Row.
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void frmCrossRef::wheelEvent(QWheelEvent* e) { WheelScrollGrid(ed_, MSFlexGrid1, e); }
