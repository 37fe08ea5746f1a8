/*
 * Runs the modal window that edits the link table as a list of rows. The constructor copies the
 * stored settings and lets cmdView_Click read the rows from the file registers into rows_; the
 * grid is only a picture of rows_, redrawn by ShowRows. The button handlers pass one row at a time
 * to the row dialog through buffer_, then change rows_, mark the table modified and refresh the
 * grid. cmdOK_Click hands rows_ to StoreCommTable, while Cancel, Esc and closing the window go
 * through ConfirmDiscardCommTable first.
 */
#include "editor/memory/frmcommdatalist.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/files/projectstate.h"
#include "editor/memory/gridedit.h"
#include "platform/messagebox.h"
#include "platform/twips.h"
#include "platform/ui/qtdialogs.h"

namespace {

constexpr int kCommColumnTwips = 1100;

}  // namespace

// The buttons down the right side, with their texts and handlers.
const frmCommDataList::ButtonText frmCommDataList::kButtons[] = {
    {&frmCommDataList::cmdAdd, "cmdAdd", kTextAdd, &frmCommDataList::cmdAdd_Click},
    {&frmCommDataList::cmdInsert, "cmdInsert", kTextInsertButton, &frmCommDataList::cmdInsert_Click},
    {&frmCommDataList::cmdEdit, "cmdEdit", kTextEditButton, &frmCommDataList::cmdEdit_Click},
    {&frmCommDataList::cmdDelete, "cmdDelete", kTextDelete, &frmCommDataList::cmdDelete_Click},
    {&frmCommDataList::cmdMoveUp, "cmdMoveUp", kTextMoveUp, &frmCommDataList::cmdMoveUp_Click},
    {&frmCommDataList::cmdMoveDown, "cmdMoveDown", kTextMoveDown, &frmCommDataList::cmdMoveDown_Click},
    {&frmCommDataList::cmdView, "cmdView", kTextViewButton, &frmCommDataList::cmdView_Click},
    {&frmCommDataList::cmdOK, "cmdOK", kTextOk, &frmCommDataList::cmdOK_Click},
    {&frmCommDataList::cmdCancel, "cmdCancel", kTextCancel, &frmCommDataList::cmdCancel_Click},
};

// The rows are drawn again with the same current row, so a language switch does not lose the
// user's place in the table.
void frmCommDataList::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  if (event->type() != QEvent::LanguageChange) return;
  // The language switch: labels, buttons, title, headings and rows anew.
  lblInst->setText(GetResText(kTextInstruction) + u':');
  lblStartAddr->setText(GetResText(kTextStartFileReg) + u':');
  lblLen->setText(GetResText(kTextLengthFileReg) + u':');
  for (const ButtonText& b : kButtons) (this->*b.button)->setText(GetResText(b.text));
  setWindowTitle(GetResText(kTextCommunicationTableList));
  MSFlexGrid1->setHorizontalHeaderLabels(CommGridHeaders(intCommTabInstEdit_));
  ShowRows(CurrentRow());
}

frmCommDataList::frmCommDataList(Editor& ed, QWidget* parent) : QDialog(parent), ed_(ed) {
  setObjectName(QStringLiteral("frmCommDataList"));
  setModal(true);
  auto* top = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* fields = new QGridLayout;
  lblInst = new QLabel(GetResText(kTextInstruction) + u':', this);
  cbInst = new QComboBox(this);
  cbInst->setObjectName(QStringLiteral("cbInst"));
  // The item data carries the instruction number. InstChanged and cmdOK_Click read that instead of
  // the index, so the order of the items matters only to the constructor, which takes LINK as item
  // 1.
  cbInst->addItem(QStringLiteral("MBUS"), int(kCommInstMbus));
  cbInst->addItem(QStringLiteral("LINK"), int(kCommInstLink));
  lblStartAddr = new QLabel(GetResText(kTextStartFileReg) + u':', this);
  txtStartAddr = new QLineEdit(QStringLiteral("D1000"), this);
  txtStartAddr->setObjectName(QStringLiteral("txtStartAddr"));
  lblLen = new QLabel(GetResText(kTextLengthFileReg) + u':', this);
  txtLen = new QLabel(this);
  txtLen->setObjectName(QStringLiteral("txtLen"));
  fields->addWidget(lblInst, 0, 0);
  fields->addWidget(cbInst, 0, 1);
  fields->addWidget(lblStartAddr, 0, 2);
  fields->addWidget(txtStartAddr, 0, 3);
  fields->addWidget(lblLen, 0, 4);
  fields->addWidget(txtLen, 0, 5);
  left->addLayout(fields);
  MSFlexGrid1 = new QTableWidget(0, kCommGridColumns, this);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
  MSFlexGrid1->verticalHeader()->hide();
  for (int c = 0; c < kCommGridColumns; ++c) MSFlexGrid1->setColumnWidth(c, twips::ToPixels(kCommColumnTwips));
  left->addWidget(MSFlexGrid1);
  top->addLayout(left);

  auto* buttons = new QVBoxLayout;
  for (const ButtonText& b : kButtons) {
    if (b.button == &frmCommDataList::cmdOK) buttons->addStretch();
    // A reference to the member itself, reached through the table's member pointer, so this loop
    // fills cmdAdd to cmdCancel. No button may be used before it has run.
    QPushButton*& button = this->*b.button;
    button = new QPushButton(GetResText(b.text), this);
    button->setObjectName(QString::fromLatin1(b.name));
    // QDialog would otherwise let Enter in a field press one of these buttons.
    button->setAutoDefault(false);
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, b.run);
  }
  top->addLayout(buttons);

  connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { cmdEdit_Click(); });
  txtStartAddr->installEventFilter(this);

  // Opening: texts, the stored settings (corrected), the instruction, the
  // start, and the table itself when the stored length can hold one.
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextCommunicationTableList));
  buffer_.intCommRowMode = 0;
  CorrectCommTabSettings(ed_);
  const PlcAreaState& areas = ed_.areas;
  // From here on the window works on its own copies of instruction, start and length, so changing
  // a field does not touch the stored settings.
  intCommTabInstEdit_ = areas.intCommTabInst;
  intCommTabStartEdit_ = areas.intCommTabStart;
  intCommTabLenEdit_ = areas.intCommTabLen;
  // A first new row starts on the first command with no length.
  buffer_.row.intCmd = 0;
  buffer_.row.intLen = 0;
  // InstChanged empties rows_ and so sets the length to that of an empty table. The stored length
  // is kept here and put back below, where it decides whether a table is read.
  const int lenAtOpening = intCommTabLenEdit_;
  {
    const QSignalBlocker block(cbInst);
    cbInst->setCurrentIndex(intCommTabInstEdit_ == kCommInstLink ? 1 : 0);
  }
  InstChanged();
  connect(cbInst, &QComboBox::currentIndexChanged, this, [this] { InstChanged(); });
  if (ed_.model.lngPlcType == kModelKW) {
    {
      // InstChanged is connected by now, so the signal is blocked while LINK is removed, and the
      // call is made by hand only if the instruction really changes.
      const QSignalBlocker block(cbInst);
      cbInst->removeItem(1);
    }
    // A stored LINK table cannot be kept on KW: the window edits MBUS.
    if (intCommTabInstEdit_ != kCommInstMbus) InstChanged();
    lblStartAddr->hide();
    txtStartAddr->hide();
  }
  txtStartAddr->setText(QStringLiteral("D") + QString::number(intCommTabStartEdit_));
  intCommTabLenEdit_ = lenAtOpening;
  if (intCommTabLenEdit_ < 8)
    intCommTabLenEdit_ = 0;
  else
    cmdView_Click();
  ShowLength();
  // Needed again although InstChanged already did it: at that time the start field still held its
  // initial D1000 and rows_ was empty.
  UpdateAddInsertButtons();
}

// Gives an index that is valid in rows_, or -1 when no row is current, so callers need to test
// only for a negative value.
int frmCommDataList::CurrentRow() const {
  const int r = MSFlexGrid1->currentRow();
  return r >= 0 && r < int(rows_.size()) ? r : -1;
}

// Rebuilds the grid from rows_. A current of -1, or one past the end, leaves the grid's own
// current cell alone. Row numbers shown start at 1.
void frmCommDataList::ShowRows(int current) {
  MSFlexGrid1->setRowCount(int(rows_.size()));
  for (int r = 0; r < int(rows_.size()); ++r) {
    const QStringList cells = CommRowCells(rows_[size_t(r)], intCommTabInstEdit_, r + 1);
    for (int c = 0; c < kCommGridColumns; ++c) {
      auto* item = new QTableWidgetItem(cells.value(c));
      item->setTextAlignment(Qt::AlignCenter);
      MSFlexGrid1->setItem(r, c, item);
    }
  }
  if (current >= 0 && current < int(rows_.size())) MSFlexGrid1->setCurrentCell(current, 0);
}

// Derives the length from the number of rows. Call it after rows_ grows or shrinks and before
// UpdateAddInsertButtons, which reads the length set here.
void frmCommDataList::ShowLength() {
  intCommTabLenEdit_ = CommTableLength(int(rows_.size()));
  txtLen->setText(QString::number(intCommTabLenEdit_));
}

// Takes over the chosen instruction and starts with an empty table, as the rows held belong to the
// other instruction. Edited rows cannot be lost this way, because MarkCommTableModified locks the
// combo box.
void frmCommDataList::InstChanged() {
  intCommTabInstEdit_ = static_cast<int16_t>(cbInst->currentData().toInt());
  rows_.clear();
  ShowRows(-1);
  ShowLength();
  const bool link = intCommTabInstEdit_ == kCommInstLink;
  MSFlexGrid1->setHorizontalHeaderLabels(CommGridHeaders(intCommTabInstEdit_));
  // Column 5 is shown for MBUS only. The hiding comes before the width is summed up below, which
  // skips hidden columns.
  MSFlexGrid1->setColumnHidden(5, link);
  MSFlexGrid1->setColumnWidth(5, twips::ToPixels(1300));
  MSFlexGrid1->setColumnWidth(6, twips::ToPixels(link ? 1100 : 1300));
  // As wide as its row heads, its shown columns and its scroll bar.
  int width = 2 * MSFlexGrid1->frameWidth() + MSFlexGrid1->verticalScrollBar()->sizeHint().width() + 2;
  if (!MSFlexGrid1->verticalHeader()->isHidden()) width += MSFlexGrid1->verticalHeader()->sizeHint().width();
  for (int c = 0; c < MSFlexGrid1->columnCount(); ++c)
    if (!MSFlexGrid1->isColumnHidden(c)) width += MSFlexGrid1->columnWidth(c);
  MSFlexGrid1->setMinimumWidth(std::max(width, twips::ToPixels(link ? 8930 : 10420)));
  UpdateAddInsertButtons();
}

// Reads the start from the field rather than from intCommTabStartEdit_, so a start typed but not
// yet checked counts too. The first letter is cut off: "D1000" gives 1000.
void frmCommDataList::UpdateAddInsertButtons() {
  const int start = TextToInteger(txtStartAddr->text().mid(1));
  const bool grow = CommTableCanGrow(ed_, start, intCommTabLenEdit_, int(rows_.size()));
  cmdAdd->setEnabled(grow);
  cmdInsert->setEnabled(grow);
}

// After the first change the instruction and the View button stay locked, since either would
// replace the edited rows. Handlers call this only once a change is certain, not when the row
// dialog was cancelled.
void frmCommDataList::MarkCommTableModified() {
  if (blnCommTabModified_) return;
  blnCommTabModified_ = true;
  cbInst->setEnabled(false);
  cmdView->setEnabled(false);
}

bool frmCommDataList::ConfirmDiscardCommTable() {
  // An empty table is dropped without a question.
  if (intCommTabLenEdit_ == 0) return true;
  return ConfirmGiveUpModified(blnCommTabModified_, windowTitle());
}

// Accepts D and a number within the file registers and stores it as the new start: "d1200" becomes
// "D1200" and gives 1200. A text without the D counts as -1. When the entry is refused, the field
// goes back to the last accepted start.
bool frmCommDataList::CheckStartField() {
  const QString text = txtStartAddr->text().toUpper();
  txtStartAddr->setText(text);
  const int n = text.startsWith(u'D') ? TextToInteger(text.mid(1)) : -1;
  if (n >= CommFirstFileReg(ed_) && n <= CommLastFileReg(ed_)) {
    intCommTabStartEdit_ = n;
    return true;
  }
  ShowMessage(GetResText(kTextMustBeFileRegister), msgbox::Exclamation);
  txtStartAddr->setFocus();
  txtStartAddr->setText(QStringLiteral("D") + QString::number(intCommTabStartEdit_));
  return false;
}

// Both conditions must hold: the row was changed and the dialog was left with OK. Pressing OK on
// an untouched row therefore does not mark the table modified.
bool frmCommDataList::RunRowDialog() {
  frmCommDataEdit dialog(ed_, buffer_, intCommTabInstEdit_, this);
  dialog.exec();
  return buffer_.intCommRowResult != 0 && dialog.Accepted();
}

void frmCommDataList::cmdAdd_Click() {
  buffer_.intCommRowMode = 0;
  if (!RunRowDialog()) return;
  MarkCommTableModified();
  rows_.push_back(buffer_.row);
  ShowRows(int(rows_.size()) - 1);
  ShowLength();
  UpdateAddInsertButtons();
}

void frmCommDataList::cmdInsert_Click() {
  if (!RunRowDialog()) return;
  MarkCommTableModified();
  // The new row goes before the current one, or to the end when no row is current.
  int at = CurrentRow();
  if (at < 0) at = int(rows_.size());
  rows_.insert(rows_.begin() + at, buffer_.row);
  ShowRows(at);
  ShowLength();
  UpdateAddInsertButtons();
}

void frmCommDataList::cmdEdit_Click() {
  const int r = CurrentRow();
  if (r < 0) return;
  buffer_.intCommRowMode = 1;
  // The dialog works on a copy, so a cancelled edit leaves the row in rows_ as it was.
  buffer_.row = rows_[size_t(r)];
  if (!RunRowDialog()) return;
  MarkCommTableModified();
  rows_[size_t(r)] = buffer_.row;
  ShowRows(r);
  ShowLength();
}

void frmCommDataList::cmdDelete_Click() {
  const int r = CurrentRow();
  if (r < 0) return;
  MarkCommTableModified();
  rows_.erase(rows_.begin() + r);
  // The row that moves up into the gap becomes current, or the new last row: deleting index 2 of
  // three rows selects index 1. After the only row is gone this gives -1.
  ShowRows(std::min(r, int(rows_.size()) - 1));
  ShowLength();
  UpdateAddInsertButtons();
}

void frmCommDataList::cmdMoveUp_Click() {
  const int r = CurrentRow();
  // Covers both no current row (-1) and the top row (0), which has nothing above it to swap with.
  if (r < 1) return;
  MarkCommTableModified();
  buffer_.row = rows_[size_t(r)];
  std::swap(rows_[size_t(r)], rows_[size_t(r) - 1]);
  // The current cell follows the moved row, so pressing the button again moves the same row
  // further.
  ShowRows(r - 1);
}

void frmCommDataList::cmdMoveDown_Click() {
  const int r = CurrentRow();
  if (r < 0 || r + 1 >= int(rows_.size())) return;
  MarkCommTableModified();
  buffer_.row = rows_[size_t(r)];
  std::swap(rows_[size_t(r)], rows_[size_t(r) + 1]);
  ShowRows(r + 1);
}

void frmCommDataList::cmdView_Click() {
  if (!ConfirmDiscardCommTable()) return;
  const int start = TextToInteger(txtStartAddr->text().mid(1));
  // Read into a local list first, so that a start outside the file registers leaves the shown rows
  // untouched.
  std::vector<CommRow> rows;
  const CommTableRead read = ReadCommTable(ed_, ed_.project.FileRegs, start, intCommTabInstEdit_, rows);
  if (read == CommTableRead::NotFileRegister) return;
  rows_ = std::move(rows);
  if (!rows_.empty()) buffer_.row = rows_.back();
  ShowRows(-1);
  ShowLength();
}

void frmCommDataList::cmdOK_Click() {
  CheckStartField();
  const PlcAreaState& areas = ed_.areas;
  // Settings, registers and units are copied before StoreCommTable changes them. Since areas is a
  // reference, the same names give the new values afterwards, and the two states can be compared.
  const std::array<int16_t, 4> before{areas.intCommTabUsed, areas.intCommTabInst, areas.intCommTabStart, areas.intCommTabLen};
  const std::vector<typFileReg> regsBefore = ed_.project.FileRegs;
  const int16_t unitsBefore = ed_.project.intFileRegUnits;
  const int16_t inst = static_cast<int16_t>(cbInst->currentData().toInt());
  // When the table is not stored, the window stays open with its rows.
  if (!StoreCommTable(ed_, inst, intCommTabStartEdit_, rows_, blnCommTabModified_)) return;
  // Whatever the OK changed (settings, registers, units) is a change of the
  // project, even when the rows themselves were not edited.
  const bool settings =
      before != std::array<int16_t, 4>{areas.intCommTabUsed, areas.intCommTabInst, areas.intCommTabStart, areas.intCommTabLen};
  const auto same = [](const typFileReg& a, const typFileReg& b) {
    return a.value == b.value && a.kind == b.kind && a.width == b.width;
  };
  // The form of std::equal with both ends also reports lists of different length as unequal, so
  // registers added or removed count as a change.
  const bool regs = !std::equal(regsBefore.begin(), regsBefore.end(), ed_.project.FileRegs.begin(),
                                ed_.project.FileRegs.end(), same);
  if (settings || regs || ed_.project.intFileRegUnits != unitsBefore) ed_.doc.blnModified = true;
  blnCommTabModified_ = false;
  // Set before done, so that a reject or close event on the way out passes without another
  // question.
  closing_ = true;
  done(QDialog::Accepted);
}

void frmCommDataList::cmdCancel_Click() {
  if (!ConfirmDiscardCommTable()) return;
  closing_ = true;
  done(QDialog::Rejected);
}

// QDialog calls this for Esc. It is led through the Cancel handler to get the same question, and
// reaches the base class only once closing is settled.
void frmCommDataList::reject() {
  if (closing_) {
    QDialog::reject();
    return;
  }
  cmdCancel_Click();
}

void frmCommDataList::closeEvent(QCloseEvent* event) {
  if (closing_ || ConfirmDiscardCommTable()) {
    closing_ = true;
    event->accept();
    // Calls the base class directly: exec ends with the Rejected result, and the question just
    // answered is not asked again.
    QDialog::reject();
  } else {
    event->ignore();
  }
}

bool frmCommDataList::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtStartAddr) {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CheckStartField();
        UpdateAddInsertButtons();
        // Enter is used up here, so it checks the field and does not travel on to the dialog.
        return true;
      }
    } else if (platformui::FocusLeftInsideWindow(event)) {
      CheckStartField();
    }
  }
  return QDialog::eventFilter(watched, event);
}
