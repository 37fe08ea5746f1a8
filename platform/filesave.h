// The one save path of the toolset: a file is replaced only after its new
// content was written in full. The data goes to a temporary file beside the
// target, which is flushed; only then does the old file get its backup name
// as a second link (when a backup is asked for) and the new one is renamed
// over it. The named file exists, whole, at every instant, so a kill at any
// point leaves the old or the new file under its name. A failure at any step
// leaves the old file as it was and gives the system's description. A path
// that is a symbolic link saves the file it points to (its backup beside
// that file); the link stays. A file that is read-only (its owner may not
// write it, or this user may not) is not replaced: "Permission denied", for
// the super-user too.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace filesave {

// Writes data to path through a temporary file. With a backup path the
// existing file is also kept under that name (an older backup is replaced). False
// with the reason in error when anything failed.
bool ReplaceFile(const QString& path, const QByteArray& data, const QString& backupPath, QString* error);
// The same for a file only some may read: the new file is created with the
// permissions given (the temporary file too), whatever the old file had.
bool ReplaceFile(const QString& path, const QByteArray& data, const QString& backupPath, QString* error,
                 QFileDevice::Permissions permissions);

// A save that was killed leaves its temporary files beside the file: the
// new content (".NAME.~new~" + 16 hex digits + ".tmp") and the backup's
// second name (".BACKUP.~keep~" + 16 hex digits + ".tmp"); where such a name
// would pass the folder's limit on a name, NAME is cut to fit and followed
// by "~" and 16 hex digits of a digest of the whole name, so that every
// file the folder can name can be saved. A save locks each
// of them before its name can be seen and holds the lock while it lives. The
// next save of the file removes the leftovers of its own names first, and so
// does the open of the file: only plain files of exactly that form (never a
// link, nor what it points to), untouched for an hour, whose lock is free.
// Every other file stays, also one of another file's form.
void RemoveLeftovers(const QString& path, const QString& backupPath);

}  // namespace filesave
