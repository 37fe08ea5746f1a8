// What the PLC information window shows and what the station-number and
// link-table dialogs compute, without windows: the nine lines of the PLC's
// facts, the two-digit clock fields, station numbers between their decimal
// and hex forms, the third area's code and the function index of a
// link-table row.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

struct Editor;

// The last two characters of "0" & n: 7 gives "07".
QString TwoDigits(int16_t n);

// The text of the PLC information window: nine lines, each ended by a
// carriage return and a line feed, from what ReadPlcInfo and ReadPlcInfo2
// left in the link state.
QString PlcInfoText(const Editor& ed);

// "V" and the firmware version divided by 100 as a decimal number: 105
// gives "V1.05", 120 "V1.2".
QString PlcVersionText(int16_t version);

// The combo-box index of a station number of two hex digits ("0A" -> 10);
// 0 for a text that is not hex.
int StationIndex(const QString& hex);
// A station number typed or chosen in a station dialog: true with the two
// upper-case hex digits when it lies in 0..255 (a text that is not a
// number counts as 0), false for a number outside (text 6129).
bool StationFromText(const QString& text, QString& hex);

// The third area's code: exactly eight digits.
bool IsCode3rd(const QString& text);

// The index of a link-table row's function in the list of texts 8781 to
// 8788, from its command group (1 read, 2 write, 3 write single) and data
// area (0 coils, 1 inputs, 3 input registers, 4 holding registers).
int16_t CommDataKind(int16_t intCommDataCmd, int16_t intCommDataArea);
