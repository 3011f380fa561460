// The pure part of the sheet: positions in sign, degrees and minutes, the
// paper colours, and where every mark of the wheel stands, so that no two
// marks cover each other.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "output/sheet/sheet_layout.h"

namespace orvel::sheet {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMinutesPerCircle = 360 * 60;

double Radians(double degrees) { return degrees * kPi / 180; }

// A longitude brought into 0 <= x < 360.
double OnCircle(double x) {
  x = std::fmod(x, 360.0);
  if (x < 0) x += 360;
  return x >= 360 ? 0 : x;
}

// The twelve sign symbols, Aries to Pisces (U+2648..U+2653).
constexpr const char* kSignSymbols[12] = {"♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓"};

// A group of neighbouring symbols spread `gap` apart about the mean of their
// points, on the unrolled circle (members' longitudes increase).
struct Group {
  std::vector<std::size_t> members;  // positions in the unrolled order
  double sum = 0;                    // of the members' unrolled longitudes
  double gap = 0;
  double First() const { return sum / static_cast<double>(members.size()) - Half(); }
  double Last() const { return sum / static_cast<double>(members.size()) + Half(); }
  double Half() const { return gap * static_cast<double>(members.size() - 1) / 2; }
  void Take(const Group& after, double shift) {
    members.insert(members.end(), after.members.begin(), after.members.end());
    sum += after.sum + shift * static_cast<double>(after.members.size());
  }
};

}  // namespace

SignPosition SignPositionOf(double longitude) {
  double minutes = std::nearbyint(OnCircle(longitude) * 60);
  if (minutes >= kMinutesPerCircle) minutes -= kMinutesPerCircle;
  const int total = static_cast<int>(minutes);
  return {total / 1800, total % 1800 / 60, total % 60};
}

std::string SignPositionText(double longitude) {
  const SignPosition p = SignPositionOf(longitude);
  char text[48];
  std::snprintf(text, sizeof text, "%d°%02d′ %s", p.degrees, p.minutes, kSignSymbols[p.sign]);
  return text;
}

std::string SignSymbol(int sign) { return kSignSymbols[((sign % 12) + 12) % 12]; }

std::string ArcText(double degrees) {
  const int minutes = static_cast<int>(std::nearbyint(std::fabs(degrees) * 60));
  char text[32];
  std::snprintf(text, sizeof text, "%d°%02d′", minutes / 60, minutes % 60);
  return text;
}

std::string CoordinateText(double degrees, const char* positive, const char* negative) {
  return ArcText(degrees) + " " + (degrees < 0 ? negative : positive);
}

double SymbolGapDegrees(double size, double radius) {
  return 2 * std::asin(std::min(1.0, size / (2 * radius))) * 180 / kPi;
}

std::vector<double> FanOut(const std::vector<double>& longitudes, double gap_degrees) {
  const std::size_t n = longitudes.size();
  if (n == 0) return {};
  const double gap = std::min(gap_degrees, 360.0 / static_cast<double>(n));
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return OnCircle(longitudes[a]) < OnCircle(longitudes[b]); });
  // The circle is cut at the widest gap between neighbouring points, where
  // no group is likely to reach across.
  std::size_t start = 0;
  double widest = -1;
  for (std::size_t k = 0; k < n; ++k) {
    const double here = OnCircle(longitudes[order[k]]);
    const double next = OnCircle(longitudes[order[(k + 1) % n]]) + (k + 1 == n ? 360 : 0);
    if (next - here > widest) {
      widest = next - here;
      start = (k + 1) % n;
    }
  }
  std::vector<double> unrolled(n);
  for (std::size_t m = 0; m < n; ++m) {
    unrolled[m] = OnCircle(longitudes[order[(start + m) % n]]);
    if (m > 0 && unrolled[m] < unrolled[m - 1]) unrolled[m] += 360;
  }
  // Neighbouring groups that come closer than the gap become one group,
  // until none does; the group after the last is the first one, a turn on.
  std::vector<Group> groups;
  const auto merge_back = [&] {
    while (groups.size() > 1 && groups.back().First() - groups[groups.size() - 2].Last() < gap - 1e-9) {
      Group last = groups.back();
      groups.pop_back();
      groups.back().Take(last, 0);
    }
  };
  for (std::size_t m = 0; m < n; ++m) {
    groups.push_back({{m}, unrolled[m], gap});
    merge_back();
  }
  while (groups.size() > 1 && groups.front().First() + 360 - groups.back().Last() < gap - 1e-9) {
    const Group first = groups.front();
    groups.erase(groups.begin());
    groups.back().Take(first, 360);
    merge_back();
  }
  std::vector<double> placed(n);
  for (const Group& g : groups) {
    for (std::size_t k = 0; k < g.members.size(); ++k)
      placed[order[(start + g.members[k]) % n]] = OnCircle(g.First() + gap * static_cast<double>(k));
  }
  return placed;
}

Rgb PaperColour(int screen_colour) {
  // The screen's sixteen colours, those too light for white paper darkened
  // (each keeps at least three times the contrast of white); white, the
  // Moon's and Selena's colour on the black screen, is black on paper.
  static constexpr Rgb kPaper[16] = {
      {0, 0, 0},      {0, 0, 170},    {0, 128, 0},    {0, 128, 128}, {170, 0, 0},    {170, 0, 170},
      {170, 85, 0},   {140, 140, 140}, {70, 70, 70},  {40, 40, 220}, {0, 150, 0},    {0, 140, 160},
      {220, 40, 40},  {190, 40, 190}, {170, 130, 0}, {0, 0, 0},
  };
  return kPaper[screen_colour & 15];
}

WheelGeometry::Xy WheelGeometry::At(double longitude, double radius) const {
  // 0 Aries at the left of the centre, the zodiac counter-clockwise; y grows
  // downwards on the page as on the screen.
  const double a = Radians(longitude);
  return {centre_x - radius * std::cos(a), centre_y + radius * std::sin(a)};
}

std::vector<Mark> WheelMarks(const SheetData& data, const WheelGeometry& g) {
  std::vector<Mark> marks;
  for (int sign = 0; sign < 12; ++sign)
    marks.push_back({Mark::Kind::kSign, sign, 30.0 * sign + 15, g.sign_radius, g.sign_size});

  // The point symbols fanned out about their points; each motion mark
  // further out at its symbol's angle.
  std::vector<int> shown;
  for (int i = 1; i <= kLastPoint; ++i)
    if (i != kAscendant && i != kMidheaven) shown.push_back(i);
  std::vector<double> longitudes;
  for (const int i : shown) longitudes.push_back(data.points[static_cast<std::size_t>(i)].longitude);
  const std::vector<double> angles = FanOut(longitudes, SymbolGapDegrees(g.symbol_size, g.symbol_radius));
  for (std::size_t k = 0; k < shown.size(); ++k) {
    marks.push_back({Mark::Kind::kPoint, shown[k], angles[k], g.symbol_radius, g.symbol_size});
    if (data.points[static_cast<std::size_t>(shown[k])].motion > 0)
      marks.push_back({Mark::Kind::kMotion, shown[k], angles[k], g.motion_radius, g.motion_size});
  }

  // The cusp labels a little into their houses (counter-clockwise), fanned
  // out where houses are narrow.
  const std::array<double, 13>& cusps = data.houses == HouseSystem::kPlacidus ? data.placidus : data.koch;
  std::vector<double> label_at;
  for (int cusp = 1; cusp <= 12; ++cusp) label_at.push_back(cusps[static_cast<std::size_t>(cusp)] + g.label_offset);
  const std::vector<double> label_angles = FanOut(label_at, SymbolGapDegrees(g.label_size, g.label_radius));
  for (int cusp = 1; cusp <= 12; ++cusp)
    marks.push_back({Mark::Kind::kCusp, cusp, label_angles[static_cast<std::size_t>(cusp - 1)], g.label_radius,
                     g.label_size});
  return marks;
}

bool Overlap(const Mark& a, const Mark& b, const WheelGeometry& g) {
  const WheelGeometry::Xy p = g.At(a.angle, a.radius), q = g.At(b.angle, b.radius);
  return std::hypot(p.x - q.x, p.y - q.y) < (a.size + b.size) / 2 - 1e-6;
}

}  // namespace orvel::sheet
