/*
 * Turns the device text and typed value of the two dialogs into an address and the data to write.
 * Device, width and address are shared through ed.monitor, so intForceRegAddr is valid only after
 * SetValueAddress has succeeded for the present text and width. A single force and a write of 2 or
 * 4 bytes are only posted, while an 8-bit group goes out over the link at once. The placement
 * functions keep one last position for both dialogs.
 */
#include "editor/monitor/settingdialogs.h"

#include <optional>

#include "protocol/commcommand.h"
#include "editor/comm/plcimage.h"
#include "editor/comm/transaction.h"
#include "editor/core/asmstate.h"
#include "editor/core/editor.h"
#include "protocol/hexformat.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/operands.h"
#include "editor/core/plcmodel.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/monitor/monitorcycle.h"
#include "editor/monitor/monitorstate.h"
#include "editor/monitor/valuetext.h"
#include "platform/messagebox.h"
#include "protocol/plcimagemap.h"

namespace {

// The areas of the bit devices that a word or double word may span (X, Y,
// M, S and M9000 up), by first byte; none for another base.
std::optional<plcmap::Area> WordableBitArea(int base) {
  for (const plcmap::Area& a : {plcmap::kInputBits, plcmap::kOutputBits, plcmap::kRelayBits, plcmap::kStepBits,
                                plcmap::kSpecialRelayBits})
    if (a.first == base) return a;
  return std::nullopt;
}

}  // namespace

bool ForceDialogRefresh(Editor& ed) {
  int16_t number = -1, base = -1;
  DeviceToBitArea(ed.monitor.strForceComp, number, base);
  // A base past the bit areas belongs to no force bit; intForceAddr then keeps its former value.
  if (number < 0 || base < 0 || base >= plcmap::kBitAreas.End()) return false;
  // The base counts bytes, the number counts bits from there: Y5 with base 64 gives 64 * 8 + 5 =
  // 517, hex 0205.
  ed.monitor.intForceAddr = static_cast<int16_t>(base * 8 + number);
  return true;
}

int ForcePreselectedOption(const Editor& ed) { return ed.monitor.strOnOffStatus_Now == u"On" ? 0 : 1; }

bool ForceDialogOk(Editor& ed, int option) {
  static constexpr ForceAction kActions[] = {ForceAction::On, ForceAction::Off, ForceAction::Release,
                                             ForceAction::Pulse};
  if (option < 0 || option > 3) return false;
  // Works the address out again from the text, so the posted bit and the posted device name belong
  // together.
  if (!ForceDialogRefresh(ed)) return false;
  return PostForceWrite(ed, kActions[option], ed.monitor.intForceAddr, ed.monitor.strForceComp);
}

ValueForm InitialValueForm(int width, int32_t numSys) {
  if (numSys == 1 || numSys == 2) return ValueForm::Hex;
  // The real forms need 4 bytes; with a width of 2, numSys 5 or 6 opens as Dec.
  if (width == 4 && numSys == 5) return ValueForm::Real2;
  if (width == 4 && numSys == 6) return ValueForm::Real10;
  return ValueForm::Dec;
}

bool SetValueAddress(Editor& ed) {
  MonitorState& m = ed.monitor;
  const QString& text = m.strForceRegComp;
  if (m.intForceRegLen == 1) {
    const int16_t bit = ParseForceDevice(text);
    // All eight bits must exist, so the last one, bit + 7, is checked too. The K2 prefix makes the
    // text an 8-bit group for the operand check.
    if (bit < 0 || bit + 7 >= plcmap::kForceBits || !IsBitGroupOperand(QStringLiteral("K2") + text)) return false;
    m.intForceRegAddr = bit;
    return true;
  }
  if (m.intForceRegLen != 2 && m.intForceRegLen != 4) return false;
  int16_t n = 0, base = -1;
  if (!DeviceToWordArea(text, n, base) || base < 0 || n < 0) return false;
  int address = -1;
  if (const std::optional<plcmap::Area> area = WordableBitArea(base)) {
    // A word or double word of bit devices: their bytes of the bit area,
    // from a device on a byte boundary only.
    if (n % 8 != 0) return false;
    address = base + n / 8;
    // With n = 16 a double word takes bytes base + 2 to base + 5. The end is held inside the
    // device's own area, or the write would run on into the bytes of whatever follows.
    if (address + m.intForceRegLen > area->End()) return false;
  } else if (base == plcmap::kCounterValues32.first) {
    // These values take four bytes each (n = 3 lies at base + 12), so a 2-byte write would change
    // only half of one.
    if (m.intForceRegLen != 4) return false;
    address = base + 4 * n;
  } else if (base == plcmap::kTimerValues.first || base == plcmap::kCounterValues.first) {
    if (m.intForceRegLen != 2) return false;  // 16-bit values
    address = base + 2 * n;
  } else if (base == plcmap::kSpecialRegisters.first || base == plcmap::kDataRegisters.first) {
    // Both widths are allowed: a double word at D0 (7168) covers bytes 7168 to 7171, which are D0
    // and D1.
    address = base + 2 * n;
  } else {
    return false;
  }
  // Checked while address is still an int, before the cast to 16 bits could change it.
  if (address < 0 || address + m.intForceRegLen > kPlcImageBytes) return false;
  m.intForceRegAddr = static_cast<int16_t>(address);
  return true;
}

bool RealFormsOffered(const Editor& ed) {
  return ed.monitor.intForceRegLen == 4 && ed.monitor.strForceRegComp.startsWith(u'D') && ed.model.blnFloatInstr;
}

bool SetValueCheck(Editor& ed, const QString& entry, ValueForm form) {
  const bool is32 = ed.monitor.intForceRegLen == 4;
  ed.assembly.blnOperand32 = is32;
  ed.assembly.strFunClass = is32 ? QStringLiteral("DFUN") : QStringLiteral("WFUN");
  if (form == ValueForm::Real2 || form == ValueForm::Real10) return true;
  // The entry is checked as a constant operand: 12 becomes K12, or H12 in the Hex form. The width
  // and class in ed.assembly are set before this call.
  const QString text = (form == ValueForm::Hex ? QStringLiteral("H") : QStringLiteral("K")) + entry.trimmed();
  return ValidateOperandText(ed, text);
}

QByteArray RegisterWriteData(int32_t value, int width) {
  if (width == 4) {
    const QString h = Hex8OfLong(value);
    // Hex 12345678 becomes the text 56781234.
    return (h.mid(4, 4) + h.left(4)).toLatin1();
  }
  return Hex4OfInt(static_cast<int16_t>(value)).toLatin1();
}

SetValueResult SetValueOk(Editor& ed, const QString& entry, ValueForm form, LinkPort* port, const QString& station) {
  MonitorState& m = ed.monitor;
  const QString t = entry.trimmed();
  if (t.isEmpty()) return SetValueResult::Closed;
  if (!SetValueCheck(ed, t, form)) return SetValueResult::StayOpen;
  // Tested before SetValueAddress, which refuses such a width too but would lead to the "not
  // supported" message and leave the dialog open.
  if (m.intForceRegLen != 1 && m.intForceRegLen != 2 && m.intForceRegLen != 4) {
    ShowMessage(QStringLiteral("intLengthSetting is wrong! (%1)").arg(m.intForceRegLen), msgbox::Exclamation);
    return SetValueResult::Closed;
  }
  if (!SetValueAddress(ed)) {
    ShowMessage(GetResText(kTextNotSupported), msgbox::Exclamation);
    return SetValueResult::StayOpen;
  }
  if (CheckReadOnlySpecial(ed, m.strForceRegComp, true)) return SetValueResult::StayOpen;
  // For a width of 1 intForceRegAddr holds a force bit number, not a byte address, so this check
  // does not apply.
  if (m.intForceRegLen != 1 && !WriteFitsImage(m.intForceRegAddr, m.intForceRegLen)) return SetValueResult::StayOpen;
  if (m.intForceRegLen == 4) {
    int32_t value = 0;
    int32_t code = 0;
    if (form == ValueForm::Hex) {
      // Read as unsigned because entries from 80000000 up do not fit a signed int; FFFFFFFF
      // becomes -1 with the same bits.
      value = static_cast<int32_t>(t.toUInt(nullptr, 16));
    } else if (form == ValueForm::Real2) {
      const std::optional<int32_t> v = RealNum2to32(ed, t);
      if (!v) return SetValueResult::StayOpen;  // the converter said why; nothing is written
      value = *v;
      code = 5;
    } else if (form == ValueForm::Real10) {
      const std::optional<int32_t> v = Real10TextToLong(t);
      if (!v) {
        // The converter gives no value in both cases; a text that is a real number must then be
        // out of range.
        ShowMessage(IsRealNumberText(t) ? QStringLiteral("Overflow") : QStringLiteral("Type mismatch"), msgbox::Exclamation);
        return SetValueResult::StayOpen;
      }
      value = *v;
      code = 6;
    } else {
      value = static_cast<int32_t>(t.toLongLong());
    }
    // The code is 5 for Real 2, 6 for Real 10 and 0 for Dec and Hex, the numbering that
    // lngDispCode uses.
    SetDRealMark(ed, m.strForceRegComp, code);
    return PostRegisterWrite(ed, m.intForceRegAddr, 4, RegisterWriteData(value, 4), m.strForceRegComp)
               ? SetValueResult::Posted
               : SetValueResult::StayOpen;
  }
  const int16_t value = TextToInteger(form == ValueForm::Hex ? QStringLiteral("&H") + t : t);
  if (m.intForceRegLen == 2)
    return PostRegisterWrite(ed, m.intForceRegAddr, 2, RegisterWriteData(value, 2), m.strForceRegComp)
               ? SetValueResult::Posted
               : SetValueResult::StayOpen;
  // An 8-bit group: eight forces at once, each bit marked forced only when
  // its force went through.
  if (value < 0 || value > 255) {
    ShowMessage(QStringLiteral("Legal Component Number of K -- [0..255]"), msgbox::Exclamation);
    return SetValueResult::StayOpen;
  }
  if (port == nullptr) return SetValueResult::StayOpen;
  // The lowest bit goes to the first device: 5 at M8 forces M8 and M10 on and the other six off.
  // These forces bypass the mailbox, so a write pending there stays as it is. After a failed force
  // the loop goes on with the next bit.
  for (int i = 0; i < 8; ++i) {
    const int16_t bit = static_cast<int16_t>(m.intForceRegAddr + i);
    const QString cmd = QString::fromLatin1((value >> i) & 1 ? csForceOn : csForceOff);
    if (blnCommunicate_OK(ed, *port, station, cmd, bit)) SetForceFlag(ed, bit);
  }
  return SetValueResult::Written;
}

void PlaceAtLoad(Editor& ed, float width, float clientWidth, float& left, float& top) {
  MonitorState& m = ed.monitor;
  left = m.sngForceDlgLeft;
  top = m.sngForceDlgTop;
  // With a last left of 7000, a width of 4000 and a client width of 10000, the dialog moves to
  // 6000, and that becomes the last place.
  if (left + width > clientWidth) {
    left = clientWidth - width;
    m.sngForceDlgLeft = left;
  }
  if (top < 0) {
    top = 0;
    m.sngForceDlgTop = 0;
  }
}

void PlaceNear(Editor& ed, float height, float paneHeight, float& left, float& top) {
  if (top + height >= paneHeight) {
    top = paneHeight - height;
    // A dialog taller than the pane starts at its top edge and reaches past the bottom.
    if (top < 0) top = 0;
  }
  ed.monitor.sngForceDlgLeft = left;
  ed.monitor.sngForceDlgTop = top;
}
