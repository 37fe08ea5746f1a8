// What the force dialog (frmSetting_Contact) and the set-value dialog
// (frmSetting_Register) compute: the force bit or image address of the
// device, the check of a typed value, the write their OK posts, the eight
// forces of an 8-bit group, and where the dialogs stand.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

struct Editor;
class LinkPort;

// Force dialog: the force bit number of strForceComp into intForceAddr
// (false for a text that names no bit device); the option the dialog
// preselects: 0 Force ON when strOnOffStatus_Now is "On", else 1 Force OFF.
bool ForceDialogRefresh(Editor& ed);
int ForcePreselectedOption(const Editor& ed);
// OK with option 0 Force ON, 1 Force OFF, 2 Enable (release), 3 ON Pulse:
// posts that force action. False when nothing was posted.
bool ForceDialogOk(Editor& ed, int option);

// Set-value dialog. Number-system options: 0 Dec, 1 Hex, 2 Real 2, 3 Real 10.
enum class ValueForm : int { Dec = 0, Hex = 1, Real2 = 2, Real10 = 3 };
// The option the dialog opens with for a width and intNumSys.
ValueForm InitialValueForm(int width, int32_t numSys);
// The image address of strForceRegComp for intForceRegLen into
// intForceRegAddr: for 1 byte the force bit of the group's first device; a
// register's word or double word; a word or double word of bit devices
// only from a device on a byte boundary (its bytes of the bit area). False
// when the device has no address for that width.
bool SetValueAddress(Editor& ed);
// Whether the real-number options are offered (4 bytes, a D register and a
// model with floating-point instructions).
bool RealFormsOffered(const Editor& ed);
// The check of the typed value (the checker's messages while typing); a real
// form is not checked.
bool SetValueCheck(Editor& ed, const QString& entry, ValueForm form);

enum class SetValueResult { Closed, StayOpen, Posted, Written };
// OK: an empty entry closes; a refused entry keeps the dialog open; widths
// 2 and 4 post a "60" write; width 1 forces the eight bits at once over the
// link (port may be null: then nothing is sent and the dialog stays open).
SetValueResult SetValueOk(Editor& ed, const QString& entry, ValueForm form, LinkPort* port, const QString& station);
// The data text of a value for a width: 4 hex digits, or 8 with the low
// word first.
QByteArray RegisterWriteData(int32_t value, int width);

// Placement: where a dialog of the given size opens at load (inside the
// main window's client width, not above 0) and beside a ladder cell (its
// bottom inside the ladder pane's inner height, not above 0); both update
// the shared last place. Twips.
void PlaceAtLoad(Editor& ed, float width, float clientWidth, float& left, float& top);
void PlaceNear(Editor& ed, float height, float paneHeight, float& left, float& top);
