/*
 * Builds four modal dialogs that create or edit a project, channel, station or item record held by
 * Module1. blnEditMode and the current indexes must be set before a dialog opens, because the
 * constructor fills its fields from the current record and OK writes back to it. OK checks the
 * input first, and only then takes a slot for a new record, stores the fields and brings the tree,
 * the DDE names and the PLC watches into line. A refused input leaves the dialog open and the
 * records as they were. Cancel puts back the previous index after an unfinished add.
 */
#include "ddeprogram/recorddialogs.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include "ddeprogram/ddetexts.h"
#include "ddeprogram/textids.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/twips.h"
#include "platform/vb.h"
#include "plcaccess/halvard.h"

namespace dunmark {

namespace {

QString LabelText(int number) { return ResText(number) + QLatin1Char(':'); }

}  // namespace

// --- Common parts ----------------------------------------------------------------

RecordDialog::RecordDialog(Pellower& owner) : QDialog(&owner), w_(owner), m_(owner.M()) {
  cmdOK = new QPushButton(ResText(txtOk) + QStringLiteral("(&O)"), this);
  // As the default button, OK also answers the Enter key in the single-line fields.
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(ResText(txtCancel) + QStringLiteral("(&C)"), this);
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

QLabel* RecordDialog::Label(int text, int leftTw, int topTw, int widthTw) {
  auto* label = new QLabel(LabelText(text), this);
  label->setGeometry(TwipsRect(leftTw, topTw, widthTw, 255));
  return label;
}

QLineEdit* RecordDialog::TextBox(const QString& text, int leftTw, int topTw, int widthTw) {
  auto* box = new QLineEdit(text, this);
  box->setGeometry(TwipsRect(leftTw, topTw, widthTw, 375));
  return box;
}

QPlainTextEdit* RecordDialog::TextArea(int leftTw, int topTw, int widthTw, int heightTw) {
  auto* area = new QPlainTextEdit(this);
  area->setGeometry(TwipsRect(leftTw, topTw, widthTw, heightTw));
  area->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Without this, Tab would be typed into the description and the chain set by FocusOrder would
  // stop there.
  area->setTabChangesFocus(true);
  return area;
}

void RecordDialog::PlaceButtons(int okLeftTw, int cancelLeftTw, int topTw) {
  cmdOK->setGeometry(TwipsRect(okLeftTw, topTw, 1215, 495));
  cmdCancel->setGeometry(TwipsRect(cancelLeftTw, topTw, 1335, 495));
}

void RecordDialog::FocusOrder(std::initializer_list<QWidget*> fields) {
  // Links each field to the one before it, then OK, then Cancel: {textName, textDesc} gives name,
  // description, OK, Cancel. The list must hold at least one field, since its first element is
  // read without a test.
  QWidget* previous = nullptr;
  for (QWidget* next : fields) {
    if (previous) setTabOrder(previous, next);
    previous = next;
  }
  setTabOrder(previous, cmdOK);
  setTabOrder(cmdOK, cmdCancel);
  QWidget* first = *fields.begin();
  first->setFocus();
  // A name offered by default is replaced by the first keys.
  if (auto* box = qobject_cast<QLineEdit*>(first)) box->selectAll();
}

// Neither accepts nor rejects, so the dialog stays open with what was typed. Being void, it can be
// returned directly from the OK handlers, which ends them before anything is stored.
void RecordDialog::Refuse(const QString& text) { ShowMsg(text, msgbox::Exclamation); }

// --- Project -----------------------------------------------------------------------

ProjectDialog::ProjectDialog(Pellower& owner) : RecordDialog(owner) {
  setWindowTitle(ResText(txtProject));
  setFixedSize(twips::ToPixels(4770), twips::ToPixels(3945));
  Label(txtName, 120, 120, 1335);
  textName = TextBox(QStringLiteral("Project"), 1560, 120, 3015);
  Label(txtDescription, 120, 480, 1335);
  textDesc = TextArea(0, 840, 4695, 2175);
  PlaceButtons(840, 2520, 3240);
  FocusOrder({textName, textDesc});
  // A record without a name is one not yet filled in; the default name then stays in the field.
  const typDdeProject* project = m_.CurProject();
  if (project && !project->strName.isEmpty()) {
    textName->setText(project->strName);
    textDesc->setPlainText(project->strDesc);
  }
}

void ProjectDialog::cmdOK_Click() {
  typDdeProject* project = m_.CurProject();
  if (!project) return reject();
  const QString name = textName->text();
  if (name.isEmpty()) return Refuse(ResText(txtNameNull));
  // Indexes run from 1, and the current project is passed over so that it can keep its own name.
  for (int p = 1; p <= m_.intProjectCount(); ++p)
    if (p != m_.intCurProject && m_.udtProjects[p].strName == name) return Refuse(ResText(txtNameUsed));
  // The key must be set before the branches below, which use it to find the tree node or to create
  // it.
  project->strKey = NodeKey(m_.intCurProject);
  w_.mnuProjectEdit->setEnabled(true);
  const QString desc = textDesc->toPlainText();
  if (m_.blnEditMode) {
    // Compared before the new name and description are stored; afterwards the two sides would be
    // equal and the change would go unnoticed.
    if (name != project->strName || desc != project->strDesc) project->blnChanged = true;
    if (QTreeWidgetItem* node = w_.Node(project->strKey)) node->setText(0, name);
  } else {
    project->blnChanged = true;
    w_.AddRoot(name, project->strKey);
  }
  project->strName = name;
  project->strDesc = desc;
  accept();
}

// --- Channel -----------------------------------------------------------------------

ChannelDialog::ChannelDialog(Pellower& owner) : RecordDialog(owner) {
  setWindowTitle(ResText(txtChannelProperty));
  Label(txtName, 120, 120, 1335);
  textName = TextBox(QStringLiteral("Channel"), 1680, 0, 3135);
  Label(txtConnectType, 120, 480, 1335);
  cbConnect = new QComboBox(this);
  cbConnect->setGeometry(TwipsRect(1680, 480, 3135, 315));
  lblContent = Label(txtBaudRate, 120, 940, 1455);
  cbBaudRate = new QComboBox(this);
  cbBaudRate->addItems({QStringLiteral("4800"), QStringLiteral("9600"), QStringLiteral("19200"), QStringLiteral("38400")});
  cbBaudRate->setGeometry(TwipsRect(1680, 960, 3135, 315));
  // Lies on the same rectangle as the baud rate list; ConfigContent shows at most one of the two.
  textContent = TextBox(QString(), 1680, 960, 3135);
  textContent->hide();
  // The Modbus line settings: stored with the channel, never shown.
  frameModbus = new QGroupBox(QStringLiteral("Modbus"), this);
  frameModbus->setGeometry(TwipsRect(0, 1260, 4815, 2655));
  // Makes one titled box of radio buttons and stores each button through the address it is given.
  // Radio buttons exclude each other only within one parent, so a box per setting lets mode, data
  // bits, parity and stop bits be chosen independently.
  const auto group = [this](int title, std::initializer_list<std::pair<QRadioButton**, QString>> options) {
    auto* box = new QGroupBox(ResText(title), frameModbus);
    auto* layout = new QVBoxLayout(box);
    for (const auto& [button, text] : options) {
      *button = new QRadioButton(text, box);
      layout->addWidget(*button);
    }
    return box;
  };
  group(1075, {{&obAscii, QStringLiteral("ASCII")}, {&obRtu, QStringLiteral("RTU")}});
  frameDataBits = group(1076, {{&obDataBit7, QStringLiteral("7")}, {&obDataBit8, QStringLiteral("8")}});
  group(1077, {{&obParityNone, ResText(txtNone)}, {&obParityOdd, ResText(txtOdd)}, {&obParityEven, ResText(txtEven)}});
  group(1081, {{&obStopBit1, QStringLiteral("1")}, {&obStopBit2, QStringLiteral("2")}});
  // A new channel starts with ASCII, 7 data bits, even parity and 1 stop bit. The frame is hidden,
  // so these are the values cmdOK_Click reads and stores unless a record is loaded below.
  obAscii->setChecked(true);
  obDataBit7->setChecked(true);
  obParityEven->setChecked(true);
  obStopBit1->setChecked(true);
  connect(obAscii, &QRadioButton::clicked, this, [this] { frameDataBits->setEnabled(true); });
  // RTU goes with 8 data bits, so the choice is set and then locked; picking ASCII unlocks it.
  connect(obRtu, &QRadioButton::clicked, this, [this] {
    obDataBit8->setChecked(true);
    frameDataBits->setEnabled(false);
  });
  frameModbus->hide();
  // The description block begins at 1260 twips, where the hidden frame also begins. The sums
  // follow from that: the buttons sit at 1260 + 480 + 1215 + 255 = 3210, and the dialog is 3210 +
  // 495 + 250 = 3955 high.
  Label(txtDescription, 120, 1260 + 120, 1335);
  textDesc = TextArea(0, 1260 + 480, 4815, 1215);
  PlaceButtons(840, 2760, 1260 + 480 + 1215 + 255);
  FocusOrder({textName, cbConnect, cbBaudRate, textContent, textDesc});
  setFixedSize(twips::ToPixels(4845), twips::ToPixels(1260 + 480 + 1215 + 255 + 495 + 250));

  // The serial ports that open now (a port held by a connected station or
  // another program does not).
  for (int n = 1; n <= serial::kMaxComPort; ++n) {
    // A new probe for each number, closed again at once, so that the dialog itself holds no port
    // while it is open.
    serial::CommPort probe;
    if (probe.setCommPort(n) && probe.open()) {
      probe.close();
      // The item data is the connection type, which cmdOK_Click reads back from the selected row.
      cbConnect->addItem(QStringLiteral("COM %1").arg(n), int('C'));
    }
  }
  // With no port found there is no row to select; cmdOK_Click tests for the index -1 before it
  // reads the type.
  cbConnect->setCurrentIndex(cbConnect->count() > 0 ? 0 : -1);
  // Row 2 is 19200, the default for a new channel.
  cbBaudRate->setCurrentIndex(2);

  const typDdeChannel* channel = m_.CurChannel();
  // A channel without a name is new: the defaults set above stand and nothing is loaded.
  if (m_.intCurProject == 0 || !channel || channel->strName.isEmpty()) return;
  textName->setText(channel->strName);
  const int port = cbConnect->findText(channel->strContent);
  if (port >= 0) cbConnect->setCurrentIndex(port);
  textDesc->setPlainText(channel->strDesc);
  const int baud = cbBaudRate->findText(QString::number(channel->lngBaudRate));
  if (baud >= 0) cbBaudRate->setCurrentIndex(baud);
  if (channel->strMode == 'A') {
    obAscii->setChecked(true);
  } else {
    // setChecked does not emit clicked, so the handler connected above does not run here and its
    // two effects are repeated by hand.
    obRtu->setChecked(true);
    obDataBit8->setChecked(true);
    frameDataBits->setEnabled(false);
  }
  if (channel->strParity == 'N') obParityNone->setChecked(true);
  else if (channel->strParity == 'O') obParityOdd->setChecked(true);
  else if (channel->strParity == 'E') obParityEven->setChecked(true);
  (channel->strDataBits == '7' ? obDataBit7 : obDataBit8)->setChecked(true);
  (channel->strStopBits == '1' ? obStopBit1 : obStopBit2)->setChecked(true);
  ConfigContent(channel->strConnectType, channel->strContent);
  // One connected station is enough to lock both lists, hence the break. cmdOK_Click later uses
  // the enabled state of cbConnect to decide whether port and baud rate may be stored.
  for (int s = 1; s <= channel->udtStations.Count(); ++s)
    if (channel->udtStations[s].intConnected == 1) {
      cbConnect->setEnabled(false);
      cbBaudRate->setEnabled(false);
      break;
    }
}

void ChannelDialog::ConfigContent(char type, const QString& content) {
  // Both fields are hidden first, so a type other than C, M or N shows neither. C brings up the
  // baud rate list; M and N share the text field under different captions.
  cbBaudRate->hide();
  textContent->hide();
  if (type == 'C') {
    lblContent->setText(ResText(txtBaudRate));
    cbBaudRate->show();
  } else if (type == 'M' || type == 'N') {
    lblContent->setText(ResText(type == 'M' ? txtTelephoneNumber : txtPortNumber));
    textContent->setText(content);
    textContent->show();
  }
}

void ChannelDialog::cmdOK_Click() {
  typDdeProject* project = m_.CurProject();
  if (!project) return reject();
  const QString name = textName->text();
  const QString port = cbConnect->currentText();
  if (name.isEmpty()) return Refuse(ResText(txtNameNull));
  // Slots with an empty name are free and take no part in the comparison. Besides the name, the
  // port must be unique, since two channels of a project cannot share one serial port.
  for (int c = 1; c <= project->udtChannels.Count(); ++c) {
    const typDdeChannel& other = project->udtChannels[c];
    if (c == m_.intCurChannel || other.strName.isEmpty()) continue;
    if (other.strName == name) return Refuse(ResText(txtNameUsed));
    if (other.strContent == port) return Refuse(ResText(txtComPortUsed));
  }
  if (!m_.blnEditMode) {
    // Item keys tell 15 channels apart: a 16th would never publish.
    const int slot = TakeSlot(project->udtChannels, kMaxChannels);
    // TakeSlot gives 0 when no slot is left. It is called only after the input has passed the
    // checks, so a refusal above does not use up a slot.
    if (slot == 0) return Refuse(MsgTooManyChannels());
    m_.intCurChannel = static_cast<int16_t>(slot);
  }
  // Fetched after the index is set, so that in add mode this is the new record.
  typDdeChannel* channel = m_.CurChannel();
  if (!channel) return reject();
  // Without a selected row there is no item data to read, and the channel keeps the type it has.
  const char type = cbConnect->currentIndex() >= 0 ? char(cbConnect->currentData().toInt()) : channel->strConnectType;
  bool changed = false;
  if (m_.blnEditMode) {
    // Has to come before the assignments below, which overwrite the values compared here.
    changed = name != channel->strName || textDesc->toPlainText() != channel->strDesc || port != channel->strContent;
    if (QTreeWidgetItem* node = w_.Node(channel->strKey)) node->setText(0, name);
  } else {
    changed = true;
    // The key is built from the project and channel indexes. The parent is named by the project's
    // own key, so the project node must already be in the tree.
    channel->strKey = NodeKey(m_.intCurProject, m_.intCurChannel);
    w_.AddChild(NodeKey(m_.intCurProject), name, channel->strKey, QStringLiteral("Channel"));
    // A channel now exists that can take stations, so the menu command and its toolbar button are
    // enabled together.
    w_.mnuStationAdd->setEnabled(true);
    w_.Buttons[5]->setEnabled(true);
  }
  channel->strName = name;
  channel->strDesc = textDesc->toPlainText();
  channel->strConnectType = type;
  channel->strProtocol = '0';
  channel->strMode = obAscii->isChecked() ? 'A' : 'R';
  channel->strDataBits = obDataBit7->isChecked() ? '7' : '8';
  channel->strParity = obParityEven->isChecked() ? 'E' : obParityOdd->isChecked() ? 'O' : 'N';
  channel->strStopBits = obStopBit1->isChecked() ? '1' : '2';
  // While a station is connected the lists are locked and the port the
  // stations use stays the channel's.
  if (type == 'C' && cbConnect->isEnabled()) {
    const int32_t baud = static_cast<int32_t>(vb::Val(cbBaudRate->currentText()));
    if (baud != channel->lngBaudRate || port != channel->strContent) {
      changed = true;
      channel->strContent = port;
      channel->lngBaudRate = baud;
      // The number is cut from the list text: "COM 3" from position 3 on is " 3", which is read as
      // 3.
      channel->intComPort = static_cast<int16_t>(vb::Val(port.mid(3)));
    }
  }
  if (changed) project->blnChanged = true;
  if (m_.intNodeLevel == 1) w_.ShowChannel();
  accept();
}

void ChannelDialog::cmdCancel_Click() {
  // An add has moved the current index away from the earlier selection, so it is put back. In edit
  // mode the index already names the record being edited.
  if (!m_.blnEditMode) m_.intCurChannel = m_.intPrevChannel;
  reject();
}

// --- Station -----------------------------------------------------------------------

StationDialog::StationDialog(Pellower& owner) : RecordDialog(owner) {
  setWindowTitle(ResText(txtStationProperty));
  // A minimum rather than a fixed size: the user may enlarge this dialog, but the controls keep
  // their places because they are positioned without a layout.
  setMinimumSize(twips::ToPixels(4980), twips::ToPixels(4065));
  resize(minimumSize());
  Label(txtName, 120, 120, 1455);
  textName = TextBox(QStringLiteral("Station"), 1680, 120, 3135);
  Label(txtStationNumber, 120, 600, 1455);
  textStationNumber = TextBox(QStringLiteral("0"), 1680, 600, 3135);
  Label(txtDescription, 120, 1080, 1455);
  textDesc = TextArea(0, 1440, 4980, 1695);
  PlaceButtons(840, 2760, 3360);
  FocusOrder({textName, textStationNumber, textDesc});
  const typDdeStation* station = m_.CurStation();
  // Only a named station is loaded; otherwise the default name and station number 0 remain.
  if (m_.intCurProject != 0 && m_.intCurChannel != 0 && station && !station->strName.isEmpty()) {
    textName->setText(station->strName);
    textStationNumber->setText(QString::number(station->intStationNum));
    textDesc->setPlainText(station->strDesc);
  }
}

void StationDialog::cmdOK_Click() {
  typDdeProject* project = m_.CurProject();
  typDdeChannel* channel = m_.CurChannel();
  if (!project || !channel) return reject();
  const QString name = textName->text();
  if (name.isEmpty()) return Refuse(ResText(txtNameNull));
  // Compared unrounded, stored rounded.
  const double typed = vb::Val(textStationNumber->text());
  for (int s = 1; s <= channel->udtStations.Count(); ++s) {
    const typDdeStation& other = channel->udtStations[s];
    if (s == m_.intCurStation || other.strName.isEmpty()) continue;
    if (other.strName == name) return Refuse(ResText(txtNameUsed));
    if (typed == other.intStationNum) return Refuse(ResText(txtStationNumberUsed));
  }
  // Only the station numbers a PLC answers to are taken: a number that no
  // station handle can carry is refused here, not first at Connect.
  const std::optional<int16_t> number = vb::CInt(typed);
  // The empty result is tested first because the two comparisons read the number. 40000 does not
  // fit 16 bits and gives no number; -1 does fit and is caught by the second test.
  if (!number || *number < 0 || *number > kMaxStationNumber) {
    // Written out instead of returned directly so that the wrong number is selected and the next
    // keys replace it.
    Refuse(MsgStationNumberRange());
    textStationNumber->setFocus();
    textStationNumber->selectAll();
    return;
  }
  if (!m_.blnEditMode) {
    // Taken after name and number have passed, so that a refused entry leaves no empty station
    // behind.
    const int slot = TakeSlot(channel->udtStations, kMaxStations);
    if (slot == 0) return Refuse(MsgTooManyStations());
    m_.intCurStation = static_cast<int16_t>(slot);
  }
  typDdeStation* station = m_.CurStation();
  if (!station) return reject();
  station->strDesc = textDesc->toPlainText();
  if (m_.blnEditMode) {
    // A rename moves the DDE names in a fixed order. Items and then the topic are removed while
    // the record still has the old name, because the calls are given the record itself; then the
    // name changes, and topic and items are registered again. Changing the name first would ask
    // for the removal of names that were never registered.
    if (name != station->strName) {
      for (int i = 1; i <= station->udtItems.Count(); ++i)
        if (!station->udtItems[i].strName.isEmpty())
          DdeBinding::RemoveItem(*channel, *station, station->udtItems[i].strName);
      DdeBinding::RemoveTopic(*channel, *station);
      station->strName = name;
      if (QTreeWidgetItem* node = w_.Node(station->strKey)) node->setText(0, name);
      // The handles from before the rename belong to the removed names, so the topic and each
      // named item get new ones.
      station->hTopic = DdeBinding::AddTopic(*channel, *station);
      for (int i = 1; i <= station->udtItems.Count(); ++i) {
        typDdeItem& item = station->udtItems[i];
        if (!item.strName.isEmpty()) item.hDdeItem = DdeBinding::AddItem(*channel, *station, item.strName);
      }
    }
    if (station->intConnected == 1 && typed != station->intStationNum) {
      // A renumbered station is connected again as the connect command
      // does it: watches, change callback, image and state by the result.
      w_.Binding().mnuDisconnect_Click();
      // Stored between the two calls: the disconnect still finds the old number in the record, the
      // connect finds the new one.
      station->intStationNum = *number;
      w_.Binding().mnuConnect_Click();
    } else {
      station->intStationNum = *number;
    }
  } else {
    // Name, number and key are filled in before the station goes into the tree and is registered
    // as a topic, as both calls use them.
    station->strName = name;
    station->intStationNum = *number;
    station->strKey = NodeKey(m_.intCurProject, m_.intCurChannel, m_.intCurStation);
    w_.AddChild(NodeKey(m_.intCurProject, m_.intCurChannel), name, station->strKey, QStringLiteral("Station"));
    station->hTopic = DdeBinding::AddTopic(*channel, *station);
  }
  // Set without comparing: OK marks the project as changed even if no field was edited, unlike in
  // the project and channel dialogs.
  project->blnChanged = true;
  if (m_.intNodeLevel == 2) w_.ShowStation();
  accept();
}

void StationDialog::cmdCancel_Click() {
  if (!m_.blnEditMode) m_.intCurStation = m_.intPrevStation;
  reject();
}

// --- Item --------------------------------------------------------------------------

std::optional<int32_t> ReadItemValue(const QString& text) {
  // Reads H followed by up to eight hexadecimal digits, in either case, or else a decimal number.
  // "h1f" becomes "H1F", the scan stops at end = 3, and "1F" gives 31. The scan also stops at the
  // first other character, so "H1G" gives 1.
  const QString t = text.toUpper();
  if (t.startsWith(QLatin1Char('H'))) {
    int end = 1;
    while (end < t.size() && end <= 8 && QStringLiteral("0123456789ABCDEF").contains(t.at(end))) ++end;
    // An H with no digit after it is no number.
    if (end == 1) return std::nullopt;
    // Eight digits can exceed 32 signed bits, so they are read as 64 bits and wrapped: "HFFFFFFFF"
    // is 4294967295 and comes out as -1.
    return vb::WrapInt32(t.mid(1, end - 1).toLongLong(nullptr, 16));
  }
  // The result of CLng is passed on as it is; when it is empty, cmdOK_Click refuses the input.
  return vb::CLng(vb::Val(t));
}

ItemDialog::ItemDialog(Pellower& owner) : RecordDialog(owner) {
  setWindowTitle(ResText(txtItemProperty));
  setMinimumSize(twips::ToPixels(4335), twips::ToPixels(2070));
  resize(minimumSize());
  Label(txtName, 120, 120, 1335);
  textName = TextBox(QString(), 1560, 120, 2655);
  Label(txtFormat, 120, 600, 1335);
  Combo1 = new QComboBox(this);
  Combo1->setGeometry(TwipsRect(1560, 600, 2655, 315));
  // The item data is the format code kept in the record, so a format is found and stored by its
  // code and not by the translated text.
  Combo1->addItem(ResText(txtDecimal), int('D'));
  Combo1->addItem(ResText(txtHexadecimal), int('H'));
  Combo1->addItem(ResText(txtBit), int('b'));
  lblValue = Label(txtValue, 120, 1080, 1335);
  // Stays locked for a new item and for a station that is not connected, as there is then no PLC
  // to write the value to.
  lblValue->setEnabled(false);
  textValue = TextBox(QString(), 1560, 1080, 2655);
  textValue->setEnabled(false);
  PlaceButtons(840, 2520, 1560);
  FocusOrder({textName, Combo1, textValue});
  // Address and priority stay hidden: the priority cannot be changed here.
  textAddr = new QLineEdit(this);
  textAddr->hide();
  Combo2 = new QComboBox(this);
  // The data are the digits of the stored code: '4' - '0' is 4 and selects the low priority. On OK
  // the digit is turned back into a character the same way.
  Combo2->addItem(ResText(txtHigh), 1);
  Combo2->addItem(ResText(txtMiddle), 2);
  Combo2->addItem(ResText(txtLow), 4);
  Combo2->setCurrentIndex(1);
  Combo2->hide();
  const typDdeStation* station = m_.CurStation();
  const typDdeItem* item = m_.CurItem();
  if (m_.intCurProject != 0 && station && item && !item->strName.isEmpty()) {
    textName->setText(item->strName);
    // Padded to five digits so that the test of the first digit below means a full five-digit
    // address: 12 becomes "00012" and does not begin with 1, while 10005 does, and its value stays
    // locked.
    textAddr->setText((QStringLiteral("0000") + QString::number(item->lngAddr)).right(5));
    if (station->intConnected == 1 && !textAddr->text().startsWith(QLatin1Char('1'))) {
      textValue->setText(item->strValue);
      lblValue->setEnabled(true);
      textValue->setEnabled(true);
    }
    const int format = Combo1->findData(int(item->strFormat));
    if (format >= 0) Combo1->setCurrentIndex(format);
    const int priority = Combo2->findData(int(item->strPriority - '0'));
    if (priority >= 0) Combo2->setCurrentIndex(priority);
  }
  // textEdited is emitted for the user's typing only, not for setText, so showing the stored value
  // does not count as a change.
  connect(textValue, &QLineEdit::textEdited, this, [this] { blnValueChanged = true; });
}

void ItemDialog::cmdOK_Click() {
  typDdeProject* project = m_.CurProject();
  typDdeChannel* channel = m_.CurChannel();
  typDdeStation* station = m_.CurStation();
  if (!project || !channel || !station) return reject();
  if (textName->text().isEmpty()) return Refuse(ResText(txtNameNull));
  // Put in upper case before the checks, so "d10" and "D10" count as the same name and the record
  // holds the upper-case form.
  textName->setText(textName->text().toUpper());
  const QString name = textName->text();
  const char format = char(Combo1->currentData().toInt());
  // A name beginning with D cannot be shown as a bit.
  if (name.startsWith(QLatin1Char('D')) && format == 'b') return Refuse(ResText(txtComponentDNoBit));
  for (int i = 1; i <= station->udtItems.Count(); ++i)
    if (i != m_.intCurItem && !station->udtItems[i].strName.isEmpty() && station->udtItems[i].strName == name)
      return Refuse(ResText(txtNameUsed));
  // A name that names no device of the PLC is refused before anything is
  // registered or watched; so is a typed value that is no number.
  const char width = DdeDataWidth(name, format);
  // This flag goes with each PLC call below, so that looking up, watching, writing and reading
  // agree on whether a bit is meant.
  const bool contact = width == 'b';
  _commPlcCB* plc = w_.Binding().Plc();
  int32_t address = 0;
  int16_t length = 0;
  if (plc) {
    // The PLC access object's reason, shown once as the dialog's message.
    const bool shows = plc->get_blnShowMsgBox();
    plc->put_blnShowMsgBox(false);
    plc->GetAddr(name, address, length, contact);
    // Restored before the address is tested, so the early return cannot leave the message box
    // switched off for later callers.
    plc->put_blnShowMsgBox(shows);
    // A negative address means that the name was not recognised. The PLC object's own reason is
    // preferred, and the general text is used when it gives none.
    if (address < 0) return Refuse(plc->get_strErrMsg().isEmpty() ? MsgInvalidAddress() : plc->get_strErrMsg());
  }
  std::optional<int32_t> typedValue;
  // A value is parsed only if the user typed one; a displayed value left alone is not sent back to
  // the PLC.
  if (blnValueChanged) {
    typedValue = ReadItemValue(textValue->text());
    if (!typedValue) return Refuse(MsgInvalidValue());
  }
  if (!m_.blnEditMode) {
    // The last check, after name, address and value, so that a refused item does not occupy a
    // slot.
    const int slot = TakeSlot(station->udtItems, kMaxItems);
    if (slot == 0) return Refuse(MsgTooManyItems());
    m_.intCurItem = static_cast<int16_t>(slot);
  }
  typDdeItem* item = m_.CurItem();
  if (!item) return reject();
  const int32_t hStation = station->hStation;
  const bool connected = station->intConnected == 1;
  const char priority = char('0' + Combo2->currentData().toInt());
  // Kept before the new width replaces it, because the old watch has to be removed with the width
  // it was added with.
  const char oldWidth = item->strWidth;
  item->strWidth = width;
  if (m_.blnEditMode) {
    const bool changed = priority != item->strPriority || format != item->strFormat || name != item->strName ||
                         vb::CLng(vb::Val(textAddr->text())).value_or(0) != item->lngAddr;
    if (changed) {
      // Runs while the record still holds the old name, address and length, which identify what is
      // to be removed.
      DdeBinding::RemoveItem(*channel, *station, item->strName);
      if (connected && plc) plc->RemoveItem(hStation, item->lngAddr, item->intLen, oldWidth == 'b');
    }
  }
  item->strName = name;
  item->strPriority = priority;
  item->strFormat = format;
  item->hDdeItem = DdeBinding::AddItem(*channel, *station, name);
  // Without a PLC object the name was not looked up, so the record keeps its address and length
  // instead of taking the zeros from above.
  if (plc) {
    item->lngAddr = address;
    item->intLen = length;
  }
  if (connected && plc) {
    // The key is made of the four current indexes, so intCurItem must already be the slot taken
    // above.
    item->hItem = MakeItemKey(m_.intCurProject, m_.intCurChannel, m_.intCurStation, m_.intCurItem);
    plc->AddItem(hStation, item->hItem, item->lngAddr, item->intLen, contact);
    // The typed value is sent to the PLC and to the DDE clients before the read below, which puts
    // its own result into lngVal.
    if (typedValue) {
      item->lngVal = *typedValue;
      plc->SetItem(hStation, item->lngAddr, item->intLen, item->lngVal, contact);
      DdeBinding::PostAdvise(*item, item->lngVal);
    }
    plc->GetItem(hStation, item->lngAddr, item->intLen, item->lngVal, contact, true);
    // Kept as decimal text whatever the display format.
    item->strValue = QString::number(item->lngVal);
  }
  project->blnChanged = true;
  w_.ShowItem();
  accept();
}

void ItemDialog::cmdCancel_Click() {
  // Goes back to the item that was current before the add; nothing has been registered or watched
  // by then.
  if (!m_.blnEditMode) m_.intCurItem = m_.intPrevItem;
  reject();
}

// --- Opening -----------------------------------------------------------------------

void PellowerDialogs::ShowProjectDialog() { ProjectDialog(w_).exec(); }
// Each dialog lives only for this statement: exec returns once it is closed, and the next opening
// builds a new one from the record that is then current.
void PellowerDialogs::ShowChannelDialog() { ChannelDialog(w_).exec(); }
void PellowerDialogs::ShowStationDialog() { StationDialog(w_).exec(); }
void PellowerDialogs::ShowItemDialog() { ItemDialog(w_).exec(); }

}  // namespace dunmark
