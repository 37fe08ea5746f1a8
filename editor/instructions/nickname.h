// The nickname of any device as the program writes it (a device, a device
// with an index suffix, or a bit group KnX..KnS): a direct read of the
// device database under the current model's segment layout. Read only.
#pragma once

#include <QString>

struct Editor;

// The nickname as stored, or "" when the text is empty, names no device
// with a record, lies outside the current model's segments, or the record
// has none.
QString GetDeviceNickname(const Editor& ed, const QString& text);
// The nickname, or the device text itself when there is none.
QString GetDeviceNicknameOrName(const Editor& ed, const QString& text);
