// The class commPlcCB of the PLC access component: the members of
// _commPlcCB (plcaccess/halvard.h), early-bound and through Invoke by
// dispatch id or name.
#pragma once

#include "plcaccess/cblink.h"
#include "plcaccess/halvard.h"

namespace halvard {

class CbPorts;

class commPlcCB : public _commPlcCB {
 public:
  commPlcCB();
  ~commPlcCB() override;
  commPlcCB(const commPlcCB&) = delete;
  commPlcCB& operator=(const commPlcCB&) = delete;

  int32_t Connect(int16_t intComPort, int16_t intStationNum) override;
  bool Disconnect(int32_t hStation) override;
  void GetAddr(const QString& strName, int32_t& lngAddr, int16_t& intLen, bool blnContact) override;
  bool AddItem(int32_t hStation, int32_t hItem, int32_t lngAddr, int16_t intLen, bool blnContact = false) override;
  bool RemoveItem(int32_t hStation, int32_t lngAddr, int16_t intLen, bool blnContact = false) override;
  bool GetItem(int32_t hStation, int32_t lngAddr2, int16_t intLen, int32_t& lngVal, bool blnContact = false,
               bool blnWait = true) override;
  bool SetItem(int32_t hStation, int32_t lngAddr2, int16_t intLen, int32_t lngVal, bool blnContact = false) override;
  bool RegAdivse(int32_t hStation, const QString& strName, com::IDispatch* Caller, bool blnReg) override;
  bool get_blnShowMsgBox() const override { return report_.blnShowMsgBox; }
  void put_blnShowMsgBox(bool value) override { report_.blnShowMsgBox = value; }
  QString get_strErrMsg() const override { return report_.strErrMsg; }

  void* QueryInterface(const QString& iid) override;
  com::DispId GetIDOfName(const QString& name) const override;
  bool Invoke(com::DispId id, com::InvokeKind kind, QVariantList& args, QVariant* result) override;

 private:
  // Common checks of the item members: the port of the handle, its open
  // serial port and the station of its slot. Reports and returns false.
  bool CheckHandle(const HandleParts& h, bool checkStation);
  bool CheckItemAddress(int32_t address, int16_t width, bool contact);
  bool Register(int32_t hStation, int32_t key, int16_t mark, int32_t lngAddr, int16_t intLen, bool blnContact);

  int owner_ = 0;  // set when the port table is acquired
  CbPorts& ports_;
  ErrorReport report_;
};

}  // namespace halvard
