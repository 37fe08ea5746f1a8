// The password field of the PLC backup package (.PKG): the one codec that
// the editor's package writer and the package loader Carrowby share, so a
// password set in the editor is the one that reaches the PLC.
//
// The password is stored under the package's fixed byte mask (exclusive or
// with kPkgPasswordMask), which any reader undoes: this keeps the password
// out of plain sight, it does not protect it.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <span>

// The mask byte of the package's password bytes.
inline constexpr uint8_t kPkgPasswordMask = 0xA7;
inline uint8_t PkgMaskPasswordByte(uint8_t b) { return static_cast<uint8_t>(b ^ kPkgPasswordMask); }
// The four bytes of a Long put through the mask (the older package layout
// keeps the password as two masked Longs).
inline int32_t PkgMaskPasswordLong(int32_t v) {
  return static_cast<int32_t>(static_cast<uint32_t>(v) ^ (0x01010101u * kPkgPasswordMask));
}

// The 16 password bytes of the package: for the character positions 7, 6,
// ..., 0 (the last character first) one filler byte (the low byte of
// program word i) and the masked password byte at position i. The password
// is taken as 8 bytes (blank padded, cut to 8).
QByteArray PkgPasswordPairs(const QByteArray& password, std::span<const int16_t> words);
// The reader's inverse: the 8 password bytes in their own order from the 16
// bytes of the file (the pairs stand for the positions 7 down to 0).
QByteArray PkgPasswordFromPairs(const QByteArray& pairs);
