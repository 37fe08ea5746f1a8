// Test helpers of the translation: an editor on a model with compare
// contacts, a fake ladder view that records scrolling and the cursor, a
// scripted message box and a manual clock (the status-text waits end at
// once).
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/roles.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/editstate.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/translate/networktable.h"
#include "editor/translate/roles.h"
#include "editor/translate/translate.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/tests/manualclock.h"
#include "platform/tests/scriptedsink.h"

// The ladder view as the translation sees it: a viewport, scroll bars that
// move the row offset, and the cursor placed last.
class FakeLadderView : public TranslateView, public EditingResets, public TraceSink {
 public:
  explicit FakeLadderView(Editor& ed) : ed_(ed), saved_(ed.roles) {
    ed.roles.ladderView = this;
    ed.roles.editingResets = this;
    ed.roles.trace = this;
    Show(LadderViewport{0, 0, 0, 36, 0, 0, 0, 0, -1});
  }
  ~FakeLadderView() override { ed_.roles = saved_; }

  QStringList calls;
  int cursorColumn = -1, cursorRow = -1;

  // A loaded ladder window standing as the viewport says.
  void Show(const LadderViewport& v) {
    viewport_ = v;
    loaded_ = true;
  }
  // No ladder window.
  void Close() { loaded_ = false; }

  bool GetLadderViewport(LadderViewport& v) override {
    if (loaded_) v = viewport_;
    return loaded_;
  }
  void SetLadderVScroll(int16_t pane, int16_t value) override {
    calls << QStringLiteral("VScroll%1=%2").arg(pane).arg(value);
    if (pane == 1) {
      viewport_.vScroll1Value = value;
      viewport_.intRowOffset = value;
    } else {
      viewport_.vScroll2Value = value;
    }
  }
  void PlaceLadderCursor(int16_t column, int16_t screenRow) override {
    calls << QStringLiteral("Cursor(%1,%2)").arg(column).arg(screenRow);
    cursorColumn = column;
    cursorRow = screenRow;
  }
  void ShowStepLabels(int16_t first) override { calls << QStringLiteral("Show_lblStepNum(%1)").arg(first); }
  void ShowErrorAndTrace(const QString& text) override { calls << QStringLiteral("Trace:") + text; }
  QString GetTraceText() override { return QString(); }
  void ResetStepTextHistory() override { calls << QStringLiteral("ResetStepTextHistory"); }
  void ClearMark() override { calls << QStringLiteral("ClearMark"); }

  // Scroll and cursor calls only.
  QStringList Moves() const {
    QStringList moves;
    for (const QString& c : calls)
      if (c.startsWith(u"VScroll") || c.startsWith(u"Cursor")) moves << c;
    return moves;
  }

 private:
  Editor& ed_;
  RoleInterfaces saved_;
  LadderViewport viewport_;
  bool loaded_ = false;
};

inline void UseModel(Editor& ed, int32_t code) {
  FillSpecialRelayWritable(ed);
  FillSpecialRegisterWritable(ed);
  ed.model.lngPlcType = code;
  SetPlcType(ed, code);
}

class TranslateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = std::make_unique<Editor>();
    UseModel(*ed_, kModelKY1);
    view_ = std::make_unique<FakeLadderView>(*ed_);
  }
  void TearDown() override { view_.reset(); }

  Editor& ed() { return *ed_; }
  FakeLadderView& view() { return *view_; }

  // Draws the picture on an empty grid and translates it.
  QStringList Translate(const QString& picture) {
    DrawLadder(ed(), picture);
    ParseLadder(ed());
    return IlLines(ed());
  }
  // The texts of the message boxes shown so far.
  QStringList Boxes() const {
    QStringList texts;
    for (const msgbox::Request& r : boxes_.boxes) texts << r.text;
    return texts;
  }
  std::vector<uint16_t> Words(int from, int count) const {
    std::vector<uint16_t> words;
    for (int i = from; i < from + count; ++i) words.push_back(static_cast<uint16_t>(ed_->prog.intProgWords[i]));
    return words;
  }

  std::unique_ptr<Editor> ed_;
  std::unique_ptr<FakeLadderView> view_;
  msgbox::ScriptedSink boxes_;
  clk::ManualClock clock_;
};

// Translation tests that follow edits: the partial translation starts from
// empty tables, and RecordEdit writes an undo record at the ring position as
// the editing side's recorders write it, lets the network table follow it
// and moves the position on, as closing the group does.
class NetworkEditTest : public TranslateTest {
 protected:
  void SetUp() override {
    TranslateTest::SetUp();
    InitPartialParse(ed());
  }
  void RecordEdit(const char* code, int row, int count = 1, int kind = 0, int up = 0) {
    typUndoRecord& r = ed().edit.udtUndoRecords[ed().edit.lngUndoPos];
    r = typUndoRecord{};
    r.intGroup = 1;
    r.strCode = code;
    r.intRow = static_cast<int16_t>(row);
    r.intKind = static_cast<int16_t>(kind);
    r.intUp = static_cast<int16_t>(up);
    r.strCount = QString::number(count);
    UpdateNetworkTableAfterEdit(ed(), r, static_cast<int16_t>(row));
    if (++ed().edit.lngUndoPos >= kUndoLastSlot) ed().edit.lngUndoPos = 0;
  }
};
