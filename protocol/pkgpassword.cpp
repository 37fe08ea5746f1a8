/*
 * Writes and reads the package's password bytes. Both directions apply the same exclusive or,
 * since masking twice gives the byte back.
 */
#include "protocol/pkgpassword.h"

namespace {

constexpr int kPasswordBytes = 8;

}  // namespace

QByteArray PkgPasswordPairs(const QByteArray& password, std::span<const int16_t> words) {
  QByteArray p = password.left(kPasswordBytes);
  while (p.size() < kPasswordBytes) p.append(' ');
  QByteArray out;
  for (int i = kPasswordBytes - 1; i >= 0; --i) {
    const int16_t word = i < static_cast<int>(words.size()) ? words[size_t(i)] : int16_t(-1);
    out.append(static_cast<char>(word & 0xFF));
    out.append(static_cast<char>(PkgMaskPasswordByte(static_cast<uint8_t>(p[i]))));
  }
  return out;
}

// Skips the filler bytes and prepends, which undoes the reversed order. Padding blanks stay; short
// input gives fewer characters.
QByteArray PkgPasswordFromPairs(const QByteArray& pairs) {
  QByteArray out;
  for (int k = 0; k < kPasswordBytes && 2 * k + 1 < pairs.size(); ++k)
    out.prepend(static_cast<char>(PkgMaskPasswordByte(static_cast<uint8_t>(pairs[2 * k + 1]))));
  return out;
}
