// A hash of a short text (a device name, a mnemonic) for the standard
// unordered containers: FNV-1a over its UTF-16 units. Qt's seeded string
// hash costs far more than the few units of such a text, and the sets that
// use this one are built and thrown away within one pass.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

struct ShortTextHash {
  std::size_t operator()(const QString& text) const noexcept {
    uint64_t h = 14695981039346656037ull;
    for (const QChar c : text) {
      h ^= c.unicode();
      h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
  }
};
