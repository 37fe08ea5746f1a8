// The toolbar pictures as the build drew them (DrawToolPicture,
// toolpictures.h, written out by app/stovel/bakepictures_main.cpp): one
// picture per ToolPicture value, the separator's empty, at 16 and at 32
// pixels, premultiplied ARGB (QImage::Format_ARGB32_Premultiplied), row by
// row.
#pragma once

#include <cstdint>

#include "editor/core/toolpicture.h"

inline constexpr int kBakedToolPictureCount = static_cast<int>(kLastToolPicture) + 1;

extern const uint32_t kBakedToolPictures16[kBakedToolPictureCount][16 * 16];
extern const uint32_t kBakedToolPictures32[kBakedToolPictureCount][32 * 32];
