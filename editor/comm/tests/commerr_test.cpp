// Link-error texts and the report of a failed transaction.
#include <gtest/gtest.h>

#include <memory>

#include "editor/comm/commdata.h"
#include "editor/comm/commerr.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/monitorrunstate.h"
#include "editor/core/restext.h"
#include "editor/comm/roles.h"
#include "editor/core/textids.h"
#include "editor/core/workstate.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"

namespace {

// A channel that only records how the report treats the port.
class RecordingPort : public LinkPort {
 public:
  bool IsOpen() override { return open; }
  // Counts the attempt even when canOpen is false, so a test can tell a failed reopening from none
  // at all.
  bool Open() override {
    ++opens;
    open = canOpen;
    return open;
  }
  // Counts a call on a closed port as well; closes is the number of calls, not of changes from
  // open to closed.
  void Close() override {
    ++closes;
    open = false;
  }
  void ClearInput() override {}
  bool Write(const QByteArray&) override { return open; }
  int InBufferCount() override { return 0; }
  QByteArray ReadAll() override { return {}; }
  void WaitForInput(int) override {}
  int LastError() const override { return 0; }
  QString Description() const override { return "recording"; }

  // The port starts out open, as it would be when a transaction fails on it.
  bool open = true;
  bool canOpen = true;
  int opens = 0;
  int closes = 0;
};

// The PC port dialog: the user leaves the link off line.
class OffLineDialog : public PortDialog {
 public:
  explicit OffLineDialog(Editor& ed) : ed_(ed) {}
  // Stands in for the user's choice: it returns at once with port 0, which the report reads as off
  // line.
  void ShowPortAssignment() override {
    ++shown;
    ed_.link.intCommPort = 0;
  }
  void FocusPortAssignment() override { ++activated; }
  int shown = 0;
  int activated = 0;

 private:
  Editor& ed_;
};

// Starts as a serial link, type 1, with the status text "busy". A report that clears the status
// leaves a single blank, so the text shows afterwards whether that step was reached.
class CommErrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed = std::make_unique<Editor>();
    InitCommChars(*ed);
    ed->link.intConnectType = 1;
    ed->work.strStatusMsg = "busy";
  }
  // Sends the report to the recording port. The reply matters for code 128, where the PLC's own
  // error code is read from it; the other tests leave it empty.
  void Report(int code, const QByteArray& reply = QByteArray()) {
    Handle_CommErr(*ed, port, static_cast<int16_t>(code), reply);
  }
  std::unique_ptr<Editor> ed;
  RecordingPort port;
  msgbox::ScriptedSink sink;
};

// CommErrText picks the text by the link code. For 128 it goes by the two-character PLC code
// instead, and for 1 the wording depends on whether the link is serial.
TEST(CommErrText, LinkCodes) {
  struct Case {
    int code;
    bool serial;
    const char* plc;
    const char* text;
  };
  const Case cases[] = {
      {1, false, "", "No response from Remote! Maybe no PLC or wrong Station number!"},
      {2, true, "", "The received data from PLC is not completed!"},
      {4, true, "", "PLC doesn't send back ACK!"},
      {8, true, "", "PLC doesn't send back Station Number!"},
      {16, true, "", "PLC doesn't send back Command!"},
      {32, true, "", "PLC doesn't send back ETX!"},
      {64, true, "", "Checksum of received data is wrong!"},
      {128, true, "12", "No such command!"},
      {128, true, "16", "Program of PLC is locked by password!"},
      {128, true, "29", "The secondary COM port of PLC doesn't exist!"},
      {128, true, "30", "Length of PLC Command Data was wrong!"},
      {128, true, "36", "Sector Number for access to data bank is out of range!"},
      {128, true, "40", "Program can't be upload that the setup was disable upload."},
      {144, true, "", "The Legal 2ndCommPort_Type is -- [0 1 2]."},
      {148, true, "", "The Legal 2ndCommPort_485_CpuLink_StNo is --[0..7]."},
      {153, true, "", "The 2ndCommPort_485_CpuLink_Master_TimeOut is --[5..255]."},
      {154, true, "", "The Legal 2ndCommPort_232_Modbus_StNo is --[1..247]"},
      {155, true, "", "The Legal 2ndCommPort_485_Modbus_StNo is --[1..247]"},
      {256, true, "", "The secondary COM port doesn't exist or it is malfunction!"},
      // Codes without a text of their own name the code.
      {128, true, "28", "PLC error code 28!"},
      {128, true, "31", "PLC error code 31!"},
      {128, true, "99", "PLC error code 99!"},
      {257, true, "", "Communication error code 257!"},
      {149, true, "", "Communication error code 149!"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommErrText(c.code, c.serial, c.plc), c.text) << c.code << " " << c.plc;
  // On a serial link this text comes from the resources, while the socket wording is checked above
  // as a literal.
  EXPECT_EQ(CommErrText(1, true, ""), GetResText(kTextNoResponse));
  EXPECT_TRUE(CommErrText(1, true, "").startsWith("No response from PLC!"));
  // The plain look-ups keep their empty texts.
  EXPECT_TRUE(PlcErrText("28").isEmpty());
  // CommErrText gives "PLC error code 31!" for the same code, so the general text is added there
  // and not in this look-up; a caller of the look-up can still test for empty.
  EXPECT_TRUE(PlcErrText("31").isEmpty());
  EXPECT_TRUE(PortErrText(257).isEmpty());
  EXPECT_EQ(PortErrText(150), "The 2ndCommPort_485_CpuLink_Master_SlaveSt is -- [1..7]");
}

// The full serial path: one box, one close and one open of the port, the changed-port flag taken
// back and the status cleared.
TEST_F(CommErrTest, SerialFailureReopensAndTells) {
  ed->comm.blnPortChanged = true;
  Report(64);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "Checksum of received data is wrong!");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  EXPECT_EQ(sink.boxes[0].title, "Communication Error");
  EXPECT_EQ(port.closes, 1);
  EXPECT_EQ(port.opens, 1);
  EXPECT_FALSE(ed->comm.blnPortChanged);
  EXPECT_EQ(ed->work.strStatusMsg, " ");
}

// The code "12" is cut out of the error reply, kept in strPlcErrCode and then turned into the text
// shown.
TEST_F(CommErrTest, PlcErrorCodeFromTheReply) {
  Report(128, BuildErrorReply("00", "03", "12"));
  EXPECT_EQ(ed->comm.strPlcErrCode, "12");
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "No such command!");
}

// PLC code 40 means that upload was disabled in the PLC's setup. That is a refusal and not a
// broken link, so it gets the milder icon and the program's own title.
TEST_F(CommErrTest, UploadLockIsAnExclamation) {
  Report(128, BuildErrorReply("00", "31", "40"));
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
  EXPECT_EQ(sink.boxes[0].title, ProgramTitle());
}

// Covers both look-ups that can come back empty, the PLC codes 28 and 31 and the link code 257;
// without the general text the user would get a blank box.
TEST_F(CommErrTest, CodesWithoutTextShowAGeneralText) {
  Report(128, BuildErrorReply("00", "03", "28"));
  Report(128, BuildErrorReply("00", "03", "31"));
  Report(257);
  ASSERT_EQ(sink.boxes.size(), 3);
  EXPECT_EQ(sink.boxes[0].text, "PLC error code 28!");
  EXPECT_EQ(sink.boxes[1].text, "PLC error code 31!");
  EXPECT_EQ(sink.boxes[2].text, "Communication error code 257!");
  for (const auto& b : sink.boxes) EXPECT_FALSE(b.text.isEmpty());
}

// A quiet serial transaction shows no box and leaves the port alone, yet the status text is still
// cleared.
TEST_F(CommErrTest, QuietTransactionShowsNothing) {
  ed->link.blnCommQuiet = true;
  Report(1);
  EXPECT_TRUE(sink.boxes.isEmpty());
  EXPECT_EQ(port.opens + port.closes, 0);
  EXPECT_EQ(ed->work.strStatusMsg, " ");
}

// With blnCommCharsReady false the report does nothing visible: no box and no reopening, even for
// a code that has a text.
TEST_F(CommErrTest, NothingBeforeTheLinkIsSetUp) {
  ed->comm.blnCommCharsReady = false;
  Report(2);
  EXPECT_TRUE(sink.boxes.isEmpty());
  EXPECT_EQ(port.opens + port.closes, 0);
}

// Quiet silences the serial link only. Over a socket, code 1 is still told, and the status keeps
// "busy", so this case ends before the step that clears it.
TEST_F(CommErrTest, SocketNoResponseAlsoWhenQuiet) {
  ed->link.intConnectType = 2;
  ed->link.blnCommQuiet = true;
  Report(1);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "No response from Remote! Maybe no PLC or wrong Station number!");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  EXPECT_EQ(sink.boxes[0].title, "Communication Error");
  EXPECT_EQ(ed->work.strStatusMsg, "busy");
  EXPECT_EQ(port.opens + port.closes, 0);
}

// Type 3 is a socket link, so closing and reopening the serial port could not help; the box is
// shown all the same.
TEST_F(CommErrTest, SocketFailureDoesNotTouchThePort) {
  ed->link.intConnectType = 3;
  Report(64);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(port.opens + port.closes, 0);
}

// While monitoring, the failure is told but the port is neither closed nor opened. The
// changed-port flag is taken back even so.
TEST_F(CommErrTest, MonitoringTellsButLeavesThePort) {
  ed->monitorRun.blnMonitorRunning = true;
  ed->comm.blnPortChanged = true;
  Report(1);
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Critical);
  EXPECT_EQ(port.opens + port.closes, 0);
  EXPECT_FALSE(ed->comm.blnPortChanged);
}

TEST_F(CommErrTest, PortThatWillNotReopenFallsBackToThePortDialog) {
  // COM 7 maps to a device that does not exist.
  serial::SetPortPath(7, "/nonexistent/ttyKELVO");
  serial::CommPort com;
  // Selecting the number succeeds although the device is missing; the path matters only when the
  // port is opened.
  ASSERT_TRUE(com.setCommPort(7));
  // A real serial link replaces the recording port here, because the test also follows the COM
  // number held by the port itself.
  SerialLinkPort link(com);
  OffLineDialog dialog(*ed);
  // A plain pointer to a local object, valid only until this test returns; nothing may use the
  // role after that.
  ed->roles.portDialog = &dialog;
  ed->link.intCommPort = 7;
  // Reopening COM 7 fails, the dialog is shown once and sets the port to 0, and the report then
  // warns about off line instead of naming code 1.
  Handle_CommErr(*ed, link, 1, QByteArray());
  EXPECT_EQ(dialog.shown, 1);
  EXPECT_EQ(ed->link.intCommPort, 0);
  // Only the off-line warning is shown, not the failure itself.
  ASSERT_EQ(sink.boxes.size(), 1);
  EXPECT_EQ(sink.boxes[0].text, "The command can't be executed in Off Line mode.");
  EXPECT_EQ(sink.boxes[0].Icon(), msgbox::Exclamation);
  // The port object follows the link to 0, so it no longer points at the missing device.
  EXPECT_EQ(com.commPort(), 0);
  // The mapping is shared by the whole process and would otherwise stay in place for later tests.
  serial::SetPortPath(7, QString());
}

}  // namespace
