// The link's command table (CommCommand), the PLC's refusal statuses, the
// reply time-out rule, the force actions and the block packing that the commands' data fields use: hex texts
// of bytes and words, fixed-position hex fields of a reply, the program
// checksum, the program configuration record, the file-register setting
// sector and the checks of the second-port setting. Plain procedures with no
// editor state; the editor's frame builder and reply decoder sit on them.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

// Command codes. The names are the table's own.
inline constexpr char csPlcRun[] = "01";
inline constexpr char csPlcStop[] = "02";
inline constexpr char csStatus_Read[] = "03";
inline constexpr char csPgmConfig_Read[] = "05";
inline constexpr char csPgmConfig_Write[] = "06";
inline constexpr char csFileRegUnits_Read[] = "07";
inline constexpr char csFileRegUnits_Write[] = "08";
inline constexpr char csIO_ConfigRead_User[] = "10";
inline constexpr char csIO_ConfigWrite[] = "11";
inline constexpr char csIO_Config_Read_Plc[] = "12";
inline constexpr char cs2ndCommPort_Read[] = "13";
inline constexpr char cs2ndCommPort_Write[] = "14";
inline constexpr char csCP1StNo_Read[] = "15";
inline constexpr char csCP1StNo_Write[] = "16";
inline constexpr char csRTC_Read[] = "20";
inline constexpr char csRTC_Write[] = "21";
inline constexpr char csDataBank_Read[] = "22";
inline constexpr char csDataBank_Write[] = "23";
inline constexpr char csSysPgm_Begin[] = "27";
inline constexpr char csSysPgm_Block[] = "28";
inline constexpr char csSysPgm_End[] = "29";
inline constexpr char csUserPgmSectorWrite[] = "30";
inline constexpr char csUserPgmSectorRead[] = "31";
inline constexpr char csClrPlcPgm[] = "32";
inline constexpr char csInitPlc[] = "33";
inline constexpr char csRunDownload_Begin[] = "34";
inline constexpr char csRunDownload_End[] = "35";
inline constexpr char csPgm3rdSectorWrite[] = "39";
inline constexpr char csCopyPlcPgm__MP_PLC[] = "40";
inline constexpr char csCopyPlcPgm__PLC_MP[] = "41";
inline constexpr char csCmprPlcPgm__PLC_MP[] = "42";
inline constexpr char csMemRead[] = "50";
inline constexpr char csMemWrite[] = "60";
inline constexpr char csForceRelease[] = "73";
inline constexpr char csDisableAll[] = "74";
inline constexpr char csEnableAll[] = "75";
inline constexpr char csForceOn[] = "76";
inline constexpr char csForceOff[] = "77";
// The PLC access component's own byte access (values low byte first) and
// bit commands; not in the editor's table.
inline constexpr char csByteRead[] = "51";
inline constexpr char csByteWrite[] = "61";
inline constexpr char csBitSet[] = "70";
inline constexpr char csBitReset[] = "71";
inline constexpr char csChkPSW[] = "80";
inline constexpr char csPgmPSW_Write[] = "81";
inline constexpr char csChkPSW_PLC[] = "82";
inline constexpr char csPgmPSW_Lock[] = "83";

// The statuses of a PLC's refusal (an error reply carries one in place of
// the data).
inline constexpr char kPlcErrAscii[] = "10";
inline constexpr char kPlcErrChecksum[] = "11";
inline constexpr char kPlcErrNoCommand[] = "12";
inline constexpr char kPlcErrProgramWrite[] = "13";
inline constexpr char kPlcErrParity[] = "14";
inline constexpr char kPlcErrNoPack[] = "15";
inline constexpr char kPlcErrLocked[] = "16";
inline constexpr char kPlcErrNoRtc[] = "17";
inline constexpr char kPlcErrSyntax[] = "18";
inline constexpr char kPlcErrProgramChecksum[] = "19";
inline constexpr char kPlcErrPackWrite[] = "20";
inline constexpr char kPlcErrPackPassword[] = "21";
inline constexpr char kPlcErrPasswordLocked[] = "22";
inline constexpr char kPlcErrBadPassword[] = "23";
inline constexpr char kPlcErrNoPassword[] = "24";
inline constexpr char kPlcErrPackDiffers[] = "25";
inline constexpr char kPlcErrRunning[] = "26";
inline constexpr char kPlcErrIoPlan[] = "27";
inline constexpr char kPlcErrNoPort2[] = "29";
inline constexpr char kPlcErrLength[] = "30";
inline constexpr char kPlcErrNoBank[] = "35";
inline constexpr char kPlcErrBankPage[] = "36";
inline constexpr char kPlcErrUploadLocked[] = "40";

// One row of the command table.
struct CommCommandInfo {
  const char* code;
  const char* name;
  int replyLength;  // whole good reply in characters; -1: 10 + 2 x count (command 50)
};

// The row of a code, or nullptr for a code outside the table.
const CommCommandInfo* FindCommCommand(const QByteArray& code);

// Expected length of the good reply in characters; count is used by 50
// only. 0 for a code outside the table.
int ReplyLength(const QByteArray& code, int count);

// Commands whose reply may take long: the end of the system program, the
// program clear, the initialisation and the memory-pack copies (29, 32, 33,
// 40, 41).
bool IsLongCommand(const QByteArray& code);
// The reply time-out of a command in seconds: 10.3 for a long command, else
// the link's usual time-out normalSecs.
double ReplyTimeoutSecs(const QByteArray& code, double normalSecs);

// A force request of the monitor and the I/O panel: force a device on or
// off, release it, or give it an ON pulse (force on, half a second later
// force off, then release). The pulse is no command of the PLC: it is sent
// as the commands of the other three.
enum class ForceAction : uint8_t { None, On, Off, Release, Pulse };
// The command that a force action sends (the pulse: its first step, force
// on); empty for None.
QByteArray ForceCommandOf(ForceAction action);

// The name of a PLC model code: "R" (0 and 1), "KY0" 20, "KW" 21, "KY1" 22,
// "KY2" 24, else "Unknown".
QString PlcModelNameOf(int32_t code);

// ---- Hex fields --------------------------------------------------------

// Two hex digits per byte, in order.
QByteArray HexOfBytes(std::span<const uint8_t> bytes);
// Four hex digits per word, high nibble first (two's complement).
QByteArray HexOfWords(std::span<const int16_t> words);

// The value of the hex field of width digits that starts at character pos
// (from 1) of text, read as "&H" & field: up to 4 digits give a signed
// 16-bit value ("FFFF" is -1), 2 digits 0 to 255. The field is read up to
// its first character that is not a hex digit; a field that starts with one,
// or lies beyond the text, gives 0.
int HexField(const QByteArray& text, int pos, int width);
// Field k of width w of a reply's data (which starts at character 8).
inline int ReplyField(const QByteArray& reply, int k, int w) { return HexField(reply, 8 + k * w, w); }

// ---- Checksum, configuration record, file-register setting record ---------
// (the sectors themselves: protocol/programsectors.h)

// Sum of the program words 0 to 8191 (0 to 16383 when steps is above 8192),
// each as a signed 16-bit value, a word beyond the array counting as FFFF
// hex; the low 16 bits as 4 hex digits.
QByteArray ProgramChecksum(std::span<const int16_t> words, int steps);

// The 17-character program configuration record: checksum (4), the first
// digit of the major version, the first two digits of the minor version, the
// first digit of the revision, "1", a blank, and "T" followed by six blanks
// when uploads are locked, else seven blanks.
QByteArray PgmConfigRecord(const QByteArray& checksum4, int major, int minor, int revision, bool unUpload);

// The file-register setting record of sector 367.
struct FileRegSetting {
  int16_t intBmpUsed = 0;
  int16_t intBmpArea[2] = {1000, 1499};
  int16_t intCommTabUsed = 0;
  int16_t intCommTabInst = 149;
  int16_t intCommTabStart = 1000;
  int16_t intCommTabLen = 0;
};
// The 256 characters of the sector: seven words, then 57 times "FFFF".
QByteArray PackFileRegSetting(const FileRegSetting& s);
// Reads the sector back from the reply's data (reply character 8 on): words
// 1 and 2 only when word 0 is 1 (else 1000 and 1499), words 4 to 6 only when
// word 3 is 1 (else 149, 1000, 0).
FileRegSetting UnpackFileRegSetting(const QByteArray& reply);

