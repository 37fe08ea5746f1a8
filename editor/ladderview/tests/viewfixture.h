// Test helpers of the ladder view: an editor on a PLC model with the
// default colours and a window of a given client size laid out on the view
// model, grid writers, and a fake of the roles that records the calls the
// view makes into other subsystems and answers the few it asks.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "editor/core/roles.h"
#include "editor/ladderview/tests/rolefakes.h"
#include "editor/core/devicedb.h"
#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/startup.h"
#include "editor/core/startup_state.h"
#include "editor/ladderview/ladderview.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/networktable.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

// The trace, the main window and the monitor as the ladder view calls them.
class ViewForward : public TraceSink, public LadderHostFake, public MonitorViewFake {
 public:
  explicit ViewForward(Editor& ed) : ed_(ed) {
    ed.roles.trace = this;
    ed.roles.ladderHost = this;
    ed.roles.monitorView = this;
    monitor = &ed.monitor;
  }
  ~ViewForward() override {
    RoleInterfaces& r = ed_.roles;
    if (r.trace == this) r.trace = nullptr;
    if (r.ladderHost == this) r.ladderHost = nullptr;
    if (r.monitorView == this) r.monitorView = nullptr;
  }

  QStringList errors;  // ShowErrorAndTrace texts

  void ShowErrorAndTrace(const QString& text) override { errors << text; }
  QString GetTraceText() override { return QString(); }

 private:
  Editor& ed_;
};

// An editor on model KY1 with the default colours, and the ladder window's
// controls laid out for a client area of width x height pixels.
inline std::unique_ptr<Editor> MakeViewEditor() {
  auto ed = std::make_unique<Editor>();
  FillSpecialRelayWritable(*ed);
  FillSpecialRegisterWritable(*ed);
  ed->model.lngPlcType = kModelKY1;
  SetPlcType(*ed, kModelKY1);
  for (int i = 0; i < kColorCount; ++i) ed->start.lngColorValues[i] = DefaultColor(i);
  ed->view.blnViewBookMark = true;
  InitLadderControls(*ed);  // the controls as the window creates them
  return ed;
}

// Lays the window out for a client size, as the window's first resize does.
inline void LayOutWindow(Editor& ed, int width, int height) {
  InitLadderControls(ed);
  ReLayout(ed);
  InitLadderGeometry(ed);
  ed.view.ctl.formVisible = true;
  ed.view.ctl.ScaleWidth = width;
  ed.view.ctl.ScaleHeight = height;
  ed.view.ctl.Width = width * 15 + 120;
  ed.view.ctl.Height = height * 15 + 400;
  ed.view.blnCursorInContact = true;
  Form_Resize(ed);
}

// Client height that shows the given number of rows above the horizontal
// scroll bar and the tab strip (as thick as the window has them).
inline int HeightForRows(const Editor& ed, int rows) {
  return rows * ed.view.intRowHeight + ed.view.ctl.HScroll1.height + ed.view.ctl.SSTab1.height;
}

inline typLadderCell& Cell(Editor& ed, int column, int row) { return ed.ladder.udtContactCells[column][row]; }
inline typLadderRow& Out(Editor& ed, int row) { return ed.ladder.udtOcfCells[row]; }

inline void PutContact(Editor& ed, int column, int row, int16_t code, const QString& text) {
  Cell(ed, column, row).code = code;
  Cell(ed, column, row).component = text;
}
inline void PutLines(Editor& ed, int from, int to, int row) {
  for (int k = from; k <= to; ++k) Cell(ed, k, row).code = 'H';
}
inline void PutOutput(Editor& ed, int row, char code, const QString& operand, const QString& second) {
  Out(ed, row).code = static_cast<int16_t>(code);
  Out(ed, row).operand = operand;
  Out(ed, row).instruction = second;
}
// A vertical line under the cell at (column, row) down to the next row.
inline void PutBranch(Editor& ed, int column, int row) {
  Cell(ed, column, row).downLink = 2;
  Cell(ed, column, row + 1).upLink = 1;
}

// The network-table entry of a network's first row.
inline void SetNetwork(Editor& ed, int row, int16_t start, int16_t end, int16_t state) {
  typNetworkEntry& e = ed.translate.net.udtNetworkTable[row];
  e.startStep = start;
  e.endStep = end;
  e.state = state;
}

inline void SetNickname(Editor& ed, const QString& device, const QString& nickname) {
  SetCompNickname(ed, device, nickname);
}

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<ViewForward>(*ed_);
  }
  void TearDown() override { fwd_.reset(); }
  Editor& ed() { return *ed_; }
  LadderViewState& view() { return ed_->view; }
  lv::LadderControls& ctl() { return ed_->view.ctl; }

  std::unique_ptr<Editor> ed_;
  std::unique_ptr<ViewForward> fwd_;
  msgbox::ScriptedSink boxes_;
};
