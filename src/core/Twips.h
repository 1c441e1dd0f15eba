#pragma once

namespace tirvex {

// The form designs measure in twips: 1/1440 inch, so 15 to a pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// Twips to the nearest pixel.
constexpr int twips(int t) { return (t + kTwipsPerPixel / 2) / kTwipsPerPixel; }

}  // namespace tirvex
