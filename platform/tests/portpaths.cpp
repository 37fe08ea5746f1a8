/*
 * Keeps each port mapping under its own settings key, COM3 for port 3, and deletes the key on an
 * empty path.
 */
#include "platform/tests/portpaths.h"

#include "platform/serialport.h"
#include "platform/settings.h"

namespace serial {

void SetPortPath(int n, const QString& path) {
  // A number out of range changes nothing.
  if (n < 1 || n > kMaxComPort) return;
  const QString key = QStringLiteral("COM%1").arg(n);
  if (path.isEmpty())
    settings::DeleteSetting(PortsTitle(), QStringLiteral("Ports"), key);
  else
    settings::SaveSetting(PortsTitle(), QStringLiteral("Ports"), key, path);
}

}  // namespace serial
