// Helpers the PLC operations share: one command through the transaction,
// the status text, the progress of a multi-sector transfer, the event run
// between sectors and the texts the operations add to the numbered ones.
#pragma once

#include <QString>
#include <cstdint>

#include "editor/comm/transaction.h"
#include "platform/messagebox.h"

struct Editor;
class LinkPort;

namespace ops {

// Message-box styles the operations use.
inline constexpr int kWarn = 48;         // exclamation
inline constexpr int kInfo = 64;         // information
inline constexpr int kCritical = 16;     // error icon
inline constexpr int kQuestion = 32;     // question mark
inline constexpr int kYesNoWarn = 52;    // Yes and No, exclamation
inline constexpr int kYesNoAsk = 36;     // Yes and No, question mark
inline constexpr int kOKCancel = 1;

// One transaction with constant arguments: whether a good reply came, or the
// reply itself with its error code.
bool Tx(Editor& ed, LinkPort& port, const QString& station, const char* code, int arg1 = 0, int arg2 = 0);
LinkReply TxReply(Editor& ed, LinkPort& port, const QString& station, const char* code, int arg1 = 0, int arg2 = 0);
void Status(Editor& ed, const QString& text);
void StatusText(Editor& ed, int number);
// Lets pending window events run (nothing without an application object).
void LetEventsRun();
// Starts a transfer of n units: the progress bar shows and lngXferCount = n.
void BeginTransfer(Editor& ed, int32_t n);
// After unit k (from 0): intCommProgress = ((k + 1) x 100) \ lngXferCount;
// with a text number the status text is that text, the progress and "%".
// Returns the progress.
int Progress(Editor& ed, int32_t k, int textNumber);
// The transfer ended: no progress bar.
void EndTransfer(Editor& ed);
// Bit of the last status word.
bool StatusBit(const Editor& ed, int bit);

}  // namespace ops
