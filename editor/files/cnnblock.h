// The nickname block CnnBlock: every non-blank device nickname of the
// current model packed into one byte buffer that travels without the longer
// comments (download and upload, IL program file, backup package, project
// file). Layout: bytes 0-1 the record count (high byte first), then 18-byte
// records: component address (2 bytes, high first) and the name in the ANSI
// code page (16 bytes, 0-filled; a name of exactly 16 bytes has no 0).
//
// Also the nickname work copies (one text array per device class) that the
// windows editing many nicknames at once fill and write back as one undo
// step.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "editor/files/cnnblockstate.h"

struct Editor;

// Component-address class bases of the interrupt pointers (the other
// classes: CompCodeBase of the project file).
inline constexpr int kCnnBaseIX = 16640, kCnnBaseIT = 16646, kCnnBaseIC = 16656;

// Rebuilds bytCnnBlock and intCnnCount from the comment tables of the
// current model (segment order, then index order). More than 2730 nicknames:
// message 6260 naming the first one left out, blnCnnFull, and the block
// keeps the first 2730.
void PackNicknames(Editor& ed);

// Stores the nickname of every record 0..intCnnCount-1 into the comment
// tables (each entry's comment and wiring text become empty). A count the
// block cannot hold stores nothing and gives false.
bool UnpackNicknames(Editor& ed);

// The name bytes of one record: the nickname without trailing blanks in the
// code page, cut to 16 bytes on a character boundary, 0-filled.
QByteArray NicknameRecordName(const QString& nickname);
// The text of a record's name bytes (up to the first 0, at most 16 bytes).
QString NicknameFromRecord(const QByteArray& name16);

// True for a record count the block can hold (0..2730).
bool IsValidCnnCount(int count);
// The bytes that files and the package store: 0 .. count x 18 + 1.
QByteArray CnnBlockBytes(const Editor& ed);

enum class CnnLoad {
  Loaded,   // the count and the bytes were taken
  Erased,   // the count read FFFF (an erased PLC area): an empty block
  Refused,  // the count is beyond the block or the bytes are too few: nothing changed
};
// Takes a block read from a file or from the PLC: count is what the source
// gives, bytes the block from index 0 (at least count x 18 + 2 of them).
CnnLoad LoadCnnBlock(Editor& ed, int count, const QByteArray& bytes);

// Fills the work copies from the comment tables (special relays and
// registers included).
void CopyNicknamesToWork(Editor& ed);
// Writes the work copies back into the comment tables (not the special
// relays and registers) as one undo group of the changed entries.
void ApplyNicknameWork(Editor& ed);
