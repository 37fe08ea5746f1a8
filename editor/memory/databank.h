// The data bank as the editor keeps it: a byte image of 131,072 words in
// pages of 64 words, one display format per word of the working range, and
// the value and text accessors through which the data-bank editor, its files
// and the backup package read and write it. Nothing here touches a window.
//
// Word n lies in bytes 2n (high byte) and 2n + 1 (low byte) of bytDataBank.
// A 32-bit value occupies the pair n, n + 1 (n even): the low 16 bits in word
// n, the high 16 bits in word n + 1, so bytes 2n, 2n + 1, 2n + 2, 2n + 3 hold
// bits 15-8, 7-0, 31-24, 23-16. The pair's format is the format of word n.
// Formats: 0 decimal, 1 hex, 2 Real 2 (the pair holds a single-precision
// number). The PLC transfers move whole pages of the image and never see the
// formats.
//
// A word index n lies beyond the image when n < 0 or byte 2n is above 262143.
// The accessors refuse such words (false, 0 or "0") and change nothing; a
// format is written only inside the format table, and a word outside the
// table reads as format 0.
#pragma once

#include <QString>
#include <cstdint>

struct Editor;
struct DataBankState;

inline constexpr int32_t kDataBankWords = 131072;
inline constexpr int16_t kDataBankPageWords = 64;
inline constexpr int32_t kDataBankPages = 2048;

enum DataBankFormat : uint8_t { kDbDecimal = 0, kDbHex = 1, kDbReal2 = 2 };

// The defaults of the range settings (ed.comm.ops: lngDBFirstPage 0,
// lngDBLastPage 100, lngDBMaxPage 2045, intDBPageWords 64) and no file name.
void DataBankInit(Editor& ed);

// Dimensions the format table to the working range (one entry per word of
// pages 0 to lngDBLastPage, and one more), keeping what fits; the editor does
// this each time it loads and whenever the last page grows.
void FitDataBankAttr(Editor& ed);

// The format of word n; 0 outside the table.
uint8_t DataBankWordFormat(const DataBankState& s, int32_t n);

// Stores a 16-bit value into word n (high byte first) with the format.
bool intSetDataBank16(DataBankState& s, int32_t n, int16_t intVal, uint8_t bytAttr);
// Stores a 32-bit value into the pair n, n + 1 with the format for both
// words; refused when a byte of the pair lies beyond the image.
bool intSetDataBank32(DataBankState& s, int32_t n, int32_t lngVal, uint8_t bytAttr);
// Stores a checked 16-bit text ("H" hex, "B" binary or a decimal number,
// ConstToHex4) into word n; the format becomes hex for an "H" text, else
// decimal.
bool SetDataBank16(DataBankState& s, int32_t n, const QString& strA);
// Stores a checked 32-bit text into the pair n, n + 1: an "H" text as hex
// (both words format 1); on a Real 2 pair a decimal text as the nearest
// single-precision pattern (formats kept); any other text by ConstToHex8
// (both words format 0). Refused when a byte of the pair lies beyond the
// image.
bool SetDataBank32(DataBankState& s, int32_t n, const QString& strA);

// Word n as a signed value; 0 beyond the image.
int16_t intGetDataBank16(const DataBankState& s, int32_t n);
// The pair that holds word n (n rounded down to even) as a signed value; 0
// when it lies beyond the image.
int32_t lngGetDataBank32(const DataBankState& s, int32_t n);
// Word n as its cell text: "H" + 4 hex digits for format 1 or 2, else the
// signed decimal value with a sign position (" 255", "-1"); "0" beyond the
// image.
QString strGetDataBank16(const DataBankState& s, int32_t n);
// The pair that holds word n as its cell text: the Real 2 text for format 2,
// "H" + 8 hex digits (high word first) for format 1, else the signed decimal
// value with a sign position; "0" beyond the image.
QString strGetDataBank32(const DataBankState& s, int32_t n);
// The Real 2 text of bytes p to p + 3 (bits 31-24 in byte p + 2, 23-16 in
// p + 3, 15-8 in p, 7-0 in p + 1): the number, or "H" + 8 hex digits when
// it is not a number; "0" when the bytes lie beyond the image.
QString strGetDataBankReal2(const DataBankState& s, int32_t p);
