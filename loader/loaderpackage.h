// Carrowby's image of one backup package (.PKG, written by the editor's
// backup window) and its reader. Two layouts exist, told apart by the
// version Long at the start: the older one (below &H17200) and the newer one
// with the "KelvoPLC" signature. Numbers are little-endian; Integer 16 bits,
// Long 32 bits; a flag is an Integer, any non-zero value meaning yes.
#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "protocol/plcimagesize.h"

namespace carrowby {

// Version numbers that select a layout or a sub-layout.
inline constexpr int32_t kVersionSigned = 0x17200;       // from here on: the newer layout
inline constexpr int32_t kVersionBankPage64 = 0x17101;   // up to here: 64-byte data-bank pages
inline constexpr int32_t kVersionBankThrough = 0x17401;  // above: pages first..last both included
inline constexpr int32_t kVersionFixedHold = 0x16001;    // below: the fixed hold-area form

inline constexpr int kMinPackageBytes = 20;
inline constexpr int kProgramWords = 16384;
inline constexpr int kFileRegIndexes = 8065;
inline constexpr int kMaxFileRegUnits = 14;
inline constexpr int kFormatBytes = 2048;
inline constexpr int kHoldBytes = plcmap::kImageBytes;  // the whole PLC image
inline constexpr int kBankBytes = 262144;
inline constexpr int kNicknameBytes = 49152;
inline constexpr int kNetCommentBytes = 20480;
inline constexpr int kModuleSlots = 32;
inline constexpr int kPort2Chars = 14;
inline constexpr int kPasswordChars = 8;

// One record of the I/O module plan: module address and two setting values.
struct ModuleRecord {
  int16_t module = 0;
  int16_t value1 = 0;
  int16_t value2 = 0;
  bool operator==(const ModuleRecord&) const = default;
};

struct LoaderPackage {
  int32_t version = 0;
  int32_t modelCode = 0;
  QString modelName;
  int32_t plcVersion = 0;  // 0: no version checks
  int32_t minVersion = 0;
  bool unUpload = false;
  bool program = false;
  bool initPlc = false;
  int16_t stationNum = 0;
  bool password = false;
  QByteArray passwordText;               // sent with 80 and 81
  int32_t password1 = 0, password2 = 0;  // older layout: the stored password Longs
  bool calendar = false;
  bool comExt = false;
  QByteArray comExtSetting;  // the second-port setting as read
  QByteArray comExtWorking;  // the copy command 14 sends (its station may be edited)
  int16_t progWordCount = 0;  // words 0..count are stored
  std::vector<int16_t> progWords = std::vector<int16_t>(kProgramWords, int16_t(-1));
  int16_t fileRegUnits = 0;
  std::vector<int16_t> fileRegs = std::vector<int16_t>(kFileRegIndexes, 0);  // index = register number
  std::vector<uint8_t> fileRegFormat = std::vector<uint8_t>(kFormatBytes, 0);
  bool holdArea = false;
  std::vector<uint8_t> hold = std::vector<uint8_t>(kHoldBytes, 0);
  bool dataBank = false;
  int32_t firstPage = 0;
  int32_t lastPage = 100;
  int32_t bankEndPage = 0;  // the pages firstPage .. bankEndPage - 1 are held
  // The last page the package holds and a download writes.
  int32_t LastHeldPage() const { return std::min(lastPage, bankEndPage - 1); }
  std::vector<uint8_t> bank = std::vector<uint8_t>(kBankBytes, 0);
  bool nickname = false;
  int16_t nicknameCount = 0;
  std::vector<uint8_t> nicknames = std::vector<uint8_t>(kNicknameBytes, 0);
  bool netComment = false;
  int16_t netCommentCount = 0;
  std::vector<uint8_t> netComments = std::vector<uint8_t>(kNetCommentBytes, 0);
  bool ioModule = false;
  int16_t ioModuleCount = 0;
  std::array<ModuleRecord, kModuleSlots> modules{};
};

// "R" 1, "KY0" 20, "KW" 21, "KY1" 22, "KY2" 24, else "Unknown".
QString LoaderPlcTypeName(int32_t modelCode);

enum class PackageRead {
  Ok,
  WrongContent,   // too short, a station outside 0..255, a bad hold range, cut short before the end of the nicknames
  BadSignature,   // the newer layout without "KelvoPLC"
  Overrun,        // a count beyond its buffer
};

// Reads a package from its bytes into pkg (which the caller has prepared:
// program words FFFF, nickname and net-comment bytes zero).
PackageRead ReadPackageBytes(const QByteArray& data, LoaderPackage& pkg);

// Opens the file and reads it. False after a message: the system's reason
// and the path when it cannot be read, text 211 "Wrong File Content!" for
// any content the reader refuses.
bool OpenPackageFile(const QString& path, LoaderPackage& pkg);

// What the loader does before reading a package: program words FFFF,
// nickname and net-comment bytes zero.
void ClearPackageForRead(LoaderPackage& pkg);

}  // namespace carrowby
