// The link table's way to the PLC and back: a table entered in the list
// window travels with the file registers and the header sector of a download
// to the simulated PLC, and an upload into a new project shows it again.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "editor/core/tests/atmodal.h"
#include "editor/core/areastate.h"
#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "editor/comm/tests/ops_fixture.h"
#include "editor/core/restext.h"
#include "editor/core/tests/test_app.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "editor/files/projectstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/memory/frmcommdataedit.h"
#include "editor/memory/frmcommdatalist.h"

namespace opstest {
namespace {

class CommTableAtPlc : public OpsTest {
 protected:
  static void SetUpTestSuite() { TestApp<QApplication>(); }
  // One row entered through the row dialog.
  static void AddRow(frmCommDataList& w, int command, const QString& slave, const QString& master,
                     const QString& address) {
    AtModal<frmCommDataEdit> user([&](frmCommDataEdit& d) {
      d.cbCommand->setCurrentIndex(command);
      d.txtSlaveNum->setText(slave);
      if (d.txtDataLen->isEnabled()) d.txtDataLen->setText(QStringLiteral("4"));
      d.txtMasterStartAddr->setText(master);
      d.txtSlaveStartAddr->setText(address);
      d.cmdOK->click();
    });
    w.cmdAdd->click();
    EXPECT_EQ(user.shown, 1);
  }
};

TEST_F(CommTableAtPlc, DownloadAndUploadKeepTheTable) {
  FillProgram(*ed, 64);
  {
    frmCommDataList w(*ed);
    w.txtStartAddr->setText(QStringLiteral("D1200"));
    QTest::keyClick(w.txtStartAddr, Qt::Key_Return);
    AddRow(w, 0, QStringLiteral("7"), QStringLiteral("D10"), QStringLiteral("H9C40"));
    AddRow(w, 5, QStringLiteral("8"), QStringLiteral("M20"), QStringLiteral("40000"));
    ASSERT_EQ(w.MSFlexGrid1->rowCount(), 2);
    w.cmdOK->click();
  }
  ASSERT_EQ(ed->areas.intCommTabUsed, 1);
  ASSERT_EQ(ed->areas.intCommTabStart, 1200);
  ASSERT_EQ(ed->areas.intCommTabLen, 15);
  ASSERT_EQ(ed->project.intFileRegUnits, 1);

  boxes.Answers({msgbox::Yes});
  DownloadProgram(*ed, *port, St());
  ASSERT_EQ(Boxes().last(), GetResText(kTextDownloadOk));
  // The header sector: bitmap area unused, then table used, MBUS (149),
  // start 1200, length 15.
  EXPECT_EQ(sim.Sector(kFileRegSettingSector).left(14).toHex().toUpper(), "000003E805DB0001009504B0000F");
  boxes.boxes.clear();

  auto other = Fresh();
  other->work.strWork_Now = QStringLiteral("Upload");
  UploadProgram(*other, *port, St());
  EXPECT_EQ(other->areas.intCommTabUsed, 1);
  EXPECT_EQ(other->areas.intCommTabInst, kCommInstMbus);
  EXPECT_EQ(other->areas.intCommTabStart, 1200);
  EXPECT_EQ(other->areas.intCommTabLen, 15);
  EXPECT_EQ(other->project.intFileRegUnits, 1);

  boxes.boxes.clear();
  frmCommDataList back(*other);
  EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join('|').toStdString();
  ASSERT_EQ(back.MSFlexGrid1->rowCount(), 2);
  EXPECT_EQ(back.txtLen->text(), "15");
  const auto cell = [&](int r, int c) { return back.MSFlexGrid1->item(r, c)->text(); };
  EXPECT_EQ(cell(0, 4), "7");  // slave
  EXPECT_EQ(cell(0, 2), "D10");  // master
  EXPECT_EQ(cell(0, 6), "H9C40");  // the hex kind came back with the formats
  EXPECT_EQ(cell(0, 5), "4");  // the slave address kind
  EXPECT_EQ(cell(1, 4), "8");
  EXPECT_EQ(cell(1, 2), "M20");
  EXPECT_EQ(cell(1, 6), "40000");
  EXPECT_EQ(cell(1, 5), "0");
  EXPECT_EQ(cell(1, 8), "B");
}

}  // namespace
}  // namespace opstest
