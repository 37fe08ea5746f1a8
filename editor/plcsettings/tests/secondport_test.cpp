// The second COM port dialog, driven offscreen as a user would, between the
// second-port operation's read ("13") and write ("14") at the simulated PLC.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "editor/comm/commstate.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/plcsettings/frmsettinguart.h"
#include "editor/files/plcsettingsstate.h"
#include "editor/plcsettings/tests/windows_fixture.h"

namespace plcwin {
namespace {

// Each test prepares the PLC with Plc, registers what the user will do, and then runs
// SecondPortSetting, which reads the setting, shows the dialog and writes the result back. The
// setting is a text of 14 hexadecimal characters. Its second character is the application type,
// for example 1 for Computer Link, 2 for CPU Link, 4 for Non Protocol and 8 for Modbus, and the
// meaning of the characters after it depends on that type.
class SecondPort : public WindowsTest {
 public:
  // The PLC (and the project) of the given model with the given setting.
  void Plc(int model, const char* setting, int version = 200) {
    // A failed ASSERT leaves only this helper and not the calling test, which would then run on
    // with a half-prepared PLC.
    ASSERT_TRUE(sim.Set("model", QString::number(model)));
    ASSERT_TRUE(sim.Set("version", QString::number(version)));
    ASSERT_TRUE(sim.Set("port2setting", QString::fromLatin1(setting)));
    ed->model.lngPlcType = model;
    SetPlcType(*ed, model);
    // The log and the boxes are emptied last, so that what the setup itself caused does not show
    // up in the test's expectations.
    sim.ResetLog();
    boxes.boxes.clear();
  }
  static QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
  static void Type(QComboBox* box, const QString& text) {
    // Selecting everything makes the first key replace the old entry. With an empty text no key is
    // pressed and the old entry stays, so a caller that wants an empty box must clear it itself.
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
  }
  // A text that is not in the list gives index -1, which leaves the box with no choice instead of
  // reporting an error.
  static void Choose(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }
};

// Type 5 is not among the types offered for a KW. The dialog reports it with model and number,
// opens with no type chosen, and refuses to transmit until one is picked.
TEST_F(SecondPort, KwWithAPeltoLinkSetting) {
  Plc(kModelKW, "15010000000000");
  QStringList apps;
  QString chosen = QStringLiteral("?");
  QStringList atTransmit;
  WhenShown<frmSettingUART>([&](frmSettingUART& w) {
    EXPECT_EQ(w.windowTitle(), GetResText(kTextComPortBasicSetup));
    EXPECT_EQ(w.lbl485_232->text(), "RS-232");
    apps = Items(w.cboAppType);
    chosen = w.cboAppType->currentText();
    // Opening the dialog has already raised a box, so the count is taken here and only the boxes
    // added by the Transmit click are copied.
    const int before = int(boxes.boxes.size());
    w.cbTransmitSetting->click();
    for (int i = before; i < boxes.boxes.size(); ++i) atTransmit << boxes.boxes[i].text;
    EXPECT_TRUE(w.isVisible());
    // A refused Transmit leaves the dialog open, so the test has to end it; otherwise
    // SecondPortSetting would not return.
    w.cbCancel->click();
  });
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(apps, QStringList({"Computer Link", "FX Protocol", "Non Protocol", "Modbus"}));
  EXPECT_EQ(chosen, QString());
  ASSERT_FALSE(boxes.boxes.isEmpty());
  EXPECT_EQ(boxes.boxes[0].text, GetResText(kTextApplicationTypeWrong) + "(KW,5)");
  EXPECT_EQ(boxes.boxes[0].Icon(), msgbox::Critical);
  EXPECT_EQ(atTransmit, QStringList({GetResText(kTextSelectCorrectApplicationType)}));
  EXPECT_EQ(ed->comm.ops.strUartDlgResult, "User Cancel");
  EXPECT_EQ(Codes(), QStringList({"50", "13"}));
}

TEST_F(SecondPort, StationBoxChecks) {
  // Each entry breaks a different rule. "0012" has the value 12, which is in range, but its four
  // digits exceed the three allowed, so the number of digits counts on its own.
  struct Case {
    const char* setting;
    const char* typed;
    QString tooltip;
  } cases[] = {
      {"15010000000000", "0", "Legal Value -- [1..255]"},  // Pelto Link
      {"11010000000000", "0012", "Legal Digits -- [1..3]"},  // Computer Link
      {"11010000000000", "1x", "Legal Number System -- [Decimal]"},
      {"11010000000000", "", GetResText(kTextValueNeeded)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Plc(kModelKY2, c.setting);
    QString tooltip;
    bool red = false;
    QStringList shown;
    WhenShown<frmSettingUART>([&](frmSettingUART& w) {
      Type(w.cboStNum_CpuLink, QString::fromLatin1(c.typed));
      // Typing an empty text changes nothing, so the box is cleared directly for this case.
      if (!*c.typed) w.cboStNum_CpuLink->lineEdit()->clear();
      red = frmSettingUART::IsRed(w.cboStNum_CpuLink);
      tooltip = w.cboStNum_CpuLink->toolTip();
      // Transmit shows the tooltip's text as its one message and keeps the dialog open; nothing is
      // written.
      w.cbTransmitSetting->click();
      for (const auto& b : boxes.boxes) shown << b.text;
      EXPECT_TRUE(w.isVisible());
      w.close();
    });
    SecondPortSetting(*ed, *port, St());
    EXPECT_TRUE(red);
    EXPECT_EQ(tooltip, c.tooltip);
    EXPECT_EQ(shown, QStringList({c.tooltip}));
    // Closing the window is reported differently from pressing Cancel, which gives "User Cancel".
    EXPECT_EQ(ed->comm.ops.strUartDlgResult, "User Unload");
    EXPECT_EQ(Codes(), QStringList({"50", "13"}));
  }
}

TEST_F(SecondPort, ComputerLinkSent) {
  Plc(kModelKY2, "11010000000000");
  WhenShown<frmSettingUART>([&](frmSettingUART& w) {
    EXPECT_EQ(w.cboStNum_CpuLink->currentText(), "1");
    EXPECT_EQ(w.cboBR->currentText(), "19200");
    Type(w.cboStNum_CpuLink, QStringLiteral("12"));
    Choose(w.cboBR, QStringLiteral("4800"));
    w.cbTransmitSetting->click();
  });
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(Codes(), QStringList({"50", "13", "14"}));
  // After the type, station 12 is written as 0C in place of 01, and the next two characters change
  // from 00 for 19200 to 30 for 4800.
  EXPECT_EQ(DataOf("14"), QList<QByteArray>({"110C3000000000"}));
  EXPECT_EQ(sim.Get("port2setting"), "110C3000000000");
}

// The stored text reads 22, station 00, 02 slaves, content 03, 01 retry and a timeout of four
// characters, 0032, which is 50.
TEST_F(SecondPort, CpuLinkMaster) {
  Plc(kModelKY2, "22000203010032");
  QStringList masterBoxes;
  QStringList atTransmit;
  WhenShown<frmSettingUART>([&](frmSettingUART& w) {
    EXPECT_EQ(w.lbl485_232->text(), "RS-485");
    EXPECT_EQ(w.cboAppType->currentText(), "CPU Link");
    masterBoxes = {w.cboNum_SlaveSt->currentText(), w.cboCommContenet->currentText(),
                   w.cboNum_Retry_Comm->currentText(), w.cboTime_TimeOut->currentText()};
    // isVisibleTo asks whether the box would show if the dialog does, so the answer depends on the
    // hiding of the box or its frame and not on the screen.
    EXPECT_TRUE(w.cboNum_SlaveSt->isVisibleTo(&w));
    // Station 1 hides the master boxes, station 0 shows them with the defaults.
    Type(w.cboStNum_CpuLink, QStringLiteral("1"));
    EXPECT_FALSE(w.cboNum_SlaveSt->isVisibleTo(&w));
    // Returning to station 0 does not bring back the stored 2, 3, 1 and 50; the boxes are filled
    // with the defaults.
    Type(w.cboStNum_CpuLink, QStringLiteral("0"));
    EXPECT_TRUE(w.cboNum_SlaveSt->isVisibleTo(&w));
    EXPECT_EQ(QStringList({w.cboNum_SlaveSt->currentText(), w.cboCommContenet->currentText(),
                           w.cboNum_Retry_Comm->currentText(), w.cboTime_TimeOut->currentText()}),
              QStringList({"7", "1", "3", "5"}));
    // Both entries are out of range, but the check stops at the slaves, so one message appears and
    // the timeout is not yet marked red.
    Type(w.cboNum_SlaveSt, QStringLiteral("9"));
    Type(w.cboTime_TimeOut, QStringLiteral("999"));
    w.cbTransmitSetting->click();
    for (const auto& b : boxes.boxes) atTransmit << b.text;
    EXPECT_TRUE(frmSettingUART::IsRed(w.cboNum_SlaveSt));
    EXPECT_FALSE(frmSettingUART::IsRed(w.cboTime_TimeOut)) << "checks end at the first failure";
    Type(w.cboNum_SlaveSt, QStringLiteral("4"));
    Type(w.cboTime_TimeOut, QStringLiteral("300"));
    // The earlier message has been copied to atTransmit, so clearing here leaves the timeout
    // message as the only one for the check after the operation.
    boxes.boxes.clear();
    w.cbTransmitSetting->click();
    EXPECT_EQ(boxes.boxes.size(), 1);
    Type(w.cboTime_TimeOut, QStringLiteral("200"));
    w.cbTransmitSetting->click();
  });
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(masterBoxes, QStringList({"2", "3", "1", "50"}));
  EXPECT_EQ(atTransmit, QStringList({GetResText(kTextLegalPort2CpuLinkSlaves)}));
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextLegalPort2CpuLinkTimeout)}));
  // 4 slaves, content 1 and 3 retries kept from the defaults, and 00C8 for a timeout of 200.
  EXPECT_EQ(DataOf("14"), QList<QByteArray>({"220004010300C8"}));
}

// Between read and write the four characters after the type go from 0193 to 0383: 1 for a start
// character alone becomes 3 for start and end, and 9 for 19200 becomes 8 for 9600. The last 3
// keeps the data bits, parity and stop bit.
TEST_F(SecondPort, NonProtocol) {
  // 8 data bits, odd parity, 1 stop bit, 19200, start character 02 used.
  Plc(kModelKY2, "14019302030000");
  QStringList messages;
  WhenShown<frmSettingUART>([&](frmSettingUART& w) {
    EXPECT_TRUE(w.fraNonProtocol->isVisibleTo(&w));
    EXPECT_FALSE(w.fraCpuLink->isVisibleTo(&w));
    EXPECT_TRUE(w.optDataLength[1]->isChecked());
    EXPECT_TRUE(w.optParity[1]->isChecked());
    EXPECT_TRUE(w.optStopBits[0]->isChecked());
    EXPECT_EQ(w.cboBaudRate->currentText(), "19200");
    EXPECT_TRUE(w.optStartCh[1]->isChecked());
    EXPECT_TRUE(w.txtStartCh->isEnabled());
    EXPECT_FALSE(w.txtStopCh->isEnabled());
    // This rate is refused for Non Protocol at Transmit, while Modbus offers the same 38400 in its
    // list and sends it.
    Type(w.cboBaudRate, QStringLiteral("38400"));
    w.cbTransmitSetting->click();
    Choose(w.cboBaudRate, QStringLiteral("9600"));
    // A bad end character is refused although the end character is not used.
    w.txtStopCh->setText(QStringLiteral("7G"));
    EXPECT_TRUE(frmSettingUART::IsRed(w.txtStopCh));
    w.cbTransmitSetting->click();
    w.txtStopCh->setText(QString());
    w.optStopCh[1]->click();
    w.cbTransmitSetting->click();
    // Transmit was clicked three times, but only the first two clicks add a message; the third
    // passes the checks.
    for (const auto& b : boxes.boxes) messages << b.text;
  });
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(messages, QStringList({GetResText(kTextLegalPort2ModbusBaud), GetResText(kTextLegalStopChar)}));
  // 9600 with start and end used; an empty end character is code 00.
  EXPECT_EQ(DataOf("14"), QList<QByteArray>({"14038302000000"}));
}

// Version 49 replaces the helper's default of 200. The dialog still opens with the stored setting;
// the refusal comes at Transmit, before anything is written.
TEST_F(SecondPort, NonProtocolOnAnOldKw) {
  Plc(kModelKW, "14009300000000", 49);
  QStringList messages;
  WhenShown<frmSettingUART>([&](frmSettingUART& w) {
    w.cbTransmitSetting->click();
    for (const auto& b : boxes.boxes) messages << b.text;
    w.cbCancel->click();
  });
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(messages, QStringList({GetResText(kTextPlcLacksFunction)}));
  EXPECT_EQ(Codes(), QStringList({"50", "13"}));
}

TEST_F(SecondPort, ModbusAfterNonProtocol) {
  Plc(kModelKY2, "14009300000000");
  QStringList messages;
  WhenShown<frmSettingUART>([&](frmSettingUART& w) {
    // Leave the stored choices behind, then choose Modbus.
    w.optDataLength[0]->click();
    w.optStopBits[1]->click();
    Choose(w.cboAppType, QStringLiteral("Modbus"));
    // Choosing Modbus sets the data and stop bits back to 8 and 1, although 7 and 2 were clicked
    // just before.
    EXPECT_TRUE(w.optDataLength[1]->isChecked());
    EXPECT_TRUE(w.optStopBits[0]->isChecked());
    EXPECT_TRUE(w.optParity[1]->isChecked()) << "the stored format word shows over the defaults";
    EXPECT_TRUE(w.optStartCh[0]->isChecked());
    // Modbus uses the start character buttons for its own choice of RTU or ASCII. The frame with
    // the data format stays disabled under RTU and opens with ASCII, so ASCII must be picked
    // before 7 data bits.
    EXPECT_EQ(w.optStartCh[0]->text(), "RTU");
    EXPECT_FALSE(w.Frame1->isEnabled());
    EXPECT_FALSE(w.Frame6->isVisibleTo(&w));
    EXPECT_EQ(Items(w.cboBaudRate).last(), "38400");
    EXPECT_EQ(w.cboSN_Modbus->currentText(), "1");
    // 248 is one above the highest station, so the first Transmit is refused and the dialog stays
    // open for the correction.
    Type(w.cboSN_Modbus, QStringLiteral("248"));
    w.cbTransmitSetting->click();
    Type(w.cboSN_Modbus, QStringLiteral("5"));
    Choose(w.cboBaudRate, QStringLiteral("38400"));
    w.optStartCh[1]->click();
    EXPECT_TRUE(w.Frame1->isEnabled());
    w.optDataLength[0]->click();
    w.cbTransmitSetting->click();
    for (const auto& b : boxes.boxes) messages << b.text;
  });
  SecondPortSetting(*ed, *port, St());
  EXPECT_EQ(messages, QStringList({"Legal Value -- [1..247]"}));
  // 7 data bits, odd, 1 stop, 38400, ASCII; station 5.
  EXPECT_EQ(DataOf("14"), QList<QByteArray>({"1801A205000000"}));
}

// Choosing the slave side turns 01 into 03 and hides the speed choice. The type 3 setting comes
// back unchanged. Going from Computer Link to FX Protocol changes the type to 7 and drops the old
// station 01 to 00.
TEST_F(SecondPort, ParallelLinkAndModem) {
  struct Case {
    const char* setting;
    std::function<void(frmSettingUART&)> act;
    QByteArray sent;
  } cases[] = {
      {"16010000000000",
       [](frmSettingUART& w) {
         EXPECT_TRUE(w.optMasterSlave[0]->isChecked());
         EXPECT_TRUE(w.optHighLow_Speed[1]->isChecked());
         EXPECT_FALSE(w.cboStNum_CpuLink->isVisibleTo(&w));
         w.optMasterSlave[1]->click();
         EXPECT_FALSE(w.fraHighLow_Speed->isVisibleTo(&w));
       },
       "16030000000000"},
      {"13000000000000", [](frmSettingUART& w) { EXPECT_FALSE(w.fraCpuLink->isVisibleTo(&w)); },
       "13000000000000"},
      {"11010000000000", [](frmSettingUART& w) { Choose(w.cboAppType, QStringLiteral("FX Protocol")); },
       "17000000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    Plc(kModelKY2, c.setting);
    WhenShown<frmSettingUART>([&](frmSettingUART& w) {
      // The case's own clicks run inside the open dialog, before Transmit reads the boxes.
      c.act(w);
      w.cbTransmitSetting->click();
    });
    SecondPortSetting(*ed, *port, St());
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
    EXPECT_EQ(DataOf("14"), QList<QByteArray>({c.sent}));
  }
}

}  // namespace
}  // namespace plcwin
