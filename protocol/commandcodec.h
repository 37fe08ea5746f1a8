// The data fields of the link's commands, as plain functions: the request
// data a command carries and what its reply's data says. The editor, the
// package loader and the PLC access component build and read their frames
// through these (the frame around them is protocol/commprotocol.h, the
// command codes and reply lengths protocol/commcommand.h).
#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>
#include <vector>

// --- Request data ----------------------------------------------------------

// A sector, page, block or byte address alone: four hex digits
// (csDataBank_Read, csUserPgmSectorRead, csForceRelease, csForceOn,
// csForceOff).
QByteArray NumberData(int number);
// A numbered block and its content in hex (csDataBank_Write,
// csUserPgmSectorWrite, csSysPgm_Block).
QByteArray NumberedBlockData(int number, const QByteArray& hexContent);
// csMemRead: address (four digits) and byte count (two).
QByteArray MemReadData(int address, int count);
// csMemWrite: address, byte count and the bytes in hex.
QByteArray MemWriteData(int address, int count, const QByteArray& hexBytes);
// csFileRegUnits_Write: the unit count as one hex digit (more as the
// 16-bit value's digits).
QByteArray FileRegUnitsData(int units);

// The PLC clock as csRTC_Write sends it and csRTC_Read reads it.
struct ClockFields {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 0;  // 1 Sunday .. 7 Saturday
  bool operator==(const ClockFields&) const = default;
};
// csRTC_Write: year (four digits), month to second (two each), weekday (one).
QByteArray ClockData(const ClockFields& clock);

// One slot of the I/O plan: the module code and its two numbers.
struct ModuleFields {
  int module = 0;
  int first = 0;
  int second = 0;
  bool operator==(const ModuleFields&) const = default;
};
// csIO_ConfigWrite: two digits for each number of each slot, in order.
QByteArray ModulesData(std::span<const ModuleFields> plan);

// --- Reply data ---------------------------------------------------------------

// csStatus_Read: the status word.
int16_t StatusOfReply(const QByteArray& reply);
// csFileRegUnits_Read: the unit count (one digit).
int FileRegUnitsOfReply(const QByteArray& reply);
// csRTC_Read.
ClockFields ClockOfReply(const QByteArray& reply);
// csIO_ConfigRead_User, csIO_Config_Read_Plc: slot k of the plan.
ModuleFields ModuleOfReply(const QByteArray& reply, int k);
// csCP1StNo_Read: the station number's two characters.
QByteArray StationOfReply(const QByteArray& reply);
// cs2ndCommPort_Read: the setting text.
QByteArray Port2TextOfReply(const QByteArray& reply);
// csMemRead, csDataBank_Read and the byte read of the access component:
// count data bytes, lowest address first (a pair that is missing or no hex
// gives what HexField gives it).
std::vector<uint8_t> BytesOfReply(const QByteArray& reply, int count);
// Byte i of such a reply.
uint8_t ByteOfReply(const QByteArray& reply, int i);
