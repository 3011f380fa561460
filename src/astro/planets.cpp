/*
 * Finds the geocentric longitudes of Mercury to Neptune, the Earth excepted, from mean orbital
 * elements that are polynomials in the centuries T. The elements of a planet are first read from a
 * table and corrected by its periodic perturbations: single terms for Venus and Mars, summed term
 * tables for Jupiter and Saturn, written-out series for Uranus and Neptune. Kepler's equation then
 * places the planet on its orbit, and the Sun's longitude and radius vector shift the view from
 * the Sun to the Earth. The mean anomalies are computed together because Mars also needs
 * Jupiter's, and one set can serve a whole pass. Nothing is kept between calls.
 */
#include "astro/planets.h"

#include <array>
#include <cmath>

#include "astro/angles.h"

namespace orvel::astro {

namespace {

// c0 + c1 T + c2 T^2
struct Poly {
  double c0, c1, c2;
  // The caller passes T squared so that it is formed once for all elements. Jupiter's node at T =
  // 1 is 99.443414 + 1.01053 + 0.00035222 = 100.45429622 degrees.
  double At(double t, double t2) const { return c0 + c1 * t + c2 * t2; }
};

// Mean elements of the second step. L and Omega are normalised (after the
// Venus and Mars perturbation is added to L). For Uranus and Neptune a and
// e are the unperturbed a0 and e0.
struct MeanElementRow {
  double a;
  Poly mean_longitude, e, inclination, node;
};

// MeanRow finds a row by the planet's distance from Mercury in the Planet enumeration, so the rows
// must stay in that order.
constexpr std::array<MeanElementRow, 7> kMeanElements = {{
    // Mercury
    {0.3870986, {178.179078, 149474.070775, 0.0003011}, {0.20561421, 0.00002046, -0.00000003},
     {7.002881, 0.0018608, -0.0000183}, {47.145944, 1.1852083, 0.0001739}},
    // Venus
    {0.7233316, {342.767053, 58519.21191, 0.0003097}, {0.00682069, -0.00004774, -0.000000091},
     {3.393631, 0.0010058, -0.000001}, {75.779647, 0.89985, 0.00041}},
    // Mars
    {1.5236883, {293.737334, 19141.69551, 0.0003107}, {0.0933129, 0.000092064, -0.000000077},
     {1.850333, -0.000675, 0.0000126}, {48.786442, 0.7709917, -0.0000014}},
    // Jupiter
    {5.202561, {238.049257, 3036.301986, 0.0003347}, {0.04833475, 0.00016418, -0.0000004676},
     {1.308736, -0.0056961, 0.0000039}, {99.443414, 1.01053, 0.00035222}},
    // Saturn
    {9.554747, {266.564377, 1223.509884, 0.0003245}, {0.05589232, -0.0003455, -0.000000728},
     {2.492519, -0.0039189, -0.00001549}, {112.790414, 0.8731951, -0.00015218}},
    // Uranus
    {19.21814, {244.19747, 429.863546, 0.000316}, {0.0463444, -0.00002658, 0.000000077},
     {0.772464, 0.0006253, 0.0000395}, {73.477111, 0.4986678, 0.0013117}},
    // Neptune
    {30.10957, {84.457994, 219.885914, 0.0003205}, {0.00899704, 0.00000633, -0.000000002},
     {1.779242, -0.0095436, -0.0000091}, {130.681389, 1.098935, 0.00024987}},
}};

// --- Perturbations of Jupiter and Saturn -----------------------------------
//
// A term is (c0 + c1 nu + c2 nu^2) x f1 x f2, where each factor is the sine
// or cosine of a whole multiple of one of the arguments V, W, zeta, Q, psi,
// or 1. The tables are summed in the order written.

enum class Fn { kOne, kSin, kCos };
// These values index the argument array and the cache slots. GasGiant lists its arguments in the
// same order, so a new one must be added in both places, before kArgCount.
enum Arg { kV, kW, kZeta, kQ, kPsi, kArgCount };
// The highest multiple in the tables is 4 (the sine of 4 zeta). A term with a higher one needs
// this raised, because the slot index is not checked.
constexpr int kMaxMultiple = 4;

// A default factor is the constant 1, which lets a term with a single sine or cosine use the same
// product as a term with two.
struct Factor {
  Fn fn = Fn::kOne;
  Arg arg = kV;
  int k = 0;
};

struct Term {
  double c0, c1, c2;
  Factor f1, f2;
};

constexpr Factor Sin(int k, Arg a) { return {Fn::kSin, a, k}; }
constexpr Factor Cos(int k, Arg a) { return {Fn::kCos, a, k}; }
constexpr Factor One() { return {}; }

// Jupiter, perturbation A of the mean longitude (23 terms).
constexpr Term kJupiterA[] = {
    {0.331364, -0.010281, -0.004692, Sin(1, kV), One()},
    {0.003228, -0.064436, 0.002075, Cos(1, kV), One()},
    {-0.003083, -0.000275, 0.000489, Sin(2, kV), One()},
    {0.002472, 0, 0, Sin(1, kW), One()},
    {0.013619, 0, 0, Sin(1, kZeta), One()},
    {0.018472, 0, 0, Sin(2, kZeta), One()},
    {0.006717, 0, 0, Sin(3, kZeta), One()},
    {0.002775, 0, 0, Sin(4, kZeta), One()},
    {0.007275, -0.001253, 0, Sin(1, kZeta), Sin(1, kQ)},
    {0.006417, 0, 0, Sin(2, kZeta), Sin(1, kQ)},
    {0.002439, 0, 0, Sin(3, kZeta), Sin(1, kQ)},
    {-0.033839, -0.001125, 0, Cos(1, kZeta), Sin(1, kQ)},
    {-0.003767, 0, 0, Cos(2, kZeta), Sin(1, kQ)},
    {-0.035681, -0.001208, 0, Sin(1, kZeta), Cos(1, kQ)},
    {-0.004261, 0, 0, Sin(2, kZeta), Cos(1, kQ)},
    {0.002178, 0, 0, Cos(1, kQ), One()},
    {-0.006333, 0.001161, 0, Cos(1, kZeta), Cos(1, kQ)},
    {-0.006675, 0, 0, Cos(2, kZeta), Cos(1, kQ)},
    {-0.002664, 0, 0, Cos(3, kZeta), Cos(1, kQ)},
    {-0.002572, 0, 0, Sin(1, kZeta), Sin(2, kQ)},
    {-0.003567, 0, 0, Sin(2, kZeta), Sin(2, kQ)},
    {0.002094, 0, 0, Cos(1, kZeta), Cos(2, kQ)},
    {0.003342, 0, 0, Cos(2, kZeta), Cos(2, kQ)},
};

// Jupiter, perturbation B of the perihelion (18 terms).
constexpr Term kJupiterB[] = {
    {0.007192, -0.003147, 0, Sin(1, kV), One()},
    {-0.020428, -0.000675, 0.000197, Cos(1, kV), One()},
    {0.007269, 0.000672, 0, Sin(1, kZeta), Sin(1, kQ)},
    {-0.004344, 0, 0, Sin(1, kQ), One()},
    {0.034036, 0, 0, Cos(1, kZeta), Sin(1, kQ)},
    {0.005614, 0, 0, Cos(2, kZeta), Sin(1, kQ)},
    {0.002964, 0, 0, Cos(3, kZeta), Sin(1, kQ)},
    {0.037761, 0, 0, Sin(1, kZeta), Cos(1, kQ)},
    {0.006158, 0, 0, Sin(2, kZeta), Cos(1, kQ)},
    {-0.006603, 0, 0, Cos(1, kZeta), Cos(1, kQ)},
    {-0.005356, 0, 0, Sin(1, kZeta), Sin(2, kQ)},
    {0.002722, 0, 0, Sin(2, kZeta), Sin(2, kQ)},
    {0.004483, 0, 0, Cos(1, kZeta), Sin(2, kQ)},
    {-0.002642, 0, 0, Cos(2, kZeta), Sin(2, kQ)},
    {0.004403, 0, 0, Sin(1, kZeta), Cos(2, kQ)},
    {-0.002536, 0, 0, Sin(2, kZeta), Cos(2, kQ)},
    {0.005547, 0, 0, Cos(1, kZeta), Cos(2, kQ)},
    {-0.002689, 0, 0, Cos(2, kZeta), Cos(2, kQ)},
};

// Saturn, perturbation A of the mean longitude (24 terms).
constexpr Term kSaturnA[] = {
    {-0.814181, 0.01815, 0.016714, Sin(1, kV), One()},
    {-0.010497, 0.160906, -0.0041, Cos(1, kV), One()},
    {0.007581, 0, 0, Sin(2, kV), One()},
    {-0.007986, 0, 0, Sin(1, kW), One()},
    {-0.148811, 0, 0, Sin(1, kZeta), One()},
    {-0.040786, 0, 0, Sin(2, kZeta), One()},
    {-0.015208, 0, 0, Sin(3, kZeta), One()},
    {-0.006339, 0, 0, Sin(4, kZeta), One()},
    {-0.006244, 0, 0, Sin(1, kQ), One()},
    {0.008931, 0.002728, 0, Sin(1, kZeta), Sin(1, kQ)},
    {-0.0165, 0, 0, Sin(2, kZeta), Sin(1, kQ)},
    {-0.005775, 0, 0, Sin(3, kZeta), Sin(1, kQ)},
    {0.081344, 0.003206, 0, Cos(1, kZeta), Sin(1, kQ)},
    {0.015019, 0, 0, Cos(2, kZeta), Sin(1, kQ)},
    {0.085581, 0.002494, 0, Sin(1, kZeta), Cos(1, kQ)},
    {0.025328, -0.003117, 0, Cos(1, kZeta), Cos(1, kQ)},
    {0.014394, 0, 0, Cos(2, kZeta), Cos(1, kQ)},
    {0.006319, 0, 0, Cos(3, kZeta), Cos(1, kQ)},
    {0.006369, 0, 0, Sin(1, kZeta), Sin(2, kQ)},
    {0.009156, 0, 0, Sin(2, kZeta), Sin(2, kQ)},
    {0.007525, 0, 0, Sin(3, kPsi), Sin(2, kQ)},
    {-0.005236, 0, 0, Cos(1, kZeta), Cos(2, kQ)},
    {-0.007736, 0, 0, Cos(2, kZeta), Cos(2, kQ)},
    {-0.007528, 0, 0, Cos(3, kPsi), Cos(2, kQ)},
};

// Saturn, perturbation B of the perihelion (17 terms).
constexpr Term kSaturnB[] = {
    {0.077108, 0.007186, -0.001533, Sin(1, kV), One()},
    {0.045803, -0.014766, -0.000536, Cos(1, kV), One()},
    {-0.007075, 0, 0, Sin(1, kZeta), One()},
    {-0.075825, 0, 0, Sin(1, kZeta), Sin(1, kQ)},
    {-0.024839, 0, 0, Sin(2, kZeta), Sin(1, kQ)},
    {-0.008631, 0, 0, Sin(3, kZeta), Sin(1, kQ)},
    {-0.072586, 0, 0, Cos(1, kQ), One()},
    {-0.150383, 0, 0, Cos(1, kZeta), Cos(1, kQ)},
    {0.026897, 0, 0, Cos(2, kZeta), Cos(1, kQ)},
    {0.010053, 0, 0, Cos(3, kZeta), Cos(1, kQ)},
    {-0.013597, -0.001719, 0, Sin(1, kZeta), Sin(2, kQ)},
    {-0.007742, 0.001517, 0, Cos(1, kZeta), Sin(2, kQ)},
    {0.013586, -0.001375, 0, Cos(2, kZeta), Sin(2, kQ)},
    {-0.013667, 0.001239, 0, Sin(1, kZeta), Cos(2, kQ)},
    {0.011981, 0, 0, Sin(2, kZeta), Cos(2, kQ)},
    {0.014861, 0.001136, 0, Cos(1, kZeta), Cos(2, kQ)},
    {-0.013064, -0.001628, 0, Cos(2, kZeta), Cos(2, kQ)},
};

// Sines and cosines of the multiples k x argument (in degrees) that the
// tables use, each evaluated once per planet as sin(k x arg x deg_to_rad).
class TrigCache {
 public:
  // Takes a copy of the arguments. They belong to one moment, so a cache must not be reused for
  // another T.
  explicit TrigCache(const std::array<double, kArgCount>& args) : args_(args) {}

  double Value(const Factor& f) {
    // The constant factor returns before any slot is touched; its arg and k are only placeholders.
    if (f.fn == Fn::kOne) return 1;
    Slot& slot = slots_[f.arg][f.k];
    // The slot is filled on first use, by whichever of sine or cosine is asked for first, and
    // answers both from then on. The A and B sums of a planet share the cache, so a multiple met
    // in both tables is evaluated once.
    if (!slot.ready) {
      // Most multiples need both; one angle, one sine-cosine evaluation.
      const double angle = f.k * args_[f.arg];
      slot.sin = SinDeg(angle);
      slot.cos = CosDeg(angle);
      slot.ready = true;
    }
    return f.fn == Fn::kSin ? slot.sin : slot.cos;
  }

 private:
  struct Slot {
    double sin = 0, cos = 0;
    bool ready = false;
  };
  std::array<double, kArgCount> args_;
  Slot slots_[kArgCount][kMaxMultiple + 1] = {};
};

template <std::size_t N>
double SumTerms(const Term (&terms)[N], double nu, TrigCache& trig) {
  // The table length is deduced, so a term can be added to a table without changing a count
  // anywhere.
  const double nu2 = nu * nu;
  double sum = 0;
  for (const Term& term : terms) {
    // At T = 1 nu is 0.3, and the first coefficient of Jupiter's A becomes 0.331364 - 0.0030843 -
    // 0.00042228 = 0.32785742 degree before its sine is applied.
    sum += (term.c0 + term.c1 * nu + term.c2 * nu2) * trig.Value(term.f1) * trig.Value(term.f2);
  }
  return sum;
}

// The arguments shared by Jupiter, Saturn, Uranus and Neptune (degrees, not
// normalised).
struct OuterArguments {
  double nu, p, q, s, v, w, zeta, psi;
};

// The angles are left unreduced on purpose of precision: a whole turn times the single-precision
// kDegToRad is not exactly 2 pi, so reducing them first would change the last digits of the sines.
OuterArguments OuterArgs(double t) {
  OuterArguments o;
  o.nu = t / 5 + 0.1;
  o.p = 237.47555 + 3034.9061 * t;
  o.q = 265.9165 + 1222.1139 * t;
  o.s = 243.51721 + 428.4677 * t;
  // The rates nearly cancel, 5 x 1222.1139 - 2 x 3034.9061 = 40.7573 degrees per century, so the
  // terms in V are slow, with a period of almost nine centuries.
  o.v = 5 * o.q - 2 * o.p;
  o.w = 2 * o.p - 6 * o.q + 3 * o.s;
  o.zeta = o.q - o.p;
  o.psi = o.s - o.q;
  return o;
}

// Fills the elements that come straight from the table. The mean anomaly is not among them, and
// every caller has to set it before the elements are used.
PlanetElements MeanRow(Planet planet, double t, double t2, double mean_longitude_extra) {
  const MeanElementRow& row = kMeanElements[static_cast<int>(planet) - static_cast<int>(Planet::kMercury)];
  PlanetElements el;
  el.a = row.a;
  // The extra part is added before the reduction, so the sum is brought into one turn. The
  // corrections of Jupiter to Neptune are added later and may leave the longitude slightly outside
  // it.
  el.mean_longitude = NormaliseDegrees(row.mean_longitude.At(t, t2) + mean_longitude_extra);
  el.e = row.e.At(t, t2);
  el.inclination = row.inclination.At(t, t2);
  el.node = NormaliseDegrees(row.node.At(t, t2));
  return el;
}

// Jupiter and Saturn: M = A + M_planet - B / e, then L = L + A.
template <std::size_t NA, std::size_t NB>
PlanetElements GasGiant(Planet planet, double t, double t2, double own_mean_anomaly, const Term (&a_terms)[NA],
                        const Term (&b_terms)[NB]) {
  PlanetElements el = MeanRow(planet, t, t2, 0);
  const OuterArguments o = OuterArgs(t);
  TrigCache trig({o.v, o.w, o.zeta, o.q, o.psi});
  const double a = SumTerms(a_terms, o.nu, trig);
  const double b = SumTerms(b_terms, o.nu, trig);
  // A is in both the mean anomaly and the mean longitude, so it cancels in their difference, the
  // longitude of the perihelion, and only moves the planet along its orbit. B / e stays in the
  // difference and turns the perihelion. The division needs the eccentricity that MeanRow has set.
  el.mean_anomaly = a + own_mean_anomaly - b / el.e;
  el.mean_longitude = el.mean_longitude + a;
  return el;
}

// Uranus and Neptune: L = L + A, e = e0 + de, a = a0 + da, M = A + M0 - B / e0,
// and dlambda for the final longitude.
PlanetElements IceGiant(Planet planet, double t, double t2, double m0) {
  PlanetElements el = MeanRow(planet, t, t2, 0);
  const OuterArguments o = OuterArgs(t);
  const double nu = o.nu;
  const double nu2 = nu * nu;
  const double g = 83.76922 + 218.4901 * t;
  // Another slow argument: 2 x 218.4901 - 428.4677 = 8.5125 degrees per century. Its sines and
  // cosines are taken once here because the series of both planets use them.
  const double h = 2 * g - o.s;
  const double sin_h = SinDeg(h), cos_h = CosDeg(h), sin_2h = SinDeg(2 * h), cos_2h = CosDeg(2 * h);
  double a = 0, b = 0, de = 0, da = 0, dl = 0;
  // The two branches define zeta', eta and theta for themselves: the first two are measured from s
  // for Uranus and from g for Neptune, while theta is g - s in both.
  if (planet == Planet::kUranus) {
    const double zeta1 = o.s - o.p;  // zeta'
    const double eta = o.s - o.q;
    const double theta = g - o.s;
    a = (0.864319 - 0.001583 * nu) * sin_h + (0.082222 - 0.006833 * nu) * cos_h + 0.036017 * sin_2h -
        0.003019 * cos_2h + 0.008122 * SinDeg(o.w);
    b = 0.120303 * sin_h + (0.019472 - 0.000947 * nu) * cos_h + 0.006179 * sin_2h;
    de = (-0.0003349 + 0.0000163 * nu) * sin_h + 0.0020981 * cos_h + 0.0001311 * cos_2h;
    da = -0.003825 * cos_h;
    // This correction does not enter the orbit. It is carried along in the elements and added to
    // the finished geocentric longitude.
    dl = (0.010122 - 0.000988 * nu) * SinDeg(o.s + eta) +
         (-0.038581 + 0.002031 * nu - 0.00191 * nu2) * CosDeg(o.s + eta) +
         (0.034964 - 0.001038 * nu + 0.000868 * nu2) * CosDeg(2 * o.s + eta) + 0.005594 * SinDeg(o.s + 3 * theta) -
         0.014808 * SinDeg(zeta1) - 0.005794 * SinDeg(eta) + 0.002347 * CosDeg(eta) + 0.009872 * SinDeg(theta) +
         0.008803 * SinDeg(2 * theta) - 0.004308 * SinDeg(3 * theta);
  } else {
    const double zeta1 = g - o.p;  // zeta'
    const double eta = g - o.q;
    const double theta = g - o.s;
    a = (-0.589833 + 0.001089 * nu) * sin_h + (-0.056094 + 0.004658 * nu) * cos_h - 0.005992 * sin_2h;
    b = 0.024039 * sin_h - 0.025303 * cos_h + 0.006206 * sin_2h - 0.005992 * cos_2h;
    de = 0.0004389 * sin_h + 0.0004262 * cos_h + 0.0001129 * sin_2h + 0.0001089 * cos_2h;
    da = -0.000817 * sin_h + 0.008189 * cos_h + 0.000781 * cos_2h;
    dl = -0.009556 * SinDeg(zeta1) - 0.005178 * SinDeg(eta) + 0.002572 * SinDeg(2 * theta) -
         0.002972 * CosDeg(2 * theta) * SinDeg(g) - 0.002833 * SinDeg(2 * theta) * CosDeg(g);
  }
  // The unperturbed eccentricity is saved before el.e is changed, because B is divided by e0 and
  // not by the corrected value.
  const double e0 = el.e;
  el.mean_longitude = el.mean_longitude + a;
  el.e = e0 + de;
  el.a = el.a + da;
  el.mean_anomaly = a + m0 - b / e0;
  el.dlambda = dl;
  return el;
}

}  // namespace

// Every anomaly is reduced into one turn. For Mercury at T = 1 the sum 149574.794677 loses 415
// turns and leaves 174.794677.
PlanetMeanAnomalies MeanAnomalies(double t) {
  const double t2 = t * t;
  PlanetMeanAnomalies m;
  m.mercury = NormaliseDegrees(102.27938 + 149472.51529 * t + 0.000007 * t2);
  m.venus = NormaliseDegrees(212.60322 + 58517.80387 * t + 0.001286 * t2);
  m.mars = NormaliseDegrees(319.51913 + 19139.85475 * t + 0.000181 * t2);
  m.jupiter = NormaliseDegrees(225.32833 + 3034.69202 * t - 0.000722 * t2);
  m.saturn = NormaliseDegrees(175.46622 + 1221.55147 * t - 0.000502 * t2);
  m.uranus = NormaliseDegrees(72.64878 + 428.37911 * t + 0.000079 * t2);
  m.neptune = NormaliseDegrees(37.73063 + 218.46134 * t - 0.00007 * t2);
  return m;
}

// Chooses the perturbation rule by planet. The Sun's mean anomaly is used for Mars alone; the
// other planets ignore it.
PlanetElements ComputePlanetElements(Planet planet, double t, const PlanetMeanAnomalies& m, double sun_mean_anomaly) {
  const double t2 = t * t;
  switch (planet) {
    case Planet::kMercury: {
      PlanetElements el = MeanRow(planet, t, t2, 0);
      el.mean_anomaly = m.mercury;
      return el;
    }
    case Planet::kVenus: {
      // The same small term goes into the mean longitude and the mean anomaly, so the perihelion
      // stays where it is and only the place on the orbit changes. Mars is treated alike.
      const double p4 = 0.00077 * SinDeg(237.24 + 150.27 * t);
      PlanetElements el = MeanRow(planet, t, t2, p4);
      el.mean_anomaly = m.venus + p4;
      return el;
    }
    case Planet::kMars: {
      // Combines the anomalies of three bodies, which is why the whole set is passed in and not
      // just the planet's own.
      const double x = 3 * m.jupiter - 8 * m.mars + 4 * sun_mean_anomaly;
      const double p5 = -0.01133 * SinDeg(x) - 0.00933 * CosDeg(x);
      PlanetElements el = MeanRow(planet, t, t2, p5);
      el.mean_anomaly = m.mars + p5;
      return el;
    }
    case Planet::kJupiter:
      return GasGiant(planet, t, t2, m.jupiter, kJupiterA, kJupiterB);
    case Planet::kSaturn:
      return GasGiant(planet, t, t2, m.saturn, kSaturnA, kSaturnB);
    case Planet::kUranus:
      return IceGiant(planet, t, t2, m.uranus);
    case Planet::kNeptune:
      return IceGiant(planet, t, t2, m.neptune);
  }
  // Reached only by a value that is none of the seven enumerators.
  return {};
}

// Goes from the orbit to the ecliptic around the Sun, and from there to the direction seen from
// the Earth. The Sun's longitude and radius vector must belong to the same moment as the elements.
float GeocentricLongitude(const PlanetElements& el, float sun_longitude, float sun_radius_vector) {
  const double e = el.e;
  const double ecc_anomaly = SolveKeplerDeg(el.mean_anomaly, e);
  const double nu0 = TrueAnomalyDeg(ecc_anomaly, e);
  // The distance runs from a(1 - e) at perihelion, where the eccentric anomaly is 0, to a(1 + e)
  // at 180 degrees.
  const double r = el.a * (1 - e * CosDeg(ecc_anomaly));
  // Mean longitude minus mean anomaly is the longitude of the perihelion, so u is the angle from
  // the ascending node to the planet along the orbit. The two may differ by extra whole turns,
  // which matter only to rounding since u is used through its sine and cosine.
  const double u = nu0 + el.mean_longitude - el.mean_anomaly - el.node;
  const double sin_u = SinDeg(u), cos_u = CosDeg(u);
  const float b = ArcSinDeg(SinDeg(el.inclination) * sin_u);
  // Projects u onto the ecliptic and keeps its quadrant. With u = 120 and an inclination of 7
  // degrees the result is about 120.19, where a plain arctangent would give about -59.81.
  const double l_minus_node = QuadrantArctan(sin_u * CosDeg(el.inclination), cos_u);
  const double sun = sun_longitude;
  // Measuring from the Sun's direction puts the Sun on the axis of d, so its distance enters only
  // that component.
  const double x = NormaliseDegrees(el.node + l_minus_node - sun);
  const double cos_b = CosDeg(b);
  const double n = cos_b * r * SinDeg(x);
  // The planet's place seen from the Sun plus the Sun's place seen from the Earth. With 1.5 for
  // the projected distance, x = 90 and a radius vector of 1, n is 1.5 and d is 1, so the planet
  // stands 56.31 degrees ahead of the Sun. Both distances must be in the same unit.
  const double d = cos_b * r * CosDeg(x) + static_cast<double>(sun_radius_vector);
  const double lambda = NormaliseDegrees(sun + QuadrantArctan(n, d));
  // Reduced once more because the correction can carry the sum across 0: 359.99 + 0.02 has to give
  // 0.01.
  return static_cast<float>(NormaliseDegrees(lambda + el.dlambda));
}

// For a caller without a set of mean anomalies. It computes all seven on each call, so a loop over
// planets should make the set once and use the other overload.
PlanetElements ComputePlanetElements(Planet planet, double t, double sun_mean_anomaly) {
  return ComputePlanetElements(planet, t, MeanAnomalies(t), sun_mean_anomaly);
}

// Takes the shared anomalies of the pass, so the planets of one moment do not compute them again.
float PlanetLongitude(Planet planet, double t, const PlanetMeanAnomalies& m, double sun_mean_anomaly,
                      float sun_longitude, float sun_radius_vector) {
  return GeocentricLongitude(ComputePlanetElements(planet, t, m, sun_mean_anomaly), sun_longitude, sun_radius_vector);
}

}  // namespace orvel::astro
