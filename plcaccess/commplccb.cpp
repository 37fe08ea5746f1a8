/*
 * Carries out the station and item calls of PLC clients against a table of serial ports that the
 * client objects share. Connect opens and probes a port, takes a slot and packs port, station and
 * slot into a handle; the other station members unpack that handle and check it before they touch
 * the slot or the line. Watched items are only marked in the slot's arrays, for the poller to
 * read; direct reads and writes pause the poller and use the line themselves. Late-bound calls
 * come in through Invoke and end in the same members.
 */
#include "commplccb.h"

#include <QHash>

#include "plcaccess/cbports.h"
#include "platform/serialport.h"

namespace halvard {
namespace {

// The mark AddItem leaves in intMark for a watched byte; RemoveItem passes 0 instead.
constexpr int16_t kMarkWatched = 2;
constexpr int32_t kModelWordAddress = 5634;  // D9001: model and version

// A variant that does not convert gives 0, so an unusable port argument ends as port 0 and is
// refused by the range check.
int16_t Int16Of(const QVariant& v) { return static_cast<int16_t>(v.toInt()); }
int32_t Int32Of(const QVariant& v) { return static_cast<int32_t>(v.toLongLong()); }
// An automation Boolean: any non-zero value counts as True.
bool BoolOf(const QVariant& v) { return v.typeId() == QMetaType::Bool ? v.toBool() : v.toLongLong() != 0; }
// Supplies an optional trailing argument of a late-bound call. The fallbacks given in Invoke must
// stay equal to the default arguments in the interface, or early-bound and late-bound calls would
// differ.
bool Arg(const QVariantList& args, int i, bool fallback) { return i < args.size() ? BoolOf(args[i]) : fallback; }

}  // namespace

// Member order matters here: owner_ is declared before ports_, so its initial 0 is in place before
// Acquire gets it and is not written over it afterwards. report_ is constructed after ports_, so
// at this point nothing but its address may be used.
commPlcCB::commPlcCB() : ports_(CbPorts::Acquire(owner_, &report_)) {}

commPlcCB::~commPlcCB() { CbPorts::Release(owner_); }

// The range test comes first because the port number then indexes the table. GetItem and SetItem
// pass checkStation as false: they address the PLC by station number and need no slot for that.
bool commPlcCB::CheckHandle(const HandleParts& h, bool checkStation) {
  if (h.port < 1 || h.port > kMaxPort) {
    report_.ShowOrKeepError(CbText(txtBadPort));
    return false;
  }
  // A port whose device went away stays connected: the poller opens it
  // again, and what needs the line fails meanwhile without a further word.
  if (!ports_.MSComm1(h.port).isOpen() && !ports_.Port(h.port).blnLost) {
    report_.ShowOrKeepError(CbText(txtConnectFirst));
    return false;
  }
  if (checkStation) {
    const typCbStation* slot = ports_.Slot(h.port, h.slot);
    // The station is compared as well, so a handle is refused once its slot holds another station
    // number. With 8208 (port 2, station 1, slot 0) connected, 8224 names station 2 in the same
    // slot and fails.
    if (!slot || slot->intStation != h.station) {
      report_.ShowOrKeepError(CbText(txtNoStation));
      return false;
    }
  }
  return true;
}

// A contact is checked by its bit address alone and its width is ignored; a register needs a valid
// address and width together, so 7168 with width 3 is refused.
bool commPlcCB::CheckItemAddress(int32_t address, int16_t width, bool contact) {
  if (contact ? IsValidContact(address) : IsValidRegister(address, width)) return true;
  report_.ShowOrKeepError(CbText(txtBadAddress));
  return false;
}

int32_t commPlcCB::Connect(int16_t intComPort, int16_t intStationNum) {
  // Without this, the text of an earlier failure would still be there after a successful call.
  report_.strErrMsg.clear();
  const int p = intComPort;
  if (p < 1 || p > kMaxPort) {
    report_.ShowOrKeepError(CbText(txtBadPort));
    return 0;
  }
  const QString stationSuffix = QStringLiteral("(SN %1)").arg(intStationNum);
  // A handle carries station numbers 0 to 255 only.
  if (intStationNum < 0 || intStationNum > kMaxStation) {
    report_.ShowOrKeepError(CbText(txtNoStation) + stationSuffix);
    return 0;
  }
  typCbPort& port = ports_.Port(p);
  // A port whose device went away counts as open: the station joins it and
  // the poller opens it again.
  if (!ports_.MSComm1(p).isOpen() && !port.blnLost) {
    if (!ports_.OpenPort(p)) {
      // The system's reason between the text and the port: the message
      // still ends in the port's number.
      report_.ShowOrKeepError(CbText(txtOpenFail) + u' ' + ports_.MSComm1(p).lastErrorText() +
                              QStringLiteral(" (COM %1)").arg(p));
      return 0;
    }
    // Only the station that opens the port is probed; later ones join unprobed. A failed probe
    // closes the port, so that the next Connect opens and probes afresh instead of joining a port
    // where nothing answered.
    int32_t probe = 0;
    if (!ports_.CbReadBytes(p, intStationNum, kModelWordAddress, probe, 2)) {
      ports_.ClosePort(p);
      report_.ShowOrKeepError(CbText(txtNoStation) + stationSuffix);
      return 0;
    }
    port.blnOpen = true;
  }
  const int slotIndex = ports_.TakeSlot(p);
  if (slotIndex < 0) {
    // Sixteen slots are all a handle can tell apart: the station refused is
    // named with its port, and the station number is not blamed.
    report_.ShowOrKeepError(CbText(txtPortFull) + QStringLiteral("(COM %1, SN %2)").arg(p).arg(intStationNum));
    return 0;
  }
  // The slot is filled before polling is started below. It counts as online from the beginning,
  // which is why GetItem also asks WasRead before it calls a cached value good.
  typCbStation& slot = ports_.Port(p).udtSlots[slotIndex];
  slot.FreshArrays();
  slot.blnOnline = true;
  slot.intStation = intStationNum;
  slot.blnUsed = true;
  slot.owner = owner_;
  // A poll request in flight keeps its reply time-out.
  if (!ports_.WaitReply(p)) ports_.StartPolling(p);
  // The handle is port * 4096 + station * 16 + slot: COM2, station 1, slot 0 gives 8192 + 16 + 0 =
  // 8208, and the next slot 8209. As the port is at least 1, no valid handle is 0, which leaves 0
  // free to mean failure.
  return MakeStationHandle(p, intStationNum, slotIndex);
}

// Reports no error text. If the slot is free or holds another station number, nothing is freed,
// yet the result is still true.
bool commPlcCB::Disconnect(int32_t hStation) {
  const HandleParts h = DecodeStationHandle(hStation);
  if (h.port < 1 || h.port > kMaxPort) return false;
  typCbStation* slot = ports_.Slot(h.port, h.slot);
  if (!slot) return false;
  if (slot->intStation == h.station && slot->blnUsed) ports_.FreeSlot(h.port, h.slot);
  return true;
}

// A name without an address comes back as -1, which CheckItemAddress refuses if it is passed on to
// an item member.
void commPlcCB::GetAddr(const QString& strName, int32_t& lngAddr, int16_t& intLen, bool blnContact) {
  if (blnContact) {
    lngAddr = ContactAddress(strName);
    intLen = 1;
  } else {
    lngAddr = RegisterAddress(strName, intLen, report_);
  }
}

// Does the work of both AddItem and RemoveItem; a mark of 0 means remove. Marks are kept per byte,
// so a contact shares its mark with the seven others in its byte and needs bytBits to tell them
// apart.
bool commPlcCB::Register(int32_t hStation, int32_t key, int16_t mark, int32_t lngAddr, int16_t intLen,
                         bool blnContact) {
  report_.strErrMsg.clear();
  const HandleParts h = DecodeStationHandle(hStation);
  if (!CheckHandle(h, true)) return false;
  if (!CheckItemAddress(lngAddr, intLen, blnContact)) return false;
  typCbStation& slot = *ports_.Slot(h.port, h.slot);
  if (blnContact) {
    // Contact 513 lies in byte 64 (513 / 8), bit 1 (513 % 8), giving the mask 0x02.
    const int byte = lngAddr / 8;
    const auto bit = static_cast<uint8_t>(1u << (lngAddr % 8));
    slot.lngBitKey[lngAddr] = key;
    if (mark != 0) {
      slot.bytBits[byte] |= bit;
      if (slot.intMark[byte] == 0 || slot.intMark[byte] < mark) slot.intMark[byte] = mark;
    } else {
      slot.bytBits[byte] &= static_cast<uint8_t>(~bit);
      // The byte stays marked while another of its contacts is watched. With contacts 1 and 5 the
      // bits are 0x22; removing contact 1 leaves 0x20 and the mark, and removing contact 5 then
      // clears it.
      if (slot.bytBits[byte] == 0) slot.intMark[byte] = 0;
    }
    return true;
  }
  // The key is stored once, at the item's first word, while the mark goes on every byte. A
  // four-byte item at 6656 has its key at index 3328 and marks on 6656 to 6659.
  slot.lngWordKey[lngAddr / 2] = key;
  for (int i = 0; i < intLen; ++i) slot.intMark[lngAddr + i] = mark;
  return true;
}

bool commPlcCB::AddItem(int32_t hStation, int32_t hItem, int32_t lngAddr, int16_t intLen, bool blnContact) {
  return Register(hStation, hItem, kMarkWatched, lngAddr, intLen, blnContact);
}

bool commPlcCB::RemoveItem(int32_t hStation, int32_t lngAddr, int16_t intLen, bool blnContact) {
  return Register(hStation, 0, 0, lngAddr, intLen, blnContact);
}

// With blnWait the value is read over the line; without it, it comes from the polled image and the
// line is left alone.
bool commPlcCB::GetItem(int32_t hStation, int32_t lngAddr2, int16_t intLen, int32_t& lngVal, bool blnContact,
                        bool blnWait) {
  report_.strErrMsg.clear();
  const HandleParts h = DecodeStationHandle(hStation);
  if (h.port < 1 || h.port > kMaxPort) {
    report_.ShowOrKeepError(CbText(txtBadPort));
    return false;
  }
  // A port that is not open fails here without a text, whereas SetItem would report it through
  // CheckHandle.
  if (!ports_.Port(h.port).blnOpen) return false;
  if (!CheckHandle(h, false)) return false;
  if (!CheckItemAddress(lngAddr2, intLen, blnContact)) return false;
  // A contact is fetched as the whole byte around it and its bit picked out at the end: 513 reads
  // byte 64 and tests the mask 1 << 1.
  const int32_t byteAddress = blnContact ? lngAddr2 / 8 : lngAddr2;
  const int width = blnContact ? 1 : intLen;
  bool result = false;
  if (blnWait) {
    // The poller and a direct read share one line, so the read waits for the pause. If it is
    // refused there is nothing to release; once granted, it must be released whether or not the
    // read succeeds.
    if (!ports_.PausePoller(h.port)) return false;
    // Reading into a copy keeps a register's previous lngVal when the read fails.
    int32_t value = lngVal;
    result = ports_.CbReadBytes(h.port, h.station, byteAddress, value, width);
    ports_.ReleasePause(h.port);
    if (result) lngVal = value;
  } else {
    const typCbStation* slot = ports_.Slot(h.port, h.slot);
    // CheckHandle was called without the station check, so the slot is compared here before its
    // image is used. lngVal is written before the value is judged, so callers must go by the
    // return value.
    if (!slot || slot->intStation != h.station) return false;
    lngVal = ports_.CachedValue(h.port, h.station, byteAddress, width, h.slot);
    // A value never read from the PLC is no value.
    result = slot->blnOnline && ports_.WasRead(h.port, h.slot, byteAddress, width);
  }
  if (blnContact) lngVal = (lngVal & (1 << (lngAddr2 % 8))) != 0 ? 1 : 0;
  return result;
}

bool commPlcCB::SetItem(int32_t hStation, int32_t lngAddr2, int16_t intLen, int32_t lngVal, bool blnContact) {
  report_.strErrMsg.clear();
  const HandleParts h = DecodeStationHandle(hStation);
  if (!CheckHandle(h, false)) return false;
  if (!CheckItemAddress(lngAddr2, intLen, blnContact)) return false;
  if (!ports_.PausePoller(h.port)) return false;
  // For a contact any non-zero lngVal sets it and 0 resets it; intLen plays no part.
  const bool result = blnContact ? ports_.CbWriteContact(h.port, h.station, lngAddr2, lngVal)
                                 : ports_.CbWriteRegister(h.port, h.station, lngAddr2, lngVal, intLen);
  ports_.ReleasePause(h.port);
  return result;
}

bool commPlcCB::RegAdivse(int32_t hStation, const QString& strName, com::IDispatch* Caller, bool blnReg) {
  report_.strErrMsg.clear();
  const HandleParts h = DecodeStationHandle(hStation);
  if (!CheckHandle(h, true)) return false;
  typCbStation& slot = *ports_.Slot(h.port, h.slot);
  // Registering a null Caller has the same effect as removing the receiver.
  slot.blnAdvise = blnReg && Caller != nullptr;
  slot.objCaller = blnReg ? Caller : nullptr;
  return true;
}

void* commPlcCB::QueryInterface(const QString& iid) {
  // The cast is needed because the result is a void pointer: clients cast it straight back to
  // _commPlcCB, so it must point to exactly that base. No reference is counted; the pointer is
  // good only while the object lives.
  return com::SameId(iid, QString::fromLatin1(kIid)) ? static_cast<_commPlcCB*>(this) : nullptr;
}

com::DispId commPlcCB::GetIDOfName(const QString& name) const {
  // The name is lower-cased before the lookup, so new entries must be written in lower case to be
  // found.
  static const QHash<QString, com::DispId> ids = {
      {QStringLiteral("connect"), dispConnect},       {QStringLiteral("disconnect"), dispDisconnect},
      {QStringLiteral("getaddr"), dispGetAddr},       {QStringLiteral("additem"), dispAddItem},
      {QStringLiteral("removeitem"), dispRemoveItem}, {QStringLiteral("getitem"), dispGetItem},
      {QStringLiteral("setitem"), dispSetItem},       {QStringLiteral("regadivse"), dispRegAdivse},
      {QStringLiteral("blnshowmsgbox"), dispShowMsgBox}, {QStringLiteral("strerrmsg"), dispErrMsg},
  };
  return ids.value(name.toLower(), com::kDispIdUnknown);
}

// False means the call was not made: unknown id, wrong number of arguments, or a put on the
// read-only error text. A member's own failure still returns true and shows in result, as Connect
// with port 17 gives true and a result of 0.
bool commPlcCB::Invoke(com::DispId id, com::InvokeKind kind, QVariantList& args, QVariant* result) {
  QVariant out;
  const auto n = args.size();
  switch (id) {
    case dispConnect:
      if (n != 2) return false;
      out = QVariant::fromValue<qint32>(Connect(Int16Of(args[0]), Int16Of(args[1])));
      break;
    case dispDisconnect:
      if (n != 1) return false;
      out = Disconnect(Int32Of(args[0]));
      break;
    case dispGetAddr: {
      if (n != 4) return false;
      int32_t addr = Int32Of(args[1]);
      int16_t len = Int16Of(args[2]);
      GetAddr(args[0].toString(), addr, len, BoolOf(args[3]));
      // By-reference parameters go back through the argument list: "T5" leaves 5130 in args[1] and
      // 2 in args[2].
      args[1] = QVariant::fromValue<qint32>(addr);
      args[2] = QVariant::fromValue<qint16>(len);
      break;
    }
    case dispAddItem:
      if (n < 4 || n > 5) return false;
      out = AddItem(Int32Of(args[0]), Int32Of(args[1]), Int32Of(args[2]), Int16Of(args[3]), Arg(args, 4, false));
      break;
    case dispRemoveItem:
      if (n < 3 || n > 4) return false;
      out = RemoveItem(Int32Of(args[0]), Int32Of(args[1]), Int16Of(args[2]), Arg(args, 3, false));
      break;
    case dispGetItem: {
      if (n < 4 || n > 6) return false;
      int32_t value = Int32Of(args[3]);
      out = GetItem(Int32Of(args[0]), Int32Of(args[1]), Int16Of(args[2]), value, Arg(args, 4, false),
                    Arg(args, 5, true));
      args[3] = QVariant::fromValue<qint32>(value);
      break;
    }
    case dispSetItem:
      if (n < 4 || n > 5) return false;
      out = SetItem(Int32Of(args[0]), Int32Of(args[1]), Int16Of(args[2]), Int32Of(args[3]), Arg(args, 4, false));
      break;
    case dispRegAdivse:
      if (n != 4) return false;
      // A variant that holds no com::IDispatch pointer yields null, which RegAdivse treats as a
      // removal.
      out = RegAdivse(Int32Of(args[0]), args[1].toString(), args[2].value<com::IDispatch*>(), BoolOf(args[3]));
      break;
    case dispShowMsgBox:
      if (kind == com::InvokeKind::PropertyPut) {
        if (n != 1) return false;
        put_blnShowMsgBox(BoolOf(args[0]));
      } else {
        out = get_blnShowMsgBox();
      }
      break;
    case dispErrMsg:
      if (kind == com::InvokeKind::PropertyPut) return false;
      out = get_strErrMsg();
      break;
    default:
      return false;
  }
  if (result) *result = out;
  return true;
}

}  // namespace halvard

// ---- Entry points of the library ----------------------------------------

extern "C" {

int DllRegisterServer(const char* libraryPath) {
  return com::RegisterClass(QString::fromLatin1(halvard::kClsid), QString::fromLatin1(halvard::kProgId),
                            QString::fromLocal8Bit(libraryPath))
             ? 0
             : 1;
}

int DllUnregisterServer() {
  com::UnregisterClass(QString::fromLatin1(halvard::kClsid), QString::fromLatin1(halvard::kProgId));
  return 0;
}

// Hands out a new object itself, not a factory, and the caller owns it. Each has its own owner
// number and error text, but all of them work on the shared port table.
com::IDispatch* DllGetClassObject(const char* clsid) {
  if (!clsid || !com::SameId(QString::fromLatin1(clsid), QString::fromLatin1(halvard::kClsid))) return nullptr;
  return new halvard::commPlcCB();
}

}  // extern "C"
