#include "editor/core/realnum.h"

#include <bit>
#include <cmath>
#include <limits>

#include "protocol/hexformat.h"
#include "editor/core/messages.h"
#include "platform/messagebox.h"
#include "platform/vb.h"

std::optional<int32_t> RealTextBits(const QString& text) {
  const double v = vb::Val(text);
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
    ShowMessage(QStringLiteral("Overflow"), msgbox::Exclamation);
    return std::nullopt;
  }
  return std::bit_cast<int32_t>(static_cast<float>(v));
}

int32_t RealNum2to32(const QString& text) { return RealTextBits(text).value_or(0); }

float LongBitsToSingle(int32_t bits) { return std::bit_cast<float>(bits); }

QString SingleBitsText(int32_t bits) {
  const float f = LongBitsToSingle(bits);
  if (!std::isfinite(f)) return QStringLiteral("H") + Hex8OfLong(bits);
  return QString::number(static_cast<double>(f), 'G', 7);
}
