// The IL program file (".IL"): the compiled program behind a small header
// (program words, file registers with their packed formats, the nickname
// block and the net-comment block), in 8-byte tagged sections:
//   "Quarnel " version (Long), model (Long), PLC firmware, required firmware,
//              upload lock, reserved (Integers), language, reserved (Longs)
//   "Area_IL " n (Long), words 0..n when n > 0, each under the word key
//   "Area_FR " units (Integer), units x 500 values, units x 125 format bytes
//   "Area_CN " count (Integer), the whole nickname block when count > 0
//   "Area_NC " length (Integer), that many bytes of the net-comment block
//   "AreaEnd "
// Numbers little-endian. The writer keeps this order; the reader takes the
// sections in any order.
//
// The word key only keeps the words from showing the program in the clear:
// it is a fixed sequence of the format, not a secret, and protects nothing.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

struct Editor;

inline constexpr int kIlTagBytes = 8;
inline constexpr int32_t kIlMaxSteps = 16385;  // words 0..16385

// The key word combined with program word i of a program of n steps.
uint16_t IlWordKey(int32_t n, int32_t i);

// The header's version number: the major version in decimal followed by the
// minor version and the revision as two hex digits each, read as a decimal
// number (1.73.4 gives "14904", 14904).
QString IlVersionText(int major, int minor, int revision);
int32_t IlVersionNumber(int major, int minor, int revision);
// The same for the running editor's version.
int32_t IlVersionNumber();

// Everything a file holds, as read and checked before the editor is touched.
struct IlFileContents {
  bool hasHeader = false;
  int32_t version = 0;
  int32_t model = 0;
  int16_t plcFirmware = 0;
  int16_t requiredFirmware = 0;
  int16_t upLoadLock = 0;
  int32_t lcid = 0;

  bool hasProgram = false;
  int32_t steps = 0;
  std::vector<int16_t> words;  // steps + 1 words when steps > 0

  bool hasFileRegs = false;
  int16_t fileRegUnits = 0;
  std::vector<int16_t> fileRegValues;  // D1000 upwards, units x 500
  QByteArray fileRegFormats;           // units x 125 bytes

  bool hasNicknames = false;
  int16_t nicknameCount = 0;
  QByteArray nicknameBlock;  // count x 18 + 2 bytes when count > 0

  bool hasNetComments = false;
  int16_t netCommentLength = 0;
  QByteArray netCommentBlock;
};

enum class IlRead {
  Ok,       // ended with "AreaEnd "
  NoEnd,    // an unknown tag or the end of the data came before "AreaEnd "
  Damaged,  // a count beyond the capacities or a section cut short
};

// Reads and checks a whole file; on Damaged, why says what is wrong.
IlRead ParseIlFile(const QByteArray& data, IlFileContents& out, QString* why);

// The file of the editor's current program (calls PackNicknames first).
QByteArray WriteIlFile(Editor& ed);

// Stores what a checked file holds into the editor's buffers.
void StoreIlFile(Editor& ed, const IlFileContents& c);

// Save As IL: writes the file (replacing an existing one only after the new
// one was written in full). False after the message when it failed.
bool blnSaveFileIL(Editor& ed, const QString& path);

// Opens an IL program file: reads it, disassembles the program, restores
// the nicknames, rebuilds the ladder and translates it. True only when all
// of these succeeded. A file that cannot be read, lacks its end or is
// damaged changes nothing.
bool OpenFileIL(Editor& ed, const QString& path);
