// The precise engine: Debian's libswe with the ephemeris files of
// swe-basic-data (the planets, the Moon and the main asteroids, Chiron among
// them, 1800 to 2400), for any moment, as plain values: the apparent
// geocentric longitudes of the true equinox of date with their speeds, and
// the house cusps. It is built as the module orvel-sky.so, which the program
// opens with dlopen only when a chart is computed with the precise engine, so
// that a classic chart never maps libswe; the tests link its code directly.
//
// The files are looked for where Debian puts them (swe.pc's ephedir); the
// library's own SE_EPHE_PATH in the environment takes their place. Where the
// files do not cover a moment (or are missing) the library computes the
// planets and the Moon by its analytic ephemeris, and Chiron, which that
// ephemeris lacks, is not known: the moment says so and why.
//
// libswe keeps its state (the open files) in the process: one engine at a
// time, on one thread.
#pragma once

#include <array>
#include <memory>
#include <string>

namespace orvel::sky {

// The bodies of the engine, in this order.
enum class SkyBody : int {
  kSun,
  kMoon,
  kMercury,
  kVenus,
  kMars,
  kJupiter,
  kSaturn,
  kUranus,
  kNeptune,
  kPluto,
  kChiron,
  kMeanNode,
  kMeanApogee,
};
inline constexpr int kSkyBodies = 13;

struct BodyState {
  double longitude = 0;  // degrees, 0 <= longitude < 360
  double speed = 0;      // degrees a day; negative while retrograde
  bool known = false;    // false: no ephemeris for the body at the moment (Chiron beyond its file)
};

struct SkyMoment {
  std::array<BodyState, kSkyBodies> body{};
  // True when the planets, the Moon and Chiron came from the ephemeris
  // files; false when the files do not cover the moment, `why` then saying
  // what the library said.
  bool from_files = false;
  std::string why;
  const BodyState& operator[](SkyBody b) const { return body[static_cast<std::size_t>(b)]; }
};

enum class HouseSystem : char { kPlacidus = 'P', kKoch = 'K' };

struct SkyHouses {
  std::array<double, 13> cusp{};  // 1..12, degrees; 0 is not used
  double armc = 0;                // right ascension of the midheaven, degrees
  bool ok = false;                // false: the system has no cusps there (beyond the polar circles)
};

// The planetary ephemeris file read last, and the moments it covers (Julian
// days of universal time); an empty name before any moment was computed from
// a file.
struct EphemerisFile {
  std::string name;
  double first_jd = 0, last_jd = 0;
};

class PreciseSky {
 public:
  virtual ~PreciseSky() = default;
  // The bodies at `jd_ut` (a Julian day of universal time; the library adds
  // its delta T).
  virtual SkyMoment At(double jd_ut) = 0;
  // The cusps at `jd_ut` for a place (degrees, north and east positive):
  // the library's true obliquity and apparent sidereal time.
  virtual SkyHouses Houses(double jd_ut, double latitude, double longitude, HouseSystem system) = 0;
  virtual EphemerisFile File() = 0;
  // The library's version, "2.10.03".
  virtual std::string Version() = 0;
};

// The engine over the files (ORVEL_SWE_EPHE_DIR unless SE_EPHE_PATH is set).
std::unique_ptr<PreciseSky> OpenPreciseSky();

// The module's entry point: OpenPreciseSky under a name dlsym can find; the
// caller owns the engine. nullptr, with the reason in `why`, when it cannot
// be had.
inline constexpr const char* kOpenPreciseSkySymbol = "orvel_open_precise_sky";
using OpenPreciseSkyFunction = PreciseSky* (*)(std::string* why);

}  // namespace orvel::sky

extern "C" __attribute__((visibility("default"))) orvel::sky::PreciseSky* orvel_open_precise_sky(std::string* why);
