// The one save path of the toolset: a file is replaced only after its new
// content was written in full. The data goes to a temporary file beside the
// target, which is flushed and closed; only then does the old file get its
// backup name as a second link (when a backup is asked for) and the new one
// is renamed over it. The named file exists, whole, at every instant, so a
// kill at any point leaves the old or the new file under its name. A
// failure at any step leaves the old file as it was and gives the system's
// description.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <functional>

namespace filesave {

// Writes data to path through a temporary file. With a backup path the
// existing file is also kept under that name (an older backup is replaced). False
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
