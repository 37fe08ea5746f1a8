// Test helpers of the ladder printout: an editor on a PLC model with a
// ladder drawn from a text picture, a recording print target, and a paper
// height that gives a chosen number of rows a page.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "editor/editing/tests/ladderpicture.h"
#include "editor/ladderview/tests/viewfixture.h"
#include "editor/ladderview/printrunstate.h"
#include "editor/print/ladderprint.h"
#include "editor/print/printstate.h"
#include "editor/print/printtarget.h"
#include "editor/print/tests/pdfpages.h"
#include "editor/print/tests/recordingprinttarget.h"
#include "platform/tests/scriptedsink.h"

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = MakeViewEditor();
    fwd_ = std::make_unique<ViewForward>(*ed_);
    ed().printRun.objPrintTarget = &target_;
    ed().print.dlg = PrintDialogOptions{};
  }
  void TearDown() override {
    ed().printRun.objPrintTarget = nullptr;
    fwd_.reset();
  }
  Editor& ed() { return *ed_; }
  PrintState& print() { return ed_->print; }
  PrintRunState& printRun() { return ed_->printRun; }

  void Draw(const QString& picture) { DrawLadder(ed(), picture); }

  // At 15 twips a unit, no margins, the footer font of size 8 (192 twips
  // high): a printable height that holds exactly n rows of 31 units.
  void PaperForRows(int n) {
    printRun().sngTwips = 15;
    print().intPL_Top = print().intPL_Buttom = 0;
    target_.paperHeight = target_.offsetY + target_.offsetBottom + 192 + 6 * 15 + n * 465 + 100;
  }
  // The pages of the whole program as (first row, rows).
  std::vector<std::pair<int, int>> Pages() {
    SetLadderPrintRange(ed());
    CountLadderPages(ed());
    BuildLadderPageTable(ed());
    std::vector<std::pair<int, int>> out;
    for (const typPrintPage& p : print().udtPrintPages) out.emplace_back(p.firstRow, p.rows);
    return out;
  }

  std::unique_ptr<Editor> ed_;
  std::unique_ptr<ViewForward> fwd_;
  msgbox::ScriptedSink boxes_;
  RecordingPrintTarget target_;
};
