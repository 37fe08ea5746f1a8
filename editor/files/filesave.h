// Replacing a file only after its new content was written in full: the data
// goes to a temporary file beside the target, which is flushed and closed;
// only then is the old file moved aside (to the backup name when one is
// given) and the new one moved into place. A failure at any step leaves the
// old file as it was (or puts it back) and gives the system's description.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>

namespace filesave {

// Writes data to path through a temporary file. With a backup path the
// existing file becomes that backup (an older backup is replaced). False
// with the reason in error when anything failed.
bool ReplaceFile(const QString& path, const QByteArray& data, const QString& backupPath, QString* error);
// The same for a file only some may read: the new file is created with the
// permissions given (the temporary file too), whatever the old file had.
bool ReplaceFile(const QString& path, const QByteArray& data, const QString& backupPath, QString* error,
                 QFileDevice::Permissions permissions);

// For failure tests: called with the temporary file's path and the data
// before it is written; returning false makes the write fail with the
// error text given (as a full disk would). Empty: normal writes.
using WriteFault = std::function<bool(const QString& tempPath, const QByteArray& data, QString* error)>;
void SetWriteFault(WriteFault fault);

}  // namespace filesave
