// The precise engine over libswe: one swe_calc_ut a body (with its speed),
// swe_houses_ex for the cusps.
#include "sky/precise_sky.h"

#include <swephexp.h>

#include <cstdlib>
#include <cstring>
#include <exception>

namespace orvel::sky {

namespace {

// libswe's numbers of the bodies, in the order of SkyBody.
constexpr int kSweBody[kSkyBodies] = {SE_SUN,    SE_MOON,   SE_MERCURY, SE_VENUS,  SE_MARS,
                                      SE_JUPITER, SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO,
                                      SE_CHIRON,  SE_MEAN_NODE, SE_MEAN_APOG};
// The bodies taken from the files; the mean node and apogee are formulas.
constexpr int kLastFileBody = static_cast<int>(SkyBody::kChiron);

class SweSky final : public PreciseSky {
 public:
  SweSky() {
    // The directory Debian's files are in; SE_EPHE_PATH, when set, is taken
    // by the library instead.
    static char path[] = ORVEL_SWE_EPHE_DIR;
    swe_set_ephe_path(path);
  }
  ~SweSky() override { swe_close(); }

  SkyMoment At(double jd_ut) override {
    SkyMoment m;
    m.from_files = true;
    for (int b = 0; b < kSkyBodies; ++b) {
      double x[6] = {};
      char error[AS_MAXCH] = "";
      const int32 flags = swe_calc_ut(jd_ut, kSweBody[b], SEFLG_SWIEPH | SEFLG_SPEED, x, error);
      BodyState& state = m.body[static_cast<std::size_t>(b)];
      state.known = flags >= 0;
      if (state.known) {
        state.longitude = x[0];
        state.speed = x[3];
      }
      if (b <= kLastFileBody && (flags < 0 || (flags & SEFLG_SWIEPH) == 0)) {
        if (m.from_files) m.why = error;
        m.from_files = false;
      }
    }
    return m;
  }

  SkyHouses Houses(double jd_ut, double latitude, double longitude, HouseSystem system) override {
    SkyHouses h;
    double cusps[13] = {}, ascmc[10] = {};
    h.ok = swe_houses_ex(jd_ut, 0, latitude, longitude, static_cast<int>(system), cusps, ascmc) == OK;
    for (std::size_t i = 1; i <= 12; ++i) h.cusp[i] = cusps[i];
    h.armc = ascmc[SE_ARMC];
    return h;
  }

  EphemerisFile File() override {
    EphemerisFile f;
    int denum = 0;
    if (const char* path = swe_get_current_file_data(0, &f.first_jd, &f.last_jd, &denum)) {
      const char* slash = std::strrchr(path, '/');
      f.name = slash != nullptr ? slash + 1 : path;
    }
    return f;
  }

  std::string Version() override {
    char text[AS_MAXCH] = "";
    return swe_version(text);
  }
};

}  // namespace

std::unique_ptr<PreciseSky> OpenPreciseSky() { return std::make_unique<SweSky>(); }

}  // namespace orvel::sky

orvel::sky::PreciseSky* orvel_open_precise_sky(std::string* why) {
  try {
    return orvel::sky::OpenPreciseSky().release();
  } catch (const std::exception& e) {
    if (why != nullptr) *why = e.what();
    return nullptr;
  }
}
