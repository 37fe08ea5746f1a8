// Test helpers of the PLC operations: an editor whose main port is a
// pseudo-terminal served by the simulated PLC, a fake of the roles that stands
// in for the dialogs and views (scripted by callbacks, every call recorded),
// recorded message boxes, and sample programs assembled from IL lines.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "editor/comm/commdata.h"
#include "protocol/commprotocol.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/tests/tracemark.h"
#include "editor/comm/transaction.h"
#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/plcmodel.h"
#include "editor/core/tests/qt_print.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/comm/roles.h"
#include "editor/core/roles.h"
#include "editor/files/roles.h"
#include "editor/files/tests/document_roles_fake.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/serialport.h"
#include "editor/translate/construct.h"
#include "editor/translate/translate.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/portpaths.h"
#include "platform/tests/scriptedsink.h"
#include "platform/tests/steppingclock.h"
#include "tools/plcsim/fixture.h"

namespace opstest {

// The dialogs and views of later subsystems: each call is recorded by name;
// the dialogs run the callback set for them (a dialog without one cancels,
// as the operations prepare it).
class OpsForward : public PlcSettingsDialogs, public TransferView, public UnfollowedDocumentCalls {
 public:
  explicit OpsForward(Editor& ed) : ed_(ed) {}
  // Answers the roles the operations call on the given editor.
  void Wire(Editor& ed) {
    RoleInterfaces& r = ed.roles;
    r.plcSettings = this;
    r.transferView = this;
    r.documentWindow = this;
    r.documentEditing = this;
    r.labelPages = this;
  }
  QStringList calls;
  int Count(const QString& name) const { return static_cast<int>(calls.count(name)); }

  std::function<void(Editor&)> onConfig, onUart, onPassword, onSysPgm, onSysPgmProduce, onPlcClock;
  bool rtcShown = true;

  void ShowIoModulePlan() override { Run("frmConfig", onConfig); }
  void ShowSecondPortSetting() override { Run("frmSettingUART", onUart); }
  bool ShowPlcClockWindow() override {
    calls << QStringLiteral("ShowPlcClockWindow");
    return rtcShown;
  }
  void ShowReadPlcClock() override { Run("ShowReadPlcClock", onPlcClock); }
  void ClosePlcClockWindow() override { calls << QStringLiteral("ClosePlcClockWindow"); }
  void AskPlcPassword() override {
    calls << QStringLiteral("frmPassword:%1").arg(ed_.comm.ops.intPswCase);
    if (onPassword) onPassword(ed_);
  }
  void ShowSystemProgramUpgrade() override { Run("frmUgPlcSysPgm", onSysPgm); }
  void ShowSystemProgramProduction() override { Run("frmUgPlcSysPgmProduce", onSysPgmProduce); }

  void ResetUndo() override { calls << QStringLiteral("ResetUndo"); }
  void ResetPageTabs() override { calls << QStringLiteral("ResetPageTabs"); }
  void ShowLadderFromRow(int16_t row) override { calls << QStringLiteral("Show:%1").arg(row); }
  void RedrawLadderForTransfer(int16_t row) override { calls << QStringLiteral("RealShow:%1").arg(row); }
  void SetLadderCaption(const QString& caption) override { calls << QStringLiteral("Caption:") + caption; }
  void UpdatePageTabs() override { calls << QStringLiteral("PageUpdateName"); }
  void ShowTransferProgress(bool visible, int16_t value) override {
    calls << QStringLiteral("Progress:%1").arg(visible ? 1 : 0);
  }
  // Calls the tests do not follow.
  void InitJumpTagCounter() override { ++unlisted; }
  void RecordCommentImportUndo(int16_t, const QString&) override { ++unlisted; }
  QString DeviceTextFromSlot(const QString&, int32_t) override {
    ++unlisted;
    return QString();
  }

 private:
  void Run(const char* name, const std::function<void(Editor&)>& f) {
    calls << QString::fromLatin1(name);
    if (f) f(ed_);
  }
  Editor& ed_;
};

// A clock that moves on by a fixed step every time it is read.
using SteppingClock = clktest::SteppingClock;

// The words of IL lines, assembled one by one behind each other.
inline bool AssembleProgram(Editor& ed, const QStringList& lines, QString* error = nullptr) {
  std::fill(ed.prog.intProgWords.begin(), ed.prog.intProgWords.end(), int16_t(-1));
  int step = 0;
  for (const QString& line : lines) {
    AssembleLine(ed, line);
    if (ed.assembly.intAsmError != 0) {
      if (error) *error = line + QStringLiteral(": ") + ed.assembly.strAsmError;
      return false;
    }
    for (int i = 0; i < ed.assembler.intInstSteps; ++i) ed.prog.intProgWords[size_t(step++)] = ed.assembler.intAsmWords[size_t(i)];
  }
  ed.prog.intProgSteps = static_cast<int16_t>(step);
  ed.doc.blnParsingOK = true;  // the words as a translation that succeeded leaves them
  return true;
}

// A program of exactly n steps: "LD X0", "OUT Y0" pairs, NOPs, then END.
inline void FillProgram(Editor& ed, int steps) {
  std::fill(ed.prog.intProgWords.begin(), ed.prog.intProgWords.end(), int16_t(-1));
  QStringList lines;
  for (int i = 0; i + 1 < steps; ++i) lines << QStringLiteral("NOP");
  lines << QStringLiteral("END");
  AssembleProgram(ed, lines);
}

// An editor for a KY2 PLC: the program version, the roles answered by fwd,
// the model and the link characters.
inline void PrepareKy2Editor(Editor& ed, OpsForward& fwd) {
  SetProgramVersion(1, 73, 4);
  fwd.Wire(ed);
  ed.model.lngPlcType = kModelKY2;
  SetPlcType(ed, kModelKY2);
  InitCommChars(ed);
}

// A small ladder compiled from IL lines, ready to download.
inline void CompileSampleLadder(Editor& ed) {
  ed.doc.strFileState = QStringLiteral("New");
  ClearILLines(ed);
  const QStringList lines = {"LD     X0", "OUT    Y0", "LD     X1", "OUT    M5", "END"};
  for (int i = 0; i < lines.size(); ++i) ed.prog.strILLines[size_t(i)] = lines[i];
  ConstructLadder(ed, true);
  ParseLadder(ed);
  ASSERT_TRUE(ed.doc.blnParsingOK);
}

// The program words of the editor stand in the PLC's first sector.
inline void ExpectProgramInSector(const Editor& ed, const QByteArray& sector) {
  ASSERT_EQ(sector.size(), 128);
  for (int step = 0; step < ed.prog.intProgSteps; ++step) {
    const uint16_t w = uint16_t(ed.prog.intProgWords[size_t(step)]);
    ASSERT_EQ(uint8_t(sector[2 * step]), w >> 8) << step;
    ASSERT_EQ(uint8_t(sector[2 * step + 1]), w & 0xFF) << step;
  }
}

// The simulated PLC behind its modem, with short guard and dial times.
inline plcsim::Fixture::Options ModemSimOptions() {
  plcsim::Fixture::Options o;
  o.modem = true;
  o.extraArgs << "--modem-guard-ms" << "100" << "--modem-dial-ms" << "50";
  return o;
}

// The editor, the simulated PLC on a pseudo-terminal and the main port.
class OpsTest : public ::testing::Test {
 public:
  static constexpr int kCom = 5;

  void SetUp() override {
    ed = std::make_unique<Editor>();
    fwd = std::make_unique<OpsForward>(*ed);
    PrepareKy2Editor(*ed, *fwd);
    ASSERT_TRUE(sim.Start(SimOptions())) << sim.Error().toStdString();
    serial::SetPortPath(kCom, sim.PtyPath());
    ed->link.intCommPort = kCom;
    ASSERT_TRUE(com.setCommPort(kCom));
    ASSERT_TRUE(com.setSettings(LinkSettingsText(*ed)));
    ASSERT_TRUE(com.open()) << com.lastErrorText().toStdString();
    port = std::make_unique<SerialLinkPort>(com);
    ed->comm.ops.objCommPort = port.get();
    // Grid row 0 holds a contact, so the ladder is not empty.
    ed->ladder.udtContactCells[0][0].code = 'A';
    ed->ladder.udtContactCells[0][0].component = QStringLiteral("X0");
    ed->ladder.intLadderLength = 1;
  }
  void TearDown() override {
    // Every box was answered with a button it offers.
    EXPECT_TRUE(boxes.errors.isEmpty()) << boxes.errors.join(QLatin1Char('\n')).toStdString();
    boxes.errors.clear();
    ed->comm.ops.objCommPort = nullptr;
    port.reset();
    com.close();
    sim.Stop();
    serial::SetPortPath(kCom, QString());
  }
  virtual plcsim::Fixture::Options SimOptions() { return {}; }
  // A clock for waits on replies that may never come (installed while it
  // lives): it stands still while plcsim may still answer and jumps past
  // any time-out once the line is quiet and what came has been read, so a
  // run with many time-outs takes no real time and a slow machine still
  // gets every reply that does come.
  std::unique_ptr<clktest::SteppingClock> QuietClock() {
    return clktest::QuietLineClock(
        [this] { return sim.IsRunning() && com.isOpen() && sim.LineQuiet() && com.inBufferCount() == 0; });
  }
  // A second editor on the same link, as a user who opens a new project.
  std::unique_ptr<Editor> Fresh() {
    auto other = std::make_unique<Editor>();
    PrepareKy2Editor(*other, *fwd);
    other->link.intCommPort = kCom;
    other->comm.ops.objCommPort = port.get();
    return other;
  }

  QString St() const { return ed->link.strStNo; }
  // The texts of the boxes shown so far.
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : boxes.boxes) out << b.text;
    return out;
  }
  // The sector numbers of every command cc heard, in order (the data
  // field's first four hex digits).
  QList<int> Heard(const QString& cc) {
    QList<int> out;
    for (QByteArray f : sim.Frames()) {
      for (auto& b : f) b = char(b & 0x7F);
      if (f.size() < 9 || f.mid(3, 2) != cc.toLatin1()) continue;
      out << f.mid(5, 4).toInt(nullptr, 16);
    }
    return out;
  }
  // The data field of every command cc heard.
  QList<QByteArray> DataOf(const char* cc) {
    QList<QByteArray> out;
    for (QByteArray f : sim.Frames()) {
      for (auto& b : f) b = char(b & 0x7F);
      if (f.mid(3, 2) == cc) out << f.mid(5, f.indexOf('\x03') - 5);
    }
    return out;
  }
  // Command codes heard, in order.
  QStringList Codes() {
    QStringList out;
    for (QByteArray f : sim.Frames()) {
      for (auto& b : f) b = char(b & 0x7F);
      if (f.size() >= 5) out << QString::fromLatin1(f.mid(3, 2));
    }
    return out;
  }

  clk::ManualClock clock;
  msgbox::ScriptedSink boxes;
  std::unique_ptr<Editor> ed;
  std::unique_ptr<OpsForward> fwd;
  plcsim::Fixture sim;
  serial::CommPort com;
  std::unique_ptr<LinkPort> port;
  TraceMark trace;  // the trace lines of this test come after it
};

}  // namespace opstest
