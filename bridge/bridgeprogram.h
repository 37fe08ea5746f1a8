// What each bridge program does at its start, main() of Tamblin and of
// Wexcombe alike: the program runs on in the tray when its window is
// closed, its message boxes are the real ones, Qt's own texts speak the
// user's language, it watches the system's
// suspend and port-removal notices, and its one window is made and shown.
#pragma once

#include <memory>

#include "bridge/bridgewindow.h"

namespace bridge {

std::unique_ptr<BridgeWindow> StartBridge(Side side);

}  // namespace bridge
