// The lock file that a program's serial port (Qt's) takes for plcsim's
// pseudo-terminal: "LCK.." and the device's name below /dev, "/" written as
// "_", in the first lock folder that can be read and holds it or takes
// files. A program killed on the line leaves it behind; the next program
// takes a lock whose program is gone as free, but the file stays. plcsim
// removes it once the program on the line is gone.
#pragma once

#include <QString>

class QObject;

namespace plcsim {

// Where a program's serial port keeps the lock of the device; empty when
// no lock folder will do.
QString SerialLockPath(const QString& device);

// Removes the device's lock file when the program that wrote it is gone
// (ended, killed, or a dead process not yet reaped) on this machine; true
// when it removed one. A live program's lock is never touched.
bool RemoveStaleSerialLock(const QString& device);

// RemoveStaleSerialLock now, and again a few times over the next seconds
// while the lock's program may still be on its way out (a process that
// closed its files is not yet gone), on owner's event loop.
void RemoveStaleSerialLockSoon(QObject* owner, const QString& device);

}  // namespace plcsim
