// Fixed-width hex texts and word/byte splitting: the one hex formatter of
// the tree. It needs nothing but QtCore, so the link protocol (and through it
// the simulated PLC) uses it without the rest of the editor's core.
#pragma once

#include <QString>
#include <cstdint>

// The last n characters of zeros + upper-case hex digits of a 32-bit
// pattern.
QString LastHex(uint32_t pattern, int n);

// --- Fixed-width formatters (last n characters, two's complement) ---

QString Hex2OfByte(uint8_t value);
QString Hex2OfInt(int16_t value);
QString Hex4OfInt(int16_t value);
QString Hex4OfLong(int32_t value);
QString Hex8OfLong(int32_t value);

// --- Words and bytes ---

void WordToBytes(int16_t word, uint8_t& high, uint8_t& low);
int16_t BytesToWord(uint8_t high, uint8_t low, int16_t& word);
