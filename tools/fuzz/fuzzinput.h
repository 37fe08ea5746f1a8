// What every fuzz target shares: the input as Qt bytes, and a small reader
// that takes the leading bytes of an input as parameters (command code,
// address, count) so that one target covers a reader's whole argument space.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <cstddef>
#include <cstdint>

namespace fuzz {

inline QByteArray Bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The application object some readers need (settings, serial ports); made
// once when the fuzzing driver has none.
inline void EnsureApp() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  new QCoreApplication(argc, argv);
}

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // The next byte (0 once the input is used up).
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int16_t Int16() {
    const int lo = Byte();
    const int hi = Byte();
    return static_cast<int16_t>(lo | (hi << 8));
  }
  // Everything not taken yet.
  QByteArray Rest() const { return pos_ < size_ ? Bytes(data_ + pos_, size_ - pos_) : QByteArray(); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

}  // namespace fuzz
