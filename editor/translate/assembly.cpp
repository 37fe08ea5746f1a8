// Network assembly: the IL lines of a network into program words behind
// the program so far, with the 16384-step limit, and the net comments.
#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/translate/firmwarecheck.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/ansicodec.h"
#include "platform/messagebox.h"

namespace {

constexpr int kFirstLineBytes = 100;
constexpr int kSplitChars = 200;

QString TrimRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text.at(end - 1) == u' ') --end;
  return text.left(end);
}

bool IsDoubleByte(QChar ch) { return ch.unicode() >= 0x80 && ansi::ByteLength(QString(ch)) >= 2; }

}  // namespace

// Each line is assembled into intAsmWords first and then copied behind the words this network has
// so far. The loop leaves intProgSteps as it is, so after an error the words already copied lie
// beyond that count, and the caller learns of the failure from intAsmError.
void AssembleNetwork(Editor& ed, int firstLine) {
  TranslateState& t = ed.translate;
  AssemblyState& a = ed.assembly;
  AssemblerState& as = ed.assembler;
  t.intNetSteps = 0;
  for (int i = firstLine; i < t.intInstCount; ++i) {
    const QString& line = ed.prog.strILLines[i];
    if (line.startsWith(kCmtLinePrefix)) {
      AssembleNetComment(ed, line.mid(kCmtLinePrefix.size()));
    } else {
      AssembleLine(ed, line);
      MarkInstructionGroup(ed, as.intFunNo);
    }
    if (a.intAsmError) {
      if (!a.strAsmError.isEmpty()) ShowMessage(a.strAsmError + QStringLiteral(" (") + line + u')', msgbox::Exclamation);
      return;
    }
    const int at = ed.prog.intProgSteps + t.intNetSteps;
    // The test comes before the copy, so an instruction that does not fit writes no word. The last
    // step may still be used: at step 16380 an instruction of 4 steps passes and one of 5 does
    // not.
    if (at + as.intInstSteps > kProgStepLimit) {
      a.intAsmError = 555;
      ShowMessage(GetResText(kTextProgramOver16K), msgbox::Exclamation);
      return;
    }
    for (int k = 0; k < as.intInstSteps && k < kAsmWordCount; ++k) ed.prog.intProgWords[at + k] = as.intAsmWords[k];
    t.intNetSteps = static_cast<int16_t>(t.intNetSteps + as.intInstSteps);
    // The step where the next line starts: with intProgSteps at 100 and 7 steps in this network so
    // far, it is 107.
    if (i + 1 < static_cast<int>(t.intLineStep.size()))
      t.intLineStep[i + 1] = static_cast<int16_t>(ed.prog.intProgSteps + t.intNetSteps);
  }
}

void AssembleNetComment(Editor& ed, const QString& text) {
  // The text as it is stored (cut to 200 bytes on a character boundary),
  // so the room test sees the real record.
  AssembleNetCommentBytes(ed, NetCommentTextBytes(text));
}

void AssembleNetCommentBytes(Editor& ed, const QByteArray& bytes) {
  TranslateState& t = ed.translate;
  AssemblyState& a = ed.assembly;
  a.intAsmError = 0;
  a.strAsmError.clear();
  ed.assembler.intInstSteps = 0;
  // The room is tested before the comment takes a number, so a refused comment leaves
  // intNetCmtCount unchanged.
  if (!NetCommentFits(ed.netComments, static_cast<int>(bytes.size()))) {
    a.intAsmError = static_cast<int16_t>(a.intAsmError + 4096);
    a.strAsmError = GetResText(kTextTooManyNetComment);
    ShowMessage(a.strAsmError, msgbox::Exclamation);
    return;
  }
  // The instruction gets the count before it is raised: when the count is 3, the new comment is
  // number 3 and the count becomes 4.
  if (!AssembleNetComment(ed, static_cast<int>(t.intNetCmtCount))) return;
  ++t.intNetCmtCount;
  PackNetCommentBytes(ed, bytes);
}

void SplitNetCommentLine(const QString& text, QString& firstLine, QString& rest) {
  const QString s = TrimRight(text).left(kSplitChars);
  int bytes = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar ch = s[i];
    if (ch == u'\r') {
      firstLine = s.left(i);
      rest = s.mid(i + 1);
      return;
    }
    const bool dbcs = IsDoubleByte(ch);
    // A double-byte character that starts after 98 bytes fills the line to exactly 100 and stays
    // in it. After 99 bytes a single-byte character is the last to fit, while a double-byte one
    // would be cut in half and opens the rest instead.
    if (bytes == kFirstLineBytes - 2 && dbcs) {
      firstLine = s.left(i + 1);
      rest = s.mid(i + 1);
      return;
    }
    if (bytes == kFirstLineBytes - 1) {
      firstLine = s.left(dbcs ? i : i + 1);
      rest = s.mid(dbcs ? i : i + 1);
      return;
    }
    bytes += dbcs ? 2 : 1;
  }
  firstLine = text;
  rest.clear();
}
