// The base of the entry dialog tests: an editor on a KY model with an open
// project of 10 rows and 20 rows on screen, a scripted message box, the
// cursor placed on a cell, and the texts of the message boxes shown.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/ladder.h"
#include "editor/core/plcmodel.h"
#include "editor/ladderview/viewstate.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

class EntryTestBase : public ::testing::Test {
 protected:
  explicit EntryTestBase(int32_t model = kModelKY0) {
    ansi::SetCurrent(ansi::CodePage::Western);
    ed().model.lngPlcType = model;
    SetPlcType(ed(), model);
    ed().doc.strFileState = QStringLiteral("New");
    ed().view.intRowsShown = 20;
    ed().ladder.intLadderLength = 10;
  }
  std::unique_ptr<Editor> ed_ = std::make_unique<Editor>();
  Editor& ed() { return *ed_; }
  msgbox::ScriptedSink sink_;

  // The cursor on a contact cell (column 0..9) or the output cell (10) of
  // a screen row, the pane unscrolled.
  void Cursor(int col, int row) {
    ed().view.intCursorCol = static_cast<int16_t>(col);
    ed().view.intCursorRow = static_cast<int16_t>(row);
    ed().view.intRowOffset = 0;
    ed().view.intCursorCell = static_cast<int16_t>(row * 10 + (col < 10 ? col : 0));
  }
  QStringList Boxes() const {
    QStringList out;
    for (const auto& b : sink_.boxes) out << b.text;
    return out;
  }
};
