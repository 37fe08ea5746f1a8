/*
 * Checks the ladder program as a whole and stops at the first check that fails. CollectSyntaxRows
 * gathers the filled output cells in row order, taking mnemonics and function numbers from a cache
 * that ed.translate keeps between runs. The checks then walk that list and share its tables: the
 * label check records rows by pointer number, the input check reads the interrupt entries, and the
 * jump check overwrites the P entries, so their order in CheckProgramSyntax matters.
 * CheckProgramStructure and CheckSubroutines also read the contact grid to find step rows.
 */
#include "editor/translate/syntaxcheck.h"

#include <QHash>
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/gridcells.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/jumptags.h"
#include "editor/core/textids.h"
#include "editor/instructions/appcheck.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tokentests.h"
#include "editor/translate/stepladder.h"
#include "editor/translate/translate.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

namespace {

constexpr int kMaxPointer = 255;
constexpr int kMaxInterrupt = 900;
constexpr int kMaxHighSpeedInput = 8;

void Warn(const QString& text) { ShowMessage(text, msgbox::Exclamation); }

// Row 0 is also the value CheckProgramSyntax starts with, so only the returned false tells that a
// check failed.
void FailAt(Editor& ed, int row) { ed.translate.intSyntaxErrorRow = static_cast<int16_t>(row); }

QString Rows(int row) { return QString::number(row); }

int RowCount(const Editor& ed) { return std::clamp<int>(ed.ladder.intLadderLength, 0, kLadderRows); }

int16_t Cell(const Editor& ed, int column, int row) {
  if (!IsLadderRow(row) || column < 0 || column >= kLadderColumns) return 0;
  return ed.ladder.udtContactCells[column][row].code;
}

bool CellUp(const Editor& ed, int column, int row) {
  if (!IsLadderRow(row) || column < 0) return false;
  if (column >= kLadderColumns) return ed.ladder.udtOcfCells[row].upLink != 0;
  return ed.ladder.udtContactCells[column][row].upLink != 0;
}

// A label text: the letter followed by digits only.
bool IsLabel(const QString& text, QChar letter) { return text.startsWith(letter) && IsDigitsAfterFirst(text); }

// The whole-number value of a text from its second character on (X1 gives
// 1, P10Z0 gives 10), clamped to the Long range.
int64_t ValueAfterFirst(const QString& text) {
  const double v = vb::Val(text.mid(1));
  return static_cast<int64_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

SyntaxOp OpOf(const QString& m) {
  static const QHash<QString, SyntaxOp> kOps = {
      {QStringLiteral("MC"), kOpMC},     {QStringLiteral("MCR"), kOpMCR},     {QStringLiteral("IRET"), kOpIRET},
      {QStringLiteral("SRET"), kOpSRET}, {QStringLiteral("FOR"), kOpFOR},     {QStringLiteral("NEXT"), kOpNEXT},
      {QStringLiteral("FEND"), kOpFEND}, {QStringLiteral("END"), kOpEND},     {QStringLiteral("RET"), kOpRET},
      {QStringLiteral("CJ"), kOpCJ},     {QStringLiteral("CJP"), kOpCJP},     {QStringLiteral("CALL"), kOpCALL},
      {QStringLiteral("CALLP"), kOpCALLP}, {QStringLiteral("SPD"), kOpSPD}};
  if (m.size() > 5 || m.isEmpty()) return kOpOther;
  return kOps.value(m, kOpOther);
}

// A table index taken from an operand that lies outside the table: an
// error of the program like the others.
bool OutOfRange(Editor& ed, int row, int text, const QString& operand) {
  Warn(GetResText(text) + QStringLiteral(" (") + operand + u')');
  FailAt(ed, row);
  return false;
}

bool CheckInterruptPairs(Editor& ed, SyntaxTables& t, int n, int row) {
  // Each even number here pairs with the next odd one, and only one of the two may be used: I100
  // looks up entry 101, I101 entry 100. The hundreds digit picks the message, 6001 for both.
  static constexpr int kEdges[] = {0, 1, 100, 101, 200, 201, 300, 301, 400, 401, 500, 501};
  if (std::find(std::begin(kEdges), std::end(kEdges), n) != std::end(kEdges)) {
    const int partner = n % 2 == 0 ? n + 1 : n - 1;
    if (t.strILabelRows[partner].isEmpty()) return true;
    Warn(GetResText(6000 + n / 100) + QStringLiteral(" I") + QString::number(partner) + GetResText(kTextAt) +
         t.strILabelRows[partner] + GetResText(kTextRowUsed));
    FailAt(ed, row);
    return false;
  }
  // In these hundreds a label is refused when any entry from 10 to 99 of its hundred is taken.
  // Example: with I620 recorded, I650 searches 610 to 699, finds 620 and fails.
  const int g = n / 100;
  if ((g == 6 || g == 7 || g == 8) && n % 100 != 0) {
    for (int k = g * 100 + 10; k <= g * 100 + 99; ++k) {
      if (t.strILabelRows[k].isEmpty()) continue;
      Warn(GetResText(6000 + g) + QStringLiteral(" I") + QString::number(k) + GetResText(kTextAt) + t.strILabelRows[k] +
           GetResText(kTextRowUsed));
      FailAt(ed, row);
      return false;
    }
  }
  return true;
}

bool ClaimInput(Editor& ed, SyntaxTables& t, int row, int input) {
  // An empty entry means the input is free; otherwise it holds the claiming row as text for the
  // message. The caller must keep input within the table.
  QString& entry = t.strHighSpeedInputRows[input];
  if (!entry.isEmpty()) {
    Warn(GetResText(kTextHighSpeedInputsMultiple) + QStringLiteral(" X") + QString::number(input) + GetResText(kTextAt) + entry +
         GetResText(kTextRowUsed));
    FailAt(ed, row);
    return false;
  }
  entry = Rows(row);
  return true;
}

bool ClaimHighSpeedInputs(Editor& ed, SyntaxTables& t, int row, int a, int b, int c, int d) {
  // The first input is claimed even when it is 0, while 0 in the later places means none; X0 can
  // thus only stand first.
  if (!ClaimInput(ed, t, row, a)) return false;
  for (int input : {b, c, d})
    if (input != 0 && !ClaimInput(ed, t, row, input)) return false;
  return true;
}

// Inputs that the high-speed counters C235..C255 claim.
struct CounterInputs {
  int8_t a, b, c, d;
};
constexpr CounterInputs kCounterInputs[21] = {
    {0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, {4, 0, 0, 0}, {5, 0, 0, 0},  // C235..C240
    {0, 1, 0, 0}, {2, 3, 0, 0}, {4, 5, 0, 0},                                            // C241..C243
    {0, 1, 6, 0}, {2, 3, 7, 0},                                                          // C244, C245
    {0, 1, 0, 0}, {0, 1, 2, 0}, {3, 4, 5, 0}, {0, 1, 2, 6}, {3, 4, 5, 7},                // C246..C250
    {0, 1, 0, 0}, {0, 1, 2, 0}, {3, 4, 5, 0}, {0, 1, 2, 6}, {3, 4, 5, 7},                // C251..C255
};

// A row may stand inside a step block if it is a comment, another step, a jump tag or has an empty
// first cell. CheckProgramStructure takes any other row as a sign that RET is missing.
bool IsStepBlockRowKind(const Editor& ed, int row) {
  const int16_t first = Cell(ed, 0, row);
  return IsNetCommentRow(ed, row) || first == kCellStep || IsJumpTagCell(ed, row, 0) || first == 0;
}

bool CheckStlBeforeRet(const Editor& ed, int row) {
  int i = 0;
  while (i < kLadderColumns && Cell(ed, i, row) == 0) ++i;
  bool ok = true;
  if (i == 0) {
    ok = Cell(ed, 0, row) == kCellStep;
  } else {
    // The row is fed from above, so the cells to the left are judged in the row the links lead to.
    // With no contact filled, i is kLadderColumns and the climb starts at the output cell.
    const int a = FollowLinksUp(ed, i, row);
    for (int c = i - 1; c >= 0 && ok; --c) ok = Cell(ed, c, a) == kCellStep || Cell(ed, c, a) == kCellLine;
  }
  if (!ok) Warn(GetResText(kTextStlBeforeRet));
  return ok;
}

}  // namespace

// Mnemonic, first operand and function number of a function-box text, for
// the model they were looked up for. The entries stay where they are while
// the cache lives (the rows of a run point at them); each grid row remembers
// the text it held and its entry, so that an unchanged row (the same shared
// text, which the memory keeps alive and so unchanged) needs no look-up.
// The tables of the checks are kept for the next run.
struct SyntaxTokenCache {
  // op belongs to the first token and textOp to the whole text: CJ P1 has op kOpCJ but textOp
  // kOpOther, while SRET alone has the same value in both.
  struct Tokens {
    QString tok0, tok1;
    // Stays -1 when no look-up is made, as for labels and CMT; CheckProgramStructure handles
    // labels under that number.
    int16_t funNo = -1;
    uint8_t op = kOpOther, textOp = kOpOther;
    bool pLabel = false, iLabel = false, pointerLabel = false, tok0PLabel = false, tok0ILabel = false;
  };
  struct RowMemo {
    QString text;
    const Tokens* tokens = nullptr;  // a box's entry; nullptr for other cells
    int16_t code = -1;               // the cell code the memo is for; -1 none
    uint8_t textOp = kOpOther;       // other cells: OpOf and IsPointerLabel of the text
    bool pointerLabel = false;
  };
  int32_t model = -1;
  // An unordered_map keeps the address of an element when it grows, which the token pointers in
  // rows and in the collected entries rely on; a container that moves its elements would leave
  // them dangling.
  std::unordered_map<QString, Tokens> texts;
  std::vector<RowMemo> rows;
  SyntaxTables tables;
};

namespace {

// The cache for the current model, made anew when the model changed or the
// texts grew beyond reason.
std::shared_ptr<SyntaxTokenCache> SyntaxCache(Editor& ed) {
  auto& cache = ed.translate.syntaxTokens;
  if (!cache || cache->model != ed.model.lngPlcType || cache->texts.size() > 20000) {
    cache = std::make_shared<SyntaxTokenCache>();
    cache->model = ed.model.lngPlcType;
  }
  return cache;
}

}  // namespace

// Climbs the links of each column on the way left, so the climbs add up: from row 5, a link up in
// column 4 and then, on row 4, one in column 2 lead to row 3. The cell codes are not looked at.
int16_t FollowLinksUp(const Editor& ed, int column, int row) {
  for (int c = column; c >= 0; --c) {
    while (row >= 0 && CellUp(ed, c, row)) --row;
    if (row < 0) row = 0;
  }
  return static_cast<int16_t>(row);
}

bool OutputHasCondition(const Editor& ed, int row) {
  // Goes left from the last contact column, climbing the links of each column first, and tests
  // cells 8 down to 1 on the row reached. Column 0 is left out; lines all the way mean that the
  // output has no condition.
  int c = kLadderColumns - 1;
  int r = row;
  for (;;) {
    while (r > 0 && CellUp(ed, c, r)) --r;
    --c;
    if (Cell(ed, c, r) != kCellLine) return true;
    if (c <= 1) return false;
  }
}

void CollectSyntaxRows(Editor& ed, SyntaxTables& t) {
  // The tables are reused from the last run, so old rows would show up as duplicates if they
  // stayed.
  for (auto& e : t.strPLabelRows) e.clear();
  for (auto& e : t.strILabelRows) e.clear();
  for (auto& e : t.strHighSpeedInputRows) e.clear();
  t.outputs.clear();
  const std::shared_ptr<SyntaxTokenCache> cache = SyntaxCache(ed);
  // The function-number look-up reports unknown mnemonics through the
  // error pair; the check keeps the pair as the assembly left it.
  const int16_t asmError = ed.assembly.intAsmError;
  const QString asmText = ed.assembly.strAsmError;
  const int rows = RowCount(ed);
  t.outputs.reserve(static_cast<size_t>(std::max(rows, 0)));
  if (cache->rows.size() < static_cast<size_t>(std::max(rows, 0))) cache->rows.resize(static_cast<size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    const typLadderRow& o = ed.ladder.udtOcfCells[r];
    // Entries are appended in ascending row order; CheckProgramStructure and CheckSubroutines step
    // through the list alongside the grid and depend on it.
    if (o.code == 0 && o.instruction.isEmpty()) continue;
    SyntaxRow& s = t.outputs.emplace_back();
    s.row = static_cast<int16_t>(r);
    s.code = o.code;
    // Points into the ladder grid, so the collected entries hold only while these cells are left
    // unchanged.
    s.text = &o.instruction;
    s.operand = &o.operand;
    SyntaxTokenCache::RowMemo& memo = cache->rows[static_cast<size_t>(r)];
    // Compares the address of the shared text, not its characters. An equal text in another buffer
    // counts as changed, which costs a look-up but gives the same result.
    const bool same = memo.code == o.code && memo.text.constData() == o.instruction.constData() &&
                      memo.text.size() == o.instruction.size();
    if (o.code == kCellBox) {
      const SyntaxTokenCache::Tokens* k = memo.tokens;
      if (!k || !same) {
        auto it = cache->texts.find(o.instruction);
        if (it == cache->texts.end()) {
          SyntaxTokenCache::Tokens n;
          TokenizeILLine(ed, o.instruction);
          n.tok0 = ed.assembler.strTokens[0];
          n.tok1 = ed.assembler.strTokens[1];
          if (!n.tok0.isEmpty() && !IsPointerLabel(n.tok0) && n.tok0 != QLatin1String("CMT"))
            n.funNo = GetFunctionNumber(ed, n.tok0);
          n.op = OpOf(n.tok0);
          n.textOp = OpOf(o.instruction);
          n.pLabel = IsLabel(o.instruction, u'P');
          n.iLabel = IsLabel(o.instruction, u'I');
          n.pointerLabel = IsPointerLabel(o.instruction);
          n.tok0PLabel = IsLabel(n.tok0, u'P');
          n.tok0ILabel = IsLabel(n.tok0, u'I');
          it = cache->texts.emplace(o.instruction, std::move(n)).first;
        }
        k = &it->second;
        memo.text = o.instruction;
        memo.code = o.code;
        memo.tokens = k;
      }
      s.tok0 = &k->tok0;
      s.tok1 = &k->tok1;
      s.funNo = k->funNo;
      s.op = k->op;
      s.textOp = k->textOp;
      s.pLabel = k->pLabel;
      s.iLabel = k->iLabel;
      s.pointerLabel = k->pointerLabel;
      s.tok0PLabel = k->tok0PLabel;
      s.tok0ILabel = k->tok0ILabel;
    } else {
      // Other cells get only textOp and pointerLabel, which CheckSubroutines reads for every kind
      // of cell. The tokens and funNo are not filled in, so a check must test for kCellBox before
      // using them.
      if (!same) {
        memo.text = o.instruction;
        memo.code = o.code;
        memo.tokens = nullptr;
        memo.textOp = OpOf(o.instruction);
        memo.pointerLabel = IsPointerLabel(o.instruction);
      }
      s.textOp = memo.textOp;
      s.pointerLabel = memo.pointerLabel;
    }
  }
  ed.assembly.intAsmError = asmError;
  ed.assembly.strAsmError = asmText;
}

bool CheckPointerLabels(Editor& ed, SyntaxTables& t) {
  // P labels.
  for (const SyntaxRow& s : t.outputs) {
    if (s.code != kCellBox || !s.pLabel) continue;
    const int n = TextToInteger(s.text->mid(1));
    if (n < 0 || n > kMaxPointer) return OutOfRange(ed, s.row, kPointerRangeText, *s.text);
    if (!t.strPLabelRows[n].isEmpty()) {
      Warn(GetResText(kTextPPointersMultipleUsed) + *s.text + GetResText(kTextAt) + t.strPLabelRows[n] + GetResText(kTextRowUsed));
      FailAt(ed, s.row);
      return false;
    }
    t.strPLabelRows[n] = Rows(s.row);
  }
  // I labels.
  for (const SyntaxRow& s : t.outputs) {
    if (s.code != kCellBox || !s.iLabel) continue;
    const int n = TextToInteger(s.text->mid(1));
    if (n < 0 || n > kMaxInterrupt) return OutOfRange(ed, s.row, kInterruptRangeText, *s.text);
    if (!t.strILabelRows[n].isEmpty()) {
      Warn(GetResText(kTextPointersMultipleUsed) + *s.text + GetResText(kTextAt) + t.strILabelRows[n] + GetResText(kTextRowUsed));
      FailAt(ed, s.row);
      return false;
    }
    // Must come before the entry is stored, otherwise I650 would find itself in the search of its
    // own hundred.
    if (!CheckInterruptPairs(ed, t, n, s.row)) return false;
    t.strILabelRows[n] = Rows(s.row);
  }
  return true;
}

bool CheckHighSpeedInputs(Editor& ed, SyntaxTables& t) {
  // I0 or I1 claims input 0, I100 or I101 input 1, and so on up to input 5. CheckInterruptPairs
  // has already refused both labels of a pair, so the second line never overwrites the first.
  for (int k = 0; k <= 5; ++k) {
    if (!t.strILabelRows[100 * k].isEmpty()) t.strHighSpeedInputRows[k] = t.strILabelRows[100 * k];
    if (!t.strILabelRows[100 * k + 1].isEmpty()) t.strHighSpeedInputRows[k] = t.strILabelRows[100 * k + 1];
  }
  for (const SyntaxRow& s : t.outputs) {
    if (s.code == kCellCoil && s.operand->startsWith(u'C')) {
      const int n = TextToInteger(s.operand->mid(1));
      if (n < 235 || n > 255) continue;
      // C246 takes entry 11, {0, 1, 0, 0}, and so claims X0 and X1.
      const CounterInputs& c = kCounterInputs[n - 235];
      if (!ClaimHighSpeedInputs(ed, t, s.row, c.a, c.b, c.c, c.d)) return false;
    } else if (s.code == kCellBox && s.op == kOpSPD) {
      const int64_t input = ValueAfterFirst(*s.tok1);
      if (input < 0 || input > kMaxHighSpeedInput) return OutOfRange(ed, s.row, kInputRangeText, *s.tok1);
      if (!ClaimHighSpeedInputs(ed, t, s.row, static_cast<int>(input), 0, 0, 0)) return false;
    }
  }
  return true;
}

bool CheckJumpTargets(Editor& ed, SyntaxTables& t) {
  bool indexed = false;
  const bool kw = ed.model.lngPlcType == kModelKW;
  for (const SyntaxRow& s : t.outputs) {
    if (s.code != kCellBox) continue;
    const bool jump = s.op == kOpCJ || s.op == kOpCJP;
    const bool call = s.op == kOpCALL || s.op == kOpCALLP;
    if (!jump && !call) continue;
    // An indexed pointer such as P10Z0 can reach labels that no box names, so a single one
    // switches off the search for unreferenced labels below.
    if (HasIndexSuffix(*s.tok1)) indexed = true;
    const int n = TextToInteger(s.tok1->mid(1));
    if (n < 0 || n > kMaxPointer) return OutOfRange(ed, s.row, kPointerRangeText, *s.tok1);
    // P255, and on kModelKW also P63, may be used without a label in the program.
    if (!t.strPLabelRows[n].isEmpty() || n == 255 || (n == 63 && kw)) {
      // Replaces the row by a mark, so entries without an underscore after the loop are labels
      // that nothing refers to. A second jump to the same number still finds the entry filled.
      t.strPLabelRows[n] = jump ? QStringLiteral("_CJ") : QStringLiteral("_CALL");
      continue;
    }
    Warn(GetResText(kTextPPointersUndefined) + GetResText(kTextAt) + Rows(s.row) + GetResText(kTextRowPointer) + *s.tok1 + GetResText(kTextUndefinedYet));
    FailAt(ed, s.row);
    return false;
  }
  if (indexed) return true;
  for (int n = 0; n <= kMaxPointer; ++n) {
    const QString& entry = t.strPLabelRows[n];
    if (entry.isEmpty() || entry.startsWith(u'_')) continue;
    const QString text = GetResText(kTextPPointersUnreference) + GetResText(kTextAt) + entry + GetResText(kTextRowPointer) + u'P' + QString::number(n) +
                         GetResText(kTextUnreferenceContinueCompile);
    // Only a No fails the check; otherwise the loop goes on and asks about the next such label.
    if (ShowMessage(text, msgbox::Exclamation | msgbox::YesNo) == msgbox::No) {
      FailAt(ed, entry.toInt());
      return false;
    }
  }
  return true;
}

bool CheckMasterControl(Editor& ed, SyntaxTables& t) {
  struct Open {
    QString operand;
    int16_t row;
  };
  // MCs still open, innermost last. MC N0, MC N1, MCR N1, MCR N0 passes; MCR N0 straight after MC
  // N1 is refused, because the top of the stack is N1.
  std::vector<Open> stack;
  for (const SyntaxRow& s : t.outputs) {
    if (s.code != kCellBox) continue;
    int text = 0;
    if (s.op == kOpMC) {
      stack.push_back({*s.tok1, s.row});
    } else if (s.op == kOpMCR) {
      if (stack.empty())
        text = 6234;
      else if (*s.tok1 != stack.back().operand)
        text = 6235;
      else
        stack.pop_back();
    } else if (s.op == kOpIRET || s.op == kOpSRET) {
      if (!stack.empty()) text = 6236;
    } else if (s.iLabel && !stack.empty()) {
      text = 6237;
    }
    if (text) {
      Warn(GetResText(text));
      FailAt(ed, s.row);
      return false;
    }
  }
  if (!stack.empty()) {
    Warn(GetResText(kTextMcMoreThanMcr));
    FailAt(ed, stack.back().row);  // the MC left open
    return false;
  }
  return true;
}

bool CheckForNextLoops(Editor& ed, SyntaxTables& t) {
  std::vector<int16_t> open;  // rows of the open FORs
  for (const SyntaxRow& s : t.outputs) {
    if (s.code != kCellBox) continue;
    int text = 0;
    if (s.op == kOpFOR) {
      // Six open loops pass here; CheckProgramStructure counts the depth again later and stops at
      // the sixth.
      open.push_back(s.row);
      // A seventh level: the limit of nesting is named.
      if (open.size() > 6) text = 8548;
    } else if (s.op == kOpNEXT) {
      if (open.empty())
        text = 6240;
      else
        open.pop_back();
    } else if (!open.empty() && (s.op == kOpMC || s.op == kOpMCR || s.op == kOpIRET || s.op == kOpSRET ||
                                 s.op == kOpFEND || s.op == kOpEND || s.op == kOpRET)) {
      text = 6241;
    } else if (!open.empty() && s.iLabel) {
      text = 6242;
    }
    if (text) {
      Warn(GetResText(text));
      FailAt(ed, s.row);
      return false;
    }
  }
  if (!open.empty()) {
    Warn(GetResText(kTextMoreThanNext));
    FailAt(ed, open.back());  // the FOR left open
    return false;
  }
  return true;
}

bool CheckProgramStructure(Editor& ed, SyntaxTables& t) {
  // inStep and stepOpen are set by a step row and cleared by RET; the first steers the row tests,
  // the second is read after the walk. stepCondition belongs to the latest step row only.
  bool inStep = false, stepOpen = false, stepCondition = false;
  int branchRow = -1, junctionRow = -1;
  std::array<bool, 256> onceUsed{};
  int loopDepth = 0;
  // By pointer number: 0 not used yet, 1 target of a jump, 2 target of a call.
  std::array<int8_t, 256> pointerUse{};
  bool inSub = false, jumpInSub = false, intRegion = false, jumpInInt = false;
  bool callSeen = false, sretSeen = false, iLabelSeen = false, iretSeen = false;
  const int rows = RowCount(ed);
  size_t next = 0;  // next entry of t.outputs
  const auto fail = [&](int row, const QString& text) {
    if (!text.isEmpty()) Warn(text);
    FailAt(ed, row);
    return false;
  };

  for (int r = 0; r < rows; ++r) {
    const SyntaxRow* out = nullptr;
    if (next < t.outputs.size() && t.outputs[next].row == r) out = &t.outputs[next++];
    // A row without an output still counts when it lies in a step block or starts with a step
    // contact, because its contacts are checked below.
    if (!out && !inStep && Cell(ed, 0, r) != kCellStep) continue;  // nothing to look at
    const typLadderRow& o = ed.ladder.udtOcfCells[r];
    // Inside a step-ladder block.
    if (inStep) {
      if (o.instruction.startsWith(QLatin1String("MC"))) return fail(r, GetResText(kTextStlNoMc));
      if (!IsStepBlockRowKind(ed, r)) return fail(r, GetResText(kTextLostRet));
    }
    // A step row.
    if (Cell(ed, 0, r) == kCellStep) {
      stepOpen = inStep = true;
      stepCondition = false;
      // A step followed by lines or further steps up to the last column leaves the flag false; a
      // step and then an ordinary contact sets it.
      for (int c = 1; c < kLadderColumns; ++c) {
        const int16_t k = Cell(ed, c, r);
        if (k != kCellStep && k != kCellLine) {
          stepCondition = true;
          break;
        }
      }
      if (branchRow < 0 && HasSimultaneousBranch(ed, r)) branchRow = r;
      if (junctionRow < 0 && HasSimultaneousJunction(ed, r)) junctionRow = r;
    }
    if (!out) continue;
    // A step with its own condition needs it in front of every output.
    if (inStep && stepCondition && o.code != 0) {
      // Lines and empty cells bring no condition of their own, so OutputHasCondition follows the
      // links upwards to look for one.
      bool onlyLines = true;
      for (int c = 1; c < kLadderColumns && onlyLines; ++c) {
        const int16_t k = Cell(ed, c, r);
        onlyLines = k == kCellLine || k == 0;
      }
      const bool exempt = o.instruction == QLatin1String("CMT") || o.instruction == QLatin1String("RET") ||
                          o.instruction.isEmpty();
      if (onlyLines && !exempt && !OutputHasCondition(ed, r)) return fail(r, GetResText(kTextNoOutAfterStl));
    }
    // Function boxes.
    if (o.code != kCellBox) continue;
    const int f = out->funNo;
    const auto pointer = [&](int& n) {
      // P10Z0 gives 10. A value out of range returns false, so pointerUse is never indexed beyond
      // 255.
      const int64_t v = ValueAfterFirst(*out->tok1);
      if (v < 0 || v > kMaxPointer) return false;
      n = static_cast<int>(v);
      return true;
    };
    int n = 0;
    switch (f) {
      case -1:
        if (out->tok0ILabel) {
          iLabelSeen = intRegion = true;
        } else if (out->tok0PLabel) {
          const int64_t v = ValueAfterFirst(*out->tok0);
          // A P label opens a subroutine only if a CALL to it stood in a row above, since
          // pointerUse fills up during this same walk.
          if (v >= 0 && v <= kMaxPointer && pointerUse[v] == 2) inSub = true;
        }
        break;
      case 0:  // CJ
        if (!pointer(n)) return OutOfRange(ed, r, kPointerRangeText, *out->tok1);
        if (pointerUse[n] == 2) return fail(r, GetResText(kTextCjCallSamePointer));
        pointerUse[n] = 1;
        if (inSub) jumpInSub = true;
        if (intRegion) jumpInInt = true;
        break;
      case 1:  // CALL
        callSeen = true;
        if (!pointer(n)) return OutOfRange(ed, r, kPointerRangeText, *out->tok1);
        if (pointerUse[n] == 1) return fail(r, GetResText(kTextCjCallSamePointer));
        pointerUse[n] = 2;
        break;
      case 2:  // SRET
        sretSeen = true;
        // After a jump inside a subroutine an SRET no longer closes it, so inSub stays set and the
        // test after the walk decides. IRET works the same way with intRegion and jumpInInt.
        if (inSub && !jumpInSub) inSub = false;
        break;
      case 3:  // IRET
        iretSeen = true;
        if (!jumpInInt) intRegion = false;
        break;
      case 8:  // FOR
        if (++loopDepth > 5) return fail(r, GetResText(kTextForNextFiveLevels));
        break;
      case 9:  // NEXT
        --loopDepth;
        break;
      // These functions may occur only once in a program; the function number is the index of the
      // mark.
      case 52: case 58: case 69: case 71: case 72: case 74: case 77: case 89: case 149:
        if (onceUsed[f]) return fail(r, *out->tok0 + GetResText(kTextUsesOneTime));
        onceUsed[f] = true;
        break;
      case 253:  // RET
        stepOpen = inStep = false;
        // CheckStlBeforeRet shows its own warning, hence the empty text.
        if (!CheckStlBeforeRet(ed, r)) return fail(r, QString());
        break;
      default:
        break;
    }
  }

  // From here on a finding does not end the check, so several messages can appear; no row is
  // recorded for them and intSyntaxErrorRow stays 0.
  bool result = true;
  const auto report = [&](int text) {
    Warn(GetResText(text));
    result = false;
  };
  if (sretSeen && !callSeen) report(kTextSretWithoutCall);
  if (callSeen && !sretSeen) report(kTextLostSret);
  // A subroutine still open passes only if a jump was seen inside a subroutine and an SRET was
  // seen as well; the interrupt test below is alike.
  if (inSub && (!sretSeen || !jumpInSub)) report(kTextLostSret);
  if (stepOpen) report(kTextLostRet);
  if (iLabelSeen && !iretSeen) report(kTextLostIret);
  if (iretSeen && !iLabelSeen) report(kTextPointersUnreference);
  if (intRegion && (!iretSeen || !jumpInInt)) report(kTextLostIret);
  // This test and the next only warn: result is left as it is, and the cursor goes to the output
  // cell of the row.
  if (branchRow >= 0 && junctionRow < 0) {
    GotoLadderCell(ed, 10, branchRow);
    Warn(GetResText(kTextBranchWithoutJunction));
  }
  if (junctionRow >= 0 && branchRow < 0) {
    GotoLadderCell(ed, 10, junctionRow);
    Warn(GetResText(kTextJunctionWithoutBranch));
  }
  return result;
}

bool CheckSubroutines(Editor& ed, SyntaxTables& t) {
  bool inSub = false, fendNeeded = false, warned = false;
  int labelRow = 0;
  const bool kw = ed.model.lngPlcType == kModelKW;
  auto it = t.outputs.rbegin();
  // Goes from the bottom up, so that the SRET or IRET comes first and marks the rows above it, up
  // to the pointer label, as a subroutine.
  for (int r = RowCount(ed) - 1; r >= 0; --r) {
    const SyntaxRow* s = nullptr;
    while (it != t.outputs.rend() && it->row > r) ++it;
    if (it != t.outputs.rend() && it->row == r) s = &*it;
    if (s) {
      if (s->textOp == kOpIRET || s->textOp == kOpSRET) inSub = fendNeeded = true;
      // A FEND above the return meets the demand; a further return higher up raises it again.
      if (fendNeeded && s->textOp == kOpFEND) fendNeeded = false;
    }
    if (!inSub) continue;
    if (s && s->pointerLabel) {
      inSub = false;
      labelRow = r;
    }
    if (Cell(ed, 0, r) == kCellStep) {
      Warn(GetResText(kTextNoStlInSubroutine));
      FailAt(ed, r);
      return false;
    }
    if (s && s->code == kCellCoil && s->operand->startsWith(u'T') && !warned) {
      const int64_t timer = ValueAfterFirst(*s->operand);
      // On kModelKW only T63 is accepted, otherwise T192 to T199 and T246 to T249; T200 gives the
      // warning, which is shown once and does not fail the check.
      const bool ok = kw ? timer == 63 : (timer >= 192 && timer <= 199) || (timer >= 246 && timer <= 249);
      if (!ok) {
        Warn(GetResText(kw ? kTextOutT63InSubroutine : kTextOutTimersInSubroutine));
        warned = true;
      }
    }
  }
  if (fendNeeded) {
    Warn(GetResText(kTextSubroutineNeedsFend));
    // Names the uppermost subroutine label met on the way up, or row 0 if there was none.
    FailAt(ed, labelRow);
    return false;
  }
  return true;
}

bool CheckProgramSyntax(Editor& ed) {
  // The tables of the last run serve again; the cache stays alive while
  // the check runs.
  const std::shared_ptr<SyntaxTokenCache> cache = SyntaxCache(ed);
  SyntaxTables& t = cache->tables;
  CollectSyntaxRows(ed, t);
  ed.translate.intSyntaxErrorRow = 0;
  if (!CheckPointerLabels(ed, t)) return false;
  if (!CheckHighSpeedInputs(ed, t)) return false;
  if (!CheckJumpTargets(ed, t)) return false;
  if (!CheckMasterControl(ed, t)) return false;
  if (!CheckForNextLoops(ed, t)) return false;
  if (!CheckProgramStructure(ed, t)) return false;
  if (!CheckSubroutines(ed, t)) return false;
  return true;
}
