/*
 * Works out which devices and constants an operand may name and lays them out as rows of option
 * buttons in a ReferPanel. BuildCompReferPanel drives it: it hides everything, writes the general
 * captions from the model's ranges, then looks up the record of the current operand kind and calls
 * one AddValidComp_ helper for each device class that the record allows. The helpers pass on a row
 * counter, so the order of calls is the order on screen, and some replace a general caption with a
 * narrower one. Constant limits come from Stage1 by operand kind and then Stage2 by function
 * number and slot.
 */
#include "editor/entry/legalranges.h"

#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "editor/core/options.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/entry/entrystate.h"
#include "editor/instructions/assembler.h"
#include "editor/instructions/operandkinds.h"
#include "editor/instructions/tables.h"

namespace {

const typOperandTypes& KindRecord(const Editor& ed) {
  return OperandTypeOf(ed.instr.udtOperandTypes, ed.assembly.intCurOperandKind);
}

// Decides by the class name alone. The counter options ask ed.assembler.blnFun32 instead, so the
// two tests are separate inputs.
bool Is32Class(const Editor& ed) {
  return ed.assembly.strFunClass == QLatin1String("DFUN") || ed.assembly.strFunClass == QLatin1String("DPFUN");
}

// The third argument is a distance from the first number, not the last number: letter M, first 500
// and offset 523 give "M500-M1023".
QString Range(const QString& letter, int first, int offset) {
  return letter + QString::number(first) + QLatin1Char('-') + letter + QString::number(first + offset);
}

// The segment (first number, highest offset) behind an option; false for
// the constant options 25 and 26.
bool OptionSegment(const Editor& ed, int n, int& first, int& offset) {
  // An offset of -1 marks a segment the model does not have. An offset of 0 is a segment with a
  // single device.
  const ModelState& m = ed.model;
  auto seg = [&](DeviceSegment s) {
    first = s.base;
    offset = s.max;
    return true;
  };
  // Options of one letter are mostly consecutive, so the option number less the group's first
  // gives the segment index: option 12 is T segment 12 - 10 = 2. The third D segment breaks the
  // pattern and sits at option 33.
  switch (n) {
    case 0: first = 0, offset = m.intMaxX; return true;
    case 1: first = 0, offset = m.intMaxY; return true;
    case 2: case 3: case 4: return seg(m.SegM(n - 2));
    case 5: return seg(m.SegMSpecial());
    case 6: case 7: case 8: case 9: return seg(m.SegS(n - 6));
    case 10: case 11: case 12: case 13: return seg(m.SegT(n - 10));
    case 14: case 15: case 16: case 17: case 18: return seg(m.SegC(n - 14));
    case 19: case 20: return seg(m.SegD(n - 19));
    case 33: return seg(m.SegD(2));
    case 21:
      first = m.intBaseR;
      // Both values must be above zero for the segment to exist; otherwise the -1 makes Present
      // drop the option.
      offset = (m.intMaxFrBlock > 0 && m.intLastR > 0) ? m.intLastR : -1;
      return true;
    case 22: return seg(m.SegDSpecial());
    case 23: first = 0, offset = m.intMaxV; return true;
    case 24: first = 0, offset = m.intMaxZ; return true;
    case 27: first = 0, offset = m.intMaxIX; return true;
    case 28: first = 6, offset = m.intMaxIT; return true;
    case 29: first = 1, offset = m.intMaxIC; return true;
    case 30: case 32: first = 0, offset = m.intMaxP; return true;
    case 31: first = 0, offset = m.intMaxN; return true;
    default: return false;
  }
}

// An option without a segment, such as the constants 25 and 26, counts as present, since there is
// no range that could be missing.
bool Present(const Editor& ed, int n) {
  int first = 0, offset = -1;
  if (!OptionSegment(ed, n, first, offset)) return true;
  return offset != -1;
}

// A missing segment takes no row, so the options after it move up and leave no gap.
void ShowIfPresent(const Editor& ed, ReferPanel& p, int n, int16_t& rows) {
  if (Present(ed, n)) ShowValidComp(p, n, rows);
}

void Tip(ReferPanel& p, int n, int text) { p.opt[n].tooltip = GetResText(text); }

void GroupList(const Editor& ed, ReferPanel& p) {
  p.knList = QStringList{Is32Class(ed) ? QStringLiteral("K8") : QStringLiteral("K4")};
}

void AddValidComp_X(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  ShowValidComp(p, 0, rows);
  if (kind == 25) Tip(p, 0, kTextOccupy10Points);
  else if (kind == 29) Tip(p, 0, kTextOccupy4Points);
  else if (kind == 33 || kind == 34) Tip(p, 0, kTextLsbZero);
  else if (kind == 40) Tip(p, 0, kTextFourthParameterPoints);
  // Replaces the model's X range, so the general captions must already have been written when this
  // runs.
  if (kind == 36) p.opt[0].caption = QStringLiteral("X0-X5");
}

void AddValidComp_Y(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  const int32_t model = ed.model.lngPlcType;
  ShowValidComp(p, 1, rows);
  switch (kind) {
    case 25: case 32: Tip(p, 1, kTextOccupy10Points); break;
    case 26: Tip(p, 1, kTextOccupy11Points); break;
    case 27: Tip(p, 1, kTextOccupy6Points); break;
    case 28: Tip(p, 1, kTextOccupy3Points); break;
    case 30: Tip(p, 1, kTextOccupy4Points); break;
    case 31: Tip(p, 1, kTextOccupy8Points); break;
    case 33: case 35: Tip(p, 1, kTextLsbZero); break;
    default: break;
  }
  // The range depends on the model here: kModelKW has one output, kModelKY1 four, and every other
  // model two.
  if (kind == 37)
    p.opt[1].caption = model == kModelKW ? QStringLiteral("Y0") : model == kModelKY1 ? QStringLiteral("Y0-Y3")
                                                                                      : QStringLiteral("Y0-Y1");
  // Comes after the kind's caption and so wins where both apply. It looks at the operand slot as
  // well, since only slot 3 of these two functions gets the wider range.
  const int fn = ed.assembler.intFunNo;
  if ((fn == 53 || fn == 54) && model == kModelKW && ed.entry.intCurOperandSlot == 3)
    p.opt[1].caption = QStringLiteral("Y0-Y17");
}

void AddValidComp_M(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  for (int n : {2, 3, 4, 5}) ShowIfPresent(ed, p, n, rows);
  if (kind >= 25 && kind <= 28) {
    Tip(p, 2, kTextOccupy10Points);
    Tip(p, 3, kTextOccupy11Points);
    Tip(p, 5, kTextOccupy3Points);
  }
}

void AddValidComp_S(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  // Kind 38 takes two of the S segments, with a caption that replaces the model's range for option
  // 7, and kind 39 takes only the last. Every other kind may use all four.
  if (kind == 38) {
    ShowIfPresent(ed, p, 7, rows);
    p.opt[7].caption = QStringLiteral("S20  -S499");
    ShowIfPresent(ed, p, 8, rows);
  } else if (kind == 39) {
    ShowIfPresent(ed, p, 9, rows);
  } else {
    for (int n : {6, 7, 8, 9}) ShowIfPresent(ed, p, n, rows);
  }
  if (kind >= 25 && kind <= 28) {
    Tip(p, 6, kTextOccupy10Points);
    Tip(p, 7, kTextOccupy11Points);
    Tip(p, 8, kTextOccupy6Points);
    Tip(p, 9, kTextOccupy3Points);
  }
}

// The digit-group helpers show the same options 0 to 9 as the plain bit devices. A build must
// therefore call one family or the other, or an option would be placed twice and count two rows.
void AddValidComp_KnX(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  ShowValidComp(p, 0, rows);
  if (kind == 8) GroupList(ed, p);
  if (kind == 11) Tip(p, 0, kTextLsbZero);
}

void AddValidComp_KnY(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  ShowValidComp(p, 1, rows);
  if (kind == 8 || kind == 9) GroupList(ed, p);
  if (kind == 12) Tip(p, 1, kTextLsbZero);
}

void AddValidComp_KnM(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  for (int n : {2, 3, 4, 5}) ShowIfPresent(ed, p, n, rows);
  if (kind == 8 || kind == 9) GroupList(ed, p);
  if (kind == 11 || kind == 12) Tip(p, 2, kTextLsbZero);
}

void AddValidComp_KnS(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  for (int n : {6, 7, 8, 9}) ShowIfPresent(ed, p, n, rows);
  if (kind == 8 || kind == 9) GroupList(ed, p);
}

void AddValidComp_T(Editor& ed, ReferPanel& p, int16_t& rows) {
  // Set on each build and not once at load, because the text depends on the PLC model.
  p.label[12] = GetResText(ed.model.lngPlcType == kModelKW ? kTextTimerMs : kTextTimerMsRetentive);
  ShowIfPresent(ed, p, 10, rows);
  // Kind 55 accepts the first timer segment only, so the other three are not offered.
  if (ed.assembly.intCurOperandKind == 55) return;
  for (int n : {11, 12, 13}) ShowIfPresent(ed, p, n, rows);
}

void AddValidComp_C(Editor& ed, ReferPanel& p, int16_t& rows) {
  const int kind = ed.assembly.intCurOperandKind;
  const bool fun32 = ed.assembler.blnFun32;
  // Kind 56 accepts nothing but option 18, and that only in a 32-bit function; in a 16-bit one no
  // counter row appears.
  if (kind == 56) {
    if (fun32) ShowIfPresent(ed, p, 18, rows);
    return;
  }
  // Options 14 and 15 are left out only for kind 53 in a 32-bit function. That operand then gets
  // just 16 to 18, as far as the model has them.
  if (!(kind == 53 && fun32)) {
    ShowIfPresent(ed, p, 14, rows);
    ShowIfPresent(ed, p, 15, rows);
  }
  // A 16-bit function gets options 16 to 18 only when the operand is a contact, an output or a
  // reset.
  if (fun32 || kind == kOpKindContact || kind == kOpKindOutput || kind == kOpKindReset) {
    for (int n : {16, 17, 18}) ShowIfPresent(ed, p, n, rows);
  }
}

void AddValidComp_D(Editor& ed, ReferPanel& p, int16_t& rows) {
  // Option 33 gets its row right after 20, because rows follow the order of the calls and not the
  // option numbers.
  for (int n : {19, 20, 33}) ShowIfPresent(ed, p, n, rows);
  if (ed.assembly.intCurOperandKind == 57) {
    // The registers this operand may name; the general data-register option
    // carries the range.
    p.opt[19].caption = QStringLiteral("D200 -D975");
    return;
  }
  // The model is tested besides the segment, so kModelKW never lists option 21, whatever range its
  // model data holds.
  if (ed.model.lngPlcType != kModelKW) ShowIfPresent(ed, p, 21, rows);
  ShowIfPresent(ed, p, 22, rows);
}

void AddValidComp_I(Editor& ed, ReferPanel& p, int16_t& rows) {
  ShowValidComp(p, 27, rows);
  // No presence test is made in this helper; the model alone decides, and kModelKW stops after the
  // first option.
  if (ed.model.lngPlcType == kModelKW) return;
  ShowValidComp(p, 28, rows);
  ShowValidComp(p, 29, rows);
}

enum Model { kR, kY0, kY1, kY2, kW };
Model ModelOf(const Editor& ed) {
  switch (ed.model.lngPlcType) {
    case kModelKY0: return kY0;
    case kModelKY1: return kY1;
    case kModelKY2: return kY2;
    case kModelKW: return kW;
    // Every model not named above is treated as kR, so a newly added model takes the kR limits
    // until it gets a case of its own.
    default: return kR;
  }
}

// Stage 1 (by operand kind) of the K or H text.
QString Stage1(Editor& ed, const ReferContext& ctx, bool hex, const QString& previous) {
  // A case that returns `previous` leaves the caption as it stood before the build. Kinds without
  // a case fall through to the full 16-bit or 32-bit range at the end.
  const int kind = ed.assembly.intCurOperandKind;
  const bool b32 = Is32Class(ed);
  const int fn = ed.assembler.intFunNo;
  auto pick = [hex](const char* k, const char* h) { return QString::fromLatin1(hex ? h : k); };
  switch (kind) {
    case 80:
      if (fn == 90 || fn == 91) {
        switch (ModelOf(ed)) {
          case kR: return pick("K0   -K1021", "H0   -H3FD");
          case kW: return previous;
          default: return pick("K0   -K2045", "H0   -H7FD");
        }
      }
      // Outside these functions and 90 and 91, kind 80 has no limit of its own and the old caption
      // stays.
      if (fn >= 176 && fn <= 178) return pick("K0   -K32767", "H0   -H7FFF");
      return previous;
    case 82: return pick("K0   -K256", "H0   -H100");
    case 83: return b32 ? pick("K1   -K128", "H1   -H80") : pick("K1   -K256", "H1   -H100");
    case 84: case 112: return pick("K1   -K6", "H1   -H6");
    case 100:
      if (!hex) return QStringLiteral("K0   -K2");
      break;  // the default H row
    case 101: return pick("K0   -K2", "H0   -H2");
    case 102: return pick("K0   -K3", "H0   -H3");
    case 103: return pick("K0   -K7", "H0   -H7");
    case 104: return pick("K1   -K8", "H1   -H8");
    case 105: return b32 ? pick("K0   -K31", "H0   -H1F") : pick("K0   -K15", "H0   -HF");
    case 106: return (fn == 90 || fn == 91) ? pick("K0", "H0") : pick("K0   -K60", "H0   -H3C");
    case 107: return pick("K0   -K32767", "H0   -H7FFF");
    case 109: case 110: return pick("K1   -K2", "H1   -H2");
    case 111: return pick("K1   -K4", "H1   -H4");
    case 113: return b32 ? pick("K1   -K32", "H1   -H20") : pick("K1   -K16", "H1   -H10");
    case 114: return pick("K1   -K32", "H1   -H20");
    case 115: return pick("K1   -K64", "H1   -H40");
    case 116: return pick("K1   -K256", "H1   -H100");
    case 117: return pick("K1   -K512", "H1   -H200");
    case 118: return pick("K1   -K1024", "H1   -H400");
    case 119: return pick("K1   -K32767", "H1   -H7FFF");
    // The upper limit is the constant typed in the third operand. "K10" gives "K1   -K10"; "H1F"
    // is read as 31 and gives "K1   -K31" or "H1   -H1F". Digits that cannot be read count as 0,
    // and text that starts with neither K nor H leaves the limit at 1.
    case 120: {
      const QString t = ctx.thirdOperand.trimmed().toUpper();
      qint64 n = 1;
      bool ok = false;
      if (t.startsWith(QLatin1Char('K'))) {
        n = t.mid(1).toLongLong(&ok);
        if (!ok) n = 0;
      } else if (t.startsWith(QLatin1Char('H'))) {
        n = t.mid(1).toLongLong(&ok, 16);
        if (!ok) n = 0;
      }
      return hex ? QStringLiteral("H1   -H") + QString::number(n, 16).toUpper()
                 : QStringLiteral("K1   -K") + QString::number(n);
    }
    case 121: return pick("K2   -K8", "H2   -H8");
    case 122: return pick("K2   -K512", "H2   -H200");
    case 123: return pick("K2   -K32767", "H2   -H7FFF");
    case 124: return pick("K8   -K256", "H8   -H100");
    default: break;
  }
  if (hex) return b32 ? QStringLiteral("H0-HFFFFFFFF") : QStringLiteral("H0   -HFFFF");
  return b32 ? QStringLiteral("K-2147483648~K2147483647") : QStringLiteral("K-32768~K32767");
}

// Stage 2 (by function number and slot); keeps the text where no rule names
// the slot or model.
QString Stage2(Editor& ed, bool hex, const QString& text) {
  // A rule found here replaces the Stage1 text completely; the two ranges are not intersected.
  // Returning `text` keeps what Stage1 chose.
  const int fn = ed.assembler.intFunNo;
  const int slot = ed.entry.intCurOperandSlot;
  const int kind = ed.assembly.intCurOperandKind;
  const bool b32 = Is32Class(ed);
  const Model m = ModelOf(ed);
  auto pick = [hex](const char* k, const char* h) { return QString::fromLatin1(hex ? h : k); };
  switch (fn) {
    // Applies to every kind and slot of this function, so the Stage1 text never survives here.
    case 8: return pick("K1   -K32767", "H1   -H7FFF");
    case 50:
      switch (m) {
        case kR: return pick("K8   -K512", "H8   -H200");
        case kY0: return pick("K8   -K64", "H8   -H40");
        case kW: return pick("K8   -K16", "H8   -H10");
        // Covers kY1 and kY2, the two models without a case above.
        default: return pick("K8   -K128", "H8   -H80");
      }
    case 57:
      // Only kind 1 is narrowed, so an operand of another kind keeps its Stage1 limits even in the
      // same slot.
      if (kind != 1) return text;
      if (slot == 1) {
        if (m == kR) return pick("K2   -K20000", "H2   -H4E20");
        if (m == kY1) return b32 ? pick("K2   -K200000", "H0   -H186a0") : pick("K2   -K32767", "H0   -H7FFF");
        return pick("K2   -K7000", "H2   -H1B58");
      }
      if (slot == 2) return b32 ? pick("K0   -K2147483647", "H0   -H7FFFFFFF") : pick("K0   -K32767", "H0   -H7FFF");
      return text;
    case 58:
      if (slot == 1) return pick("K0   -K32767", "H0   -H7FFF");
      if (slot == 2) return pick("K1   -K32767", "H1   -H7FFF");
      return text;
    case 59:
      if (kind != 1) return text;
      if (slot == 1) {
        if (m == kY1) return b32 ? pick("K2   -K200000", "H0   -H186a0") : pick("K2   -K32767", "H0   -H7FFF");
        return pick("K10   -K7000", "HA   -H1B58");
      }
      if (slot == 2)
        return b32 ? pick("K110   -K2147483647", "H64  -H7FFFFFFF") : pick("K110   -K32767", "H64  -H7FFF");
      return text;
    case 78: case 79:
      if (slot != 1) return text;
      switch (m) {
        case kR: return pick("K1   -K31", "H1   -H1F");
        case kY0: return pick("K1   -K4", "H1   -H4");
        case kY1: return pick("K1   -K8", "H1   -H8");
        case kY2: return pick("K1   -K16", "H1   -H10");
        // Reached by kW only, which keeps the Stage1 text.
        default: return text;
      }
    case 151: case 158: case 159:
      // Negative limits are written in hex as 32-bit two's complement: 999999 is F423F, so -999999
      // is FFF0BDC1. A 16-bit instruction keeps its Stage1 range in this slot.
      if (slot == 1) return b32 ? pick("K-999999-K999999", "HFFF0BDC1-HF423F") : text;
      if (slot == 2) return b32 ? pick("K10  -K200000", "HA   -H186A0") : pick("K10  -K32767", "HA  -H7FFF");
      return text;
    case 153: case 154:
      if (!hex && slot == 2) return QStringLiteral("K0  -K1");
      if (hex && slot == 1) return QStringLiteral("H0   -H1");
      return text;
    case 156:
      if (slot == 1) return b32 ? pick("K10  -K200000", "HA   -H186A0") : pick("K10  -K32767", "HA   -H7FFF");
      if (slot == 2) return pick("K10  -K32767", "HA  -H7FFF");
      return text;
    case 157:
      if (slot == 1)
        return b32 ? pick("K-200000-K200000,<>K0", "HFFFE7960-H186A0,<>H0") : pick("K-32768-K32767,<>K0", "H1  -HFFFF");
      return text;
    case 160:
      if (slot == 1) return pick("K0   -K23", "H0   -H17");
      if (slot == 2 || slot == 3) return pick("K0   -K59", "H0   -H3B");
      return text;
    case 170: case 171:
      // Cuts the negative half off the signed range: the 16-bit limit becomes 0 to 32767 where the
      // default text starts at -32768.
      if (slot == 1) return b32 ? pick("K0   -K2147483647", "H0   -H7FFFFFFF") : pick("K0   -K32767", "H0   -H7FFF");
      return text;
    default: return text;
  }
}

}  // namespace

void InitValidCompLabels(ReferPanel& panel) {
  for (int n = 0; n < kValidCompOptions; ++n) panel.label[n] = GetResText(8411 + n);
  // These two must follow the loop, which has just given them 8411 + n. Label 4 then shares the
  // text of label 2 (8413), and label 33 that of label 19 (8430).
  panel.label[4] = GetResText(kTextAuxiliaryRelay);
  panel.label[33] = GetResText(kTextDataRegisterGeneral);
}

// Captions and tooltips stay as they are. For options 25 and 26 this matters, because their old
// caption is handed to the limit rules as `previous`.
void HideAllValidComp(ReferPanel& panel) {
  for (auto& o : panel.opt) {
    o.top = kValidCompHiddenTop;
    o.visible = false;
    o.selected = false;
  }
  panel.rows = 0;
}

void SetValidCompCaptions(Editor& ed, ReferPanel& panel) {
  const ModelState& m = ed.model;
  auto& o = panel.opt;
  // X and Y are numbered in octal: a highest input of 127 is shown as X177. The other devices use
  // decimal.
  o[0].caption = QStringLiteral("X0-X") + QString::number(m.intMaxX, 8);
  o[1].caption = QStringLiteral("Y0-Y") + QString::number(m.intMaxY, 8);
  auto seg = [&](int n, const QString& letter) {
    int first = 0, offset = -1;
    OptionSegment(ed, n, first, offset);
    // Without a segment the old caption stays, which does no harm as long as the option remains
    // hidden.
    if (offset >= 0) o[n].caption = Range(letter, first, offset);
  };
  for (int n = 2; n <= 5; ++n) seg(n, QStringLiteral("M"));
  for (int n = 6; n <= 9; ++n) seg(n, QStringLiteral("S"));
  seg(10, QStringLiteral("T"));
  seg(11, QStringLiteral("T"));
  {
    // This segment may hold a single timer, and then the caption is just its number, not a range
    // from a number to itself.
    const DeviceSegment t2 = m.SegT(2);
    if (t2.max >= 1) o[12].caption = Range(QStringLiteral("T"), t2.base, t2.max);
    else if (t2.max == 0) o[12].caption = QStringLiteral("T") + QString::number(t2.base);
  }
  seg(13, QStringLiteral("T"));
  for (int n = 14; n <= 18; ++n) seg(n, QStringLiteral("C"));
  for (int n : {19, 20, 21, 22, 33}) seg(n, QStringLiteral("D"));
  o[23].caption = QStringLiteral("V0-V") + QString::number(m.intMaxV);
  o[24].caption = QStringLiteral("Z0-Z") + QString::number(m.intMaxZ);
  o[27].caption = QStringLiteral("I00?-I") + QString::number(m.intMaxIX) + QStringLiteral("0?[0..1]");
  o[28].caption = QStringLiteral("I6?\?-I8??[1..99]");
  // intMaxIC is an offset from 1, so the last number is one higher: 5 gives "[1..6]".
  o[29].caption = QStringLiteral("I0?0[1..") + QString::number(m.intMaxIC + 1) + QStringLiteral("]");
  // Function 1 may not name the last pointer: with intMaxP 127 the caption ends at P126. Option 32
  // below always shows the full range. The caption thus depends on the instruction as well as the
  // model and has to be rewritten for each build.
  o[30].caption = QStringLiteral("P0-P") + QString::number(ed.assembler.intFunNo == 1 ? m.intMaxP - 1 : m.intMaxP);
  o[31].caption = QStringLiteral("N0-N") + QString::number(m.intMaxN);
  o[32].caption = QStringLiteral("P0-P") + QString::number(m.intMaxP);
}

void ShowValidComp(ReferPanel& panel, int n, int16_t& rows) {
  // An unknown number is ignored and takes no row.
  if (n < 0 || n >= kValidCompOptions) return;
  // Row 0 stays free: the first option shown lies at 240 twips, the third at 720.
  panel.opt[n].top = (rows + 1) * kValidCompRowPitch;
  panel.opt[n].visible = true;
  ++rows;
}

void FillKnList(ReferPanel& panel) {
  panel.knList.clear();
  for (int k = 1; k <= 8; ++k) panel.knList << QStringLiteral("K%1").arg(k);
}

// Stage2 has the last word: for function 8, an operand of kind 101 ends with "K1   -K32767" and
// not the "K0   -K2" of Stage1.
QString KLimitText(Editor& ed, const ReferContext& ctx, const QString& previous) {
  return Stage2(ed, false, Stage1(ed, ctx, false, previous));
}

QString HLimitText(Editor& ed, const ReferContext& ctx, const QString& previous) {
  return Stage2(ed, true, Stage1(ed, ctx, true, previous));
}

void BuildCompReferPanel(Editor& ed, ReferPanel& p, const ReferContext& ctx) {
  int16_t rows = 0;
  // Has to come first, since the helpers only ever show options; anything left visible by the
  // build before would stay on the panel.
  HideAllValidComp(p);
  SetValidCompCaptions(ed, p);
  // Only the digit-group branch below sets the flag, so it has to be cleared here for every other
  // operand.
  ed.entry.blnKnOnly = false;
  const typOperandTypes& t = KindRecord(ed);
  const int kind = ed.assembly.intCurOperandKind;

  // Plain bit devices take precedence: a record that allows both these and digit groups lists only
  // the plain devices, because both use options 0 to 9.
  if (t.X || t.Y || t.M || t.S) {
    if (t.X) AddValidComp_X(ed, p, rows);
    if (t.Y) AddValidComp_Y(ed, p, rows);
    if (t.M) AddValidComp_M(ed, p, rows);
    if (t.S) AddValidComp_S(ed, p, rows);
  } else if (t.KnX || t.KnY || t.KnM || t.KnS) {
    if (t.KnX) AddValidComp_KnX(ed, p, rows);
    if (t.KnY) AddValidComp_KnY(ed, p, rows);
    if (t.KnM) AddValidComp_KnM(ed, p, rows);
    if (t.KnS) AddValidComp_KnS(ed, p, rows);
    ed.entry.blnKnOnly = true;
    FillKnList(p);
  }
  if (t.T) AddValidComp_T(ed, p, rows);
  if (t.C) AddValidComp_C(ed, p, rows);
  if (t.D) AddValidComp_D(ed, p, rows);
  // A 32-bit instruction is not offered V, even where the operand record allows it. Z has no such
  // condition.
  if (t.V && !Is32Class(ed)) ShowValidComp(p, 23, rows);
  if (t.Z) ShowValidComp(p, 24, rows);
  if (t.K) {
    // The present caption goes in as the fallback. SetValidCompCaptions skips options 25 and 26,
    // so this is still the text of the last build that set it, or empty if there was none.
    p.opt[25].caption = KLimitText(ed, ctx, p.opt[25].caption);
    ShowValidComp(p, 25, rows);
  }
  if (t.H) {
    p.opt[26].caption = HLimitText(ed, ctx, p.opt[26].caption);
    ShowValidComp(p, 26, rows);
  }
  if (t.I) AddValidComp_I(ed, p, rows);
  if (t.P) ShowValidComp(p, 30, rows);
  if (ed.assembly.strFunClass == QLatin1String("MFUN") && t.N) ShowValidComp(p, 31, rows);
  // For this class the typed instruction name, trimmed and upper-cased, selects the options and
  // not the operand record. The class test also excludes the MFUN line above, so option 31 cannot
  // be added twice.
  if (ctx.formTag == QLatin1String("Function") && ed.assembly.strFunClass == QLatin1String("SFUN")) {
    const QString name = ctx.nameBoxText.trimmed().toUpper();
    if (name == QLatin1String("MC")) ShowValidComp(p, 31, rows);
    else if (name == QLatin1String("P")) ShowValidComp(p, 32, rows);
    else if (name == QLatin1String("I")) AddValidComp_I(ed, p, rows);
  }

  p.rows = rows;
  int h;
  // Kinds 64 to 69 have fixed heights; the others line up with the bottom edge that the dialog
  // passes in.
  if (kind == 64 || kind == 65) h = 3015;
  else if (kind == 66) h = 3135;
  else if (kind >= 67 && kind <= 69) h = 3855;
  else h = ctx.compInfoBottom;
  // The panel grows when the rows need more room, with one spare row and 120 twips below the last
  // option. Kind 67 with 15 rows needs 16 * 240 + 120 = 3960 twips, which replaces its 3855.
  const int need = (rows + 1) * kValidCompRowPitch + 120;
  if (h < need) h = need;
  p.frameHeight = h;
  p.formHeight = h + 480;
}
