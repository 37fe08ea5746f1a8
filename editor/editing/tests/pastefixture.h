// Test helpers of the copy buffer, the clipboard text, Tidy Net and the row
// commands of wrapped networks: an editor on a model with compare contacts
// and a ladder window laid out for 20 rows, a fake of the roles that holds the
// system clipboard's text and counts redraws, a scripted message box,
// snapshots of the grid and the translation of what the grid shows.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>
#include <vector>

#include "editor/editing/roles.h"
#include "editor/files/roles.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/restext.h"
#include "editor/core/tests/qt_print.h"
#include "editor/editing/tests/editfixture.h"
#include "editor/editing/tests/gridsnapshot.h"
#include "editor/editing/tests/ladderpicture.h"
#include "editor/editing/undo.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/viewstate.h"
#include "editor/mainwindow/mainstate.h"
#include "editor/translate/translate.h"
#include "platform/messagebox.h"

// The system clipboard and the ladder window's redraws.
class PasteForward : public Clipboard, public DocumentWindow {
 public:
  explicit PasteForward(Editor& ed) : ed_(ed) {
    ed.roles.clipboard = this;
    ed.roles.documentWindow = this;
  }
  ~PasteForward() override {
    if (ed_.roles.clipboard == this) ed_.roles.clipboard = nullptr;
    if (ed_.roles.documentWindow == this) ed_.roles.documentWindow = nullptr;
  }

  QString clipboard;
  int clipboardWrites = 0;
  int redraws = 0;

  QString ClipboardText() override { return clipboard; }
  void SetClipboardText(const QString& text) override {
    clipboard = text;
    ++clipboardWrites;
  }
  void ShowLadderFromRow(int16_t) override { ++redraws; }
  // The other window calls, by name.
  QStringList windowCalls;
  void ApplyLcidMenus(const LcidMenus&) override { windowCalls << QStringLiteral("ApplyLcidMenus"); }
  void ChoosePlcModel() override { windowCalls << QStringLiteral("ChoosePlcModel"); }
  void SetMousePointer(int16_t p) override { windowCalls << QStringLiteral("SetMousePointer(%1)").arg(p); }
  int16_t MousePointer() override { return 0; }
  void SetLadderCaption(const QString& c) override { windowCalls << QStringLiteral("SetCaption(%1)").arg(c); }
  void MoveCursorToContact(int16_t c) override { windowCalls << QStringLiteral("MoveCursorToContact(%1)").arg(c); }

 private:
  Editor& ed_;
};

class PasteTest : public EditingFixture<PasteForward> {
 protected:
  void SetUp() override {
    EditingFixture::SetUp();
    ed_->view.blnEditModes[0] = false;  // overwrite mode unless a test says so
  }

  void InsertMode(bool on) { ed_->view.blnEditModes[0] = on; }

  // Draws a picture on an empty grid from row 0 and keeps the ladder 40
  // rows long.
  void Draw(const QString& picture) {
    for (int r = 0; r < 100; ++r) {
      for (int c = 0; c < kLadderColumns; ++c) ClearGridCell(ed(), c, r);
      ClearGridRowRecord(ed(), r);
    }
    DrawLadder(ed(), picture);
    if (ed().ladder.intLadderLength < 40) ed().ladder.intLadderLength = 40;
  }
  // A block mark (or with lines a line mark) over the rectangle.
  void Mark(int colFrom, int rowFrom, int colTo, int rowTo, bool lines = false) {
    ed().ladder.blnLineMark = lines;
    ed().ladder.blnBlockMark = !(lines);
    ed().ladder.intMarkRowFrom = static_cast<int16_t>(rowFrom);
    ed().ladder.intMarkRowTo = static_cast<int16_t>(rowTo);
    ed().ladder.intMarkColFrom = static_cast<int16_t>(lines ? 0 : colFrom);
    ed().ladder.intMarkColTo = static_cast<int16_t>(lines ? 10 : colTo);
  }

  // The instruction list the grid translates into.
  QStringList Il() {
    ParseLadder(ed());
    return IlLines(ed());
  }
  // The rows whose output cell holds a jump tag, with their texts.
  QStringList Tags(int rows) const {
    QStringList tags;
    for (int r = 0; r < rows; ++r) {
      const typLadderRow& o = ed_->ladder.udtOcfCells[r];
      if (o.code == 'J' || o.code == 'j') tags << QStringLiteral("%1:%2%3").arg(r).arg(QChar(o.code)).arg(o.operand);
    }
    return tags;
  }
  // The rows whose column-0 cell holds a jump-tag continuation.
  QStringList Continuations(int rows) const {
    QStringList tags;
    for (int r = 0; r < rows; ++r) {
      const typLadderCell& c = ed_->ladder.udtContactCells[0][r];
      if (c.code == 'J' || c.code == 'j') tags << QStringLiteral("%1:%2%3").arg(r).arg(QChar(c.code)).arg(c.component);
    }
    return tags;
  }
};
