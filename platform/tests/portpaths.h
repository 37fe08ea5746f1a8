// Maps a COM number to a device (a test's pseudo-terminal) as a user does:
// in section "Ports" of the settings the toolset shares (serial::PortsTitle).
#pragma once

#include <QString>

namespace serial {

// Maps COMn to a device path in the settings (an empty path removes it).
void SetPortPath(int n, const QString& path);

}  // namespace serial
