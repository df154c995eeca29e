// The program's colours, as blue-green-red integers (0x00BBGGRR, the form the platform takes): one
// name per colour, for the text, the chart screen, the wheels and the sky views.
#pragma once

#include <cstdint>

namespace tavix {

// Colour number from red, green and blue.
constexpr std::int32_t Rgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }

inline constexpr std::int32_t kBlack = Rgb(0, 0, 0);
inline constexpr std::int32_t kWhite = Rgb(255, 255, 255);
// The text colour, and the paper of the wheels.
inline constexpr std::int32_t kLightGrey = Rgb(220, 220, 220);
inline constexpr std::int32_t kSilver = Rgb(193, 193, 193);
inline constexpr std::int32_t kDarkGrey = Rgb(80, 80, 80);
inline constexpr std::int32_t kYellow = Rgb(255, 255, 64);
inline constexpr std::int32_t kCyan = Rgb(0, 255, 255);
inline constexpr std::int32_t kDeepBlue = Rgb(0, 0, 173);
inline constexpr std::int32_t kPaleBlue = Rgb(160, 160, 255);
inline constexpr std::int32_t kBlueGrey = Rgb(173, 173, 200);
inline constexpr std::int32_t kGreen = Rgb(0, 160, 0);
inline constexpr std::int32_t kPurple = Rgb(170, 0, 170);
inline constexpr std::int32_t kPeach = Rgb(255, 204, 153);
inline constexpr std::int32_t kTan = Rgb(200, 160, 144);
// The radix lines of the graphic transits.
inline constexpr std::int32_t kBrown = Rgb(153, 102, 51);

}  // namespace tavix
