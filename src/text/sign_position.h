// A longitude as the zodiac writes it in UTF-8: its sign's symbol, and its
// degrees and minutes within the sign ("17°20′ ♓"), as the chart sheet
// lists the points and cusps and the exports name the points. In the
// header alone, so that the sheet's module, which links nothing else of
// orvel, writes them by the same rule.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace orvel::text {

// Sign 0 (Aries) .. 11 (Pisces), degrees 0..29 and minutes 0..59 of the
// sign, rounded to the nearest minute (halves to even); 29°59.7′ Pisces is
// 0°00′ Aries.
struct SignPosition {
  int sign = 0;
  int degrees = 0;
  int minutes = 0;
};

inline SignPosition SignPositionOf(double longitude) {
  constexpr double kMinutesPerCircle = 360 * 60;
  double degrees = std::fmod(longitude, 360.0);
  if (degrees < 0) degrees += 360;
  double minutes = std::nearbyint((degrees >= 360 ? 0 : degrees) * 60);
  if (minutes >= kMinutesPerCircle) minutes -= kMinutesPerCircle;
  const int total = static_cast<int>(minutes);
  return {total / 1800, total % 1800 / 60, total % 60};
}

// The symbol of sign 0..11 (U+2648..U+2653), of any sign number taken
// around the circle.
inline std::string SignSymbol(int sign) {
  static constexpr const char* kSignSymbols[12] = {"♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓"};
  return kSignSymbols[((sign % 12) + 12) % 12];
}

// "17°20′ ♓"
inline std::string SignPositionText(double longitude) {
  const SignPosition p = SignPositionOf(longitude);
  char text[48];
  std::snprintf(text, sizeof text, "%d°%02d′ %s", p.degrees, p.minutes, SignSymbol(p.sign).c_str());
  return text;
}

}  // namespace orvel::text
