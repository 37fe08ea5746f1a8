/*
 * Edits one communication table row through a shared row buffer, either for a link instruction or
 * for Modbus. The constructor builds the controls and loads them from the buffer, with loading_
 * keeping that filling from counting as a user edit. After that the change handlers keep length,
 * Word/Bit choice and tooltips in step with the chosen command and master device. OK checks the
 * fields in turn and copies them into the row only when they pass; cancelling leaves the row as it
 * was and sets the buffer's result to 0. The small Modbus functions derive the rest from the
 * function code in the selected list text.
 */
#include "editor/memory/frmcommdataedit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/comm/plcinfo.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/core/uifont.h"
#include "editor/instructions/tokentests.h"
#include "platform/messagebox.h"

namespace {

// The MBUS command list: texts 8781 to 8788.
constexpr int kMbusFirstText = 8781;
constexpr int kMbusEntries = 8;

// An empty text gives a null QChar, which callers test with isNull() before using the letter.
QChar FirstLetter(const QString& text) { return text.isEmpty() ? QChar() : text.at(0).toUpper(); }

// Bit rows take X, Y, M, S, T and C; Word rows D, T and C.
bool IsSameCommType(const QString& device, bool bit) {
  // T and C stand in both lists, so they pass as bit or word; D passes only as a word and X, Y, M,
  // S only as bits.
  const QChar c = FirstLetter(device);
  const QString allowed = bit ? QStringLiteral("XYMSTC") : QStringLiteral("DTC");
  return !c.isNull() && allowed.contains(c);
}

// Functions 1 and 2 read bits into the master and do not take X; 5 and 15 send bits out and do.
// Every other code gets the word devices.
QString ModbusMasterLetters(int function) {
  switch (function) {
    case 1:
    case 2:
      return QStringLiteral("YMSTC");
    case 5:
    case 15:
      return QStringLiteral("XYMSTC");
    default:
      return QStringLiteral("TCD");
  }
}

}  // namespace

// Reads the second and third characters as hex, so "0F" there gives 15 and "10" gives 16. Text
// that does not parse gives 0, which the switches below handle in their default branches. The list
// texts must therefore keep the code at that position in every language.
int ModbusFunctionOfText(const QString& entry) { return entry.mid(1, 2).toInt(nullptr, 16); }

// Maps to the command number kept in the row: 2 for the multiple writes, 3 for the single writes,
// 1 for the rest. CommandChanged relies on 3 meaning a single item.
int16_t ModbusCommandOfFunction(int function) {
  switch (function) {
    case 16:
    case 15:
      return 2;
    case 6:
    case 5:
      return 3;
    default:
      return 1;
  }
}

// The result is the Modbus table the function addresses: 0 coils, 1 discrete inputs, 3 input
// registers, 4 holding registers. Functions 1, 5 and 15 reach 0 through the default.
int16_t ModbusSlaveType(int function) {
  switch (function) {
    case 2:
      return 1;
    case 3:
    case 6:
    case 16:
      return 4;
    case 4:
      return 3;
    default:
      return 0;
  }
}

// Types 0 and 1 are the bit tables and 3 and 4 the register tables, so function 15 is a bit
// function and 16 a word function.
bool ModbusBitFunction(int function) { return ModbusSlaveType(function) <= 1; }

// Joins the letters with commas and no spaces: function 3 gives "T,C,D", and ModbusMasterWarning
// widens that to "T, C, D only!".
QString ModbusMasterDevices(int function) {
  QString out;
  for (QChar c : ModbusMasterLetters(function)) {
    if (!out.isEmpty()) out += u',';
    out += c;
  }
  return out;
}

QString ModbusMasterWarning(int function) {
  QString out = ModbusMasterDevices(function);
  out.replace(u',', QStringLiteral(", "));
  return out + QStringLiteral(" only!");
}

frmCommDataEdit::frmCommDataEdit(Editor& ed, CommRowBuffer& buffer, int16_t inst, QWidget* parent)
    : QDialog(parent), ed_(ed), buffer_(buffer), inst_(inst) {
  setObjectName(QStringLiteral("frmCommDataEdit"));
  setModal(true);
  auto* top = new QVBoxLayout(this);
  auto* fields = new QGridLayout;
  auto label = [this, fields](QLabel*& l, int row, const QString& text) {
    l = new QLabel(text, this);
    fields->addWidget(l, row, 0);
  };
  // Creates an edit field in column 1 and reports its text changes through Changed(), except while
  // the constructor is still filling the fields.
  auto line = [this, fields](QLineEdit*& e, const char* name, int row, int maxLength) {
    e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    fields->addWidget(e, row, 1);
    connect(e, &QLineEdit::textChanged, this, [this] {
      if (!loading_) Changed();
    });
  };
  label(lblSlaveNum, 0, GetResText(kTextSlaveId) + u':');
  line(txtSlaveNum, "txtSlaveNum", 0, 3);
  label(lblCommand, 1, GetResText(kTextCommandDataType) + u':');
  cbCommand = new QComboBox(this);
  cbCommand->setObjectName(QStringLiteral("cbCommand"));
  fields->addWidget(cbCommand, 1, 1);
  label(lblDataLen, 2, GetResText(kTextLength) + u':');
  line(txtDataLen, "txtDataLen", 2, 2);
  label(lblMasterStartAddr, 3, GetResText(kTextMasterDataStartAddr) + u':');
  line(txtMasterStartAddr, "txtMasterStartAddr", 3, 8);
  label(lblSlaveStartAddr, 4, GetResText(kTextSlaveDataStartAddr) + u':');
  line(txtSlaveStartAddr, "txtSlaveStartAddr", 4, 8);
  label(lblCompType, 5, GetResText(kTextWordBitLabel));
  cbCompType = new QComboBox(this);
  cbCompType->setObjectName(QStringLiteral("cbCompType"));
  cbCompType->addItems({GetResText(kTextWord), GetResText(kTextBit)});
  fields->addWidget(cbCompType, 5, 1);
  top->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  cmdOK = new QPushButton(GetResText(kTextOk), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  cmdCancel = new QPushButton(GetResText(kTextCancel), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAutoDefault(false);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  top->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cbCommand, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) Changed();
    CommandChanged();
  });
  connect(cbCompType, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_) Changed();
    CompTypeChanged();
  });
  // This is a second connection on the same field, beside the general one made in line(); it adds
  // the device check.
  connect(txtMasterStartAddr, &QLineEdit::textChanged, this, [this] { MasterChanged(); });

  // Opening: the texts, the instruction's command list, then the buffer.
  ApplyUiFont(ed_, this);
  setWindowTitle(GetResText(kTextEditCommunicationTable));
  const CommRow& row = buffer_.row;
  if (inst_ == kCommInstLink) {
    cbCommand->addItems({GetResText(kTextRead), GetResText(kTextWrite)});
  } else {
    for (int i = 0; i < kMbusEntries; ++i) cbCommand->addItem(GetResText(kMbusFirstText + i));
  }
  cbCommand->setCurrentIndex(0);
  // Called directly because setCurrentIndex emits nothing when the index is already 0.
  CommandChanged();
  if (row.intSlave >= 0) txtSlaveNum->setText(QString::number(row.intSlave));
  // A command number outside the list leaves the first entry selected.
  if (row.intCmd >= 1 && row.intCmd <= cbCommand->count()) {
    // The link list is in command order, so command 2 is index 1. For Modbus one command covers
    // several functions, so the slave type is needed too, and the index from CommDataKind must
    // match the order of the list texts.
    const int index = inst_ == kCommInstLink ? row.intCmd - 1 : CommDataKind(row.intCmd, row.intSlaveType);
    if (index >= 0 && index < cbCommand->count()) cbCommand->setCurrentIndex(index);
  }
  if (row.intLen > 0) txtDataLen->setText(QString::number(row.intLen));
  cbCompType->setCurrentIndex(row.intBit != 0 ? 1 : 0);
  // A Modbus function is a bit or a word function: the choice follows the
  // selected entry, whatever the row handled last held.
  if (inst_ != kCommInstLink) cbCompType->setCurrentIndex(ModbusBitFunction(SelectedFunction()) ? 1 : 0);
  CompTypeChanged();
  // In any other mode the two address fields stay empty, and cmdOK_Click will not accept them
  // until they are filled.
  if (buffer_.intCommRowMode == 1) {
    txtMasterStartAddr->setText(row.strMaster);
    txtSlaveStartAddr->setText(row.strSlaveData);
  }
  // Comes after the master text is loaded, because MasterChanged may just have enabled the choice
  // for T or C. The next edit of that text decides again.
  cbCompType->setEnabled(false);
  lblCompType->setEnabled(false);
  // Cleared after all fields are set; cmdOK_Click takes a result still at 0 to mean there is
  // nothing to store.
  buffer_.intCommRowResult = 0;
  blnCommRowAccepted_ = false;
  loading_ = false;
}

int frmCommDataEdit::SelectedFunction() const { return ModbusFunctionOfText(cbCommand->currentText()); }

void frmCommDataEdit::CommandChanged() {
  const int index = cbCommand->currentIndex();
  if (index < 0) return;
  const int16_t command = inst_ == kCommInstLink ? int16_t(index + 1) : ModbusCommandOfFunction(SelectedFunction());
  // A single write carries exactly one item, so the length is set to 1 and locked. Link commands
  // are only 1 or 2 and never get here.
  if (command == 3) {
    txtDataLen->setText(QStringLiteral("1"));
    txtDataLen->setEnabled(false);
  } else {
    txtDataLen->setEnabled(true);
  }
  if (inst_ != kCommInstLink) {
    const int function = SelectedFunction();
    cbCompType->setCurrentIndex(ModbusBitFunction(function) ? 1 : 0);
    txtMasterStartAddr->setToolTip(ModbusMasterDevices(function));
  }
}

// Only the tooltip changes here: a Modbus slave address is a plain number, a link slave address is
// a device whose letters depend on Word or Bit.
void frmCommDataEdit::CompTypeChanged() {
  if (inst_ != kCommInstLink)
    txtSlaveStartAddr->setToolTip(QStringLiteral("0 ~ 65535 (HFFFF)"));
  else
    txtSlaveStartAddr->setToolTip(cbCompType->currentIndex() == 1 ? QStringLiteral("X,Y,M,S,T,C")
                                                                  : QStringLiteral("T,C,D"));
}

void frmCommDataEdit::MasterChanged() {
  if (!loading_) Changed();
  const QChar c = FirstLetter(txtMasterStartAddr->text());
  if (c.isNull()) return;
  if (inst_ == kCommInstLink) {
    bool choice = false;
    if (QStringLiteral("XYMS").contains(c)) {
      // X, Y, M and S exist only as bits, so the type is forced. T and C can be either, so the
      // current choice is kept and opened to the user; any other letter forces Word.
      cbCompType->setCurrentIndex(1);
    } else if (c == u'T' || c == u'C') {
      choice = true;
    } else {
      cbCompType->setCurrentIndex(0);
    }
    cbCompType->setEnabled(choice);
    lblCompType->setEnabled(choice);
    return;
  }
  if (loading_) return;
  const int function = SelectedFunction();
  // Only warns and leaves the text in place; cmdOK_Click repeats the test and refuses. With
  // function 3, typing "X" shows "T, C, D only!".
  if (!ModbusMasterLetters(function).contains(c)) ShowMessage(ModbusMasterWarning(function), msgbox::Exclamation);
}

void frmCommDataEdit::cmdOK_Click() {
  // The first empty field takes the focus and the dialog stays open without a message.
  for (QLineEdit* e : {txtSlaveNum, txtDataLen, txtMasterStartAddr, txtSlaveStartAddr}) {
    if (e->text().isEmpty()) {
      e->setFocus();
      return;
    }
  }
  // Tested before the range checks, so an unchanged row closes as rejected without being
  // validated.
  if (buffer_.intCommRowResult == 0) {
    blnCommRowAccepted_ = false;
    done(QDialog::Rejected);
    return;
  }
  CommRow& row = buffer_.row;
  bool ok = false;
  const int slave = txtSlaveNum->text().trimmed().toInt(&ok);
  if (!ok || slave < 0 || slave > 255) {
    ShowMessage(GetResText(kTextLegalStationNumberTable), msgbox::Exclamation);
    txtSlaveNum->setText(QString::number(row.intSlave));
    cbCommand->setFocus();
    return;
  }
  if (cbCommand->currentIndex() < 0) {
    ShowMessage(GetResText(kTextCommandNotSelectedYet), msgbox::Exclamation);
    cbCommand->setFocus();
    return;
  }
  const int length = txtDataLen->text().trimmed().toInt(&ok);
  if (!ok || length < 1 || length > 64) {
    ShowMessage(GetResText(kTextLength1To64), msgbox::Exclamation);
    txtDataLen->setFocus();
    return;
  }
  const QString master = txtMasterStartAddr->text().toUpper();
  if (!ValidateOperandText(ed_, master)) {
    ShowMessage(GetResText(kTextMustBeComponentNumber), msgbox::Exclamation);
    txtMasterStartAddr->setFocus();
    return;
  }
  // For Modbus the function decides, not the combo box, so the stored bit flag cannot disagree
  // with the command.
  const bool bit = inst_ == kCommInstLink ? cbCompType->currentIndex() == 1 : ModbusBitFunction(SelectedFunction());
  QString slaveData = txtSlaveStartAddr->text().toUpper();
  int16_t slaveType = row.intSlaveType;
  if (inst_ == kCommInstLink) {
    if (!ValidateOperandText(ed_, slaveData)) {
      ShowMessage(GetResText(kTextMustBeComponentNumber), msgbox::Exclamation);
      txtSlaveStartAddr->setFocus();
      return;
    }
    if (!IsSameCommType(slaveData, bit)) {
      ShowMessage(GetResText(kTextSameType), msgbox::Exclamation);
      txtSlaveStartAddr->setFocus();
      return;
    }
  } else {
    // A master device the function cannot address (bits of a D register
    // for a coil function, a register function on X, Y, M or S) would make
    // a row the PLC cannot run: the warning shown while typing refuses it.
    const int function = SelectedFunction();
    if (!ModbusMasterLetters(function).contains(FirstLetter(master))) {
      ShowMessage(ModbusMasterWarning(function), msgbox::Exclamation);
      txtMasterStartAddr->setFocus();
      return;
    }
    slaveData = slaveData.trimmed();
    // A leading H marks hex, otherwise only decimal digits pass. "H10" is 16 and "10" is ten.
    const bool hex = slaveData.startsWith(u'H');
    if (!hex && (slaveData.isEmpty() || !IsAllDigits(slaveData))) {
      ShowMessage(GetResText(kTextModbusComponentNumber0), msgbox::Exclamation);
      txtSlaveStartAddr->setFocus();
      return;
    }
    const QString digits = hex ? slaveData.mid(1) : slaveData;
    const qulonglong value = digits.toULongLong(&ok, hex ? 16 : 10);
    // Catches a bare "H" and letters that are not hex digits, which the digit test above does not
    // look at.
    if (!ok) {
      ShowMessage(GetResText(kTextModbusComponentNumber0), msgbox::Exclamation);
      txtSlaveStartAddr->setFocus();
      return;
    }
    // "HFFFF" is 65535 and passes; "H10000" is 65536 and is refused.
    if (value > 65535) {
      ShowMessage(GetResText(kTextRange0To65535), msgbox::Exclamation);
      txtSlaveStartAddr->setFocus();
      return;
    }
    slaveType = ModbusSlaveType(function);
  }
  // Nothing is written to the row before this point, so a refused entry leaves it whole. The
  // checks above also keep slave and length well inside int16_t.
  row.intSlave = static_cast<int16_t>(slave);
  row.intCmd = inst_ == kCommInstLink ? int16_t(cbCommand->currentIndex() + 1)
                                      : ModbusCommandOfFunction(SelectedFunction());
  row.intLen = static_cast<int16_t>(length);
  row.intBit = bit ? 1 : 0;
  row.intSlaveType = slaveType;
  row.strMaster = master;
  // The slave address is stored as the upper-case text, H prefix included, not as the parsed
  // number.
  row.strSlaveData = slaveData;
  // Set before done() because closeEvent clears the result whenever this flag is false.
  blnCommRowAccepted_ = true;
  done(QDialog::Accepted);
}

void frmCommDataEdit::cmdCancel_Click() {
  blnCommRowAccepted_ = false;
  buffer_.intCommRowResult = 0;
  done(QDialog::Rejected);
}

// Escape arrives here and gets the same clean-up as the button. cmdCancel_Click must end with
// done(), since calling reject() there would recurse.
void frmCommDataEdit::reject() { cmdCancel_Click(); }

void frmCommDataEdit::closeEvent(QCloseEvent* event) {
  if (!blnCommRowAccepted_) buffer_.intCommRowResult = 0;
  QDialog::closeEvent(event);
}
