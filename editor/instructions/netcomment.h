// The net-comment block: the texts of the program's net comments (the CMT
// rows of the ladder), packed in program order into one byte block that
// travels beside the program words (IL program file, backup package, PLC
// sectors 768..927). A CMT program word holds only a running number.
//
// Layout: bytes 0-1 the end index (high byte first: the index just past the
// last record, 2 for an empty block), then one record per comment without
// gaps: step (2 bytes, high first), byte count n (at most 200), n text bytes
// in the ANSI code page (a double-byte character lead byte first).
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

struct Editor;

constexpr int kNetCmtBlockSize = 20480;  // bytes 0..20479
constexpr int kNetCmtFirstRecord = 2;    // index of the first record
constexpr int kNetCmtTextMax = 200;      // most text bytes of one record
constexpr int kNetCmtRecordHead = 3;     // step (2) and count (1)

struct NetCommentState {
  std::array<uint8_t, kNetCmtBlockSize> bytNetCmtBlock = [] {
    std::array<uint8_t, kNetCmtBlockSize> a{};
    a[1] = kNetCmtFirstRecord;  // an empty block: end index 2
    return a;
  }();
  // Next free index while records are appended; the number of bytes of the
  // block in use (files, package and download take that many).
  int16_t intNetCmtWritePos = kNetCmtFirstRecord;
  // Index of the next record to read during a disassembly.
  int16_t intNetCmtReadPos = kNetCmtFirstRecord;
  // A double-byte pair did not convert cleanly in the current code page.
  bool blnCmtWrongCode = false;
};

// An instruction-list line of a net comment: this prefix, then the text.
inline const QString kCmtLinePrefix = QStringLiteral("CMT    ");

// The text of a comment as it is stored: trailing blanks removed, encoded in
// the current ANSI code page and cut to 200 bytes without splitting a
// double-byte character.
QByteArray NetCommentTextBytes(const QString& text);
// Its byte count (what the CMT assembly passes as n and checks the room by).
int NetCommentByteCount(const QString& text);

// True when a record of n text bytes still fits behind the write position.
bool NetCommentFits(const NetCommentState& s, int n);

// Writes one record at the write position: the step intProgSteps, the count
// and the text in its stored form (NetCommentTextBytes: trailing blanks
// removed, at most 200 bytes cut on a character boundary), the count byte
// the number of bytes written, so the block always reads back. More than
// 200 bytes, or a record that does not fit whole, writes nothing and gives
// false.
bool PackNetCommentBytes(Editor& ed, const QByteArray& bytes);

// Reads the record at the read position and moves past it. Reads never go
// beyond the block's end index; past it the text is empty.
QString UnpackNetComment(Editor& ed, QString& text);
QString UnpackNetComment(Editor& ed);

// Decodes n text bytes from index first; a byte of 128 or more is taken with
// the next byte of the run as a double-byte pair.
QString NetCommentBytesToText(NetCommentState& s, int first, int n);

// One double-byte pair (lead, trail) in the current code page. A pair the
// code page has no character for gives the two bytes as two characters; a
// pair that decodes into two characters of which one is no character of the
// page (a byte kept as it is, ansi::IsRawByte, or a "?") sets
// blnCmtWrongCode.
QString DbcsPairToText(bool& blnCmtWrongCode, uint8_t lead, uint8_t trail);

// --- The whole block ---

// An empty block: every byte 0, end index 2, both positions 2.
void ClearNetCommentBlock(NetCommentState& s);
// Writes the write position into bytes 0-1, high byte first (the end of a
// translation).
void StoreNetCommentEnd(NetCommentState& s);
// An end index the block can hold: 2..20480.
bool IsValidNetCommentEnd(int endIndex);

enum class NetCommentLoad {
  Loaded,   // the block and the write position were taken
  Erased,   // the end index read FFFF (an erased area): an empty block
  Refused,  // the end index or the size does not fit: nothing changed
};

// Takes a block read from an IL program file or from the PLC: endIndex is
// the count the source gives (the file's section count, or bytes 0-1 of the
// PLC sectors), bytes the block from index 0. Only an end index of 2..20480
// with at least that many bytes is taken; 65535 (or -1) clears the block.
NetCommentLoad LoadNetCommentBlock(NetCommentState& s, int endIndex, const QByteArray& bytes);
// The bytes a file, the package or the download takes: 0..write position-1.
QByteArray NetCommentBlockBytes(const NetCommentState& s);
