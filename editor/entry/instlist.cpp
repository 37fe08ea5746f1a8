/*
 * Turns the instruction list into editable text lines and back into a ladder. InstListLine puts a
 * step field before each stored line, and edits work on the text behind that field.
 * ConstructFromInstList checks the edited lines first, then strips the field, overwrites
 * ed.prog.strILLines and has ConstructLadder rebuild the grid from it. RestoreInstListOpening
 * takes the same way back from a saved copy. The outcome of a construction is read from
 * ed.construct.intConstructError, so that is cleared before each one.
 */
#include "editor/entry/instlist.h"

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/translate/construct.h"
#include "editor/translate/constructstate.h"
#include "editor/translate/translate.h"
#include "platform/vb.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

constexpr int kMnemonicColumns = 6;  // columns 9-14 of a list line

// The padding behind the mnemonic goes, while the blank in column 15 stays as separator: 8 blanks,
// "LD", 4 blanks and " X0" become "LD X0".
QString ListLineToIl(const QString& line) {
  return InstListMnemonic(line) + line.mid(kInstListStepField + kMnemonicColumns);
}

}  // namespace

QString InstListLine(const Editor& ed, int index) {
  if (index < 0 || index >= static_cast<int>(ed.prog.strILLines.size())) return QString();
  QString step(kInstListStepField, u' ');
  const auto& steps = ed.translate.intLineStep;
  if (ed.doc.blnParsingOK && index < static_cast<int>(steps.size()))
    step = QString::number(steps[static_cast<size_t>(index)]).leftJustified(kInstListStepField, u' ');
  return step + ed.prog.strILLines[static_cast<size_t>(index)];
}

QStringList InstListLines(const Editor& ed) {
  QStringList out;
  const int n = static_cast<int>(ed.prog.strILLines.size());
  // The emptiness test precedes the formatting, because a formatted line is never empty: it has at
  // least the step field.
  for (int i = 0; i < n && !ed.prog.strILLines[static_cast<size_t>(i)].isEmpty(); ++i) out << InstListLine(ed, i);
  out << QString();
  return out;
}

QString EditedInstListLine(const QString& text) {
  const QStringList parts = text.toUpper().split(u' ');
  QString line(kInstListStepField, u' ');
  // A lone word gets no padding. Empty text splits into one empty word and so gives the 8 blanks
  // alone.
  if (parts.size() == 1) return line + parts[0];
  line += parts[0].leftJustified(kMnemonicColumns, u' ');
  for (qsizetype i = 1; i < parts.size(); ++i) line += u' ' + parts[i];
  return line;
}

QString InstListEditText(const QString& line) {
  const QString rest = line.mid(kInstListStepField);
  QString text = rest.split(u' ', Qt::SkipEmptyParts).join(u' ');
  if (rest.endsWith(u' ') && !text.isEmpty()) text += u' ';
  return text;
}

bool CheckInstLine(Editor& ed, const QString& text) {
  // Cleared first, so that an error left by an earlier line is not taken for one in this text.
  ed.assembly.intAsmError = 0;
  AssembleLine(ed, text.toUpper());
  return ed.assembly.intAsmError == 0;
}

QString InstListMnemonic(const QString& line) {
  return vb::RTrim(line.mid(kInstListStepField, kMnemonicColumns));
}

bool MpsMppBalanced(const QStringList& lines) {
  int count = 0;
  for (const QString& l : lines) {
    const QString m = InstListMnemonic(l);
    if (m == QLatin1String("MPS")) ++count;
    else if (m == QLatin1String("MPP")) --count;
  }
  return count == 0;
}

bool InstListFits(const QStringList& lines, size_t capacity) {
  // InstListLines ends its list with an empty line, so a full instruction list comes back one line
  // longer than the capacity and must still fit.
  qsizetype n = lines.size();
  while (n > 0 && lines[n - 1].isEmpty()) --n;
  return static_cast<size_t>(n) <= capacity;
}

InstListBuild ConstructFromInstList(Editor& ed, const QStringList& lines) {
  if (!MpsMppBalanced(lines)) {
    ShowMessage(GetResText(kTextMpsMppMismatch), msgbox::Exclamation);
    ed.construct.intConstructError = -1;
    return InstListBuild::Unbalanced;
  }
  auto& il = ed.prog.strILLines;
  // The list holds what the instruction list can: a longer one is refused
  // before anything changes.
  if (!InstListFits(lines, il.size())) {
    ShowMessage(QStringLiteral("The instruction list has %1 lines; it holds %2.").arg(lines.size()).arg(il.size()),
                msgbox::Exclamation);
    return InstListBuild::TooLong;
  }
  // Runs over the whole buffer, not just the given lines, so that no old instructions remain
  // behind a shortened list.
  for (size_t i = 0; i < il.size(); ++i)
    il[i] = i < static_cast<size_t>(lines.size()) ? ListLineToIl(lines[static_cast<qsizetype>(i)]) : QString();
  ed.construct.intConstructError = 0;
  ConstructLadder(ed, true);
  return ed.construct.intConstructError == 0 ? InstListBuild::Built : InstListBuild::Failed;
}

void RestoreInstListOpening(Editor& ed, const std::vector<QString>& opening) {
  auto& il = ed.prog.strILLines;
  for (size_t i = 0; i < il.size(); ++i) {
    // These are stored lines without a step field, so the mnemonic is cut from column 1 here and
    // not from column 9.
    const QString l = i < opening.size() ? opening[i] : QString();
    il[i] = vb::RTrim(l.left(kMnemonicColumns)) + l.mid(kMnemonicColumns);
  }
  ed.construct.intConstructError = 0;
  ConstructLadder(ed, true);
  ParseLadder(ed);
}
