#include "editor/instructions/assembler.h"

#include <cstring>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/instructions/funtable.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"
#include "platform/vb.h"

namespace {

// The text of a token row (Latin-1 bytes up to the first 0), written over
// the token's old text so that its buffer serves again; no bytes: a null text.
void SetRowText(QString& text, const std::array<uint8_t, kTokenChars>& row) {
  qsizetype n = 0;
  while (n < static_cast<qsizetype>(row.size()) && row[static_cast<size_t>(n)] != 0) ++n;
  if (n == 0) {
    text.clear();
    return;
  }
  text.resize(n);
  QChar* out = text.data();
  for (qsizetype i = 0; i < n; ++i) out[i] = QChar(row[static_cast<size_t>(i)]);
}

void ClearTokens(AssemblerState& as) {
  for (QString& t : as.strTokens) t.clear();
}

// The first three characters of the line, upper-cased, are the text.
bool HeadIs(const QString& line, const char (&text)[4]) {
  if (line.size() < 3) return false;
  for (int i = 0; i < 3; ++i)
    if (line[i].toUpper() != QLatin1Char(text[i])) return false;
  return true;
}

void ClearTokenRows(AssemblerState& as) { std::memset(as.bytTokens.data(), 0, sizeof(as.bytTokens)); }

}  // namespace

void TokenizeILLine(Editor& ed, const QString& line) {
  AssemblerState& as = ed.assembler;
  as.intAsmWords.fill(0);

  if (HeadIs(line, "CMT")) {
    // A net comment is never cut into operands.
    ClearTokens(as);
    as.strTokens[0] = QStringLiteral("CMT");
    return;
  }

  // The line without blanks (code 32) at either end.
  qsizetype first = 0, end = line.size();
  while (first < end && line[first] == QLatin1Char(' ')) ++first;
  while (end > first && line[end - 1] == QLatin1Char(' ')) --end;

  // ASC followed by a blank keeps its typed case (the text operand). Other
  // lines are scanned upper-cased: plain ASCII lines (nearly all) character
  // by character, others through the upper-cased text.
  const bool typedCase = HeadIs(line, "ASC") && line.size() > 3 && line[3] == QLatin1Char(' ');
  bool ascii = true;
  for (qsizetype i = 0; i < line.size() && ascii; ++i) ascii = line[i].unicode() < 0x80;
  const bool upperAscii = !typedCase && ascii;
  QString upper;
  QStringView scan;
  if (typedCase) {
    scan = line;
  } else if (ascii) {
    scan = QStringView(line).mid(first, end - first);
  } else {
    upper = line.mid(first, end - first).toUpper();
    scan = upper;
  }

  ClearTokenRows(as);
  if (scan.size() > kILLineMaxChars) {
    // Longer than the line format allows: nothing is scanned.
    ClearTokens(as);
    as.intLastToken = 0;
    return;
  }

  int token = 0, pos = 0;
  bool separated = false;
  for (const QChar ch : scan) {
    char16_t u = ch.unicode();
    if (upperAscii && u >= u'a' && u <= u'z') u = static_cast<char16_t>(u - (u'a' - u'A'));
    const uint8_t c = static_cast<uint8_t>(u & 0xFF);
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
        ClearTokens(as);
        return;
      }
    }
    if (pos < kTokenChars - 1) as.bytTokens[token][pos++] = c;
  }
  as.intLastToken = static_cast<int16_t>(token);
  for (int t = 0; t < kTokenCount; ++t) {
    if (t <= token)
      SetRowText(as.strTokens[t], as.bytTokens[t]);
    else
      as.strTokens[t].clear();
  }

  // An upper-cased ASCII scan left the mnemonic upper-cased already.
  const QString mnemonic = upperAscii ? as.strTokens[0] : as.strTokens[0].toUpper();
  if (mnemonic == QLatin1String("ASC") || mnemonic == QLatin1String("ASCP")) {
    const QString trimmed = line.mid(first, end - first);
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
    if (as.intFunNo == FunctionNumber("TCMP")) as.blnUsesTCMP = true;
  }
}

bool IsDoubleWordMnemonic(Editor& ed, const QString& mnemonic) {
  ed.assembler.blnFun32 = false;
  // The D form first, then the DP form (an empty name is in neither).
  const FunFormNumbers forms = FunFormsOf(ed.instr, mnemonic);
  const FunForm form = forms[kForm32] >= 0 ? kForm32 : kForm32P;
  if (forms[form] >= 0) {
    ed.assembly.strFunClass = QString::fromLatin1(form == kForm32 ? "DFUN" : "DPFUN");
    ed.assembler.intFunNo = forms[form];
    ed.assembler.intOperandStride = 3;
    ed.assembler.blnFun32 = true;
    return true;
  }
  return false;
}
