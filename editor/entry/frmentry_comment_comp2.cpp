/*
 * Shows the device comments of one class in a grid and lets the user edit, cut, paste and export
 * them. Form_Load fills work_, ShowCompClass builds the rows of the chosen class from it, and
 * tbEdit lies over the one cell being edited. Changed cells go through SetCell and then
 * StoreGridRow, and blnTableChanged_ records that something was touched. OK writes the table back
 * only when that flag is set; Cancel, Esc and the close box ask first. An open edit has to be
 * settled with HideEditor before the rows are replaced or the dialog closes.
 */
#include "editor/entry/frmentry_comment_comp2.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/subclass.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/entry/entrydialog.h"
#include "editor/entry/entryframe.h"
#include "editor/entry/entrystate.h"
#include "editor/files/roles.h"
#include "editor/files/textio.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/ui/qtdialogs.h"
#include <QWheelEvent>

namespace {

constexpr int kHelpTopic = 612;
constexpr int kGridTop = 480;        // twips
constexpr int kGridFontPoints = 10;
constexpr int kVisibleRows = 20;
// Widths in letters of the fixed font: number, nickname, comment and wiring, 114 letters in all.
// Form_Load multiplies them by letterWidth_, and resizeEvent uses the comment width again.
constexpr int kColumnLetters[kCommentTableColumns] = {10, 18, 74, 12};
// Limits in characters. Column 0 has none because OpenEditor refuses it; the nickname is also
// tested for its width in bytes, since 16 characters can take more than 16 bytes.
constexpr int kEditorLimits[kCommentTableColumns] = {0, kNicknameBytes, kCommentBytes, kWiringBytes};
const char* const kClassChoices[] = {"ALL", "X", "Y", "M", "S", "T", "C", "D", "P", "I"};

// A colour setting (&HBBGGRR) as Qt's colour.
QColor SettingColour(int32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The grid as the text export reads it: the header row, then the rows; a
// cell's TAB and line breaks become blanks.
class GridSource : public GridTextSource {
 public:
  // The grid is borrowed, so it must outlive the source. Row 0 is the heading, which shifts the
  // grid's own rows by one: row 1 here is grid row 0.
  explicit GridSource(const QTableWidget* grid) : grid_(grid) {}
  int Rows() const override { return grid_->rowCount() + 1; }
  int Columns() const override { return grid_->columnCount(); }
  QString Text(int row, int column) const override {
    if (row == 0) {
      const QTableWidgetItem* h = grid_->horizontalHeaderItem(column);
      return h ? CommentCellText(h->text()) : QString();
    }
    const QTableWidgetItem* it = grid_->item(row - 1, column);
    return it ? CommentCellText(it->text()) : QString();
  }

 private:
  const QTableWidget* grid_;
};

}  // namespace

frmEntry_Comment_Comp2::frmEntry_Comment_Comp2(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmEntry_Comment_Comp2"));
  setModal(true);
  lblCompNum = new QLabel(this);
  cbCompNum = new QComboBox(this);
  cbCompNum->setEditable(true);
  cbCompNum->setInsertPolicy(QComboBox::NoInsert);
  cbUsing = new QCheckBox(this);
  cbOK = new QPushButton(this);
  cbCancel = new QPushButton(this);
  for (QPushButton* b : {cbOK, cbCancel}) {
    // Neither button may be the default, or Enter in the grid or the class box could press it
    // instead of reaching the event filter's handling.
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  MSFlexGrid1 = new QTableWidget(this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setColumnCount(kCommentTableColumns);
  MSFlexGrid1->verticalHeader()->hide();
  MSFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  MSFlexGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MSFlexGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::ContiguousSelection);
  MSFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  // As a child of the viewport the editor shares its coordinates, so OpenEditor can use a cell's
  // visualRect as the geometry directly.
  tbEdit = new QLineEdit(MSFlexGrid1->viewport());
  tbEdit->setObjectName(QStringLiteral("tbEdit"));
  tbEdit->hide();

  mnuEdit = new QMenu(this);
  mnuCut = mnuEdit->addAction(QString());
  mnuCopy = mnuEdit->addAction(QString());
  mnuPaste = mnuEdit->addAction(QString());
  mnuSelectAll = mnuEdit->addAction(QString());
  mnuEdit->addSeparator();
  mnuFileSaveAs = mnuEdit->addAction(QString());
  connect(mnuCut, &QAction::triggered, this, [this] { CopyCompSelection(true); });
  connect(mnuCopy, &QAction::triggered, this, [this] { CopyCompSelection(false); });
  connect(mnuPaste, &QAction::triggered, this, [this] { PasteCells(); });
  connect(mnuSelectAll, &QAction::triggered, this, [this] { SelectAll(); });
  connect(mnuFileSaveAs, &QAction::triggered, this, [this] { FileSaveAs(); });
  connect(MSFlexGrid1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { mnuEdit->popup(MSFlexGrid1->viewport()->mapToGlobal(p)); });

  connect(cbOK, &QPushButton::clicked, this, [this] { cbOK_Click(); });
  connect(cbCancel, &QPushButton::clicked, this, [this] { cbCancel_Click(); });
  connect(cbUsing, &QCheckBox::clicked, this, [this] { cbUsing_Click(); });
  connect(cbCompNum, &QComboBox::activated, this, [this](int i) {
    // The box also reports a typed text that names an item when it loses
    // the focus: the class shown already is not listed again.
    const QString choice = cbCompNum->itemText(i);
    if (choice == shownChoice_) return;
    typed_ = false;
    ShowCompClass(choice);
  });
  if (QLineEdit* box = cbCompNum->lineEdit()) {
    // textEdited reports only the user's typing. Texts set from code leave typed_ alone, so losing
    // the focus afterwards does not list the class again.
    connect(box, &QLineEdit::textEdited, this, [this] { typed_ = true; });
    box->installEventFilter(this);
    cbCompNum->installEventFilter(this);
  }
  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { MSFlexGrid1_DblClick(); });
  connect(MSFlexGrid1, &QTableWidget::cellPressed, this,
          [this] { ed_.start.lngWheelTopRow = MSFlexGrid1->rowAt(0) + 1; });
  // Only the nickname column is coloured while typing, so editCol_ must be right before the
  // editor's text is set.
  connect(tbEdit, &QLineEdit::textChanged, this, [this] {
    if (editCol_ == 1) EntryDialogBase::SetRed(tbEdit, !FitsByteWidth(tbEdit->text(), kNicknameBytes));
  });
  MSFlexGrid1->installEventFilter(this);
  tbEdit->installEventFilter(this);
  Form_Load();
}

frmEntry_Comment_Comp2::~frmEntry_Comment_Comp2() {
  // The children go after this object: nothing they signal while they go
  // may reach it.
  for (QObject* o : std::initializer_list<QObject*>{cbCompNum, cbCompNum->lineEdit(), tbEdit, MSFlexGrid1, cbUsing}) {
    if (!o) continue;
    o->removeEventFilter(this);
    o->disconnect(this);
  }
  Unload();
}

void frmEntry_Comment_Comp2::ApplyTexts() {
  setWindowTitle(GetResText(kTextComponentInformationInput));
  lblCompNum->setText(GetResText(kTextComponentNumberLabel) + QStringLiteral(":"));
  cbUsing->setText(GetResText(kTextUsing));
  cbOK->setText(GetResText(kTextOk));
  cbCancel->setText(GetResText(kTextCancel));
  mnuCut->setText(GetResText(kTextCutClipboard));
  mnuCopy->setText(GetResText(kTextCopyClipboard));
  mnuPaste->setText(GetResText(kTextPasteClipboard));
  mnuSelectAll->setText(GetResText(kTextSelectAll));
  // The resource string itself, without the text override.
  mnuFileSaveAs->setText(StringTableText(kTextSaveAs));
  ApplyHeadings();
}

// The fourth heading stays blank for a class without wiring; wiringShown_ must therefore be set
// before the call, as ShowCompClass does.
void frmEntry_Comment_Comp2::ApplyHeadings() {
  MSFlexGrid1->setHorizontalHeaderLabels({GetResText(kTextNumber), GetResText(kTextNickname), GetResText(kTextComment),
                                          wiringShown_ ? GetResText(kTextWireInfo) : QString()});
}

void frmEntry_Comment_Comp2::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) ApplyTexts();
}

void frmEntry_Comment_Comp2::Form_Load() {
  setProperty("HelpContextID", kHelpTopic);
  ApplyUiFont(ed_, this);
  const QFont ui = MakeFont(ed_.start.strUiFontName, FontSizeOfText(kStatusFontSizeText));
  for (QWidget* w : {static_cast<QWidget*>(lblCompNum), static_cast<QWidget*>(cbUsing),
                     static_cast<QWidget*>(cbOK), static_cast<QWidget*>(cbCancel)})
    w->setFont(ui);
  ApplyTexts();

  // The grid: its font gives the letter width, the unit of the columns.
  const QFont fixed = MakeFont(ed_.start.strFixedFontName, kGridFontPoints);
  MSFlexGrid1->setFont(fixed);
  tbEdit->setFont(fixed);
  // The letter width is kept in twips. At 8 pixels a letter it is 120, and the grid becomes 114 *
  // 120 + 250 = 13930 twips wide.
  letterWidth_ = twips::FromPixels(QFontMetrics(fixed).horizontalAdvance(QLatin1Char('X')));
  int gridWidth = 250;
  for (int c = 0; c < kCommentTableColumns; ++c) {
    MSFlexGrid1->setColumnWidth(c, twips::ToPixels(kColumnLetters[c] * letterWidth_));
    gridWidth += kColumnLetters[c] * letterWidth_;
  }
  const int cellHeight = twips::FromPixels(MSFlexGrid1->verticalHeader()->defaultSectionSize());
  const int gridHeight = kVisibleRows * cellHeight;
  EntryDialogBase::PlaceTw(lblCompNum, 120, 120, 2200, 255);
  EntryDialogBase::PlaceTw(cbCompNum, 2400, 60, 1500, 330);
  EntryDialogBase::PlaceTw(cbUsing, 4080, 90, 1400, 255);
  EntryDialogBase::PlaceTw(cbOK, 5640, 30, 1200, 375);
  EntryDialogBase::PlaceTw(cbCancel, 6960, 30, 1200, 375);
  EntryDialogBase::PlaceTw(MSFlexGrid1, 0, kGridTop, gridWidth, gridHeight);
  resize(twips::ToPixels(gridWidth + 100), twips::ToPixels(gridHeight + kGridTop));
  // The wheel's top row counts from 1, which is why the cellPressed handler adds 1 to rowAt(0).
  ed_.start.lngWheelTopRow = 1;

  cbCompNum->clear();
  for (const char* c : kClassChoices) cbCompNum->addItem(QString::fromLatin1(c));
  // Filling an empty combo box makes its first item current; clearing the text lets the dialog
  // open with no class chosen.
  cbCompNum->setEditText(QString());
  cbUsing->setChecked(ed_.devices.intCompUsingCheck == 1);
  tbEdit->hide();
  // Four blank rows stand in the grid until a class is chosen.
  MSFlexGrid1->setRowCount(4);

  LoadCommentTable(ed_, work_);
  // The hook is undone by Unload, which the destructor calls, so it must not be left in place
  // after this object is gone.
  HookGridForm(ed_, this);
  blnTableChanged_ = false;
}

QString frmEntry_Comment_Comp2::Cell(int row, int column) const {
  const QTableWidgetItem* it = MSFlexGrid1->item(row, column);
  return it ? it->text() : QString();
}

// Cells get their item on the first write, and setItem hands its ownership to the table. Cell
// reads a place without an item as empty text.
void frmEntry_Comment_Comp2::SetCell(int row, int column, const QString& text) {
  QTableWidgetItem* it = MSFlexGrid1->item(row, column);
  if (!it) {
    it = new QTableWidgetItem;
    MSFlexGrid1->setItem(row, column, it);
  }
  it->setText(text);
}

void frmEntry_Comment_Comp2::ShowCompClass(const QString& choice) {
  const QString text = choice.trimmed().toUpper();
  if (text.isEmpty()) return;
  // The open edit is stored while its row still shows the old device: StoreGridRow takes the
  // number from column 0, so after the refill the text would go to another device.
  HideEditor(true);
  MSFlexGrid1->hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MSFlexGrid1->clearContents();
  wiringShown_ = CommentTableHasWiring(text);
  ApplyHeadings();
  const std::vector<CommentTableRow> rows =
      CommentTableRows(ed_, work_, text, ed_.devices.intCompUsingCheck == 1);
  MSFlexGrid1->setRowCount(static_cast<int>(rows.size()));
  const QColor used = SettingColour(ed_.start.lngColorUsed);
  const QColor assigned = SettingColour(ed_.start.lngColorAssigned);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const CommentTableRow& row = rows[static_cast<size_t>(r)];
    auto* number = new QTableWidgetItem(row.number);
    number->setTextAlignment(Qt::AlignCenter);
    // Without the selectable and editable flags the number cells stay out of selections; the
    // number is the key under which a row is stored.
    number->setFlags(Qt::ItemIsEnabled);
    // A device that is both used and assigned gets the used colour.
    if (row.used) number->setBackground(used);
    else if (row.assigned) number->setBackground(assigned);
    MSFlexGrid1->setItem(r, 0, number);
    SetCell(r, 1, row.nickname);
    SetCell(r, 2, row.comment);
    SetCell(r, 3, row.wiring);
  }
  // The upper-case name is kept so that the activated handler can tell a repeated report of the
  // same class from a new choice.
  shownChoice_ = text;
  MSFlexGrid1->show();
  // Column 1 is the first one that can be edited, so typing at once opens the nickname.
  if (!rows.empty()) MSFlexGrid1->setCurrentCell(0, 1);
  const int top = CommentTableScrollRow(rows, text);
  // A negative scroll row means there is nothing to scroll to, and the first row stays current.
  if (top >= 0) {
    MSFlexGrid1->setCurrentCell(top, 1);
    MSFlexGrid1->scrollToItem(MSFlexGrid1->item(top, 0), QAbstractItemView::PositionAtTop);
  }
  QApplication::restoreOverrideCursor();
}

// The check state goes into ed_.devices before the list is built, because ShowCompClass filters by
// it. With no class chosen the empty text ends that call at once.
void frmEntry_Comment_Comp2::cbUsing_Click() {
  ed_.devices.intCompUsingCheck = cbUsing->isChecked() ? 1 : 0;
  ShowCompClass(cbCompNum->currentText().toUpper());
}

// --- In-cell editor --------------------------------------------------------------

void frmEntry_Comment_Comp2::MSFlexGrid1_DblClick() {
  OpenEditor(MSFlexGrid1->currentRow(), MSFlexGrid1->currentColumn(), nullptr);
}

// Opens the editor over a cell. With typed null the cell's text is shown selected, ready to be
// overwritten; otherwise the typed text replaces it and the cursor goes to its end. Cells outside
// the grid and the number column are refused.
void frmEntry_Comment_Comp2::OpenEditor(int row, int column, const QString* typed) {
  // A click on the grid takes the focus from an open editor first.
  HideEditor(true);
  if (row < 0 || row >= MSFlexGrid1->rowCount() || column < 1 || column >= kCommentTableColumns) return;
  // Wiring can be edited only in the rows of X and Y devices.
  if (column == 3 && !IsXYRow(Cell(row, 0))) return;
  QTableWidgetItem* it = MSFlexGrid1->item(row, column);
  // Scrolling comes before visualRect, since the rectangle depends on the scroll position.
  MSFlexGrid1->scrollToItem(it ? it : MSFlexGrid1->item(row, 0));
  const QRect r = MSFlexGrid1->visualRect(MSFlexGrid1->model()->index(row, column));
  tbEdit->setGeometry(r);
  editRow_ = row;
  editCol_ = column;
  tbEdit->setMaxLength(kEditorLimits[column]);
  tbEdit->setText(Cell(row, column));
  // The colour is set here as well because the textChanged handler acts only in column 1: an
  // editor left red by a nickname would otherwise stay red over a comment.
  EntryDialogBase::SetRed(tbEdit, column == 1 && !FitsByteWidth(tbEdit->text(), kNicknameBytes));
  tbEdit->selectAll();
  if (typed) {
    tbEdit->setText(*typed);
    tbEdit->end(false);
  }
  tbEdit->show();
  tbEdit->setFocus();
}

// Stores the whole row even when one cell changed, so the grid cell must be set before this is
// called.
void frmEntry_Comment_Comp2::StoreGridRow(int row) {
  ::StoreCompRow(ed_, work_, Cell(row, 0), Cell(row, 1), Cell(row, 2), Cell(row, 3));
}

// Closes the editor; store decides whether its text goes into the grid and the table or is
// dropped. A call with no editor open does nothing, so callers need not check.
void frmEntry_Comment_Comp2::HideEditor(bool store) {
  if (tbEdit->isHidden()) return;
  const int row = editRow_;
  const int col = editCol_;
  // Hiding moves the focus: the focus-out handling must not store twice.
  editRow_ = editCol_ = -1;
  tbEdit->hide();
  if (!store || row < 0 || row >= MSFlexGrid1->rowCount() || col < 1) return;
  // Unchanged text is not stored and does not raise blnTableChanged_, so merely opening and
  // leaving a cell causes no question on Cancel.
  if (tbEdit->text() == Cell(row, col)) return;
  SetCell(row, col, tbEdit->text());
  blnTableChanged_ = true;
  StoreGridRow(row);
}

// Enter is ignored while the nickname is too wide. Otherwise the text is stored and the editor
// moves down in the same column, which allows entering a column row by row.
void frmEntry_Comment_Comp2::tbEdit_Enter() {
  if (EntryDialogBase::IsRed(tbEdit)) return;
  const int row = editRow_;
  const int col = editCol_;
  if (row < 0 || row >= MSFlexGrid1->rowCount()) return;
  SetCell(row, col, tbEdit->text());
  blnTableChanged_ = true;
  StoreGridRow(row);
  // The position is cleared before hiding, so that the focus-out handling finds nothing left to
  // store.
  editRow_ = editCol_ = -1;
  tbEdit->hide();
  if (row + 1 < MSFlexGrid1->rowCount()) {
    MSFlexGrid1->setCurrentCell(row + 1, col);
    OpenEditor(row + 1, col, nullptr);
  } else {
    MSFlexGrid1->setFocus();
  }
}

// --- Clipboard -------------------------------------------------------------------

void frmEntry_Comment_Comp2::CopyCompSelection(bool cut) {
  if (cut) blnTableChanged_ = true;
  int top = MSFlexGrid1->currentRow(), bottom = top, left = MSFlexGrid1->currentColumn(), right = left;
  const auto ranges = MSFlexGrid1->selectedRanges();
  // The block is the rectangle around the selection and the current cell; with no selection it is
  // the current cell alone.
  if (!ranges.isEmpty()) {
    top = std::min(top, ranges[0].topRow());
    bottom = std::max(bottom, ranges[0].bottomRow());
    left = std::min(left, ranges[0].leftColumn());
    right = std::max(right, ranges[0].rightColumn());
  }
  if (top < 0 || left < 0) return;
  std::vector<QStringList> cells;
  for (int r = top; r <= bottom; ++r) {
    QStringList row;
    for (int c = left; c <= right; ++c) {
      row << Cell(r, c);
      // The text is taken before the cell is emptied. The number column is copied but never
      // cleared, because StoreGridRow needs it to find the device.
      if (cut && c > 0) {
        SetCell(r, c, QString());
        StoreGridRow(r);
      }
    }
    cells.push_back(row);
  }
  QClipboard* cb = QApplication::clipboard();
  cb->clear();
  cb->setText(CommentCopyText(cells));
}

void frmEntry_Comment_Comp2::PasteCells() {
  blnTableChanged_ = true;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  MSFlexGrid1->hide();
  const QMimeData* data = QApplication::clipboard()->mimeData();
  const QString text = data && data->hasText() ? data->text() : QString();
  bool refused = false;
  // The plan receives the current cell as its start and the row count as its bound. Cells it
  // returns are stored even when refused is set, and the message then comes once, after all of
  // them.
  const std::vector<CommentPasteCell> cells =
      CommentPastePlan(text, MSFlexGrid1->currentRow(), MSFlexGrid1->currentColumn(), MSFlexGrid1->rowCount(), refused);
  for (const CommentPasteCell& cell : cells) {
    SetCell(cell.row, cell.col, cell.text);
    StoreGridRow(cell.row);
  }
  if (refused) ShowMessage(GetResText(kTextOutRange), msgbox::Exclamation);
  MSFlexGrid1->show();
  QApplication::restoreOverrideCursor();
}

void frmEntry_Comment_Comp2::SelectAll() {
  if (MSFlexGrid1->rowCount() == 0) return;
  MSFlexGrid1->setCurrentCell(0, 1);
  MSFlexGrid1->clearSelection();
  // Only columns 1 to 3 are selected; the number column stays out. The selection that
  // setCurrentCell makes is cleared beforehand.
  MSFlexGrid1->setRangeSelected(QTableWidgetSelectionRange(0, 1, MSFlexGrid1->rowCount() - 1, 3), true);
}

void frmEntry_Comment_Comp2::FileSaveAs() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const GridSource source(MSFlexGrid1);
  ::FileSaveAs(ed_, source);
  QApplication::restoreOverrideCursor();
}

// --- OK, Cancel, closing --------------------------------------------------------------

void frmEntry_Comment_Comp2::cbOK_Click() {
  // The open edit is stored before the flag is tested, since storing it may be the only change.
  HideEditor(true);
  hide();
  if (blnTableChanged_) {
    blnTableChanged_ = false;
    StoreNicknames(ed_);
    StoreComments(ed_, work_);
    ed_.doc.blnModified = true;
    // closing_ is set before done, so a reject or close event that follows passes without a
    // question.
    closing_ = true;
    done(QDialog::Accepted);
    // The ladder is redrawn after the dialog has finished, so it shows the stored names; the role
    // may be null.
    if (DocumentWindow* d = ed_.roles.documentWindow) d->ShowLadderFromRow(0);
    return;
  }
  closing_ = true;
  done(QDialog::Accepted);
}

// True means the dialog may close: nothing was touched, or the user answered Yes to the question.
bool frmEntry_Comment_Comp2::AskToQuit() {
  if (!blnTableChanged_) return true;
  return ShowMessage(GetResText(kTextQuitChangedAsk), msgbox::YesNo | msgbox::Exclamation) == msgbox::Yes;
}

void frmEntry_Comment_Comp2::cbCancel_Click() {
  // The button takes the focus first: an open edit is stored.
  HideEditor(true);
  // Because the open edit was stored above, it counts as a change and leads to the question here.
  // Esc and the close box drop such an edit first and ask only about earlier changes.
  if (!AskToQuit()) return;
  closing_ = true;
  done(QDialog::Rejected);
}

void frmEntry_Comment_Comp2::reject() {
  // Esc (anywhere, the editor too) and the close box: an open edit is
  // dropped.
  if (closing_) {
    QDialog::reject();
    return;
  }
  HideEditor(false);
  if (!AskToQuit()) return;
  closing_ = true;
  QDialog::reject();
}

void frmEntry_Comment_Comp2::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  HideEditor(false);
  if (!AskToQuit()) {
    // Ignoring the event keeps the dialog open when the user declines.
    event->ignore();
    return;
  }
  closing_ = true;
  event->accept();
  QDialog::closeEvent(event);
}

void frmEntry_Comment_Comp2::Unload() {
  if (unloaded_) return;
  unloaded_ = true;
  UnhookGridForm(ed_, this);
}

void frmEntry_Comment_Comp2::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  if (isMinimized()) return;
  const int top = twips::ToPixels(kGridTop);
  MSFlexGrid1->setGeometry(0, top, width(), std::max(0, height() - top));
  if (isMaximized()) {
    const int rest = MSFlexGrid1->columnWidth(0) + MSFlexGrid1->columnWidth(1) + MSFlexGrid1->columnWidth(3);
    // When maximised, the comment column takes what the other three leave, less the same 250 twips
    // that Form_Load adds to the grid's width. The floor of 0 covers a grid narrower than those
    // columns.
    MSFlexGrid1->setColumnWidth(2, std::max(0, MSFlexGrid1->width() - rest - twips::ToPixels(250)));
  } else {
    MSFlexGrid1->setColumnWidth(2, twips::ToPixels(kColumnLetters[2] * letterWidth_));
  }
}

bool frmEntry_Comment_Comp2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tbEdit) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        tbEdit_Enter();
        // Taking the key here keeps Enter from reaching the dialog as well.
        return true;
      }
    } else if (platformui::FocusLeftInsideWindow(event)) {
      HideEditor(true);
    }
  } else if (watched == MSFlexGrid1 && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    // Other modifier bits, such as the keypad's, are masked out so that the comparisons below hold
    // for keypad keys too.
    const Qt::KeyboardModifiers mods = k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_C) {
      CopyCompSelection(false);
      return true;
    }
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_X) {
      CopyCompSelection(true);
      return true;
    }
    if (mods == Qt::ControlModifier && k->key() == Qt::Key_V) {
      PasteCells();
      return true;
    }
    if (mods == Qt::NoModifier && k->key() == Qt::Key_Delete) {
      // Delete works as a cut, so the removed text replaces the clipboard's content.
      CopyCompSelection(true);
      return true;
    }
    const QString t = k->text();
    // A printable key, with or without Shift, starts an edit with its text. If the editor is
    // already open while the grid has the focus, the key is appended instead.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !t.isEmpty() && t[0].isPrint()) {
      if (tbEdit->isHidden()) {
        OpenEditor(MSFlexGrid1->currentRow(), MSFlexGrid1->currentColumn(), &t);
      } else {
        tbEdit->setText(tbEdit->text() + t);
        tbEdit->end(false);
      }
      return true;
    }
  } else if (watched == cbCompNum || (cbCompNum->lineEdit() && watched == cbCompNum->lineEdit())) {
    // The box with the focus is the combo box, which hands the typed keys to
    // its line edit itself: Enter is taken here from either.
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Cleared first, so the focus loss after Enter does not build the same list a second time.
        typed_ = false;
        cbCompNum->setEditText(cbCompNum->currentText().toUpper());
        ShowCompClass(cbCompNum->currentText());
        return true;
      }
    } else if (typed_ && platformui::FocusLeftInsideWindow(event)) {
      typed_ = false;
      cbCompNum->setEditText(cbCompNum->currentText().toUpper());
      ShowCompClass(cbCompNum->currentText());
    }
  }
  // Events not taken above, focus changes among them, go on to their widget.
  return QDialog::eventFilter(watched, event);
}

void frmEntry_Comment_Comp2::wheelEvent(QWheelEvent* e) { WheelScrollGrid(ed_, MSFlexGrid1, e); }
