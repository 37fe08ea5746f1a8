// The I/O test panel file (.IOB): "KelvoPLC", the writer's version text in
// 12 characters, the nickname flag, three blanks, then the "AreaHMI" area of
// the project file (the two counts, one 32-bit mode per input, one 16-bit
// word per output), little-endian and nothing between the fields.
#pragma once

#include <QByteArray>
#include <QString>

#include "editor/files/projectstate.h"

namespace iopanel {

inline constexpr int kIobHeaderBytes = 31;

// "V" major "." minor "." revision, filled with blanks to 12 characters.
QByteArray IobVersionField(const QString& versionText);
// The whole file for the tables (every output word written as 0).
QByteArray IobFileBytes(const HmiTables& t, bool showNickname, const QString& versionText);

enum class IobRead {
  Ok,
  BadHeader,  // the magic or the area tag differ; showNickname set when the magic matched
  BadBody,    // a count outside 0..256 or the file ends before its body does
};
// Reads a file image into the tables. The tables change only on Ok, and
// then from their reset values on.
IobRead ParseIobFile(const QByteArray& bytes, HmiTables& t, bool& showNickname);

// Writes the bytes in full or not at all; error takes the reason.
bool SaveIobFile(const QString& path, const QByteArray& bytes, QString* error);

// The name proposed at the dialog's first use: the project path with ".IOB"
// for a path ending in ".PLC" (any case), else empty.
QString ProposedIobName(const QString& projectPath);

}  // namespace iopanel
