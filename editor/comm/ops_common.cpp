/*
 * Gives the operations a thin layer over the link transaction and over the status and progress
 * fields of the editor state. A transfer runs BeginTransfer, then Progress after each unit, then
 * EndTransfer, and the three share lngXferCount and the main window's transfer fields.
 */
#include "editor/comm/ops_common.h"

#include <QCoreApplication>

#include "editor/comm/commstate.h"
#include "editor/comm/linkport.h"
#include "editor/comm/transaction.h"
#include "editor/core/editor.h"
#include "editor/core/restext.h"
#include "editor/comm/roles.h"
#include "editor/core/workstate.h"
#include "editor/mainwindow/mainstate.h"

namespace ops {

bool Tx(Editor& ed, LinkPort& port, const QString& station, const char* code, int arg1, int arg2) {
  return TxReply(ed, port, station, code, arg1, arg2).ok();
}

LinkReply TxReply(Editor& ed, LinkPort& port, const QString& station, const char* code, int arg1, int arg2) {
  return Communicate(ed, port, station, QString::fromLatin1(code), arg1, arg2);
}

void Status(Editor& ed, const QString& text) { ed.work.strStatusMsg = text; }

void StatusText(Editor& ed, int number) { ed.work.strStatusMsg = GetResText(number); }

void LetEventsRun() {
  // Handlers run inside the calling operation here, so state it tests afterwards may have changed.
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void BeginTransfer(Editor& ed, int32_t n) {
  ed.comm.ops.lngXferCount = n;
  ed.main.blnCommXfer = true;
  ed.main.intCommProgress = 0;
}

int Progress(Editor& ed, int32_t k, int textNumber) {
  const int32_t n = ed.comm.ops.lngXferCount;
  // The 64-bit product cannot overflow: with n = 8, k = 1 gives 2 * 100 / 8 = 25. A count of 0 or
  // less gives 100 instead of a division by zero.
  const int progress = n > 0 ? static_cast<int>((int64_t(k) + 1) * 100 / n) : 100;
  ed.main.intCommProgress = static_cast<int16_t>(progress);
  if (textNumber > 0) ed.work.strStatusMsg = GetResText(textNumber) + QString::number(progress) + QStringLiteral("%");
  return progress;
}

void EndTransfer(Editor& ed) {
  ed.main.blnCommXfer = false;
  if (TransferView* t = ed.roles.transferView) t->ShowTransferProgress(false, 0);
}

bool StatusBit(const Editor& ed, int bit) { return ((static_cast<uint16_t>(ed.comm.intPlcStatus) >> bit) & 1) != 0; }

}  // namespace ops
