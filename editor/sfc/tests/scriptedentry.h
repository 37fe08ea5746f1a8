// Test helper: the chart's entry dialog as a script. Each showing records
// what it was opened with and answers the next (state, symbol); state -1
// cancels.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "editor/sfc/sfcedit.h"
#include "editor/sfc/sfcstate.h"

class ScriptedEntry : public SfcEntryPrompt {
 public:
  explicit ScriptedEntry(SfcState& s) : s_(s) {}
  struct Answer {
    int state;
    int symbol;
  };
  std::deque<Answer> answers;
  std::vector<std::pair<int, int>> shown;  // (symbol, state) it opened with
  void ShowSfcEntry() override {
    shown.emplace_back(s_.lngSfcEntrySymbol, s_.intSfcEntryState);
    ASSERT_FALSE(answers.empty()) << "entry dialog shown without a scripted answer";
    const Answer a = answers.front();
    answers.pop_front();
    s_.intSfcEntryState = static_cast<int16_t>(a.state);
    if (a.state >= 0) s_.lngSfcEntrySymbol = a.symbol;
  }

 private:
  SfcState& s_;
};
