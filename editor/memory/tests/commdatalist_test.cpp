// The link table's list window and row dialog, offscreen, driven as a user
// would: rows entered in the dialog, the checks of the dialog, the table's
// bounds, the address kinds of MBUS rows and the OK that writes the table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "editor/core/tests/atmodal.h"
#include "editor/core/areastate.h"
#include "editor/core/editor.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/entry/entrystate.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/tables.h"
#include "editor/memory/frmcommdataedit.h"
#include "editor/memory/frmcommdatalist.h"
#include "editor/memory/tests/boxtexts.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

namespace {

// What a user types into the row dialog; an empty field is left as it is.
struct Entry {
  const char* slave;
  int command;  // index in the command list, -1 leaves it
  const char* length;
  const char* master;
  const char* slaveData;
};

void Fill(frmCommDataEdit& d, const Entry& e) {
  if (e.command >= 0) d.cbCommand->setCurrentIndex(e.command);
  auto type = [](QLineEdit* box, const char* text) {
    if (!*text) return;
    box->selectAll();
    QTest::keyClicks(box, QString::fromLatin1(text));
  };
  type(d.txtSlaveNum, e.slave);
  if (d.txtDataLen->isEnabled()) type(d.txtDataLen, e.length);
  type(d.txtMasterStartAddr, e.master);
  type(d.txtSlaveStartAddr, e.slaveData);
}

class CommTableWindows : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { TestApp<QApplication>(); }
  void SetUp() override {
    ed = std::make_unique<Editor>();
    SetModel(kModelKY2);
  }
  void SetModel(int32_t model) {
    ed->model.lngPlcType = model;
    SetPlcType(*ed, model);
  }
  void Open() {
    w = std::make_unique<frmCommDataList>(*ed);
    w->show();
  }
  // Adds a row through the dialog; true when the list took it.
  bool Add(const Entry& e, std::function<void(frmCommDataEdit&)> also = {}) {
    const int before = w->MSFlexGrid1->rowCount();
    AtModal<frmCommDataEdit> user([&](frmCommDataEdit& d) {
      Fill(d, e);
      if (also) also(d);
      d.cmdOK->click();
    });
    w->cmdAdd->click();
    EXPECT_EQ(user.shown, 1);
    return w->MSFlexGrid1->rowCount() == before + 1;
  }
  QStringList Boxes() const { return BoxTexts(sink); }
  QString Cell(int r, int c) const { return w->MSFlexGrid1->item(r, c)->text(); }

  std::unique_ptr<Editor> ed;
  std::unique_ptr<frmCommDataList> w;
  msgbox::ScriptedSink sink;
};

TEST_F(CommTableWindows, ThreeRowsMakeALengthOf22) {
  ed->areas.intCommTabInst = kCommInstLink;
  Open();
  EXPECT_EQ(w->windowTitle(), GetResText(kTextCommunicationTableList));
  EXPECT_EQ(w->cbInst->currentText(), "LINK");
  ASSERT_TRUE(Add({"1", 0, "4", "D100", "D200"}));
  ASSERT_TRUE(Add({"2", 1, "2", "X10", "Y20"}));
  // The dialog starts from the row handled last (a Bit row): T5 leaves the
  // choice free and the user takes Word.
  ASSERT_TRUE(Add({"3", 0, "1", "T5", "C7"}, [](frmCommDataEdit& d) { d.cbCompType->setCurrentIndex(0); }));
  EXPECT_EQ(w->txtLen->text(), "22");
  EXPECT_FALSE(w->cbInst->isEnabled());
  EXPECT_FALSE(w->cmdView->isEnabled());
  EXPECT_EQ(Cell(0, 1), "Read");
  EXPECT_EQ(Cell(0, 3), "<--");
  EXPECT_EQ(Cell(1, 2), "X10");
  EXPECT_EQ(Cell(1, 3), "-->");
  EXPECT_EQ(Cell(1, 8), "B");
  EXPECT_EQ(Cell(2, 8), "W");
  ed->doc.blnModified = false;
  w->cmdOK->click();
  const auto& r = ed->project.FileRegs;
  EXPECT_EQ(r[1000].value, 3);
  // Row 2: slave 2, Write, length 2, Y... master X10 is code 1, number 10.
  EXPECT_EQ(r[1008].value, 2);
  EXPECT_EQ(r[1009].value, 2);
  EXPECT_EQ(r[1011].value, 1);
  EXPECT_EQ(r[1012].value, 10);
  EXPECT_EQ(r[1013].value, 2);
  EXPECT_EQ(r[1014].value, 20);
  // Row 3 is a Word row: T5 is code 10, C7 code 11.
  EXPECT_EQ(r[1018].value, 10);
  EXPECT_EQ(r[1020].value, 11);
  EXPECT_EQ(ed->areas.intCommTabUsed, 1);
  EXPECT_EQ(ed->areas.intCommTabLen, 22);
  EXPECT_EQ(ed->areas.intCommTabInst, kCommInstLink);
  EXPECT_EQ(ed->project.intFileRegUnits, 1);
  EXPECT_TRUE(ed->doc.blnModified);
  EXPECT_TRUE(sink.boxes.isEmpty()) << Boxes().join('|').toStdString();

  // The next opening reads the same table back.
  Open();
  ASSERT_EQ(w->MSFlexGrid1->rowCount(), 3);
  EXPECT_EQ(w->txtLen->text(), "22");
  EXPECT_EQ(Cell(2, 2), "T5");
  EXPECT_EQ(Cell(2, 6), "C7");
}

TEST_F(CommTableWindows, TableRunningPastTheFileRegistersStoresNothing) {
  Open();
  ASSERT_TRUE(Add({"1", 0, "1", "D0", "0"}));
  ASSERT_TRUE(Add({"1", 0, "1", "D1", "1"}));
  EXPECT_EQ(w->txtLen->text(), "15");
  w->txtStartAddr->setText("D7990");
  QTest::keyClick(w->txtStartAddr, Qt::Key_Return);
  // No third row fits any more.
  EXPECT_FALSE(w->cmdAdd->isEnabled());
  w->cmdOK->click();
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextOverMaxFileRegister) + "(D8005)"}));
  EXPECT_EQ(ed->areas.intCommTabUsed, 0);
  EXPECT_EQ(ed->project.FileRegs[7990].value, -1);
  EXPECT_EQ(ed->project.FileRegs[1000].value, -1);
}

TEST_F(CommTableWindows, ATableEndingOnD7999IsKeptAtTheNextOpening) {
  // start + length = 8000: accepted by OK and shown again, with no message.
  ed->areas.intCommTabStart = 7985;
  Open();
  ASSERT_TRUE(Add({"1", 0, "1", "D0", "0"}));
  ASSERT_TRUE(Add({"1", 0, "1", "D1", "1"}));
  w->cmdOK->click();
  ASSERT_EQ(ed->areas.intCommTabLen, 15);
  EXPECT_EQ(ed->project.intFileRegUnits, 14);
  Open();
  EXPECT_TRUE(sink.boxes.isEmpty()) << Boxes().join('|').toStdString();
  EXPECT_EQ(w->MSFlexGrid1->rowCount(), 2);
  EXPECT_EQ(ed->areas.intCommTabLen, 15);
}

TEST_F(CommTableWindows, MbusAddressKeepsHowItWasTyped) {
  Open();
  ASSERT_TRUE(Add({"5", 0, "2", "D10", "H9C40"}));
  ASSERT_TRUE(Add({"5", 0, "2", "D20", "40000"}));
  EXPECT_EQ(Cell(0, 6), "H9C40");
  EXPECT_EQ(Cell(1, 6), "40000");
  EXPECT_EQ(Cell(0, 5), "4");
  w->cmdOK->click();
  const auto& r = ed->project.FileRegs;
  EXPECT_EQ(uint16_t(r[1007].value), 0x9C40);
  EXPECT_EQ(r[1007].kind, 'H');
  EXPECT_EQ(uint16_t(r[1014].value), 0x9C40);
  EXPECT_EQ(r[1014].kind, 'D');
  EXPECT_EQ(r[1006].value, 4);
  Open();
  EXPECT_EQ(Cell(0, 6), "H9C40");
  EXPECT_EQ(Cell(1, 6), "40000");
}

TEST_F(CommTableWindows, TwoHundredFiftyFiveRowsDisableAddAndInsert) {
  for (int rows : {254, 255}) {
    SCOPED_TRACE(rows);
    auto& r = ed->project.FileRegs;
    r[1000].value = int16_t(rows);
    for (int i = 0; i < rows; ++i) {
      const size_t w0 = size_t(1001 + 7 * i);
      const int16_t words[7] = {1, 1, 1, 13, int16_t(i), 4, int16_t(i)};
      for (size_t k = 0; k < 7; ++k) r[w0 + k].value = words[k];
    }
    ed->areas.intCommTabLen = int16_t(7 * rows + 1);
    Open();
    ASSERT_EQ(w->MSFlexGrid1->rowCount(), rows);
    EXPECT_EQ(w->cmdAdd->isEnabled(), rows < 255);
    EXPECT_EQ(w->cmdInsert->isEnabled(), rows < 255);
    if (rows == 254) {
      ASSERT_TRUE(Add({"1", 0, "1", "D0", "0"}));
      EXPECT_FALSE(w->cmdAdd->isEnabled());
      EXPECT_FALSE(w->cmdInsert->isEnabled());
    }
  }
}

TEST_F(CommTableWindows, RowsMoveAndDeletingEveryRowStoresNoTable) {
  Open();
  ASSERT_TRUE(Add({"1", 0, "1", "D0", "0"}));
  ASSERT_TRUE(Add({"2", 0, "1", "D1", "1"}));
  w->MSFlexGrid1->setCurrentCell(1, 0);
  w->cmdMoveUp->click();
  EXPECT_EQ(Cell(0, 4), "2");
  EXPECT_EQ(Cell(0, 0), "1");
  EXPECT_EQ(w->MSFlexGrid1->currentRow(), 0);
  w->cmdMoveDown->click();
  EXPECT_EQ(Cell(1, 4), "2");
  w->cmdDelete->click();
  w->MSFlexGrid1->setCurrentCell(0, 0);
  w->cmdDelete->click();
  EXPECT_EQ(w->txtLen->text(), "0");
  ed->areas.intCommTabUsed = 1;
  w->cmdOK->click();
  EXPECT_EQ(ed->areas.intCommTabUsed, 0);
  EXPECT_EQ(ed->areas.intCommTabLen, 0);
}

TEST_F(CommTableWindows, KwOffersOnlyMbusWithoutAStartField) {
  SetModel(kModelKW);
  for (int16_t stored : {kCommInstMbus, kCommInstLink}) {
    ed->areas.intCommTabInst = stored;
    Open();
    EXPECT_EQ(w->cbInst->count(), 1);
    EXPECT_EQ(w->cbInst->currentText(), "MBUS");
    EXPECT_FALSE(w->MSFlexGrid1->isColumnHidden(5)) << "the slave address kind of MBUS rows is shown";
    EXPECT_FALSE(w->txtStartAddr->isVisibleTo(w.get()));
  }
}

TEST_F(CommTableWindows, WrongStoredTablesAndStart) {
  struct Case {
    int16_t count;
    int16_t storedLength;
    int16_t rowLength;  // the first row's data length
    QStringList boxes;
    int rows;
  } cases[] = {
      {1000, 50, 1, {}, 0},
      {1, 8, 0, {GetResText(kTextWrongFormat)}, 0},
      {1, 7, 0, {}, 0},  // a stored length below 8 reads nothing
      {1, 8, 1, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    sink.boxes.clear();
    auto& r = ed->project.FileRegs;
    r[1000].value = c.count;
    const int16_t words[7] = {1, 1, c.rowLength, 13, 0, 4, 0};
    for (size_t k = 0; k < 7; ++k) r[1001 + k].value = words[k];
    ed->areas.intCommTabLen = c.storedLength;
    Open();
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(w->MSFlexGrid1->rowCount(), c.rows);
  }
  sink.boxes.clear();
  ed->areas.intCommTabStart = 900;
  ed->areas.intCommTabLen = 0;
  Open();
  EXPECT_EQ(Boxes(), QStringList({"Start address is wrong! Use D1000."}));
  EXPECT_EQ(w->txtStartAddr->text(), "D1000");
  sink.boxes.clear();
  w->txtStartAddr->setText("X5");
  QTest::keyClick(w->txtStartAddr, Qt::Key_Return);
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextMustBeFileRegister)}));
  EXPECT_EQ(w->txtStartAddr->text(), "D1000");
}

TEST_F(CommTableWindows, CancelAsksBeforeDroppingChanges) {
  Open();
  ASSERT_TRUE(Add({"1", 0, "1", "D0", "0"}));
  sink.Answers({msgbox::Cancel, msgbox::OK});
  w->cmdCancel->click();
  EXPECT_TRUE(w->isVisible());
  w->cmdCancel->click();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextGiveUpModified), GetResText(kTextGiveUpModified)}));
  EXPECT_EQ(ed->areas.intCommTabUsed, 0);
  EXPECT_EQ(ed->project.FileRegs[1000].value, -1);
}

// --- The row dialog ----------------------------------------------------------

TEST_F(CommTableWindows, RowDialogChecks) {
  struct Case {
    int16_t inst;
    Entry entry;
    QStringList boxes;  // shown while typing (at every character) and at OK
    bool accepted;
    const char* stored;  // the slave data stored
  } cases[] = {
      {kCommInstMbus, {"1", 0, "1", "D0", "400"}, {}, true, "400"},
      {kCommInstMbus, {"1", 0, "1", "D0", "hffff"}, {}, true, "HFFFF"},
      {kCommInstMbus, {"1", 0, "1", "D0", "H10000"}, {GetResText(kTextRange0To65535)}, false, ""},
      {kCommInstMbus, {"1", 0, "1", "D0", "70000"}, {GetResText(kTextRange0To65535)}, false, ""},
      {kCommInstMbus, {"1", 0, "1", "D0", "A12"}, {GetResText(kTextModbusComponentNumber0)}, false, ""},
      {kCommInstMbus, {"1", 0, "65", "D0", "1"}, {GetResText(kTextLength1To64)}, false, ""},
      {kCommInstLink, {"1", 0, "1", "Z", "D1"}, {GetResText(kTextMustBeComponentNumber)}, false, ""},
      // A coil function cannot address a D register: the warning refuses it.
      {kCommInstMbus, {"1", 5, "8", "D0", "1"}, {"Y, M, S, T, C only!", "Y, M, S, T, C only!", "Y, M, S, T, C only!"}, false, ""},
      {kCommInstMbus, {"1", 6, "8", "D0", "1"}, {"X, Y, M, S, T, C only!", "X, Y, M, S, T, C only!", "X, Y, M, S, T, C only!"}, false, ""},
      {kCommInstMbus, {"1", 5, "8", "M0", "1"}, {}, true, "1"},
      {kCommInstLink, {"1", 0, "1", "X10", "D20"}, {GetResText(kTextSameType)}, false, ""},
      {kCommInstLink, {"1", 0, "1", "X10", "Y20"}, {}, true, "Y20"},
      {kCommInstLink, {"1", 0, "1", "D10", "Z"}, {GetResText(kTextMustBeComponentNumber)}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.entry.master) + " " + c.entry.slaveData);
    ed->areas.intCommTabInst = c.inst;
    sink.boxes.clear();
    Open();
    EXPECT_EQ(Add(c.entry), c.accepted);
    EXPECT_EQ(Boxes(), c.boxes) << Boxes().join('|').toStdString();
    if (c.accepted) {
      EXPECT_EQ(Cell(w->MSFlexGrid1->rowCount() - 1, 6), c.stored);
    }
  }
}

TEST_F(CommTableWindows, RowDialogFieldsFollowTheChoices) {
  ed->areas.intCommTabInst = kCommInstLink;
  Open();
  bool checked = false;
  // LINK: X selects Bit and locks the choice; T leaves it free.
  Add({"1", 0, "1", "X10", ""}, [&](frmCommDataEdit& d) {
    EXPECT_EQ(d.cbCompType->currentIndex(), 1);
    EXPECT_FALSE(d.cbCompType->isEnabled());
    EXPECT_EQ(d.txtSlaveStartAddr->toolTip(), "X,Y,M,S,T,C");
    d.txtMasterStartAddr->setText("T5");
    EXPECT_TRUE(d.cbCompType->isEnabled());
    d.cbCompType->setCurrentIndex(0);
    EXPECT_EQ(d.txtSlaveStartAddr->toolTip(), "T,C,D");
    d.txtSlaveStartAddr->setText("D7");
    checked = true;
  });
  ASSERT_TRUE(checked);
  ASSERT_EQ(w->MSFlexGrid1->rowCount(), 1);
  EXPECT_EQ(Cell(0, 8), "W");

  // MBUS: Single Write sets the length to 1 and locks it.
  ed->areas.intCommTabInst = kCommInstMbus;
  Open();
  Add({"1", 2, "", "D0", "1"}, [&](frmCommDataEdit& d) {
    EXPECT_EQ(d.txtDataLen->text(), "1");
    EXPECT_FALSE(d.txtDataLen->isEnabled());
    EXPECT_EQ(d.txtMasterStartAddr->toolTip(), "T,C,D");
  });
  ASSERT_EQ(w->MSFlexGrid1->rowCount(), 1);
  EXPECT_EQ(Cell(0, 1), GetResText(8693));
  EXPECT_EQ(Cell(0, 7), "1");

  // Edit with OK at once on the stored table: nothing changed, the row
  // stays and the table is not marked modified (the instruction and View
  // stay free, Cancel asks nothing).
  w->cmdOK->click();
  Open();
  ASSERT_EQ(w->MSFlexGrid1->rowCount(), 1);
  QStringList cells;
  for (int c = 0; c < w->MSFlexGrid1->columnCount(); ++c) cells << Cell(0, c);
  w->MSFlexGrid1->setCurrentCell(0, 0);
  {
    AtModal<frmCommDataEdit> user([](frmCommDataEdit& d) {
      EXPECT_EQ(d.txtMasterStartAddr->text(), "D0");
      EXPECT_EQ(d.cbCommand->currentIndex(), 2);
      d.cmdOK->click();
    });
    w->cmdEdit->click();
    EXPECT_EQ(user.shown, 1);
  }
  for (int c = 0; c < w->MSFlexGrid1->columnCount(); ++c) EXPECT_EQ(Cell(0, c), cells[c]) << c;
  EXPECT_TRUE(w->cbInst->isEnabled());
  EXPECT_TRUE(w->cmdView->isEnabled());

  // Add after an Edit starts from the row handled last, with empty addresses;
  // OK at once only moves the focus to the master field.
  {
    AtModal<frmCommDataEdit> user([](frmCommDataEdit& d) {
      EXPECT_EQ(d.txtSlaveNum->text(), "1");
      EXPECT_EQ(d.txtMasterStartAddr->text(), "");
      d.cmdOK->click();
      EXPECT_TRUE(d.txtMasterStartAddr->hasFocus() || !d.isActiveWindow());
      EXPECT_FALSE(d.Accepted());
    });
    w->cmdAdd->click();
    EXPECT_EQ(user.shown, 1);
  }
  EXPECT_EQ(w->MSFlexGrid1->rowCount(), 1);

  // A slave number beyond 255 puts the previous one back.
  sink.boxes.clear();
  {
    AtModal<frmCommDataEdit> user([](frmCommDataEdit& d) {
      Fill(d, {"300", -1, "", "D5", "5"});
      d.cmdOK->click();
      EXPECT_EQ(d.txtSlaveNum->text(), "1");
      EXPECT_FALSE(d.Accepted());
    });
    w->cmdAdd->click();
    EXPECT_EQ(user.shown, 1);
  }
  EXPECT_EQ(Boxes(), QStringList({GetResText(kTextLegalStationNumberTable)}));
}

// A first new Modbus row opens on the first function with Word; a master
// T5 on a coil or input function is a Bit row (device code 5 in the table),
// on a register function a Word row (code 10), whatever row came before.
TEST_F(CommTableWindows, ModbusRowsTakeWordOrBitFromTheirFunction) {
  ed->areas.intCommTabInst = kCommInstMbus;
  Open();
  bool opened = false;
  {
    AtModal<frmCommDataEdit> user([&](frmCommDataEdit& d) {
      EXPECT_EQ(d.cbCommand->currentIndex(), 0);
      EXPECT_EQ(d.cbCommand->currentText(), GetResText(kTextModbusRead4x));
      EXPECT_EQ(d.cbCompType->currentText(), "Word");
      EXPECT_EQ(d.txtDataLen->text(), "");
      opened = true;
      d.cmdCancel->click();
    });
    w->cmdAdd->click();
    EXPECT_EQ(user.shown, 1);
  }
  ASSERT_TRUE(opened);

  struct Case {
    int command;       // entry of the command list
    int16_t bit;       // the Word/Bit of the stored row
    int16_t code;      // the master's device code in the table
  } cases[] = {{5, 1, 5}, {0, 0, 10}, {3, 1, 5}, {6, 1, 5}, {4, 0, 10}, {7, 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ASSERT_TRUE(Add({"1", c.command, "1", "T5", "100"}, [&](frmCommDataEdit& d) {
      EXPECT_EQ(d.cbCompType->currentIndex(), c.bit);
    }));
    EXPECT_EQ(Cell(w->MSFlexGrid1->rowCount() - 1, 8), c.bit ? "B" : "W");
  }
  w->cmdOK->click();
  ASSERT_FALSE(w->isVisible());
  const int start = ed->areas.intCommTabStart;
  for (size_t r = 0; r < std::size(cases); ++r)
    EXPECT_EQ(ed->project.FileRegs[size_t(start) + 1 + kCommRowWords * r + 3].value, cases[r].code) << r;
}

}  // namespace
