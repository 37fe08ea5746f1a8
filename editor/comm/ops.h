// The PLC operations: one procedure per operation that the dispatcher runs
// by name (download, upload and compare, run and stop, clear and
// initialise, the I/O plan, the clock and the second port, passwords and
// the memory pack, the system program, data bank, hold area, third area
// and PLC information), with the byte reads and writes they share.
//
// Every operation takes the link channel (the main window's port) and the
// station number, and sends each command through the transaction
// blnCommunicate_OK, which reports its own failures; an operation ends
// silently at its first failed transaction unless said otherwise.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

struct Editor;
class LinkPort;

// ---- Program download ----------------------------------------------------

// The operation "Download".
void DownloadProgram(Editor& ed, LinkPort& port, const QString& station);
// The checks before a download; true when it may start. Sets lngXferCount
// to the number of program sectors.
bool DownloadPreCheck(Editor& ed, LinkPort& port, const QString& station);
// Command 06 with the configuration record of the current program.
bool WritePgmConfig(Editor& ed, LinkPort& port, const QString& station);
// Fills intUsedSectorMap from lngXferCount.
void BuildUsedSectorMap(Editor& ed);
// Sets lngXferCount from intUsedSectorMap.
void UsedSectorCount(Editor& ed);
// The sectors the display formats of units units take, units x 500 \ 4
// bytes (14 units: 1750 bytes, 14 sectors).
int FileRegFormatSectors(int units);
// The pause of Delay unless skip is set.
void DelayUnless(float seconds, bool skip);
// True when the firmware of that model and version ignores the upload lock
// of the configuration record.
bool FirmwareIgnoresUploadLock(int model, int version);

// ---- Program upload and compare ------------------------------------------

// The operations "Upload" and "Compare_PC2PLCMP" and the upload of the
// backup package, chosen by strWork_Now. The project is replaced only when
// everything was read from the PLC and the program decodes; any earlier
// failure leaves it as it was.
void UploadProgram(Editor& ed, LinkPort& port, const QString& station);
// Every byte of the net-comment block to 0.
void ClearNetCmtBlock(Editor& ed);
// The file-register unit count (07) and the file-register value sectors;
// true when the count was read and every sector of it came.
bool UploadFileRegs(Editor& ed, LinkPort& port, const QString& station);
// The largest counts the nickname and net-comment areas of the PLC may
// report; anything else is a damaged upload.
bool IsUploadCnnCount(int count);
bool IsUploadNetCmtEnd(int endIndex);

// ---- PLC control and settings transfers ----------------------------------

void PlcRun(Editor& ed, LinkPort& port, const QString& station);             // "RunPLC"
void PlcStop(Editor& ed, LinkPort& port, const QString& station);            // "StopPLC"
void ClearUserProgram(Editor& ed, LinkPort& port, const QString& station);   // "ClearUserPgm"
void InitPlc(Editor& ed, LinkPort& port, const QString& station);            // "InitPLC"
void IoConfigViewSet(Editor& ed, LinkPort& port, const QString& station);    // "MIO_ViewSet"
void IoConfigAutoDetect(Editor& ed, LinkPort& port, const QString& station); // "MIO_AutoDetect"
void PlcClockSet(Editor& ed, LinkPort& port, const QString& station);        // "RTC_Write"
void SecondPortSetting(Editor& ed, LinkPort& port, const QString& station);  // "2ndPort_Setting"
// Refreshes the second-port globals (command 13); false when the read failed
// or the setting broke a rule.
bool Read2ndCommPort(Editor& ed, LinkPort& port, const QString& station);

// ---- Passwords and memory pack -------------------------------------------

void PasswordSetting(Editor& ed, LinkPort& port, const QString& station);  // "PasswordSetting"
void PasswordLock(Editor& ed, LinkPort& port, const QString& station);     // "PasswordLock"
void CopyMpToPlc(Editor& ed, LinkPort& port, const QString& station);      // "Copy_MP2PLC"
void CopyPlcToMp(Editor& ed, LinkPort& port, const QString& station);      // "Copy_PLC2MP"
void ComparePlcMp(Editor& ed, LinkPort& port, const QString& station);     // "Compare_PLC2MP"
bool UploadPasswordCheck(Editor& ed, LinkPort& port, const QString& station);
bool MpToPlcCheck(Editor& ed, LinkPort& port, const QString& station);
bool PlcToMpCheck(Editor& ed, LinkPort& port, const QString& station);
bool MemoryPackPresent(Editor& ed, LinkPort& port, const QString& station);
// Mode "PSW_Setting", "UpLoad", "MP_To_PLC" or "PLC_To_MP"; true when a
// password must be entered; sets intPswCase (99: the status read failed or
// a memory pack is missing).
bool PasswordState(Editor& ed, LinkPort& port, const QString& station, const QString& mode);
// The password dialog, then the command (80 or 82) with the password; true
// when the PLC accepted it.
bool SendPassword(Editor& ed, LinkPort& port, const QString& station, const QString& command);
void SetNewPassword(Editor& ed, LinkPort& port, const QString& station);

// ---- System program ------------------------------------------------------

void UpdateSysPgm(Editor& ed, LinkPort& port, const QString& station);         // "UpdateSysPgmPLC"
void UpdateSysPgmProduce(Editor& ed, LinkPort& port, const QString& station);  // "UpdateSysPgmPLCProduce"
// Sends the image already in bytSysPgm (the production upgrade window).
void DownloadSysPgm2(Editor& ed, LinkPort& port, const QString& station);
// The length in bytes of the image to send: up to the last non-zero word
// below the trailer (1FF80 hex on); 0 for an empty image.
int32_t SysPgmLength(const Editor& ed);

// ---- PLC memory reads and writes -----------------------------------------

// Reads count bytes from PLC address address into array(address ...), at
// most 128 bytes per command 50, through the main window's port and strStNo.
// True only when every byte was read; the caller's count is 0 afterwards.
// A count of 0 sends nothing and gives false; a range outside the array is
// refused without sending.
bool ReadPlcBytes(Editor& ed, std::span<uint8_t> array, int16_t address, int16_t& count);
// Writes array(address ...) count bytes with commands 60 of at most 128
// bytes; address and count move on in the caller's variables.
bool WritePlcArray(Editor& ed, std::span<const uint8_t> array, int16_t& address, int16_t& count);
// Command 60: count bytes given as hex text at address.
bool WritePlcBytes(Editor& ed, LinkPort& port, const QString& station, int16_t address, const QByteArray& data,
                   int16_t count);
// Model code and firmware version of the connected PLC (D9001).
bool ReadPlcModel(Editor& ed, LinkPort& port, const QString& station);
// True (after its message) when the program does not fit the PLC; false
// when it fits or a read failed.
bool CheckPlcMemorySize(Editor& ed, LinkPort& port, const QString& station);
// "R", "KY0", "KW", "KY1", "KY2" or "Unknown" by intPlcType_PLC.
QString PlcModelName(const Editor& ed);
// The word at a PLC byte address, high byte first; 0 when the read failed.
int16_t ReadPlcWord(Editor& ed, int16_t address);
// Sets lngDBMaxPage from the data-bank buffer and clamps lngDBLastPage.
int CheckDataBankRange(Editor& ed);

void DataBankRead(Editor& ed, LinkPort& port, const QString& station);                     // "DataBank_Read"
void DataBankWrite(Editor& ed, LinkPort& port, const QString& station);                    // "DataBank_Write"
void WriteDataBankPage(Editor& ed, LinkPort& port, const QString& station, int16_t page);  // "DataBank_WriteOnePage"
void HoldAreaRead(Editor& ed, LinkPort& port, const QString& station);                     // "HoldArea_Read"
void HoldAreaWrite(Editor& ed, LinkPort& port, const QString& station);                    // "HoldArea_Write"
// The same reads for a caller that must know they are whole (the backup
// package): true only when every range or page was read.
bool HoldAreaReadAll(Editor& ed, LinkPort& port, const QString& station);
bool DataBankReadAll(Editor& ed, LinkPort& port, const QString& station);
void Download3rdArea(Editor& ed, LinkPort& port, const QString& station);                  // "Download3rd"
void ReadPlcInfo(Editor& ed, LinkPort& port, const QString& station);                      // "PlcInfo"
void ReadPlcInfo2(Editor& ed, LinkPort& port, const QString& station);                     // "PlcInfo2"

// One range of the hold area: image address, byte count and the status text
// after "Reading " / "Writting ".
struct HoldRange {
  int16_t address = 0;
  int16_t count = 0;
  QString name;  // "M2000~"
};
// The hold-area ranges of the current model, in transfer order.
std::vector<HoldRange> HoldAreaRanges(const Editor& ed);
