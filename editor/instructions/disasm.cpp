/*
 * Turns program words back into instruction list text, one line per instruction.
 * DisassembleProgram and DisassembledLineSteps move a position through the program; for each
 * instruction DecodeInstruction copies a window of words into the shared assembler state, picks
 * the form by the first word and leaves the text and the step count there. Application
 * instructions continue into DecodeAppInstruction, which decodes operand by operand. An error is a
 * flag in that same state, which the two walking methods clear before they start and test after
 * each instruction. The window has to be filled before an operand decoder runs.
 */
#include "editor/instructions/disasm.h"

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/ladder.h"
#include "editor/core/messages.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/netcomment.h"
#include "editor/instructions/stepcode.h"
#include "editor/instructions/tables.h"
#include "platform/messagebox.h"

using namespace stepcode;

namespace {

uint16_t W(const AssemblerState& as, int i) {
  // The stored words are signed, so without the cast C200 hex would compare as a negative number
  // and fall into the contact range. An index outside the window reads as 0.
  return (i >= 0 && i < kAsmWordCount) ? static_cast<uint16_t>(as.intAsmWords[i]) : 0;
}

// The flag stays set until a walking method clears it; DecodeInstruction itself does not reset it.
void Invalid(Editor& ed) { ed.assembler.blnDisasmError = true; }

QString Dec(int64_t v) { return QString::number(v); }
QString Oct(int v) { return QString::number(v, 8); }
QString HexU(uint64_t v) { return QString::number(v, 16).toUpper(); }

// The order follows the top three bits of a contact word, and kEdges uses the same order for the
// edge forms.
const char* const kContacts[6] = {"LD", "LDI", "AND", "ANI", "OR", "ORI"};
const char* const kEdges[6] = {"LDP", "LDF", "ANDP", "ANDF", "ORP", "ORF"};

// Y or M of an output word C200..D7FF; empty when outside.
QString OutputWordDevice(uint16_t w) {
  // Y numbers are written in octal and M numbers in decimal: C208 is Y10, C408 is M8.
  if (w >= 0xC200 && w <= 0xC3FF) return QStringLiteral("Y") + Oct(w - 0xC200);
  if (w >= 0xC400 && w <= 0xD7FF) return QStringLiteral("M") + Dec(w - 0xC400);
  return QString();
}

// " D" + number of a D register setting (0800..47FE, even); empty when not one.
QString RegisterSetting(uint16_t w) {
  const auto text = RegisterText(w, kRegClassD);
  // The blank belongs to the result so that it can be appended directly, and an empty text tells
  // the caller that the word is not a D register.
  return text ? QStringLiteral(" ") + *text : QString();
}

// The operand texts of ASC / ASCP: four text groups, then the destination.
QString DecodeAscOperands(Editor& ed);
QString DecodeOperandAt(Editor& ed, int k, bool last);

}  // namespace

void DisassembleProgram(Editor& ed) {
  AssemblerState& as = ed.assembler;
  ClearILLines(ed);
  as.blnDisasmError = false;
  as.intDisasmPos = 0;
  // Net comments are read through a position of their own, so it has to go back to the first
  // record together with the program position.
  ed.netComments.intNetCmtReadPos = kNetCmtFirstRecord;
  // The stored step count is limited to the size of the word buffer, so a wrong count cannot lead
  // the loop past its end.
  const int steps = std::clamp<int>(ed.prog.intProgSteps, 0, static_cast<int>(ed.prog.intProgWords.size()));
  size_t i = 0;
  while (as.intDisasmPos < steps) {
    as.strDisasmLine.clear();
    DecodeInstruction(ed);
    // Running out of text lines is treated like a bad word. The lines decoded up to then stay in
    // place.
    if (as.blnDisasmError || i >= ed.prog.strILLines.size()) {
      as.blnDisasmError = true;
      ShowMessage(GetResText(kTextProgramCodeErrors), msgbox::OKOnly, ProgramTitle());
      return;
    }
    ed.prog.strILLines[i++] = as.strDisasmLine;
    as.intDisasmPos = static_cast<int16_t>(as.intDisasmPos + as.intInstSteps);
  }
}

std::vector<int16_t> DisassembledLineSteps(Editor& ed) {
  // Decoding writes to the assembler state and moves the comment position. Both are copied here
  // and put back at the end, so this walk does not disturb work in progress.
  const AssemblerState keptAssembler = ed.assembler;
  const NetCommentState keptComments = ed.netComments;
  AssemblerState& as = ed.assembler;
  std::vector<int16_t> steps;
  as.blnDisasmError = false;
  as.intDisasmPos = 0;
  ed.netComments.intNetCmtReadPos = kNetCmtFirstRecord;
  const int total = std::clamp<int>(ed.prog.intProgSteps, 0, static_cast<int>(ed.prog.intProgWords.size()));
  for (size_t i = 0; i < ed.prog.strILLines.size() && !ed.prog.strILLines[i].isEmpty(); ++i) {
    if (as.intDisasmPos >= total) break;
    // The position is noted before decoding, so an instruction that fails still has its step in
    // the list. LD X0, OUT T0 K10 and END give 0, 1 and 3, since the timer takes two words.
    steps.push_back(as.intDisasmPos);
    DecodeInstruction(ed);
    if (as.blnDisasmError) break;
    as.intDisasmPos = static_cast<int16_t>(as.intDisasmPos + as.intInstSteps);
  }
  ed.assembler = keptAssembler;
  ed.netComments = keptComments;
  return steps;
}

void DecodeInstruction(Editor& ed) {
  AssemblerState& as = ed.assembler;
  const int pos = as.intDisasmPos;
  const int total = static_cast<int>(ed.prog.intProgWords.size());
  const int avail = std::clamp(total - pos, 0, kAsmWordCount);
  // Words past the end of the program are filled with 0, so the branches can read ahead freely;
  // the length test at the end refuses an instruction that needed them.
  for (int i = 0; i < kAsmWordCount; ++i) as.intAsmWords[i] = i < avail ? ed.prog.intProgWords[pos + i] : 0;
  as.intInstSteps = 1;
  if (avail == 0) {
    Invalid(ed);
    return;
  }

  const uint16_t w = W(as, 0), w2 = W(as, 1), w3 = W(as, 2);
  QString& line = as.strDisasmLine;
  int length = 1;
  auto bad = [&] { Invalid(ed); };

  if (w <= 0xBFFF) {
    // Up to BFFF the top three bits are 0 to 5, which keeps the index inside the table: 2000 hex
    // has 1 there and reads as LDI.
    line = QString::fromLatin1(kContacts[w >> 13]) + QStringLiteral(" ") + BitDeviceText(w);
  } else if (w < 0xC200) {
    bad();
  } else if (w <= 0xD7FF) {
    line = QStringLiteral("OUT ") + OutputWordDevice(w);
  } else if (w == kANB) { line = QStringLiteral("ANB");
  } else if (w == kORB) { line = QStringLiteral("ORB");
  } else if (w == kMPS) { line = QStringLiteral("MPS");
  } else if (w == kMRD) { line = QStringLiteral("MRD");
  } else if (w == kMPP) { line = QStringLiteral("MPP");
  } else if (w == kNOP) { line = QStringLiteral("NOP");
  } else if (w == kSET || w == kRST || w == kPLS || w == kPLF) {
    length = 2;
    const QString device = OutputWordDevice(w2);
    if (device.isEmpty()) bad();
    else line = QString::fromLatin1(w == kSET ? "SET " : w == kRST ? "RST " : w == kPLS ? "PLS " : "PLF ") + device;
  } else if (w == kEdge) {
    length = 2;
    // Only 0 to 5 name a contact; 6 and 7 would run past the table.
    if ((w2 >> 13) > 5) bad();
    else line = QString::fromLatin1(kEdges[w2 >> 13]) + QStringLiteral(" ") + BitDeviceText(w2);
  } else if (w == kINV) {
    line = QStringLiteral("INV");
  } else if (w >= 0xE600 && w <= 0xE6FF) {
    length = 2;
    // A set top bit means more than 32767, which EncodeTimerCounter does not accept as a 16-bit
    // setting either.
    if (w2 & 0x8000) bad();
    else line = QStringLiteral("OUT T") + Dec(w - kOutTK) + QStringLiteral(" K") + Dec(w2);
  } else if (w >= 0xE700 && w <= 0xE7FF) {
    length = 2;
    const QString setting = RegisterSetting(w2);
    if (setting.isEmpty()) bad();
    else line = QStringLiteral("OUT T") + Dec(w - kOutTD) + setting;
  } else if (w >= kSTL && w <= 0xEBFF) {
    line = QStringLiteral("STL S") + Dec(w - kSTL);
  } else if (w >= 0xEC00 && w <= 0xECC7) {
    length = 2;
    if (w2 & 0x8000) bad();
    else line = QStringLiteral("OUT C") + Dec(w - kOutCK) + QStringLiteral(" K") + Dec(w2);
  } else if (w >= 0xED00 && w <= 0xEDC7) {
    length = 2;
    const QString setting = RegisterSetting(w2);
    if (setting.isEmpty()) bad();
    else line = QStringLiteral("OUT C") + Dec(w - kOutCD) + setting;
  } else if (w >= 0xEEC8 && w <= 0xEEFF) {
    length = 3;
    // The high half comes first, as EncodeTimerCounter writes it: 0001 and 86A0 give K100000, FFFF
    // twice gives K-1.
    const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(w2) << 16 | w3);
    line = QStringLiteral("OUT C") + Dec(w - kOutC32K) + QStringLiteral(" K") + Dec(v);
  } else if (w >= 0xEFC8 && w <= 0xEFFF) {
    length = 2;
    const QString setting = RegisterSetting(w2);
    if (setting.isEmpty()) bad();
    else line = QStringLiteral("OUT C") + Dec(w - kOutC32D) + setting;
  } else if (w >= kFunBase && w <= 0xFBFF) {
    DecodeAppInstruction(ed);
    // The callee leaves its length in intInstSteps, which is written again from this variable at
    // the end, so it has to be taken over here.
    length = as.intInstSteps;
  } else if (w >= kOutS && w <= kRstMSpecial) {
    length = 2;
    static const char* const ops[3] = {"OUT ", "SET ", "RST "};
    // These words run in groups of three, one group per action with the areas S, F and special M
    // inside it. An offset of 5 gives action 1 and area 2, which is SET on a special relay. The
    // address must lie in that same area.
    const int op = (w - kOutS) / 3, area = (w - kOutS) % 3;
    if (area == 0 && w2 >= kBitS && w2 <= 0x1BFF)
      line = QString::fromLatin1(ops[op]) + QStringLiteral("S") + Dec(w2 - kBitS);
    else if (area == 1 && w2 >= kBitF && w2 <= 0x1EFF)
      line = QString::fromLatin1(ops[op]) + QStringLiteral("F") + Dec(w2 - kBitF);
    else if (area == 2 && w2 >= kBitMSpecial && w2 <= 0x1FFF)
      line = QString::fromLatin1(ops[op]) + QStringLiteral("M") + Dec(w2 - kBitMSpecial + 9000);
    else
      bad();
  } else if (w == kRstT || w == kRstC16 || w == kRstC32 || w == kRstReg) {
    length = 2;
    std::optional<QString> device;
    if (w == kRstT) device = RegisterText(w2, kRegClassT);
    else if (w == kRstC16) device = w2 <= 0x058E ? RegisterText(w2, kRegClassC) : std::nullopt;
    else if (w == kRstC32) device = w2 >= kRegC32 ? RegisterText(w2, kRegClassC) : std::nullopt;
    else device = RegisterText(w2, kRegClassDSpecial | kRegClassD | kRegClassW);
    if (!device) bad();
    else line = QStringLiteral("RST ") + *device;
  } else if (w == kLabelP || w == kMC) {
    length = 2;
    if (w2 > 255) bad();  // labels and nesting numbers are 0..255
    else line = (w == kLabelP ? QStringLiteral("P") : QStringLiteral("MC N")) + Dec(w2);
  } else if (w == kLabelI) {
    length = 2;
    const auto label = InterruptLabelOf(w2);
    if (!label) bad();
    else line = QStringLiteral("I") + *label;
  } else if (w == kCMT) {
    length = 2;
    if (w2 >= kNetCommentNumberLimit) {
      bad();
    } else {
      // The number is handed to UnpackNetComment through the shared state, so it must be set
      // before the call.
      as.intNetCmtCount = static_cast<int16_t>(w2);
      line = kCmtLinePrefix + UnpackNetComment(ed);
    }
  } else if (w == kFEND) {
    line = QStringLiteral("FEND");
  } else if (w == kRET) {
    line = QStringLiteral("RET");
  } else if (w == kMCR) {
    length = 2;
    // All the marker bits of kMcrLevel must be present, and the low byte holds the nesting number
    // 0 to 7.
    if ((w2 & kMcrLevel) != kMcrLevel || (w2 & 0xFF) > 7) bad();
    else line = QStringLiteral("MCR N") + Dec(w2 & 0xFF);
  } else if (w == kEND) {
    line = QStringLiteral("END");
  } else {
    bad();
  }

  as.intInstSteps = static_cast<int16_t>(length);
  // The instruction must end inside the program buffer.
  if (length > avail) Invalid(ed);
}

void DecodeAppInstruction(Editor& ed) {
  AssemblerState& as = ed.assembler;
  const uint16_t w = W(as, 0);
  const int fn = w & 0xFF;
  as.intFunNo = static_cast<int16_t>(fn);
  // The word stream does not carry the operand count; it comes from the table under the function
  // number in the low byte.
  as.intLastToken = ed.instr.intFunOperandCount[fn];
  as.intInstSteps = 1;

  const QString cls = AppWordClass(w);
  const InstructionTables& t = ed.instr;
  QString mnemonic;
  if (cls == QLatin1String("WFUN")) mnemonic = t.strFunMnem16[fn];
  else if (cls == QLatin1String("DFUN")) mnemonic = t.strFunMnem32[fn];
  else if (cls == QLatin1String("PFUN")) mnemonic = t.strFunMnemP[fn];
  else if (cls == QLatin1String("DPFUN")) mnemonic = t.strFunMnem32P[fn];
  // A form the current model does not offer has no text: the words after
  // it could not be told apart from the next instruction.
  if (cls.isEmpty() || mnemonic.isEmpty()) {
    Invalid(ed);
    return;
  }
  ed.assembly.strFunClass = cls;
  as.strDisasmMnem = mnemonic;
  const bool wide = cls == QLatin1String("DFUN") || cls == QLatin1String("DPFUN");
  // This is the number of words per operand: a format word plus one value word, or plus two in the
  // 32-bit forms.
  as.intDisasmStride = wide ? 3 : 2;

  QString& line = as.strDisasmLine;
  line = mnemonic;
  // Without this bit the instruction is only its mnemonic and keeps the single step set above.
  if (!(w & kFunOperands)) return;

  if (mnemonic == QLatin1String("ASC") || mnemonic == QLatin1String("ASCP")) {
    line += DecodeAscOperands(ed);
    // One instruction word, four text groups of two words and a destination of two words make 11,
    // however short the text is.
    as.intInstSteps = 11;
    return;
  }
  for (int k = 1; k <= as.intLastToken; ++k) {
    line += DecodeOperandAt(ed, k, k == as.intLastToken);
    if (as.blnDisasmError) return;
  }
  // Three operands take 3 * 2 + 1 = 7 steps in a 16-bit form and 3 * 3 + 1 = 10 in a 32-bit form.
  as.intInstSteps = static_cast<int16_t>(as.intLastToken * as.intDisasmStride + 1);
}

namespace {

QString DecodeOperandAt(Editor& ed, int k, bool last) {
  AssemblerState& as = ed.assembler;
  const int stride = as.intDisasmStride;
  const bool wide = stride == 3;
  // Operands count from 1 and follow the instruction word, so the third operand of a 32-bit form
  // starts at 1 + 2 * 3 = 7.
  const int at = 1 + (k - 1) * stride;
  const uint16_t f = W(as, at), p = W(as, at + 1), q = W(as, at + 2);
  const uint16_t kind = f & kOpKindMask;

  // Combinations that have no text are refused: reserved bits, a group size without the group bit,
  // a filled high word on a 32-bit device operand, a width that differs from the instruction, a
  // continuation bit on the last operand, or both index registers at once.
  if ((f & kOpMustBeZero) || (!(f & kOpGroup) && (f & kOpGroupSize)) || (wide && kind != kOpKindConst && p != 0) ||
      bool(f & kOp32) != wide || (last && (f & kOpMore)) || (f & (kOpIndexV | kOpIndexZ)) == (kOpIndexV | kOpIndexZ)) {
    Invalid(ed);
    return QString();
  }

  // A device address sits in the last word of its operand, which is the second value word in a
  // 32-bit form.
  const uint16_t a = wide ? q : p;
  QString operand;
  if (kind == kOpKindConst) {
    if (wide) {
      const uint32_t u = static_cast<uint32_t>(p) << 16 | q;
      // Four hex digits or fewer read back as a 16-bit value widened with
      // its sign (HFFFF is -1 in a 32-bit form too): 8000..FFFF of a zero
      // high word are written with all eight digits, so that they read
      // back as the same two words.
      const bool signWidened = u >= 0x8000 && u <= 0xFFFF;
      operand = (f & kOpHex) ? QStringLiteral("H") + (signWidened ? HexU(u).rightJustified(8, u'0') : HexU(u))
                             : QStringLiteral("K") + Dec(static_cast<int32_t>(u));
    } else {
      // The same word is shown unsigned in hex and signed in decimal, so FFFF reads as HFFFF or
      // K-1.
      operand = (f & kOpHex) ? QStringLiteral("H") + HexU(p) : QStringLiteral("K") + Dec(static_cast<int16_t>(p));
    }
  } else if (kind == kOpKindWord) {
    const auto text = RegisterText(a);
    if (!text) {
      Invalid(ed);
      return QString();
    }
    operand = *text;
  } else if (kind == kOpKindBit) {
    const auto text = BitOperandText(a);
    if (!text) {
      Invalid(ed);
      return QString();
    }
    operand = *text;
  } else {
    operand = QStringLiteral("R") + Dec(a / 2);
  }

  // The group prefix is written before whatever operand the kind bits name:
  // the assembler only sets it on X, Y, M and S, but a program read from a
  // PLC may carry it on any operand, and its text is still defined.
  QString prefix;
  // The size is stored less one: 0 is written as K1 and 1 as K2.
  if (f & kOpGroup) prefix = QStringLiteral("K") + Dec((f & kOpGroupSize) + 1);

  QString suffix;
  const int reg = (f & kOpIndexMask) >> 10;
  if (f & kOpIndexV) suffix = QStringLiteral("V") + Dec(reg);
  else if (f & kOpIndexZ) suffix = QStringLiteral("Z") + Dec(reg);

  return QStringLiteral(" ") + prefix + operand + suffix;
}

QString DecodeAscOperands(Editor& ed) {
  AssemblerState& as = ed.assembler;
  QString text;
  bool ended = false;
  for (int i = 0; i < 4 && !ended; ++i) {
    // Each text group must start with exactly this format word; other bits beside it make the
    // instruction invalid.
    if (W(as, 1 + 2 * i) != kOpMore) {
      Invalid(ed);
      return QString();
    }
    const uint16_t v = W(as, 2 + 2 * i);
    // Each word holds two characters, high byte first, and a blank ends the text: 4142 gives AB,
    // 4320 gives C and stops. Groups after the blank are not looked at.
    for (const uint8_t c : {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v & 0xFF)}) {
      if (c == 0x20) {
        ended = true;
        break;
      }
      if (c < 0x20 || c > 0x7E) {
        Invalid(ed);
        return QString();
      }
      text += QChar(c);
    }
  }
  const int saved = as.intDisasmStride;
  // The destination is read as the fifth operand with two words each, which puts it at 1 + 4 * 2 =
  // 9, right behind the four groups. The stride is set for this call and then restored.
  as.intDisasmStride = 2;
  const QString destination = DecodeOperandAt(ed, 5, true);
  as.intDisasmStride = static_cast<int16_t>(saved);
  if (as.blnDisasmError) return QString();
  return QStringLiteral(" ") + text + destination;
}

}  // namespace

QStringList MnemonicViewItems(const std::vector<QString>& ilLines, const std::vector<int16_t>& lineSteps) {
  QStringList items;
  // The first empty line ends the list, as in DisassembledLineSteps, so both stay in step. A line
  // without a known step is shown with 0.
  for (size_t i = 0; i < ilLines.size() && !ilLines[i].isEmpty(); ++i) {
    const int step = i < lineSteps.size() ? lineSteps[i] : 0;
    items << QString::number(step) + QStringLiteral("\t") + ilLines[i];
  }
  return items;
}
