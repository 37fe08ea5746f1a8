// Window geometry is kept in twips, as the layouts give it; 15 twips make a
// pixel at 96 dpi.
#pragma once

namespace twips {

constexpr int PerPixel = 15;

// Rounds to the nearest pixel (halves away from zero).
constexpr int ToPixels(int tw) { return tw >= 0 ? (tw + PerPixel / 2) / PerPixel : -((-tw + PerPixel / 2) / PerPixel); }
constexpr int FromPixels(int px) { return px * PerPixel; }

}  // namespace twips
