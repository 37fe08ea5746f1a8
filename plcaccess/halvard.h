// Halvard, the PLC access component: its identity in the class registry and
// the interface _commPlcCB that clients reach early-bound. Clients create
// the class through the registry (platform/com):
//
//   QString error;
//   std::shared_ptr<com::IDispatch> object = com::CreateObject(halvard::kProgId, &error);
//   auto* plc = object ? static_cast<_commPlcCB*>(object->QueryInterface(halvard::kIid)) : nullptr;
//   plc->put_blnShowMsgBox(false);
//   int32_t hStation = plc->Connect(1, 5);
//   int32_t addr = 0; int16_t len = 0;
//   plc->GetAddr("D100", addr, len, false);
//   plc->RegAdivse(hStation, "Dunmark", &receiver, true);   // receiver: a com::IDispatch with "Advise"
//   plc->AddItem(hStation, myKey, addr, len);
//
// The receiver's Advise is called late-bound by name with six arguments:
// hStation (qint32), hItem (qint32), lngAddr (qint32), intLen (qint16),
// lngVal (qint32) and blnContact (bool), on the thread that created the
// object, from the receive event of the polled port. It must not call
// GetItem with wait or SetItem for the same port and wait there; such a call
// is granted at once or fails after a bounded wait.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/com/comobject.h"

namespace halvard {

inline constexpr char kLibId[] = "{7A23EF6F-D292-4347-B506-145F0292EFBF}";
inline constexpr char kClsid[] = "{6723F1EE-76BA-4802-9907-AD629705128E}";
inline constexpr char kProgId[] = "Halvard.commPlcCB";
inline constexpr char kIid[] = "{31854EFD-9143-41AD-9D43-01462E083206}";
inline constexpr char kTitle[] = "Halvard";

// Dispatch ids of the members of _commPlcCB.
enum DispId : int32_t {
  dispConnect = 0x60030004,
  dispDisconnect = 0x60030005,
  dispGetAddr = 0x60030006,
  dispAddItem = 0x60030007,
  dispRemoveItem = 0x60030008,
  dispGetItem = 0x6003000A,
  dispSetItem = 0x6003000B,
  dispRegAdivse = 0x6003000C,
  dispShowMsgBox = 0x68030001,
  dispErrMsg = 0x68030000,
};

}  // namespace halvard

// The default interface of commPlcCB, its members in the order of the
// interface table. Addresses are those GetAddr gives: a contact by its bit
// address with blnContact set, a register by its byte address and width
// (1, 2 or 4).
class _commPlcCB : public com::IDispatch {
 public:
  // Opens the station on serial port 1..16: the station handle, 0 on
  // failure (reported).
  virtual int32_t Connect(int16_t intComPort, int16_t intStationNum) = 0;
  virtual bool Disconnect(int32_t hStation) = 0;
  // Address and width of a device name; lngAddr is -1 for a name that
  // names no device of the image.
  virtual void GetAddr(const QString& strName, int32_t& lngAddr, int16_t& intLen, bool blnContact) = 0;
  virtual bool AddItem(int32_t hStation, int32_t hItem, int32_t lngAddr, int16_t intLen, bool blnContact = false) = 0;
  virtual bool RemoveItem(int32_t hStation, int32_t lngAddr, int16_t intLen, bool blnContact = false) = 0;
  virtual bool GetItem(int32_t hStation, int32_t lngAddr2, int16_t intLen, int32_t& lngVal, bool blnContact = false,
                       bool blnWait = true) = 0;
  virtual bool SetItem(int32_t hStation, int32_t lngAddr2, int16_t intLen, int32_t lngVal, bool blnContact = false) = 0;
  // Registers (blnReg set) or removes the receiver of Advise for a station.
  // The receiver is not owned; it must live until it is removed or the
  // station is disconnected.
  virtual bool RegAdivse(int32_t hStation, const QString& strName, com::IDispatch* Caller, bool blnReg) = 0;
  virtual bool get_blnShowMsgBox() const = 0;
  virtual void put_blnShowMsgBox(bool value) = 0;
  virtual QString get_strErrMsg() const = 0;
};
