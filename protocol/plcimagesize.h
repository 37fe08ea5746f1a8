// The size of the PLC's byte memory that the image map (plcimagemap.h)
// divides: what every holder of an image of it allocates, without the map.
#pragma once

#include <cstdint>

namespace plcmap {

inline constexpr int32_t kImageBytes = 23552;  // byte addresses 0..23551

}  // namespace plcmap
