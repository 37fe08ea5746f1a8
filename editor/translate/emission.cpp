// Block emission: flattening nested blocks of one kind, then walking the
// block tree depth first and writing the IL lines, with ANB / ORB to join
// blocks and MPS / MRD / MPP where outputs share a condition.
#include <QStringBuilder>
#include <charconv>
#include <optional>
#include <string_view>
#include <QStringList>

#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/tokentests.h"
#include "editor/translate/emitters.h"
#include "editor/translate/errors.h"
#include "editor/translate/network.h"
#include "editor/translate/parsework.h"
#include "editor/translate/translatestate.h"
#include "platform/messagebox.h"

namespace {

// The kinds that become an LD, AND or OR line of their own; the walkers below handle blocks, the
// inverter and outputs separately.
bool IsContact(int16_t kind) {
  return kind == 'A' || kind == 'B' || kind == 'P' || kind == 'F' || kind == kKindCompare;
}

// The emitters return nothing, so the walkers test this in their loop conditions and visit no
// further member once an error is raised.
bool Stopped(const Editor& ed) { return ed.translate.blnParseError != 0; }

// Gives -1 for text that is no number; FlattenTable puts the result to IsBlock before it indexes a
// table with it.
int BlockNumber(const QString& operand) {
  // The reduction writes a block's number in at most three digits: those
  // are read here, anything else by the general reading.
  if (const std::optional<int64_t> n = PlainDigits(operand, 3)) return static_cast<int>(*n);
  bool ok = false;
  const int n = operand.toInt(&ok);
  return ok ? n : -1;
}

// P10 and I001 match, PLS does not, and neither does a bare P or I, which the callers' word lists
// cover.
bool IsLabelText(const QString& text) {
  return text.size() >= 2 && (text[0] == u'I' || text[0] == u'P') && text[1] >= u'0' && text[1] <= u'9';
}

// Replaces, in every block of the table, each member that names a block of
// a flattened kind by that block's members (which leaves the named block
// empty), until no member of the block names one.
void FlattenTable(Editor& ed, BlockTable& table, int16_t kindA, BlockTable* tableA, int16_t kindB, BlockTable* tableB) {
  int budget = kBlockCount * kBlockMembers;
  for (int b = 0; b < table.count && !Stopped(ed); ++b) {
    // Starts again at the first member after each replacement, since the inserted members may name
    // blocks too. With block 1 = A, SB2, B, block 2 = C, SB3 and block 3 = D, block 1 becomes A,
    // C, SB3, B and then A, C, D, B.
    for (;;) {
      auto& members = table.blocks[b];
      size_t i = 0;
      BlockTable* target = nullptr;
      for (; i < members.size(); ++i) {
        if (members[i].kind == kindA) { target = tableA; break; }
        if (kindB != 0 && members[i].kind == kindB) { target = tableB; break; }
      }
      if (!target) break;
      const typBlockMember ref = members[i];
      const int n = BlockNumber(ref.operand);
      // IsBlock must come before blocks[n] is read. The size test leaves out the member being
      // replaced: 5 members, one naming a block of 3, give 7, and that sum must stay below
      // kBlockMembers.
      if (--budget < 0 || !target->IsBlock(n) || (target == &table && n == b) ||
          members.size() - 1 + target->blocks[n].size() >= kBlockMembers) {
        RaiseTooBig(ed, ref.gridCol, ref.gridRow);
        return;
      }
      // The members are moved, not copied, so a block can be taken over once; a second member
      // naming it would insert nothing.
      std::vector<typBlockMember> inner = std::move(target->blocks[n]);
      target->blocks[n].clear();
      auto& current = table.blocks[b];  // the named block may have been this table's
      current.erase(current.begin() + static_cast<std::ptrdiff_t>(i));
      current.insert(current.begin() + static_cast<std::ptrdiff_t>(i), inner.begin(), inner.end());
    }
  }
}

void EmitError(Editor& ed, int16_t code, int text, int style, int column, int row) {
  RaiseParseError(ed, code, text, style, column, row);
}

// Detail for an unexpected-error report while a cell is recorded.
void SetCellDetail(Editor& ed, const typBlockMember& m) {
  // It is set for every contact and output emitted: written in place over
  // the old detail, whose buffer serves again. The texts and the four
  // numbers (at most 11 characters each) fill 60 of the buffer's 96 bytes.
  char buf[96];
  char* p = buf;
  const auto text = [&p](std::string_view s) { p = std::copy(s.begin(), s.end(), p); };
  // Eleven characters hold any 32-bit int, -2147483648 included, so the conversion result is used
  // without an error test.
  const auto number = [&p](int v) { p = std::to_chars(p, p + 11, v).ptr; };
  text("r=");
  number(m.gridRow);
  text(", c=");
  number(m.gridCol);
  text(",intLadderLength=");
  number(ed.ladder.intLadderLength);
  text(", ");
  number(ed.translate.intCellStepRows - 1);
  QString& detail = ed.err.strErrDetail;
  detail.resize(p - buf);
  char16_t* out = reinterpret_cast<char16_t*>(detail.data());
  for (const char* c = buf; c < p; ++c) *out++ = static_cast<unsigned char>(*c);
}

}  // namespace

// Flattens the blocks, then picks the walk by the work cell at 0, 0. An out serial block there
// holds the whole network; otherwise the output cell of row 0 stands without a contact, which is
// accepted in an STL network or, for a 'U' cell, if CheckUnconditionedOutput agrees.
void EmitNetwork(Editor& ed) {
  TranslateState& t = ed.translate;
  ParseWork& w = Work(ed);
  FlattenBlocks(ed);
  if (Stopped(ed)) return;
  // Both belong to one network: a flag left set would turn the first LD into an AND, and levels
  // left by a walk that stopped on an error would use up the stack.
  t.blnAndNextBlock = false;
  t.intMpsTop = 0;
  const typParseCell& first = w.Cell(0, 0);
  if (first.kind == kKindOSB) {
    EmitOutSerialBlock(ed, first.operand);
    return;
  }
  const typParseCell& out = w.Cell(t.intNetOcfCol, 0);
  switch (out.kind) {
    case 'O':
      if (t.blnStlNetwork) {
        RecordCell(ed, out.gridCol, out.gridRow);
        EmitOUT(ed, out.operand, out.second);
      } else {
        EmitError(ed, 21, kTextLadderErrorConditionContact, msgbox::OKOnly, 10, out.gridRow);
      }
      break;
    case kKindOPB:
      if (t.blnStlNetwork) EmitOutParallelBlock(ed, out.operand);
      else EmitError(ed, 17, kTextLadderErrorAppliedInstruction, msgbox::OKOnly, 10, out.gridRow);
      break;
    case 'U':
      RecordCell(ed, out.gridCol, out.gridRow);
      if (t.blnStlNetwork || CheckUnconditionedOutput(ed, out.second)) EmitOutput(ed, 'U', out.second, out.operand);
      break;
    default:
      EmitError(ed, 29, kTextLadderError, msgbox::OKOnly, 10, out.gridRow);
      break;
  }
}

// Serial blocks come first, so those drawn into an out serial block arrive already flat.
// EmitOutSerialBlock has no branch for a serial block and relies on this step. Blocks of
// alternating kinds stay nested and are resolved by recursion.
void FlattenBlocks(Editor& ed) {
  ParseWork& w = Work(ed);
  FlattenTable(ed, w.udtSerialBlocks, kKindSB, &w.udtSerialBlocks, 0, nullptr);
  FlattenTable(ed, w.udtParallelBlocks, kKindPB, &w.udtParallelBlocks, 0, nullptr);
  FlattenTable(ed, w.udtOutSerialBlocks, kKindOSB, &w.udtOutSerialBlocks, kKindSB, &w.udtSerialBlocks);
  FlattenTable(ed, w.udtOutParallelBlocks, kKindOPB, &w.udtOutParallelBlocks, 0, nullptr);
}

// Members are joined in series. A parallel block opens with its own LD, so ANB must tie it to what
// precedes it, unless it comes first. X0 followed by a block of X1 and X2 gives LD X0, LD X1, OR
// X2, ANB.
void EmitSerialBlock(Editor& ed, const QString& number) {
  const BlockTable& table = Work(ed).udtSerialBlocks;
  const int n = BlockNumber(number);
  for (int i = 0; !Stopped(ed); ++i) {
    const typBlockMember& m = table.Member(n, i);
    if (m.kind == 0) return;
    if (IsContact(m.kind)) {
      RecordCell(ed, m.gridCol, m.gridRow);
      if (i == 0) EmitLD(ed, m.kind, m.operand);
      else EmitAND(ed, m.kind, m.operand);
    } else if (m.kind == kKindPB) {
      EmitParallelBlock(ed, m.operand);
      if (i > 0) EmitANB(ed);
    } else if (m.kind == 'I') {
      EmitINV(ed);
    }
  }
}

// The counterpart of EmitSerialBlock, with which it recurses: X0 beside a serial block of X1 and
// X2 gives LD X0, LD X1, AND X2, ORB.
void EmitParallelBlock(Editor& ed, const QString& number) {
  const BlockTable& table = Work(ed).udtParallelBlocks;
  const int n = BlockNumber(number);
  for (int i = 0; !Stopped(ed); ++i) {
    const typBlockMember& m = table.Member(n, i);
    if (m.kind == 0) return;
    if (IsContact(m.kind)) {
      RecordCell(ed, m.gridCol, m.gridRow);
      if (i == 0) EmitLD(ed, m.kind, m.operand);
      else EmitOR(ed, m.kind, m.operand);
    } else if (m.kind == kKindSB) {
      EmitSerialBlock(ed, m.operand);
      if (i > 0) EmitORB(ed);
    } else if (m.kind == 'I') {
      // An inverter that is a branch by itself has no contact result of that branch to invert.
      EmitError(ed, 8, kTextLadderErrorInvItself, msgbox::OKOnly, m.gridCol, m.gridRow);
    }
  }
}

// Writes the condition and then its outputs. When EmitOutParallelBlock calls it for a branch, the
// shared result already exists, so blnAndNextBlock makes the first contact an AND instead of an
// LD; the first contact or parallel block uses the flag up.
void EmitOutSerialBlock(Editor& ed, const QString& number) {
  TranslateState& t = ed.translate;
  const BlockTable& table = Work(ed).udtOutSerialBlocks;
  const int n = BlockNumber(number);
  for (int i = 0; !Stopped(ed); ++i) {
    const typBlockMember& m = table.Member(n, i);
    if (m.kind == 0) return;
    if (IsContact(m.kind)) {
      SetCellDetail(ed, m);
      RecordCell(ed, m.gridCol, m.gridRow);
      if (i > 0) {
        EmitAND(ed, m.kind, m.operand);
      } else if (t.blnAndNextBlock) {
        EmitAND(ed, m.kind, m.operand);
        t.blnAndNextBlock = false;
      } else {
        EmitLD(ed, m.kind, m.operand);
      }
    } else if (m.kind == kKindPB) {
      // The inner block begins with LD whatever the flag says, so the shared result is joined
      // afterwards by ANB.
      EmitParallelBlock(ed, m.operand);
      if (i > 0) {
        EmitANB(ed);
      } else if (t.blnAndNextBlock) {
        EmitANB(ed);
        t.blnAndNextBlock = false;
      }
    } else if (m.kind == 'I') {
      EmitINV(ed);
    } else if (m.kind == 'O' || m.kind == 'U') {
      if (IsConditionFreeInstruction(ed, m.second)) {
        EmitError(ed, 80, kTextAppliedNoCondition, msgbox::OKOnly, 0, m.gridRow);
      } else {
        RecordCell(ed, m.gridCol, m.gridRow);
        EmitOutput(ed, m.kind, m.second, m.operand);
      }
    } else if (m.kind == kKindOPB) {
      EmitOutParallelBlock(ed, m.operand);
    }
  }
}

// Writes outputs that share a condition. The top level is 0 while nothing is saved and -1 after an
// MPS. Y0, then X1 with Y1, then Y2 gives OUT Y0, MPS, AND X1, OUT Y1, MPP, OUT Y2. Plain outputs
// alone need no stack lines, since OUT leaves the result usable for the next one.
void EmitOutParallelBlock(Editor& ed, const QString& number) {
  TranslateState& t = ed.translate;
  const BlockTable& table = Work(ed).udtOutParallelBlocks;
  const int n = BlockNumber(number);
  for (int i = 0; !Stopped(ed); ++i) {
    const typBlockMember& m = table.Member(n, i);
    // MPP removes the saved result, so it may be written for the last branch only; earlier ones
    // read it with MRD.
    const bool hasNext = table.Member(n, i + 1).kind != 0;
    if (m.kind == 'O' || m.kind == 'U') {
      if (IsConditionFreeInstruction(ed, m.second)) {
        EmitError(ed, 80, kTextAppliedNoCondition, msgbox::OKOnly, 0, m.gridRow);
        return;
      }
      if (i == 0) {
        if (!PushMpsLevel(ed, 0)) return;
      } else if (GetMpsLevel(ed) == -1) {
        if (hasNext) EmitMRD(ed);
        else EmitMPP(ed);
      }
      SetCellDetail(ed, m);
      RecordCell(ed, m.gridCol, m.gridRow);
      EmitOutput(ed, m.kind, m.second, m.operand);
    } else if (m.kind == kKindOSB) {
      if (i == 0) {
        if (!PushMpsLevel(ed, -1)) return;
        EmitMPS(ed);
      } else if (GetMpsLevel(ed) == -1) {
        if (hasNext) EmitMRD(ed);
        else EmitMPP(ed);
      } else if (hasNext) {
        // Nothing was saved while plain outputs came first. This branch will change the result and
        // others follow, so it is saved now; a last branch would go without MPS.
        SetMpsOpen(ed);
        EmitMPS(ed);
      }
      t.blnAndNextBlock = true;
      EmitOutSerialBlock(ed, m.operand);
    } else if (m.kind == 0) {
      PopMpsLevel(ed);
      return;
    } else {
      EmitError(ed, 16, kTextLadderErrorEveryRow, msgbox::OKOnly, m.gridCol, m.gridRow);
    }
  }
}

// Judges a 'U' cell that has no contact before it. Labels and the listed words pass; FOR and MCR
// are also matched by their beginning because operands may follow. SET, RST, PLS and PLF get error
// 82, anything else error 81.
bool CheckUnconditionedOutput(Editor& ed, const QString& text) {
  const int row = ed.translate.intNetStartRow;
  static const QStringList pulses{"SET", "RST", "PLS", "PLF"};
  static const QStringList alone{"CMT", "SRET", "IRET", "EI", "DI", "FOR", "NEXT", "FEND", "MCR", "END", "RET", "P", "I"};
  if (pulses.contains(text)) {
    EmitError(ed, 82, kTextLadderErrorConditionContactBefore, msgbox::OKOnly, 10, row);
    return false;
  }
  if (alone.contains(text) || IsLabelText(text) || text.startsWith(u"FOR") || text.startsWith(u"MCR")) return true;
  EmitError(ed, 81, kTextConditionContactBeforeInstruction, msgbox::Exclamation, 10, row);
  return false;
}

// Compares the first token, so FOR K5 is found as FOR. The call overwrites the assembler's
// strTokens. CMT and RET are not listed here, so they are accepted both with and without a
// contact.
bool IsConditionFreeInstruction(Editor& ed, const QString& text) {
  static const QStringList alone{"SRET", "IRET", "EI", "DI", "FOR", "NEXT", "FEND", "MCR", "END", "P", "I"};
  if (IsLabelText(text)) return true;
  if (text.isEmpty()) return false;
  TokenizeILLine(ed, text);
  return alone.contains(ed.assembler.strTokens[0]);
}

// Increments before storing, so slot 0 is not written and the highest index is kMpsLevels - 1. On
// false the error has already been raised.
bool PushMpsLevel(Editor& ed, int16_t value) {
  TranslateState& t = ed.translate;
  if (t.intMpsTop >= kMpsLevels - 1) {
    RaiseTooBig(ed, 10, t.intNetStartRow);
    return false;
  }
  ++t.intMpsTop;
  t.intMpsLevels[t.intMpsTop] = value;
  return true;
}

void SetMpsOpen(Editor& ed) {
  TranslateState& t = ed.translate;
  if (t.intMpsTop > 0 && t.intMpsTop < kMpsLevels) t.intMpsLevels[t.intMpsTop] = -1;
}

int16_t GetMpsLevel(const Editor& ed) {
  const TranslateState& t = ed.translate;
  return t.intMpsTop >= 0 && t.intMpsTop < kMpsLevels ? t.intMpsLevels[t.intMpsTop] : 0;
}

// Writes no line: the MPP was emitted with the block's last branch.
void PopMpsLevel(Editor& ed) {
  TranslateState& t = ed.translate;
  if (t.intMpsTop > 0) --t.intMpsTop;
}
