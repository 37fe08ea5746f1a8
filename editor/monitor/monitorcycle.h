// The monitor cycle: the marks of every open view rebuilt into the read
// list, one monitor step per tick of the main window's monitor timer (the
// pending write first, then the block reads, then the repaint), the pending
// writes the dialogs and panels post (the force mailbox, with the writes
// posted behind a pending one waiting their turn), and the end of monitor
// mode.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "protocol/commcommand.h"

struct Editor;
class LinkPort;

// Rebuilds every mark and the read list from the open views.
void UpdateNeedToComm(Editor& ed);

// Posts a write: a force action on a device (forceBit the device's force
// bit number), or a register write of len bytes at an image address with
// its data in image byte order as hex text (command 60). A write posted
// while another is pending waits behind it. False (nothing posted) for no
// action, a bad address or length, or a full queue.
bool PostForceWrite(Editor& ed, ForceAction action, int16_t forceBit, const QString& device);
bool PostRegisterWrite(Editor& ed, int16_t address, int16_t len, const QByteArray& data, const QString& device);
// A force posted by a writer that may take back what it posted (the I/O test
// panel at its stop), and the taking back: its pending write (a pulse under
// way too) and its queued ones are dropped; the others stay in their order.
inline constexpr int16_t kPosterIoPanel = 1;
bool PostForceWrite(Editor& ed, ForceAction action, int16_t forceBit, const QString& device, int16_t poster);
void DiscardPostedWrites(Editor& ed, int16_t poster);

// Serves the pending write once (see the monitor step).
void ExecPendingWrite(Editor& ed, LinkPort& port, const QString& station);
// One monitor step: the pending write, the block reads (unless the monitor
// page reads by itself), the repaint of the ladder view and the list
// monitor. A link error or a failed write sets blnMonitorAbort.
void MonitorStep(Editor& ed, LinkPort& port, const QString& station);
// The model side of leaving monitor mode: flags cleared, the chart editor
// told, the list monitor unloaded, hand-assigned marks removed, label
// colours reset. The windows' side is the caller's.
void StopMonitorModel(Editor& ed);
// The most rows of a list-monitor frame from the screen height in pixels.
void SetListFrameRows(Editor& ed, int screenHeightPixels);
