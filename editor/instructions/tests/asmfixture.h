// Test helpers of the assembler and disassembler: an editor switched to a
// model, one-line assembly with its words, code and message, and recorded
// message boxes.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/instructions/tables.h"
#include "editor/core/plcmodel.h"
#include "editor/core/tests/qt_print.h"
#include "editor/instructions/assembler.h"
#include "platform/messagebox.h"
#include "platform/tests/scriptedsink.h"

// Turns one source line into an error code, a message and hexadecimal words that a test can
// compare. AsmTest gives each test a new editor set to KY1; Asm and WordsOf pass a line to
// Assemble, which reads the outcome back from that editor. All lines of one test share the editor,
// so state left by one line is there for the next.
struct AsmResult {
  int code = 0;
  QString text;
  std::vector<uint16_t> words;
};

// The words as "E605 0064".
inline QString WordsText(const std::vector<uint16_t>& words) {
  QStringList parts;
  for (uint16_t w : words) parts << QStringLiteral("%1").arg(w, 4, 16, QChar('0')).toUpper();
  return parts.join(QLatin1Char(' '));
}

// "E605 0064" back into words.
inline std::vector<uint16_t> ParseWords(const QString& text) {
  std::vector<uint16_t> words;
  // Doubled blanks add no word; a part that is not hexadecimal becomes 0, since the conversion
  // result is not checked.
  for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
    words.push_back(static_cast<uint16_t>(part.toUInt(nullptr, 16)));
  return words;
}

inline void UseModel(Editor& ed, int32_t code) {
  FillSpecialRelayWritable(ed);
  FillSpecialRegisterWritable(ed);
  ed.model.lngPlcType = code;
  SetPlcType(ed, code);
}

inline AsmResult Assemble(Editor& ed, const QString& line) {
  AssembleLine(ed, line);
  AsmResult r;
  r.code = ed.assembly.intAsmError;
  r.text = ed.assembly.strAsmError;
  // After an error the words stay empty, whatever the editor's word buffer holds.
  if (r.code == 0)
    for (int i = 0; i < ed.assembler.intInstSteps; ++i) r.words.push_back(static_cast<uint16_t>(ed.assembler.intAsmWords[i]));
  return r;
}

class AsmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ed_ = std::make_unique<Editor>();
    UseModel(*ed_, kModelKY1);
  }
  void Model(int32_t code) { UseModel(*ed_, code); }
  AsmResult Asm(const QString& line) { return Assemble(*ed_, line); }
  QString WordsOf(const QString& line) {
    const AsmResult r = Asm(line);
    // A refused line is reported with its message but does not end the test; the caller then gets
    // an empty string.
    EXPECT_EQ(r.code, 0) << line.toStdString() << ": " << r.text.toStdString();
    return WordsText(r.words);
  }

  std::unique_ptr<Editor> ed_;
  msgbox::ScriptedSink boxes_;
};
