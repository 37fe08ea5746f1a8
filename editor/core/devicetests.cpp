/*
 * Tells special relays from ordinary ones by number: M8999 fails, M9000 passes.
 */
#include "editor/core/devicetests.h"

#include "platform/vb.h"

bool IsSpecialM(const QString& text) {
  return text.startsWith(u'M') && vb::Val(text.mid(1, 4)) >= 9000;
}
