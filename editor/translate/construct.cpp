/*
 * Rebuilds the ladder grid from the IL lines, one network after another. For each network a first
 * pass counts open loads to find its end, then a second runs the instructions on a stack of work
 * levels: loads, stacks and outputs push levels, and ANB, ORB and the reductions merge the top one
 * into the level below. A balanced network ends up in level 1, which is aligned, folded with jump
 * tags where it is too wide, and copied to the grid. The row, the step columns and the first error
 * live in ed.construct and carry over between networks, so they must be built and placed in list
 * order. STL contacts skip the work levels and go straight to the grid.
 */
#include "editor/translate/construct.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/shorttexthash.h"
#include "editor/core/restext.h"
#include "editor/core/startup_state.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/translate/constructstate.h"
#include "platform/messagebox.h"

namespace {

// Cell codes are stored as int16_t, so the letters are converted once here and can be compared and
// assigned without casts.
constexpr int16_t C(char letter) { return static_cast<int16_t>(letter); }

const QString kTooManyContacts = QStringLiteral("There are too many Contacts!");

// Classes of the mnemonics as the split sees them.
enum class LineClass { Load, CompareLoad, Combiner, Contact, Stack, OneLine, Step, Output };

bool IsCompareOperator(QStringView op) {
  return op == u"=" || op == u">" || op == u"<" || op == u"<>" || op == u">=" || op == u"<=";
}

// The operator of a compare mnemonic with the given prefix ("LD", "DLD",
// "AND", ...), or an empty view when the mnemonic is not one.
QStringView CompareOperator(const QString& mnemonic, QStringView prefix) {
  // An empty view stands for no match, which also covers the bare prefix: "LD" leaves an empty
  // operator and is no compare, while "LD>=" gives ">=".
  if (!mnemonic.startsWith(prefix)) return {};
  const QStringView op = QStringView(mnemonic).mid(prefix.size());
  return IsCompareOperator(op) ? op : QStringView();
}

bool IsCompareLoad(const QString& m) {
  return !CompareOperator(m, u"LD").isEmpty() || !CompareOperator(m, u"DLD").isEmpty();
}

bool IsPlainLoad(const QString& m) { return m == QStringView(u"LD") || m == QStringView(u"LDI") || m == QStringView(u"LDP") || m == QStringView(u"LDF"); }

// The mnemonics whose class is their name alone (no compare operator).
const std::unordered_map<QString, LineClass, ShortTextHash>& NamedClasses() {
  static const std::unordered_map<QString, LineClass, ShortTextHash> named = [] {
    std::unordered_map<QString, LineClass, ShortTextHash> h;
    for (const char* m : {"LD", "LDI", "LDP", "LDF"}) h.emplace(QLatin1String(m), LineClass::Load);
    for (const char* m : {"ANB", "ORB"}) h.emplace(QLatin1String(m), LineClass::Combiner);
    for (const char* m : {"AND", "ANI", "ANDP", "ANDF", "OR", "ORI", "ORP", "ORF", "INV"})
      h.emplace(QLatin1String(m), LineClass::Contact);
    for (const char* m : {"MPS", "MRD", "MPP"}) h.emplace(QLatin1String(m), LineClass::Stack);
    // "P" and "I" are found here only because ReadMnemonic shortens labels such as P12 to their
    // letter before the lookup.
    for (const char* m : {"SRET", "IRET", "EI", "DI", "FOR", "NEXT", "FEND", "MCR", "END", "P", "I", "CMT", "RET"})
      h.emplace(QLatin1String(m), LineClass::OneLine);
    h.emplace(QStringLiteral("STL"), LineClass::Step);
    return h;
  }();
  return named;
}

// A mnemonic is looked up by name first: the compare forms end in an
// operator, which no named mnemonic does.
LineClass ClassOf(const QString& m) {
  const auto it = NamedClasses().find(m);
  if (it != NamedClasses().end()) return it->second;
  if (IsCompareLoad(m)) return LineClass::CompareLoad;
  for (QStringView prefix : {u"AND", u"DAND", u"OR", u"DOR"})
    if (!CompareOperator(m, prefix).isEmpty()) return LineClass::Contact;
  // Whatever is not recognised counts as an output instruction, so an unknown mnemonic is drawn as
  // a function box and raises no error here.
  return LineClass::Output;
}

// These are the cells that carry a component text. Lines ('H') and inversions ('I') are left out,
// since they have none; PlaceNetwork copies their code and links only.
bool IsContactCode(int16_t code) {
  return code == C('A') || code == C('B') || code == C('S') || code == C('P') || code == C('F') ||
         code == kCellCompareHead || (code >= kCellCompareFirst && code <= kCellCompareLast);
}

// The letter code of a contact mnemonic's form: "" / "I" / "P" / "F" after
// the stem ("LD", "AN"/"AND", "OR").
int16_t ContactCode(const QString& m) {
  if (m == QStringView(u"LD") || m == QStringView(u"AND") || m == QStringView(u"OR")) return C('A');
  if (m == QStringView(u"LDI") || m == QStringView(u"ANI") || m == QStringView(u"ORI")) return C('B');
  if (m == QStringView(u"LDP") || m == QStringView(u"ANDP") || m == QStringView(u"ORP")) return C('P');
  // The fall-through takes the mnemonic on trust, so call this only for the plain load, AND and OR
  // forms, as RunBlockOperation does.
  return C('F');  // LDF, ANDF, ORF
}

}  // namespace

// ---------------------------------------------------------------------------
// Work levels

const typBlockCell* typBlockLevel::Find(int row, int column) const {
  // Unlike Cell, this neither allocates the level nor widens its used area nor raises an error.
  // Callers get null for a position outside the level or for a level that was never written.
  if (row < 0 || row >= kBlockRows || column < 0 || column >= kBlockColumns || cells.empty()) return nullptr;
  return &cells[static_cast<size_t>(row) * kBlockColumns + column];
}

// The levels are created here, but each gets its cells only when Cell first touches it.
LadderConstruction::LadderConstruction(Editor& ed) : ed_(ed), levels_(kBlockLevels) {}

bool LadderConstruction::Failed() const { return ed_.construct.intConstructError != 0; }

void LadderConstruction::Fail(int16_t code, const QString& text, int style) {
  // Only the first error of a run is shown.
  if (Failed()) return;
  ed_.construct.intConstructError = code;
  ShowMessage(text, style, QString());
}

void LadderConstruction::FailText(int16_t code, int textNumber, int style) { Fail(code, GetResText(textNumber), style); }

typBlockLevel& LadderConstruction::LevelAt(int k) {
  return levels_[static_cast<size_t>(std::clamp(k, 0, kBlockLevels - 1))];
}

typBlockLevel& LadderConstruction::Top() { return LevelAt(ed_.construct.intBlockLevel); }

// Returns a reference that may be written without a check: on a bad position the error is set and
// a blank scratch cell takes the write. Callers that go on to change widths or heights must test
// Failed() first.
typBlockCell& LadderConstruction::Cell(int k, int row, int column) {
  if (row < 0 || row >= kBlockRows) {
    FailText(kConstructTooManyRows, kTextLadderErrorNetOnly, msgbox::Exclamation);
    scratch_ = typBlockCell{};
    return scratch_;
  }
  if (column < 0 || column >= kBlockColumns) {
    Fail(kConstructTooManyContacts, kTooManyContacts, msgbox::Critical);
    scratch_ = typBlockCell{};
    return scratch_;
  }
  typBlockLevel& level = LevelAt(k);
  if (level.cells.empty()) level.cells.resize(static_cast<size_t>(kBlockRows) * kBlockColumns);
  // The used area grows on reads through this method as well, because ClearBlockLevel blanks no
  // more than this rectangle.
  level.usedRows = std::max(level.usedRows, row + 1);
  level.usedColumns = std::max(level.usedColumns, column + 1);
  maxLevelUsed_ = std::max(maxLevelUsed_, k);
  return level.cells[static_cast<size_t>(row) * kBlockColumns + column];
}

typBlockCell& LadderConstruction::TopCell(int row, int column) {
  return Cell(ed_.construct.intBlockLevel, row, column);
}

bool LadderConstruction::RaiseLevel(const QString& kind) {
  if (ed_.construct.intBlockLevel + 1 >= kBlockLevels) {
    // Deeper than the work levels reach (MPS stacks inside nested blocks).
    FailText(kConstructTooManyLoads, kTextOver18Ld, msgbox::OKOnly);
    return false;
  }
  // The new level is expected to be blank already; only its kind is set here. That is why each
  // merge clears the level it has emptied.
  ++ed_.construct.intBlockLevel;
  maxLevelUsed_ = std::max<int>(maxLevelUsed_, ed_.construct.intBlockLevel);
  Top().kind = kind;
  return true;
}

void LadderConstruction::ClearBlockLevel(int k) {
  typBlockLevel& level = LevelAt(k);
  if (!level.cells.empty()) {
    for (int r = 0; r < level.usedRows; ++r)
      for (int c = 0; c < level.usedColumns; ++c)
        level.cells[static_cast<size_t>(r) * kBlockColumns + c] = typBlockCell{};
  }
  level.usedRows = 0;
  level.usedColumns = 0;
  // A blank level counts as one row high, which suits a block begun by a load. Levels that collect
  // rows from nothing, in BlockMps and BlockOutput, set the height to 0 themselves.
  level.height = 1;
  level.width = 0;
  level.outputColumn = 0;
  level.completed = 0;
  level.kind.clear();
}

void LadderConstruction::ResetBlockLevels() {
  for (int k = 0; k < kBlockLevels; ++k) ClearBlockLevel(k);
  ed_.construct.intBlockLevel = 0;
  maxLevelUsed_ = 0;
}

// ---------------------------------------------------------------------------
// Lines

const QString& LadderConstruction::LineText(int line) const {
  // A line past either end reads as empty, and an empty line is what the split takes as the end of
  // the list, so callers may look one line ahead freely.
  static const QString empty;
  if (line < 0 || line >= static_cast<int>(ed_.prog.strILLines.size())) return empty;
  return ed_.prog.strILLines[static_cast<size_t>(line)];
}

bool LadderConstruction::IsLineEmpty(int line) const { return LineText(line).isEmpty(); }

QString LadderConstruction::ReadMnemonic(int line) {
  TokenizeILLine(ed_, LineText(line));
  // This is a reference into the token buffer, so a shortened label is also what later readers of
  // strTokens[0] see. The full label is still in the list line, from which WriteOutputCell takes
  // it.
  QString& m = ed_.assembler.strTokens[0];
  // Pointer and interrupt labels (P12, I001) compare as "P" and "I".
  if (m.size() > 1 && (m[0] == u'P' || m[0] == u'I') && IsDigitsAfterFirst(m)) m = m.left(1);
  return m;
}

int LadderConstruction::ClassOfLine(int line) {
  // The split reads each line several times and needs its class only: the
  // line is tokenised the first time and its class kept from then on (the
  // list does not change while the ladder is built).
  const bool kept = line >= 0 && line < static_cast<int>(lineClasses_.size());
  // An answer from the cache does not tokenise the line, so strTokens may still hold another one.
  // Code that needs the operands must call ReadMnemonic.
  if (kept && lineClasses_[static_cast<size_t>(line)] >= 0) return lineClasses_[static_cast<size_t>(line)];
  const int cls = static_cast<int>(ClassOf(ReadMnemonic(line)));
  if (kept) lineClasses_[static_cast<size_t>(line)] = static_cast<int8_t>(cls);
  return cls;
}

// ---------------------------------------------------------------------------
// Splitting

int LadderConstruction::FindNetworkEnd(int line) {
  ConstructState& cs = ed_.construct;
  cs.intConstructStartLine = static_cast<int16_t>(line);
  const auto cls = static_cast<LineClass>(ClassOfLine(line));
  if (!IsLineEmpty(line)) {
    if (cls == LineClass::Load || cls == LineClass::CompareLoad) return FindLoadNetworkEnd(line);
    if (cls == LineClass::Step) return FindStepNetworkEnd(line);
    if (cls == LineClass::OneLine) return line + 1;
  }
  // Inside a step an output-side instruction may stand alone.
  if (cs.blnStepOpen) return line + 1;
  FailText(kConstructBadStart, kTextNotFirstInstruction, msgbox::Exclamation);
  return 0;
}

// While splitting, intBlockLevel counts the loads not yet combined; BuildNetwork sets it back to 0
// before using it as the index of the work level.
int LadderConstruction::FindLoadNetworkEnd(int line) {
  ConstructState& cs = ed_.construct;
  cs.intConstructError = 0;
  cs.intBlockLevel = 0;
  cs.intConstructCurLine = static_cast<int16_t>(line);
  int openedBy[kLoadNestingMax + 2] = {};
  int result = line;
  bool finished = false;
  for (;;) {
    const int cur = cs.intConstructCurLine;
    result = cur;
    switch (static_cast<LineClass>(ClassOfLine(cur))) {
      case LineClass::Step:
        if (cs.intBlockLevel == 1) return cur;  // the STL begins the next network
        FailText(kConstructUnbalanced, kTextLdAnbOrbMismatch, msgbox::OKOnly);
        break;
      case LineClass::Load:
      case LineClass::CompareLoad:
        // The line of each open load is kept by depth, because only a later output or stack
        // instruction shows whether the second load belongs to this network or begins the next.
        ++cs.intBlockLevel;
        if (cs.intBlockLevel > kLoadNestingMax)
          FailText(kConstructTooManyLoads, kTextOver18Ld, msgbox::OKOnly);
        else
          openedBy[cs.intBlockLevel] = cur;
        break;
      case LineClass::Combiner:
        if (cs.intBlockLevel < 2) FailText(kConstructUnbalanced, kTextLdAnbOrbMismatch, msgbox::OKOnly);
        --cs.intBlockLevel;
        break;
      case LineClass::Contact:
        break;
      case LineClass::Stack:
        if (cs.intBlockLevel == 2) {
          finished = true;
          result = openedBy[2];
        } else if (cs.intBlockLevel != 1) {
          FailText(kConstructNoResult, kTextMpsNeedsResult, msgbox::OKOnly);
        }
        break;
      case LineClass::OneLine:
        return cur;  // the network ends before it
      case LineClass::Output:
        // An output reached with two loads open means the second was never combined, so it starts
        // a new network. In LD X0, OUT Y0, LD X1, OUT Y1 the last line finds depth 2, and the
        // network ends before LD X1, at index 2.
        if (cs.intBlockLevel == 2) {
          finished = true;
          result = openedBy[2];
        } else if (cs.intBlockLevel == 3) {
          FailText(kConstructNoResult, kTextLdAnbOrbMismatch, msgbox::OKOnly);
        } else if (cs.intBlockLevel != 1) {
          FailText(kConstructNoResult, kTextMpsNeedsResult, msgbox::OKOnly);
        }
        break;
    }
    // On an error the current line stays the line of the error.
    if (cs.intConstructError != 0) return cur;
    ++cs.intConstructCurLine;
    if (finished) return result;
    if (IsLineEmpty(cs.intConstructCurLine)) return cs.intConstructCurLine;  // the list ends with this network
  }
}

// Takes the run of STL lines together with what follows directly: a whole load network, or else a
// single line. For STL S0, OUT Y0, OUT Y1 the network is the first two lines, and OUT Y1 becomes a
// network of its own inside the open step.
int LadderConstruction::FindStepNetworkEnd(int line) {
  int next = line + 1;
  while (!IsLineEmpty(next) && static_cast<LineClass>(ClassOfLine(next)) == LineClass::Step) ++next;
  // The list ends after the step contacts: the network is the STL lines.
  if (IsLineEmpty(next)) return next;
  const auto cls = static_cast<LineClass>(ClassOfLine(next));
  if (cls == LineClass::Load || cls == LineClass::CompareLoad) return FindLoadNetworkEnd(next);
  return next + 1;
}

// ---------------------------------------------------------------------------
// Building

void LadderConstruction::BuildNetwork(int first, int next) {
  ConstructState& cs = ed_.construct;
  cs.intBlockLevel = 0;
  const QString m = ReadMnemonic(first);
  const LineClass cls = ClassOf(m);
  if (cls == LineClass::Load || cls == LineClass::CompareLoad) {
    BuildBlockNetwork(first, next);
  } else if (cls == LineClass::Step) {
    cs.blnStepOpen = true;
    BuildStepNetwork(first, next);
  } else if (m == QStringView(u"RET")) {
    BuildSingleLineNetwork(first);
    cs.blnStepReturn = true;  // placed inside the step; the step ends after it
  } else if (cls == LineClass::OneLine) {
    BuildSingleLineNetwork(first);
    // This is set before PlaceNetwork runs, so the line is neither indented by the step contacts
    // nor joined to the step's bus.
    cs.blnStepOpen = false;  // these end a step; the network is placed from column 0
    cs.intStepColumns = 0;
  } else {
    BuildSingleLineNetwork(first);  // an output standing alone inside a step
  }
}

void LadderConstruction::BuildBlockNetwork(int first, int next) {
  for (int line = first; line < next && !Failed(); ++line) RunBlockOperation(line);
  // The outputs and stack branches still lie on levels of their own when the lines run out;
  // reducing them brings the network down to level 1, the only level PlaceNetwork reads.
  if (!Failed()) ReduceBlocks();
}

void LadderConstruction::RunBlockOperation(int line) {
  const QString m = ReadMnemonic(line);
  // Copies: the block operations tokenize nothing, but keep them apart from
  // the tokenizer's buffer all the same.
  const QString op1 = ed_.assembler.strTokens[1];
  const QString op2 = ed_.assembler.strTokens[2];

  if (IsPlainLoad(m)) return BlockLoad(ContactCode(m), op1);
  if (m == QStringView(u"AND") || m == QStringView(u"ANI") || m == QStringView(u"ANDP") || m == QStringView(u"ANDF")) return BlockAnd(ContactCode(m), op1);
  if (m == QStringView(u"OR") || m == QStringView(u"ORI") || m == QStringView(u"ORP") || m == QStringView(u"ORF")) return BlockOr(ContactCode(m), op1);
  if (m == QStringView(u"INV")) return BlockInvert();
  if (m == QStringView(u"ANB")) return BlockAnb();
  if (m == QStringView(u"ORB")) return BlockOrb();
  if (m == QStringView(u"MPS")) return BlockMps();
  if (m == QStringView(u"MRD")) return BlockMrd();
  if (m == QStringView(u"MPP")) return BlockMpp();

  // A 16-bit compare takes three cells in a row: the operator in the head, then the two operands.
  // LD= D0 K5 becomes "=", "D0", "K5".
  auto compare16 = [&](bool load, QStringView op) {
    if (load)
      BlockLoad(kCellCompareHead, op.toString());
    else
      BlockAnd(kCellCompareHead, op.toString());
    if (Failed()) return;
    BlockAnd(kCellCompareFirst, op1);
    if (Failed()) return;
    BlockAnd(kCellCompareFirst + 1, op2);
  };
  // A 32-bit compare takes five cells: the head with a "D" before the operator, then each operand
  // followed by a blank cell. AlignCompareContacts relies on that "D" to tell the two lengths
  // apart.
  auto compare32 = [&](bool load, QStringView op) {
    const QString head = QStringLiteral("D") + op.toString();
    if (load)
      BlockLoad(kCellCompareHead, head);
    else
      BlockAnd(kCellCompareHead, head);
    if (Failed()) return;
    BlockAnd(kCellCompareFirst, op1);
    if (Failed()) return;
    BlockAnd(kCellCompareFirst + 1, QString());
    if (Failed()) return;
    BlockAnd(kCellCompareFirst + 2, op2);
    if (Failed()) return;
    BlockAnd(kCellCompareLast, QString());
  };

  QStringView op;
  if (!(op = CompareOperator(m, u"LD")).isEmpty()) return compare16(true, op);
  if (!(op = CompareOperator(m, u"DLD")).isEmpty()) return compare32(true, op);
  if (!(op = CompareOperator(m, u"AND")).isEmpty()) return compare16(false, op);
  if (!(op = CompareOperator(m, u"DAND")).isEmpty()) return compare32(false, op);
  if (!(op = CompareOperator(m, u"OR")).isEmpty()) {
    // An OR compare is built as a load of its own and joined below by ORB, since BlockOr can add
    // only a single contact as a new row.
    compare16(true, op);
    if (!Failed()) BlockOrb();
    return;
  }
  if (!(op = CompareOperator(m, u"DOR")).isEmpty()) {
    compare32(true, op);
    if (!Failed()) BlockOrb();
    return;
  }
  BlockOutput(line);
}

void LadderConstruction::BuildStepNetwork(int first, int next) {
  ConstructState& cs = ed_.construct;
  int line = first;
  while (line < next && !IsLineEmpty(line) && ReadMnemonic(line) == QStringView(u"STL")) {
    const int column = line - first;
    if (column >= kLadderColumns - 1) {
      // Step contacts must leave a column for what hangs on them.
      Fail(kConstructTooManyContacts, kTooManyContacts, msgbox::Critical);
      return;
    }
    if (!GridCellOk(column, cs.intConstructRow)) return;
    typLadderCell& cell = ed_.ladder.udtContactCells[column][cs.intConstructRow];
    cell.code = C('S');
    // The operand is still in the token buffer from the ReadMnemonic call in the loop condition;
    // nothing may tokenise another line in between.
    cell.component = ed_.assembler.strTokens[1];
    ++line;
  }
  cs.intStepColumns = static_cast<int16_t>(line - first);
  cs.intStepBusRow = cs.intConstructRow;
  // With nothing behind the contacts, level 1 is still blank and one row high, so PlaceNetwork
  // draws nothing but moves on by one row.
  if (line >= next || IsLineEmpty(line)) return;  // nothing hangs on the step contacts
  const LineClass cls = ClassOf(ReadMnemonic(line));
  if (cls == LineClass::Load || cls == LineClass::CompareLoad) {
    BuildBlockNetwork(line, next);
  } else {
    const bool ret = ReadMnemonic(line) == QStringView(u"RET");
    BuildSingleLineNetwork(line);
    if (ret) cs.blnStepReturn = true;
  }
}

// Takes the words from the token buffer, so the given line must be the last one tokenised.
// PlaceNetwork later copies text1 to the operand and text2 to the instruction of the output cell.
void LadderConstruction::WriteOutputCell(typBlockCell& cell, int line) {
  const QString& m = ed_.assembler.strTokens[0];
  const QString& op1 = ed_.assembler.strTokens[1];
  if (m == QStringView(u"OUT")) {
    cell.code = C('O');
    cell.text1 = op1;
    // A timer or counter keeps its set value.
    if (op1.startsWith(u'T') || op1.startsWith(u'C')) cell.text2 = ed_.assembler.strTokens[2];
  } else if (m == QStringView(u"SET") || m == QStringView(u"RST") || m == QStringView(u"PLS") || m == QStringView(u"PLF")) {
    cell.code = C('U');
    cell.text1 = op1;
    cell.text2 = m;
  } else {
    // The instruction as a function box holds it: its words separated by
    // single blanks. The list's own padding would otherwise be taken into
    // the box and widened again by every translation.
    cell.code = C('U');
    cell.text2 = LineText(line).split(u' ', Qt::SkipEmptyParts).join(u' ');
  }
}

void LadderConstruction::BuildSingleLineNetwork(int line) {
  ed_.construct.intBlockLevel = 1;
  typBlockLevel& level = LevelAt(1);
  level.height = 1;
  level.outputColumn = 0;
  typBlockCell& cell = Cell(1, 0, 0);
  const QString m = ReadMnemonic(line);
  if (m == QStringView(u"CMT")) {
    cell.code = C('U');
    cell.text2 = QStringLiteral("CMT");
    const QString& text = LineText(line);
    // The comment is cut straight from the line, from character 7 on, so blanks inside it survive;
    // splitting into words as WriteOutputCell does would lose them.
    if (text.size() > 7) cell.text1 = text.mid(7);
  } else {
    WriteOutputCell(cell, line);
  }
}

// --- Block operations ---

void LadderConstruction::OpenSeriesAfterOutputs() {
  // A contact after an output begins a further branch beside that output. In LD X0, OUT Y0, AND
  // X1, OUT Y1 the AND opens an OSB level, which later becomes the row below Y0.
  if (ed_.construct.intBlockLevel > 0 && Top().kind == QStringView(u"OPB_OOO")) RaiseLevel(QStringLiteral("OSB"));
}

void LadderConstruction::BlockLoad(int16_t code, const QString& text) {
  OpenSeriesAfterOutputs();
  if (Failed() || !RaiseLevel(QStringLiteral("LD"))) return;
  typBlockCell& cell = TopCell(0, 0);
  cell.code = code;
  cell.text1 = text;
  Top().width = 1;
}

void LadderConstruction::BlockAnd(int16_t code, const QString& text) {
  // The width is read before a level may be opened. An OPB_OOO level made by outputs has width 0,
  // which is also the column where the new OSB level begins.
  const int w = Top().width;
  OpenSeriesAfterOutputs();
  if (Failed()) return;
  typBlockCell& cell = TopCell(0, w);
  if (Failed()) return;
  // Only the code and text are written, because the cell may already hold the vertical links of
  // the block to its left.
  cell.code = code;
  cell.text1 = text;
  Top().width = static_cast<int16_t>(w + 1);
}

void LadderConstruction::BlockInvert() { BlockAnd(C('I'), QString()); }

// Adds a row below the block, fills it with lines up to the block's width and joins both ends. For
// LD X0, AND X1, OR X2 the width is 2: X2 goes to row 1, column 0, a line to column 1, and the
// links to columns 0 and 2. Column 2 is where the next contact will land.
void LadderConstruction::BlockOr(int16_t code, const QString& text) {
  const int w = Top().width;
  const int r = Top().height;
  typBlockCell& cell = TopCell(r, 0);
  if (Failed()) return;
  cell.code = code;
  cell.text1 = text;
  FillHorizontal(r, 1, w - 1);
  LinkBothEdges(r, w);
  if (Failed()) return;
  Top().height = static_cast<int16_t>(r + 1);
}

void LadderConstruction::BlockAnb() {
  ConstructState& cs = ed_.construct;
  if (cs.intBlockLevel < 2) return FailText(kConstructUnbalanced, kTextLdAnbOrbMismatch, msgbox::OKOnly);
  const int upper = cs.intBlockLevel;
  MergeSeries(Top().width);
  if (Failed()) return;
  --cs.intBlockLevel;
  typBlockLevel& u = LevelAt(upper);
  typBlockLevel& l = Top();
  // Two blocks of width 1 and heights 2 and 1 give one of width 2 and height 2. The emptied level
  // is then cleared for the next load.
  l.width = static_cast<int16_t>(u.width + l.width);
  l.height = std::max(l.height, u.height);
  ClearBlockLevel(upper);
}

void LadderConstruction::BlockOrb() {
  ConstructState& cs = ed_.construct;
  if (cs.intBlockLevel < 2) return FailText(kConstructUnbalanced, kTextLdAnbOrbMismatch, msgbox::OKOnly);
  const int upper = cs.intBlockLevel;
  MergeParallel(Top().width);
  if (Failed()) return;
  --cs.intBlockLevel;
  typBlockLevel& u = LevelAt(upper);
  typBlockLevel& l = Top();
  const int wl = l.width, hl = l.height, wu = u.width;
  // The narrower block is extended with lines in its first row, so that both meet at the same
  // right edge. For LD X0, AND X1, LD X2, ORB a line goes to row 1, column 1, and the links to
  // columns 0 and 2.
  if (wl < wu) {
    FillHorizontal(0, wl, wu - 1);
    l.width = static_cast<int16_t>(wu);
  } else if (wl > wu) {
    FillHorizontal(hl, wu, wl - 1);
  }
  LinkBothEdges(hl, l.width);
  if (Failed()) return;
  l.height = static_cast<int16_t>(hl + u.height);
  ClearBlockLevel(upper);
}

void LadderConstruction::BlockMps() {
  OpenSeriesAfterOutputs();
  if (Failed() || !RaiseLevel(QStringLiteral("OPB_MMM"))) return;
  // MergeParallel appends at the current height, so the stack must start at 0 for its first branch
  // to land in row 0. The second level holds that branch while it is built.
  Top().height = 0;
  RaiseLevel(QStringLiteral("OSB_MPS"));
}

void LadderConstruction::BlockMrd() {
  // Folds the branch before it into the stack. The reduction stops at the OPB_MMM level, which is
  // not complete until the MPP branch has been merged, so the next branch can be opened on top of
  // it.
  ReduceBlocks();
  if (!Failed()) RaiseLevel(QStringLiteral("OSB_MRD"));
}

void LadderConstruction::BlockMpp() {
  ReduceBlocks();
  if (!Failed()) RaiseLevel(QStringLiteral("OSB_MPP"));
}

void LadderConstruction::BlockOutput(int line) {
  // Outputs that follow each other share one level, one per row in column 0, each linked to the
  // one above. The height starts at 0 so that the first takes row 0.
  if (Top().kind != u"OPB_OOO") {
    if (!RaiseLevel(QStringLiteral("OPB_OOO"))) return;
    Top().height = 0;
  }
  const int h = Top().height;
  typBlockCell& cell = TopCell(h, 0);
  if (Failed()) return;
  WriteOutputCell(cell, line);
  if (h > 0) {
    TopCell(h - 1, 0).downLink = 2;
    TopCell(h, 0).upLink = 1;
  }
  Top().height = static_cast<int16_t>(h + 1);
}

// --- Helpers ---

void LadderConstruction::MergeSeries(int n) {
  const int k = ed_.construct.intBlockLevel;
  if (k < 2) return;
  typBlockLevel& upper = LevelAt(k);
  const int o = LevelAt(k - 1).width;
  // The copy ends at column o + n, which must stay inside the work columns.
  if (o + n >= kBlockColumns || n < 0) return Fail(kConstructTooManyContacts, kTooManyContacts, msgbox::Critical);
  for (int i = 0; i < upper.height && !Failed(); ++i) {
    // The column where the blocks meet may carry the right-edge links of the lower block. They are
    // moved into the upper block's first column beforehand, or the copy would wipe them out.
    const typBlockCell& join = Cell(k - 1, i, o);
    if (join.downLink == 2) Cell(k, i, 0).downLink = 2;
    if (join.upLink == 1) Cell(k, i, 0).upLink = 1;
    for (int c = 0; c <= n && !Failed(); ++c) Cell(k - 1, i, o + c) = Cell(k, i, c);
  }
}

void LadderConstruction::MergeParallel(int n) {
  const int k = ed_.construct.intBlockLevel;
  if (k < 2) return;
  typBlockLevel& upper = LevelAt(k);
  const int o = LevelAt(k - 1).height;
  if (o + upper.height > kBlockRows) return FailText(kConstructTooManyRows, kTextLadderErrorNetOnly, msgbox::Exclamation);
  if (n < 0 || n >= kBlockColumns) return Fail(kConstructTooManyContacts, kTooManyContacts, msgbox::Critical);
  for (int i = 0; i < upper.height && !Failed(); ++i)
    for (int c = 0; c <= n && !Failed(); ++c) Cell(k - 1, o + i, c) = Cell(k, i, c);
}

bool LadderConstruction::CanReduceBlock() {
  // Level 1 has nothing beneath it to merge into. An "LD" level is not reducible either, as only
  // ANB or ORB says how it joins.
  if (ed_.construct.intBlockLevel < 2) return false;
  const typBlockLevel& top = Top();
  const QString& kind = top.kind;
  if (kind == QStringView(u"OPB_OOO") || kind == QStringView(u"OSB") || kind == QStringView(u"OSB_MPS") || kind == QStringView(u"OSB_MRD") || kind == QStringView(u"OSB_MPP"))
    return true;
  return kind == QStringView(u"OPB_MMM") && top.completed != 0;
}

void LadderConstruction::ReduceBlocks() {
  while (!Failed() && CanReduceBlock()) ReduceTopBlock();
}

void LadderConstruction::ReduceTopBlock() {
  const QString& kind = Top().kind;
  if (kind == QStringView(u"OPB_OOO") || kind == QStringView(u"OPB_MMM"))
    ReduceSeriesBlock();
  else
    ReduceParallelBlock();
}

void LadderConstruction::ReduceSeriesBlock() {
  ConstructState& cs = ed_.construct;
  const int upper = cs.intBlockLevel;
  MergeSeries(Top().outputColumn);
  if (Failed()) return;
  --cs.intBlockLevel;
  typBlockLevel& u = LevelAt(upper);
  typBlockLevel& l = Top();
  // The outputs move right by the contacts in front of them: an output in column 0 behind two
  // contacts ends up in column 2.
  l.outputColumn = static_cast<int16_t>(u.outputColumn + l.width);
  l.height = std::max(l.height, u.height);
  ClearBlockLevel(upper);
}

void LadderConstruction::ReduceParallelBlock() {
  ConstructState& cs = ed_.construct;
  const int upper = cs.intBlockLevel;
  MergeParallel(Top().outputColumn);
  if (Failed()) return;
  --cs.intBlockLevel;
  typBlockLevel& u = LevelAt(upper);
  typBlockLevel& l = Top();
  const int hl = l.height;
  l.outputColumn = std::max(l.outputColumn, u.outputColumn);
  // The MPS and MRD branches are stacked without links; the last branch ties all of them together
  // at once. Marking the stack complete lets CanReduceBlock merge it into the level below.
  if (u.kind == QStringView(u"OSB_MPP")) {
    l.completed = -1;
    LinkLeftEdge(hl);  // joins all branches of the stack at column 0
  } else if (u.kind == QStringView(u"OSB") && hl > 0) {
    TopCell(hl - 1, 0).downLink = 2;
    TopCell(hl, 0).upLink = 1;
  }
  if (Failed()) return;
  l.height = static_cast<int16_t>(hl + u.height);
  ClearBlockLevel(upper);
}

void LadderConstruction::FillHorizontal(int r, int from, int to) {
  for (int c = from; c <= to && !Failed(); ++c) TopCell(r, c).code = C('H');
}

// Links rows 0 to r downwards and upwards in column 0 and in column c, the column just behind the
// block. A link is stored on both of its cells, 2 below the upper one and 1 above the lower one.
void LadderConstruction::LinkBothEdges(int r, int c) {
  for (int i = 0; i <= r && !Failed(); ++i) {
    if (i < r) {
      TopCell(i, 0).downLink = 2;
      TopCell(i, c).downLink = 2;
    }
    if (i > 0) {
      TopCell(i, 0).upLink = 1;
      TopCell(i, c).upLink = 1;
    }
  }
}

void LadderConstruction::LinkLeftEdge(int r) {
  if (r <= 0) return;
  for (int i = 0; i <= r && !Failed(); ++i) {
    if (i < r) TopCell(i, 0).downLink = 2;
    if (i > 0) TopCell(i, 0).upLink = 1;
  }
}

// ---------------------------------------------------------------------------
// Placement

bool LadderConstruction::GridCellOk(int column, int row) {
  // The row must lie inside the grid and also within kLadderRowLimit.
  if (IsLadderCell(column, row) && row <= kLadderRowLimit) return true;
  FailText(kConstructGridFull, kTextOverRange, msgbox::Exclamation);
  return false;
}

// Moves the output of each row to column c and fills the way there with lines, so that all rows
// with an output fold equally often. With c at 12, an output in column 10 moves to 12 and leaves
// lines in 10 and 11.
void LadderConstruction::AlignOutputs(int c) {
  typBlockLevel& level = LevelAt(1);
  if (c >= kBlockColumns) return Fail(kConstructTooManyContacts, kTooManyContacts, msgbox::Critical);
  for (int r = 0; r < level.height && !Failed(); ++r) {
    int j = -1;
    for (int k = std::min<int>(level.outputColumn, kBlockColumns - 1); k >= 0; --k) {
      const typBlockCell& cell = Cell(1, r, k);
      if (cell.code == C('O') || cell.code == C('U')) {
        j = k;
        break;
      }
    }
    if (j < 0 || j == c) continue;
    const typBlockCell found = Cell(1, r, j);
    typBlockCell& target = Cell(1, r, c);
    target = found;
    target.upLink = 0;
    target.downLink = 0;
    if (j < c) {
      for (int k = j; k < c; ++k) {
        typBlockCell& fill = Cell(1, r, k);
        fill = typBlockCell{};
        fill.code = C('H');
      }
      // The output's vertical links stay where its row joined the others.
      Cell(1, r, j).downLink = found.downLink;
      Cell(1, r, j).upLink = found.upLink;
    }
  }
  level.outputColumn = static_cast<int16_t>(c);
}

void LadderConstruction::ShiftRowRight(int r, int c, int n) {
  typBlockLevel& level = LevelAt(1);
  // The row's last used column (an element or a link).
  int last = -1;
  for (int k = kBlockColumns - 1; k >= c; --k) {
    const typBlockCell* cell = level.Find(r, k);
    if (cell && (cell->code != 0 || cell->upLink != 0 || cell->downLink != 0 || !cell->text1.isEmpty() ||
                 !cell->text2.isEmpty())) {
      last = k;
      break;
    }
  }
  if (last + n >= kBlockColumns) return Fail(kConstructTooManyContacts, kTooManyContacts, msgbox::Critical);
  // Copied from the right end backwards, because the ranges overlap and going forwards would
  // overwrite cells not yet moved.
  for (int k = last; k >= c; --k) Cell(1, r, k + n) = Cell(1, r, k);
  for (int k = c; k < c + n; ++k) {
    typBlockCell& gap = Cell(1, r, k);
    gap = typBlockCell{};
    // A line that reached the gap runs through it.
    if (k > 0 && Cell(1, r, k - 1).code != 0) gap.code = C('H');
  }
  // The level's output column must follow the longest row, as it bounds both the boundary search
  // and the placement.
  for (int k = last + n; k > level.outputColumn; --k) {
    if (Cell(1, r, k).code != 0) {
      level.outputColumn = static_cast<int16_t>(k);
      break;
    }
  }
}

void LadderConstruction::ShiftCompareContact(int row, int column, int count) {
  // Every row joined to the contact's row by a vertical link at or right of
  // the contact moves with it, from the column where its link arrives; each
  // row moves once, from the leftmost such column.
  typBlockLevel& level = LevelAt(1);
  const int h = level.height;
  std::vector<int> start(static_cast<size_t>(h), INT_MAX);
  std::vector<int> work{row};
  start[static_cast<size_t>(row)] = column;
  while (!work.empty()) {
    const int r = work.back();
    work.pop_back();
    // Spreads along the links like a flood fill. A row is queued again when a link reaches it
    // further left than before, and since its start column can only fall, the loop ends.
    for (int k = start[static_cast<size_t>(r)]; k < kBlockColumns; ++k) {
      const typBlockCell* cell = level.Find(r, k);
      if (!cell) break;
      if (cell->upLink == 1 && r > 0 && k < start[static_cast<size_t>(r - 1)]) {
        start[static_cast<size_t>(r - 1)] = k;
        work.push_back(r - 1);
      }
      if (cell->downLink == 2 && r + 1 < h && k < start[static_cast<size_t>(r + 1)]) {
        start[static_cast<size_t>(r + 1)] = k;
        work.push_back(r + 1);
      }
    }
  }
  for (int r = 0; r < h && !Failed(); ++r)
    if (start[static_cast<size_t>(r)] != INT_MAX) ShiftRowRight(r, start[static_cast<size_t>(r)], count);
}

void LadderConstruction::AlignCompareContacts() {
  typBlockLevel& level = LevelAt(1);
  const int f = ed_.construct.intStepColumns;
  // Compare contacts only need moving when the network is folded.
  if (level.outputColumn + f <= kLadderColumns) return;
  // Columns per segment: the first holds work columns 0 .. 9 - F, every
  // further one 9 - F columns (its first contact column holds the tag).
  const int segment = kLadderColumns - 1 - f;
  if (segment <= 0) return Fail(kConstructTooManyContacts, kTooManyContacts, msgbox::Critical);
  const int height = level.height;
  // Moving a row can bring a contact of an earlier row onto a boundary:
  // repeat until a pass moves nothing (each move makes a row wider, which
  // the column bound ends).
  for (bool moved = true; moved && !Failed();) {
    moved = false;
    for (int r = 0; r < height && !Failed(); ++r) {
      for (int b = segment; b <= level.outputColumn && !Failed(); b += segment) {
        const typBlockCell* cell = level.Find(r, b);
        if (!cell) break;
        bool cut = false;
        // Column b is the last of its segment, so a compare is split when it has more cells after
        // b. The second operand cell ends a 16-bit compare but not a 32-bit one, so in that case
        // the head two columns back decides.
        if (cell->code == kCellCompareHead || cell->code == kCellCompareFirst ||
            cell->code == kCellCompareFirst + 2) {
          cut = true;
        } else if (cell->code == kCellCompareFirst + 1) {
          const typBlockCell* head = level.Find(r, b - 2);
          cut = head && head->text1.startsWith(u'D');  // a 32-bit compare goes on past b
        }
        if (!cut) continue;
        // The shift puts the head just behind the boundary. With b at 9 and the head in column 8,
        // n becomes 2 and the head moves to column 10, the first of the next segment.
        int n = 0, h = b - 4;
        for (int k = b; k >= std::max(b - 3, 0); --k) {
          ++n;
          const typBlockCell* c = level.Find(r, k);
          if (c && c->code == kCellCompareHead) {
            h = k;
            break;
          }
        }
        if (h < 0) continue;
        ShiftCompareContact(r, h, n);
        moved = true;
      }
    }
  }
}

void LadderConstruction::PreparePlacement() {
  AlignCompareContacts();
  if (Failed()) return;
  const typBlockLevel& level = LevelAt(1);
  const int f = ed_.construct.intStepColumns;
  // Adding the step columns here makes the later test in PlaceNetwork come out right, as it looks
  // at the output column alone. With outputs in column 9 and two step contacts they move to 11,
  // which is beyond the ten contact columns, and the network folds.
  if (level.outputColumn + f > kLadderColumns) AlignOutputs(level.outputColumn + f);
}

void LadderConstruction::LinkStepBus() {
  ConstructState& cs = ed_.construct;
  const int f = cs.intStepColumns;
  // The first network of a step stands in the bus row itself and needs no link. Later ones are
  // joined to the row of the network before, in the column right behind the step contacts.
  if (cs.intConstructRow - cs.intStepBusRow < 1) return;
  for (int row = cs.intStepBusRow; row <= cs.intConstructRow; ++row) {
    if (!GridCellOk(f, row)) return;
    typLadderCell& cell = ed_.ladder.udtContactCells[f][row];
    if (row < cs.intConstructRow) cell.downLink = 2;
    if (row > cs.intStepBusRow) cell.upLink = 1;
  }
  cs.intStepBusRow = cs.intConstructRow;
}

void LadderConstruction::PlaceNetwork() {
  ConstructState& cs = ed_.construct;
  PreparePlacement();
  if (Failed()) return;
  const typBlockLevel& level = LevelAt(1);
  const int h = level.height;
  const int o = level.outputColumn;
  const int f = cs.intStepColumns;
  const int base = cs.intConstructRow;
  const bool folding = o > kLadderColumns;
  if (folding && f >= kLadderColumns - 1) return Fail(kConstructTooManyContacts, kTooManyContacts, msgbox::Critical);

  // The most folds a row can take: every row reads at most columns 0..O.
  int folds = 0;
  if (folding) {
    // Counts as the copy loop below does: after a fold the count restarts at 1, since the tag
    // takes the first column. With no step contacts the folds come at work columns 10 and 19.
    for (int j = 0, e = 0; j <= o; ++j, ++e)
      if (e + f == kLadderColumns) {
        ++folds;
        e = 1;
      }
  }
  // Checked for the whole network before a cell is written. Each fold needs as many rows as the
  // network is high: height 2 with one fold takes 4 rows.
  if (base + h * (folds + 1) - 1 > kLadderRowLimit) return FailText(kConstructGridFull, kTextOverRange, msgbox::Exclamation);

  auto& contacts = ed_.ladder.udtContactCells;
  auto& outputs = ed_.ladder.udtOcfCells;
  int greatestFold = 0;
  for (int i = 0; i < h && !Failed(); ++i) {
    int foldLimit = kLadderColumns, e = 0, fold = 0;
    for (int j = 0; j <= o && !Failed(); ++j) {
      if (folding && e + f == kLadderColumns) {
        const typBlockCell* before = level.Find(i, j - 1);
        // The tag number is taken for each folded row, but the tag counts as connected only if the
        // work cell before the fold holds something.
        PutJumpTagCell(ed_, base + i + fold * h, h, before && !before->IsEmpty(), f);
        foldLimit += 9;
        e = 1;
        ++fold;
      }
      const int row = base + i + fold * h;
      const int col = e + f;
      const typBlockCell* cell = level.Find(i, j);
      if (!cell) break;
      const int16_t code = cell->code;
      if (IsContactCode(code) || code == C('H') || code == C('I')) {
        if (!GridCellOk(col, row)) break;
        typLadderCell& target = contacts[col][row];
        target.code = code;
        target.upLink = cell->upLink;
        target.downLink = cell->downLink;
        if (IsContactCode(code)) target.component = cell->text1;
      } else if (code == C('O') || code == C('U')) {
        if (!GridCellOk(std::min(col, kLadderColumns - 1), row)) break;
        typLadderRow& out = outputs[row];
        // The output falls inside the contact columns: its links stay in its own column, and lines
        // run from there to the right edge, because outputs live in a separate column of the grid.
        if (col < foldLimit && col < kLadderColumns) {
          contacts[col][row].upLink = cell->upLink;
          contacts[col][row].downLink = cell->downLink;
          for (int k = col; k < kLadderColumns; ++k) {
            contacts[k][row].code = C('H');
            contacts[k][row].component.clear();
          }
        } else {
          out.upLink = cell->upLink;
          out.downLink = cell->downLink;
        }
        out.code = code;
        out.operand = cell->text1;
        out.instruction = cell->text2;
        break;  // the rest of the work row is not read
      } else if (code == 0) {
        // A cell without an element can still be part of a vertical line, for example the right
        // edge of a parallel block, so its links are copied on their own.
        if (cell->upLink || cell->downLink) {
          if (col < foldLimit && col < kLadderColumns) {
            if (!GridCellOk(col, row)) break;
            contacts[col][row].upLink = cell->upLink;
            contacts[col][row].downLink = cell->downLink;
          } else {
            if (!GridCellOk(0, row)) break;
            outputs[row].upLink = cell->upLink;
            outputs[row].downLink = cell->downLink;
          }
        }
      }
      ++e;
    }
    greatestFold = std::max(greatestFold, fold);
  }
  if (Failed()) return;
  // Must run before intConstructRow moves on, because the bus is drawn down to the first row of
  // this network. It also comes before a RET ends the step, so the RET still hangs on the bus.
  if (cs.blnStepOpen) LinkStepBus();
  if (Failed()) return;
  if (cs.blnStepReturn) {
    cs.blnStepReturn = false;
    cs.blnStepOpen = false;
    cs.intStepColumns = 0;
  }
  // All rows of the network move down together by the greatest number of folds, so the next
  // network starts below the last folded part.
  cs.intConstructRow = static_cast<int16_t>(base + h * (greatestFold + 1));
}

// ---------------------------------------------------------------------------
// The network loop

void LadderConstruction::ConstructNetworks(bool withStepTexts) {
  ConstructState& cs = ed_.construct;
  ClearLadderGrid(ed_, withStepTexts);
  ResetBlockLevels();
  cs.intConstructRow = 0;
  cs.intConstructError = 0;
  // A construction that stopped on an error leaves no step state behind.
  cs.blnStepOpen = false;
  cs.blnStepReturn = false;
  cs.intStepColumns = 0;
  cs.intStepBusRow = 0;

  lineClasses_.assign(ed_.prog.strILLines.size(), int8_t{-1});
  int first = 0;
  int next = FindNetworkEnd(0);  // line 0 is examined even when empty
  if (Failed()) return;
  for (;;) {
    BuildNetwork(first, next);
    if (Failed()) return;
    PlaceNetwork();
    if (Failed()) return;
    // Every level the network used is clear again for the next one (a list
    // that ends with LD blocks still open leaves them filled).
    for (int k = 1; k <= maxLevelUsed_; ++k) ClearBlockLevel(k);
    maxLevelUsed_ = 0;
    first = next;
    if (IsLineEmpty(first)) break;
    next = FindNetworkEnd(first);
    if (Failed()) return;
    // A network has to take at least one line, otherwise the loop would build the same one
    // forever.
    if (next <= first) return FailText(kConstructBadStart, kTextNotFirstInstruction, msgbox::Exclamation);
  }

  cs.blnStepOpen = false;
  cs.intStepColumns = 0;
  const int rowsPerScreen = ed_.start.intRowsPerScreen;
  // Beyond one screen a spare row is added below the last network: with 20 rows per screen, 30
  // used rows give 31, while 12 used rows still give 20.
  const int length = cs.intConstructRow > rowsPerScreen ? cs.intConstructRow + 1 : rowsPerScreen;
  ed_.ladder.intLadderLength = static_cast<int16_t>(std::clamp(length, 0, kLadderRows));
  // Parallel branches drawn from the power rail lose their links there.
  for (int row = 0; row < ed_.ladder.intLadderLength; ++row) {
    typLadderCell& cell = ed_.ladder.udtContactCells[0][row];
    cell.upLink = 0;
    cell.downLink = 0;
  }
}

void ConstructLadder(Editor& ed, bool withStepTexts) {
  ed.construct.intNextJumpTagNo = 0;  // the rebuilt ladder numbers its tags from 0
  LadderConstruction construction(ed);
  construction.ConstructNetworks(withStepTexts);
}

bool IsRowEmpty(const Editor& ed, int row) {
  // A row outside the grid is not reported as empty. Only the element codes are looked at, so a
  // row that holds nothing but vertical links counts as empty.
  if (!IsLadderRow(row)) return false;
  for (int c = 0; c < kLadderColumns; ++c)
    if (ed.ladder.udtContactCells[c][row].code != 0) return false;
  return ed.ladder.udtOcfCells[row].code == 0;
}

// Writes the two ends of a fold under one number: the output cell of the row and the contact cell
// the given height below. With row 4, height 2, column 0 and number 3, the output of row 4 and the
// first contact cell of row 6 both hold "3".
void PutJumpTagCell(Editor& ed, int row, int height, bool connected, int column) {
  const int16_t code = connected ? C('J') : C('j');
  const QString number = QString::number(ed.construct.intNextJumpTagNo);
  // The number is used up even if one of the cells lies outside the grid.
  ++ed.construct.intNextJumpTagNo;
  if (IsLadderRow(row)) {
    typLadderRow& out = ed.ladder.udtOcfCells[row];
    out.code = code;
    out.operand = number;
    out.instruction.clear();
  }
  if (IsLadderCell(column, row + height)) {
    typLadderCell& cell = ed.ladder.udtContactCells[column][row + height];
    cell.code = code;
    cell.component = number;
  }
}
