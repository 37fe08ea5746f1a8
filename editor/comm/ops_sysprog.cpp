// The PLC's system program (firmware): the model check, the upgrade
// window, and the image sent in blocks of 128 bytes between a begin and an
// end command.
#include <QString>

#include "protocol/commcommand.h"
#include "protocol/programsectors.h"
#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/ops.h"
#include "editor/comm/ops_common.h"
#include "editor/core/editor.h"
#include "editor/core/linkstate.h"
#include "editor/core/messages.h"
#include "editor/core/numtext.h"
#include "editor/core/restext.h"
#include "editor/core/textids.h"
#include "editor/comm/roles.h"
#include "editor/files/plcsettingsstate.h"

using namespace ops;

namespace {

constexpr int32_t kSysPgmLastWord = 0x1FF7E;  // the trailer from 1FF80 hex is never sent

// The transfer of the image in bytSysPgm.
void SendSysPgm(Editor& ed, LinkPort& port, const QString& station) {
  // An empty image would make the PLC rewrite its firmware with nothing.
  const int32_t length = SysPgmLength(ed);
  if (length == 0) {
    ShowMessage(GetResText(kTextSysPgmEmpty), kWarn);
    return;
  }
  StatusText(ed, kTextSendingSystemProgram);
  Delay(0.11f);
  // Up to here nothing has reached the PLC, so a failed begin command just returns: no transfer
  // has been opened that EndTransfer would have to close.
  if (!Tx(ed, port, station, csSysPgm_Begin)) return;
  BeginTransfer(ed, SectorCount(length));
  for (int32_t b = 0; b < ed.comm.ops.lngXferCount; ++b) {
    // A failed block ends the whole transfer. The end command is then never sent, so the PLC is
    // not told that the image is complete.
    if (!Tx(ed, port, station, csSysPgm_Block, b)) {
      EndTransfer(ed);
      ShowMessage(GetResText(kTextSysPgmInterrupted), kWarn);
      return;
    }
    const int progress = Progress(ed, b, kTextDownloadingSystemProgramCompleted);
    LetEventsRun();
    if (progress == 100) Delay(0.11f);
  }
  EndTransfer(ed);
  StatusText(ed, kTextPlcUpdatingSystemProgram);
  Delay(0.11f);
  if (!Tx(ed, port, station, csSysPgm_End)) {
    ShowMessage(GetResText(kTextSysPgmInterrupted), kWarn);
    return;
  }
  StatusText(ed, kTextDone);
  Delay(0.11f);
  ShowMessage(GetResText(kTextPlcUpdated), kInfo);
  Status(ed, QStringLiteral(" "));
}

}  // namespace

// Searches down from the last word for one that is not zero and returns the byte length up to and
// including it. With the last non-zero byte at 1001 hex, the word at 1000 hex stops the search and
// the length is 1002 hex. The result is even, and 0 means there is nothing to send.
int32_t SysPgmLength(const Editor& ed) {
  const auto& image = ed.plcSettings.bytSysPgm;
  for (int32_t i = kSysPgmLastWord; i >= 0; i -= 2) {
    // Bytes past the end of a shorter image count as zero, so the search can start at the same
    // word whatever the image's size.
    const uint8_t lo = size_t(i) < image.size() ? image[size_t(i)] : 0;
    const uint8_t hi = size_t(i) + 1 < image.size() ? image[size_t(i) + 1] : 0;
    if (lo != 0 || hi != 0) return i + 2;
  }
  return 0;
}

void UpdateSysPgm(Editor& ed, LinkPort& port, const QString& station) {
  CommState& c = ed.comm;
  if (!ReadPlcModel(ed, port, station)) return;
  switch (ed.link.intPlcType_PLC) {
    case 1:
      ShowMessage(GetResText(kTextPlcLacksSysPgmUpdate), kWarn);
      return;
    case 20:
    case 21:
    case 22:
    case 24:
      // Cancelled is the starting assumption. Without a dialog role, or when the window leaves the
      // flag alone, nothing is sent.
      c.ops.blnSysPgmCancel = true;
      if (PlcSettingsDialogs* p = ed.roles.plcSettings) p->ShowSystemProgramUpgrade();
      if (c.ops.blnSysPgmCancel) return;
      SendSysPgm(ed, port, station);
      return;
    default:
      ShowMessage(GetResText(kTextUnknownTypePlc), kWarn);
      return;
  }
}

// Only opens the production window and sends no image itself. Model 21 is turned away here,
// although UpdateSysPgm accepts it.
void UpdateSysPgmProduce(Editor& ed, LinkPort& port, const QString& station) {
  if (!ReadPlcModel(ed, port, station)) return;
  switch (ed.link.intPlcType_PLC) {
    case 1:
    case 21:
      ShowMessage(GetResText(kTextPlcLacksSysPgmUpdate), kWarn);
      return;
    case 20:
    case 22:
    case 24:
      if (PlcSettingsDialogs* p = ed.roles.plcSettings) p->ShowSystemProgramProduction();
      return;
    default:
      ShowMessage(GetResText(kTextUnknownTypePlc), kWarn);
      return;
  }
}

// Goes straight to the transfer, with no model read and no upgrade window, so bytSysPgm must
// already hold the image.
void DownloadSysPgm2(Editor& ed, LinkPort& port, const QString& station) { SendSysPgm(ed, port, station); }
