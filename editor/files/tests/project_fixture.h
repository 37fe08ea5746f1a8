// Shared set-up of the project-file tests: an editor context on a model, a
// scripted message box and file dialog, a manual clock (so the status
// pauses take no time) and a temporary folder.
#pragma once

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/core/startup_state.h"
#include "editor/files/projectforward.h"
#include "editor/files/roles.h"
#include "editor/files/projectstate.h"
#include "editor/instructions/tables.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/roles.h"
#include "platform/ansicodec.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/messagebox.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedprovider.h"
#include "platform/tests/scriptedsink.h"

#ifndef KELVO_FILES_GOLDEN_DIR
// Used when the build does not define the folder, so that Golden() still compiles in targets that
// read no golden files.
#define KELVO_FILES_GOLDEN_DIR ""
#endif

// Records the view and window calls the file commands make; the project
// files' own answers (ProjectFilesHost) stay. Calls the tests do not
// follow are counted apart.
class FilesRecorder : public ProjectFilesHost,
                      public DocumentWindow,
                      public DocumentEditing,
                      public LabelPages,
                      public TranslateView,
                      public EditingResets,
                      public MonitorWindows,
                      public SfcWindow {
 public:
  // Passes the editor to the base class only. The editor doesn't know the recorder until Wire is
  // called.
  explicit FilesRecorder(Editor& ed) : ProjectFilesHost(ed) {}
  // Answers every role of the files' callers.
  void Wire(Editor& ed) {
    // One object answers all eight roles, so calls made through different roles end up in one list
    // and their order can be compared.
    RoleInterfaces& r = ed.roles;
    r.documents = this;
    r.documentWindow = this;
    r.documentEditing = this;
    r.labelPages = this;
    r.ladderView = this;
    r.editingResets = this;
    r.monitorWindows = this;
    r.sfc = this;
  }
  QStringList calls;
  // Number of calls that are counted but not logged, so they don't disturb tests that look at the
  // list.
  int unlisted = 0;
  LcidMenus menus;
  // The last pointer set. MousePointer returns it, so code that saves the pointer and restores it
  // later reads back a true value.
  int16_t pointer = 0;
  // A logged call matches with or without arguments: "VScroll" finds "VScroll(0,3)".
  int Count(const QString& name) const {
    int n = 0;
    for (const QString& c : calls)
      if (c == name || c.startsWith(name + u'(')) ++n;
    return n;
  }
  void SetLadderCaption(const QString& c) override { calls << QStringLiteral("SetCaption(%1)").arg(c); }
  void ShowLadderFromRow(int16_t r) override { calls << QStringLiteral("Show(%1)").arg(r); }
  void UpdatePageTabs() override { calls << QStringLiteral("PageUpdateName"); }
  void SetLadderVScroll(int16_t pane, int16_t v) override {
    calls << QStringLiteral("VScroll(%1,%2)").arg(pane).arg(v);
  }
  void MoveCursorToContact(int16_t c) override { calls << QStringLiteral("MoveCursorToContact(%1)").arg(c); }
  void ResetUndo() override { calls << QStringLiteral("ResetUndo"); }
  void ResetPageTabs() override { calls << QStringLiteral("ResetPageTabs"); }
  void ClearMark() override { calls << QStringLiteral("ClearMark"); }
  void ResetStepTextHistory() override { calls << QStringLiteral("ResetStepTextHistory"); }
  void InitJumpTagCounter() override { calls << QStringLiteral("InitJumpTagCounter"); }
  void SetMousePointer(int16_t p) override {
    pointer = p;
    calls << QStringLiteral("SetMousePointer(%1)").arg(p);
  }
  int16_t MousePointer() override { return pointer; }
  void ChoosePlcModel() override { calls << QStringLiteral("ChoosePlcModel"); }
  void ApplyLcidMenus(const LcidMenus& m) override {
    // Keeps the last menu state for tests to inspect; the log entry carries only the name.
    menus = m;
    calls << QStringLiteral("ApplyLcidMenus");
  }
  void CloseIoPanel() override { calls << QStringLiteral("CloseIoPanel"); }
  void CloseMonitorSetup() override { ++unlisted; }
  // No ladder window is loaded in these tests.
  bool GetLadderViewport(LadderViewport&) override { return false; }
  void PlaceLadderCursor(int16_t, int16_t) override { ++unlisted; }
  void ShowStepLabels(int16_t) override { ++unlisted; }
  void RecordCommentImportUndo(int16_t, const QString&) override { ++unlisted; }
  QString DeviceTextFromSlot(const QString&, int32_t) override {
    // Answers with an empty text, so a test that needs real device names can't get them from this
    // recorder.
    ++unlisted;
    return QString();
  }
  int16_t CloseSfcWindow() override {
    calls << QStringLiteral("CloseSfcWindow");
    return keepChart ? 2 : 0;
  }
  // When set, CloseSfcWindow still logs its call but answers 2 instead of 0, which lets a test
  // follow the caller's other path.
  bool keepChart = false;
};

class ProjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ansi::SetCurrent(ansi::CodePage::Western);
    // The editor is made before the recorder, which takes a reference to it, and the roles are
    // wired before the model is chosen.
    ed = std::make_unique<Editor>();
    rec = std::make_unique<FilesRecorder>(*ed);
    rec->Wire(*ed);
    UseModel(kModelKY0);
    ed->start.lngUiLcid = 1033;
    ASSERT_TRUE(dir.isValid());
    // Points the project's source path at the temporary folder, so it is set only after the folder
    // is known to exist.
    ed->project.strPathPlcSrc = dir.path();
  }
  void TearDown() override {
    // rec is declared after ed and so destroyed before it. Clearing the roles first keeps the
    // editor from holding pointers to a recorder that is gone while it is itself destroyed.
    ed->roles = RoleInterfaces{};
    ansi::SetCurrent(ansi::CodePage::Western);
  }

  // A test that changes the model has to come through here: the type code, the settings made by
  // SetPlcType and the instruction tables must belong to the same model, and the tables are built
  // last, from an editor already switched over.
  void UseModel(int32_t code) {
    ed->model.lngPlcType = code;
    SetPlcType(*ed, code);
    BuildInstructionTables(*ed);
  }

  QString Path(const QString& name) const { return dir.path() + u'/' + name; }

  static QByteArray ReadBytes(const QString& path) {
    QFile f(path);
    // An unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
  }
  // False on a failed opening and on a short write, so the caller can assert on the result.
  static bool WriteBytes(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(data) == data.size();
  }
  // The macro must be a string literal, because it is joined to the slash at compile time.
  static QString Golden(const QString& name) { return QStringLiteral(KELVO_FILES_GOLDEN_DIR "/") + name; }

  // The texts of the boxes shown so far.
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : sink.boxes) out << b.text;
    return out;
  }
  // True if any box so far contains the text; it need not be the last box or match in full.
  bool Shown(const QString& text) const {
    for (const auto& b : sink.boxes)
      if (b.text.contains(text)) return true;
    return false;
  }

  clk::ManualClock clock;
  msgbox::ScriptedSink sink;
  dialogs::ScriptedProvider files;
  QTemporaryDir dir;
  std::unique_ptr<Editor> ed;
  std::unique_ptr<FilesRecorder> rec;
};

// A grid cell / output cell writer for the tests.
inline void SetCell(Editor& ed, int row, int col, int16_t code, const QString& text, int16_t up = 0, int16_t down = 0) {
  // The grid is indexed by column first, the reverse of this function's parameter order.
  typLadderCell& c = ed.ladder.udtContactCells[col][row];
  c.code = code;
  c.component = text;
  c.upLink = up;
  c.downLink = down;
}
// A row has a single output cell, so the row alone selects it. Instruction is reset to empty
// unless given, which clears what an earlier call left there.
inline void SetOut(Editor& ed, int row, int16_t code, const QString& operand, const QString& instruction = QString()) {
  typLadderRow& o = ed.ladder.udtOcfCells[row];
  o.code = code;
  o.operand = operand;
  o.instruction = instruction;
}

// The project of golden/small_project.plc (see make_small_project.py).
inline void BuildSmallProject(Editor& ed) {
  const int16_t H = 'H';
  SetCell(ed, 0, 0, 'A', QStringLiteral("X0"));
  // Cells of code H without text fill the columns up to 9, the last before the output.
  for (int c = 1; c < 10; ++c) SetCell(ed, 0, c, H, QString());
  SetOut(ed, 0, 'O', QStringLiteral("Y0"));
  // A 16-bit comparison takes three cells: the operator and one for each operand.
  SetCell(ed, 1, 0, 134, QStringLiteral(">="));
  SetCell(ed, 1, 1, 183, QStringLiteral("K4X17"));
  SetCell(ed, 1, 2, 184, QStringLiteral("H1F"));
  for (int c = 3; c < 10; ++c) SetCell(ed, 1, c, H, QString());
  SetOut(ed, 1, 'O', QStringLiteral("M0"));
  // The 32-bit comparison takes five cells, since each operand is followed by a cell holding a
  // single blank. The filling therefore starts at column 5, not 3 as in the row above.
  SetCell(ed, 2, 0, 134, QStringLiteral("D="));
  SetCell(ed, 2, 1, 183, QStringLiteral("D100V1"));
  SetCell(ed, 2, 2, 184, QStringLiteral(" "));
  SetCell(ed, 2, 3, 185, QStringLiteral("K-1"));
  SetCell(ed, 2, 4, 186, QStringLiteral(" "));
  for (int c = 5; c < 10; ++c) SetCell(ed, 2, c, H, QString());
  SetOut(ed, 2, 'O', QStringLiteral("Y1"));
  // A comment row has no contacts: the text goes into the operand and CMT into the instruction.
  SetOut(ed, 3, 'U', QStringLiteral("Hello comment"), QStringLiteral("CMT"));
  // Set by hand, because SetCell and SetOut don't change the length.
  ed.ladder.intLadderLength = 12;

  auto& d = ed.devices;
  // The three records differ in which texts are filled: X0 has all three, M0 lacks the second and
  // D100 has only the last, so empty texts are covered in different positions.
  d.udtCompX[0] = typCompInfo{-1, QStringLiteral("START"), QStringLiteral("W1"), QStringLiteral("Start button")};
  d.udtCompM0[0] = typCompInfo{-1, QStringLiteral("RUN"), QString(), QStringLiteral("Running")};
  d.udtCompD0[100] = typCompInfo{-1, QString(), QString(), QStringLiteral("Count")};
  d.blnAssignX[0] = true;
  ed.doc.strFileState = QStringLiteral("New");
}
