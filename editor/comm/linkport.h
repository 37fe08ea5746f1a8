// The channels of the editor's link transactions: the channel itself
// (protocol/linkport.h) and the serial port (protocol/seriallinkport.h); the
// TCP and UDP links carry their own channel (editor/comm/socketlink.cpp).
#pragma once

#include "protocol/linkport.h"
#include "protocol/seriallinkport.h"
