#include "editor/instructions/assembler.h"

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"
#include "platform/vb.h"

namespace {

QString RowText(const std::array<uint8_t, kTokenChars>& row) {
  QString s;
  for (uint8_t c : row) {
    if (c == 0) break;
    s += QChar(c);
  }
  return s;
}

void ClearTokenRows(AssemblerState& as) {
  for (auto& row : as.bytTokens) row.fill(0);
}

}  // namespace

void TokenizeILLine(Editor& ed, const QString& line) {
  AssemblerState& as = ed.assembler;
  as.intAsmWords.fill(0);
  for (QString& t : as.strTokens) t.clear();

  const QString trimmed = vb::Trim(line);
  const QString head = line.left(3).toUpper();
  if (head == QLatin1String("CMT")) {
    // A net comment is never cut into operands.
    as.strTokens[0] = QStringLiteral("CMT");
    return;
  }

  // ASC followed by a blank keeps its typed case (the text operand).
  const bool typedCase = head == QLatin1String("ASC") && line.size() > 3 && line[3] == QLatin1Char(' ');
  const QString scan = typedCase ? line : trimmed.toUpper();

  ClearTokenRows(as);
  if (scan.size() > kILLineMaxChars) {
    // Longer than the line format allows: nothing is scanned.
    as.intLastToken = 0;
    return;
  }

  int token = 0, pos = 0;
  bool separated = false;
  for (const QChar ch : scan) {
    const uint8_t c = static_cast<uint8_t>(ch.unicode() & 0xFF);
    if (c < 33 || c > 126) {
      separated = true;
      continue;
    }
    if (separated) {
      separated = false;
      ++token;
      pos = 0;
      if (token >= kTokenCount) {
        // A seventh token: the line yields no tokens at all.
        ClearTokenRows(as);
        return;
      }
    }
    if (pos < kTokenChars - 1) as.bytTokens[token][pos++] = c;
  }
  as.intLastToken = static_cast<int16_t>(token);
  for (int t = 0; t <= token; ++t) as.strTokens[t] = RowText(as.bytTokens[t]);

  const QString mnemonic = as.strTokens[0].toUpper();
  if (mnemonic == QLatin1String("ASC") || mnemonic == QLatin1String("ASCP")) {
    as.strTokens[0] = mnemonic;
    as.strTokens[2] = as.strTokens[2].toUpper();
    // The text operand keeps its typed case in bytTokens.
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
      int from = blank;
      while (from < trimmed.size() && trimmed[from] == QLatin1Char(' ')) ++from;
      const int count = std::min<int>({static_cast<int>(as.strTokens[1].size()),
                                       static_cast<int>(trimmed.size()) - from, kTokenChars - 1});
      for (int i = 0; i < count; ++i)
        as.bytTokens[1][i] = static_cast<uint8_t>(trimmed[from + i].unicode() & 0xFF);
    }
  }
}

void AssembleLine(Editor& ed, const QString& line) {
  AssemblyState& a = ed.assembly;
  AssemblerState& as = ed.assembler;
  a.intAsmError = 0;
  a.strAsmError.clear();
  a.strFunClass.clear();
  as.intFunNo = -1;
  as.intInstSteps = 0;

  TokenizeILLine(ed, line);
  AssembleBasic(ed, line);
  if (a.intAsmError == 1) {
    a.intAsmError = 0;
    AssembleAppInstruction(ed);
    if (as.intFunNo == 160) as.blnUsesTCMP = -1;
  }
}

namespace {

bool FindIn(Editor& ed, const FunTextTable& table, const QString& name, const char* cls) {
  for (int fn = 0; fn < kFunctionCount; ++fn) {
    if (table[fn] == name) {
      ed.assembly.strFunClass = QString::fromLatin1(cls);
      ed.assembler.intFunNo = static_cast<int16_t>(fn);
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsDoubleWordMnemonic(Editor& ed, const QString& mnemonic) {
  ed.assembler.blnFun32 = 0;
  if (mnemonic.isEmpty()) return false;  // absent functions are stored as ""
  if (FindIn(ed, ed.instr.strFunMnem32, mnemonic, "DFUN") || FindIn(ed, ed.instr.strFunMnem32P, mnemonic, "DPFUN")) {
    ed.assembler.intOperandStride = 3;
    ed.assembler.blnFun32 = -1;
    return true;
  }
  return false;
}
