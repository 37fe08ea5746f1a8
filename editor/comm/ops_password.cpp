// Program passwords and the memory pack: when a password must be entered
// (from the PLC's status word), its check by the PLC, setting a new one,
// locking the program, and copying or comparing the program between the
// PLC and the memory pack.
#include <QString>

#include "protocol/commcommand.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/ops_common.h"
#include "editor/comm/opsstate.h"
#include "editor/core/editor.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/comm/roles.h"
#include "editor/files/plcsettingsstate.h"

using namespace ops;

namespace {

bool BothBits(const Editor& ed, int a, int b) { return StatusBit(ed, a) && StatusBit(ed, b); }

// The password dialog as its load prepares it: no password typed yet and
// cancelled until OK.
void ShowPasswordDialog(Editor& ed) {
  ed.plcSettings.strPlcPassword.clear();
  ed.comm.ops.blnPswCancel = true;
  if (PlcSettingsDialogs* p = ed.roles.plcSettings) p->AskPlcPassword();
  // The commands carry exactly eight characters.
  QByteArray& psw = ed.plcSettings.strPlcPassword;
  if (!ed.comm.ops.blnPswCancel) psw = psw.leftJustified(8, ' ', true);
}

// The typed password leaves memory once its command has been sent.
void ForgetPassword(Editor& ed) {
  ed.plcSettings.strPlcPassword.fill('\0');
  ed.plcSettings.strPlcPassword.clear();
}

// The result of a check of mode: the password when one is needed, else
// true unless the status read failed or the memory pack is missing.
bool PasswordCheck(Editor& ed, LinkPort& port, const QString& station, const QString& mode, const char* command) {
  if (PasswordState(ed, port, station, mode)) return SendPassword(ed, port, station, QString::fromLatin1(command));
  return ed.comm.ops.intPswCase != 99;
}

}  // namespace

bool PasswordState(Editor& ed, LinkPort& port, const QString& station, const QString& mode) {
  OpsState& o = ed.comm.ops;
  o.intPswCase = 0;
  StatusText(ed, kTextReadingStatusPlc);
  Delay(0.11f);
  if (!Tx(ed, port, station, csStatus_Read)) {
    o.intPswCase = 99;
    return false;
  }
  if (StatusBit(ed, 1)) {
    if (!BothBits(ed, 4, 5)) return false;
    if (mode == u"PSW_Setting") {
      o.intPswCase = 1;
    } else if (mode == u"UpLoad") {
      o.intPswCase = 5;
    } else if (mode == u"MP_To_PLC") {
      o.intPswCase = 7;
    } else if (mode == u"PLC_To_MP") {
      if (!BothBits(ed, 2, 3)) return false;
      o.intPswCase = 8;
    }
    return true;
  }
  if (!BothBits(ed, 2, 3)) return false;
  if (mode == u"PSW_Setting") {
    o.intPswCase = 4;
  } else if (mode == u"UpLoad") {
    o.intPswCase = 6;
  } else if (mode == u"MP_To_PLC" || mode == u"PLC_To_MP") {
    ShowMessage(GetResText(kTextMemoryPackMissing), kWarn);
    o.intPswCase = 99;
    return false;
  }
  return true;
}

bool SendPassword(Editor& ed, LinkPort& port, const QString& station, const QString& command) {
  ShowPasswordDialog(ed);
  if (ed.comm.ops.blnPswCancel) return false;
  StatusText(ed, kTextCheckingOldPassword);
  Delay(0.11f);
  const bool ok = Tx(ed, port, station, command.toLatin1().constData());
  ForgetPassword(ed);
  return ok;
}

bool UploadPasswordCheck(Editor& ed, LinkPort& port, const QString& station) {
  return PasswordCheck(ed, port, station, QStringLiteral("UpLoad"), csChkPSW);
}

bool MpToPlcCheck(Editor& ed, LinkPort& port, const QString& station) {
  return PasswordCheck(ed, port, station, QStringLiteral("MP_To_PLC"), csChkPSW);
}

bool PlcToMpCheck(Editor& ed, LinkPort& port, const QString& station) {
  return PasswordCheck(ed, port, station, QStringLiteral("PLC_To_MP"), csChkPSW_PLC);
}

void SetNewPassword(Editor& ed, LinkPort& port, const QString& station) {
  ShowPasswordDialog(ed);
  if (ed.comm.ops.blnPswCancel) return;
  const bool ok = Tx(ed, port, station, csPgmPSW_Write);
  ForgetPassword(ed);
  if (ok) ShowMessage(GetResText(kTextPasswordSettingOk), kInfo);
}

void PasswordSetting(Editor& ed, LinkPort& port, const QString& station) {
  OpsState& o = ed.comm.ops;
  if (PasswordState(ed, port, station, QStringLiteral("PSW_Setting"))) {
    if (!SendPassword(ed, port, station, QString::fromLatin1(csChkPSW))) return;
    o.intPswCase = 2;
  } else {
    if (o.intPswCase == 99) return;
    o.intPswCase = 3;
  }
  SetNewPassword(ed, port, station);
}

void PasswordLock(Editor& ed, LinkPort& port, const QString& station) {
  if (Tx(ed, port, station, csPgmPSW_Lock)) ShowMessage(GetResText(kTextRememberPassword), kInfo);
}

bool MemoryPackPresent(Editor& ed, LinkPort& port, const QString& station) {
  if (!Tx(ed, port, station, csStatus_Read)) return false;
  if (StatusBit(ed, 1)) return true;
  ShowMessage(GetResText(kTextNoMemoryPackDenied), kWarn);
  return false;
}

void CopyMpToPlc(Editor& ed, LinkPort& port, const QString& station) {
  if (MemoryPackPresent(ed, port, station) && MpToPlcCheck(ed, port, station))
    Tx(ed, port, station, csCopyPlcPgm__MP_PLC);
}

void CopyPlcToMp(Editor& ed, LinkPort& port, const QString& station) {
  if (MemoryPackPresent(ed, port, station) && PlcToMpCheck(ed, port, station))
    Tx(ed, port, station, csCopyPlcPgm__PLC_MP);
}

void ComparePlcMp(Editor& ed, LinkPort& port, const QString& station) {
  if (MemoryPackPresent(ed, port, station)) Tx(ed, port, station, csCmprPlcPgm__PLC_MP);
}
