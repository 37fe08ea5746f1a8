// The line settings text of a serial port ("9600,E,7,1"), read the same by
// the real ports and by the link models that stand in for them.
#include <QString>
#include <QStringList>

#include "platform/serialport.h"

namespace serial {

bool ParseSettings(const QString& text, LineSettings& out) {
  const QStringList parts = text.split(u',');
  if (parts.size() != 4) return false;
  bool ok = false;
  LineSettings s;
  s.baud = parts[0].trimmed().toInt(&ok);
  if (!ok || s.baud <= 0) return false;
  const QString p = parts[1].trimmed().toUpper();
  if (p.size() != 1 || !QStringLiteral("NEOMS").contains(p)) return false;
  s.parity = p.at(0).toLatin1();
  s.dataBits = parts[2].trimmed().toInt(&ok);
  if (!ok || s.dataBits < 5 || s.dataBits > 8) return false;
  const QString stop = parts[3].trimmed();
  if (stop == u"1")
    s.stopBits = 1;
  else if (stop == u"2" || stop == u"1.5")
    s.stopBits = 2;
  else
    return false;
  out = s;
  return true;
}

}  // namespace serial
