// Test helpers of the line checks, the nickname lookup and the used-device
// scan: an editor switched to a model and the message boxes it showed.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/plcmodel.h"
#include "editor/core/tests/qt_print.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

inline void SwitchModel(Editor& ed, int32_t code) {
  FillSpecialRelayWritable(ed);
  FillSpecialRegisterWritable(ed);
  ed.model.lngPlcType = code;
  SetPlcType(ed, code);
}

class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = std::make_unique<Editor>();
    SwitchModel(*ed_, kModelKY1);
    boxes_.boxes.clear();
  }
  void Model(int32_t code) {
    SwitchModel(*ed_, code);
    boxes_.boxes.clear();
  }
  // The texts of the boxes shown since the last call.
  QStringList Shown() {
    QStringList texts;
    for (const auto& b : boxes_.boxes) texts << b.text;
    boxes_.boxes.clear();
    return texts;
  }

  std::unique_ptr<Editor> ed_;
  msgbox::ScriptedSink boxes_;
};
