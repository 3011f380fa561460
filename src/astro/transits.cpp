#include "astro/transits.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"

namespace orvel::astro {

namespace {

double Reduced(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  return r < 0 ? r + 360.0 : r;
}

// The cubic y(s) = c0 + c1 s + c2 s^2 + c3 s^3 over s in 0..1.
struct Cubic {
  double c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  double At(double s) const { return c0 + s * (c1 + s * (c2 + s * c3)); }
  double Slope(double s) const { return c1 + s * (2 * c2 + s * 3 * c3); }
};

// The s in (0, 1) where the slope is zero, in order.
std::vector<double> Stations(const Cubic& y) {
  std::vector<double> s;
  const double a = 3 * y.c3, b = 2 * y.c2, c = y.c1;
  const auto keep = [&](double x) {
    if (x > 0 && x < 1) s.push_back(x);
  };
  if (std::fabs(a) < 1e-15 * (std::fabs(b) + std::fabs(c))) {
    if (b != 0) keep(-c / b);
  } else {
    const double d = b * b - 4 * a * c;
    if (d > 0) {
      // The stable pair of roots.
      const double q = -0.5 * (b + std::copysign(std::sqrt(d), b));
      keep(q / a);
      if (q != 0) keep(c / q);
    }
  }
  std::sort(s.begin(), s.end());
  return s;
}

// The s in [sa, sb] where y, one way there, equals x.
double Solve(const Cubic& y, double sa, double sb, double x) {
  const bool rising = y.At(sb) > y.At(sa);
  for (int i = 0; i < 40 && sb - sa > 1e-11; ++i) {
    const double mid = 0.5 * (sa + sb);
    if ((y.At(mid) < x) == rising) {
      sa = mid;
    } else {
      sb = mid;
    }
  }
  return 0.5 * (sa + sb);
}

}  // namespace

double DistanceFrom(double longitude, double target) { return ShortWay(target, longitude); }

std::vector<AspectTarget> AspectTargets(std::span<const double> point_longitudes) {
  std::vector<AspectTarget> targets;
  for (std::size_t p = 0; p < point_longitudes.size(); ++p) {
    for (std::size_t k = 0; k < kTransitAspects.size(); ++k) {
      const AspectFraction f = kTransitAspects[k];
      const double angle = f.Degrees();
      targets.push_back({Reduced(point_longitudes[p] + angle), static_cast<int>(p), static_cast<int>(k)});
      if (2 * f.numerator != f.harmonic && f.numerator != 0)
        targets.push_back({Reduced(point_longitudes[p] - angle), static_cast<int>(p), static_cast<int>(k)});
    }
  }
  std::sort(targets.begin(), targets.end(),
            [](const AspectTarget& l, const AspectTarget& r) { return l.longitude < r.longitude; });
  return targets;
}

void CrossingsBetween(const MotionSample& a, const MotionSample& b, std::span<const AspectTarget> targets,
                      std::vector<Crossing>& out) {
  const double h = b.jd - a.jd;
  const double y0 = Reduced(a.longitude);
  const double delta = DistanceFrom(b.longitude, a.longitude);
  const Cubic y{y0, h * a.speed, 3 * delta - h * (2 * a.speed + b.speed), -2 * delta + h * (a.speed + b.speed)};
  std::vector<double> cuts = Stations(y);
  cuts.insert(cuts.begin(), 0.0);
  cuts.push_back(1.0);
  const std::size_t first = out.size();
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const double sa = cuts[i], sb = cuts[i + 1];
    const double ya = y.At(sa), yb = y.At(sb);
    if (ya == yb) continue;
    const bool rising = yb > ya;
    const double lo = std::min(ya, yb), hi = std::max(ya, yb);
    for (double turn = std::floor(lo / 360); turn <= std::floor(hi / 360); ++turn) {
      const double shift = 360 * turn;
      auto it = std::lower_bound(targets.begin(), targets.end(), lo - shift,
                                 [](const AspectTarget& t, double x) { return t.longitude < x; });
      for (; it != targets.end() && it->longitude + shift <= hi; ++it) {
        const double x = it->longitude + shift;
        // Counted at the piece's end, not at its start.
        if (x == ya) continue;
        if (rising ? !(x > ya && x <= yb) : !(x < ya && x >= yb)) continue;
        const double s = x == yb ? sb : Solve(y, sa, sb, x);
        out.push_back({a.jd + s * h, y.Slope(s) / h, it->longitude, static_cast<std::size_t>(it - targets.begin()),
                       a.jd + sa * h, a.jd + sb * h});
      }
    }
  }
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
            [](const Crossing& l, const Crossing& r) { return l.jd < r.jd; });
}

}  // namespace orvel::astro
