// The engines behind one seam: the classic series computed in place, the
// precise engine through its module, opened once a run.
#include "program/sky_engine.h"

#include <cstdio>
#include <memory>

#include "astro/calendar.h"
#include "console/fatal.h"
#include "console/platform.h"
#include "sky/precise_sky.h"
#include "text/messages.h"

namespace orvel {

namespace {

Ephemeris run_ephemeris = Ephemeris::kClassic;

sky::PreciseSky& Precise() {
  static std::unique_ptr<sky::PreciseSky> engine;
  if (!engine) {
    std::string why;
    void* entry =
        console::ModuleSymbol(ORVEL_SKY_MODULE, sky::kOpenPreciseSkySymbol, why, console::ModuleBinding::kOwnFirst);
    if (entry != nullptr) engine.reset(reinterpret_cast<sky::OpenPreciseSkyFunction>(entry)(&why));
    if (!engine)
      throw FatalError(ORVEL_SKY_MODULE,
                       Printed(Tr("%s (the precise engine; --ephemeris classic computes without it)"), Tr(why).c_str()));
  }
  return *engine;
}

// The library's words as one line.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char ch : text) {
    if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
    if (ch != ' ' || (!line.empty() && line.back() != ' ')) line += ch;
  }
  while (!line.empty() && (line.back() == ' ' || line.back() == ';')) line.pop_back();
  return line;
}

int YearOf(double jd) { return static_cast<int>(astro::MomentOfLocalMinutes(astro::LocalMinutes(jd, 0, 0)).year); }

// Bodies 1 to 12 of the chart in the engine's order.
constexpr sky::SkyBody kSkyOfBody[astro::kRahu + 1] = {
    sky::SkyBody::kSun,  // 0, not used
    sky::SkyBody::kSun,     sky::SkyBody::kMoon,   sky::SkyBody::kMercury, sky::SkyBody::kVenus,
    sky::SkyBody::kMars,    sky::SkyBody::kJupiter, sky::SkyBody::kSaturn, sky::SkyBody::kUranus,
    sky::SkyBody::kNeptune, sky::SkyBody::kPluto,  sky::SkyBody::kChiron,  sky::SkyBody::kMeanNode,
};

astro::Sky PreciseSky(double jd, float day_offset, float frame_year) {
  const double moment = jd + static_cast<double>(day_offset);
  const sky::SkyMoment m = Precise().At(moment);
  astro::Sky s;
  for (int b = astro::kSun; b <= astro::kRahu; ++b) {
    const sky::BodyState& body = m[kSkyOfBody[b]];
    s.body[static_cast<std::size_t>(b)] = {body.longitude, body.speed};
  }
  s.mean_apogee = {m[sky::SkyBody::kMeanApogee].longitude, m[sky::SkyBody::kMeanApogee].speed};
  if (!m[sky::SkyBody::kChiron].known) s.body[astro::kChiron] = astro::ClassicSky(jd, day_offset, frame_year).body[astro::kChiron];
  if (!m.from_files) {
    static bool said = false;
    if (!said) {
      said = true;
      std::fprintf(stderr,
                   m[sky::SkyBody::kChiron].known
                       ? Tr("orvel: precise engine: %d is beyond its ephemeris files (%s); the planets and the Moon "
                            "are computed by libswe's analytic ephemeris\n")
                       : Tr("orvel: precise engine: %d is beyond its ephemeris files (%s); the planets and the Moon "
                            "are computed by libswe's analytic ephemeris, Chiron by the classic engine\n"),
                   YearOf(moment), OneLine(m.why).c_str());
    }
  }
  return s;
}

}  // namespace

void SetRunEphemeris(Ephemeris engine) { run_ephemeris = engine; }

Ephemeris RunEphemeris() { return run_ephemeris; }

const char* EphemerisName(Ephemeris engine) { return kEphemerisNames[static_cast<int>(engine)]; }

std::optional<Ephemeris> EphemerisNamed(std::string_view name) {
  for (const Ephemeris engine : {Ephemeris::kClassic, Ephemeris::kPrecise})
    if (name == EphemerisName(engine)) return engine;
  return std::nullopt;
}

void PreparePreciseEngine() { Precise(); }

astro::Sky SkyAt(Ephemeris engine, double jd, float day_offset, float frame_year) {
  if (engine == Ephemeris::kPrecise) return PreciseSky(jd, day_offset, frame_year);
  return astro::ClassicSky(jd, day_offset, frame_year);
}

std::vector<astro::Sky> DailySkies(Ephemeris engine, double jd, int count, float frame_year) {
  if (engine == Ephemeris::kClassic) return astro::ClassicDailySkies(jd, count, frame_year);
  std::vector<astro::Sky> skies;
  for (int i = 0; i < count; ++i) skies.push_back(PreciseSky(jd + i, 0, frame_year));
  return skies;
}

SkyLongitudes LongitudesAt(Ephemeris engine, double jd, float frame_year) {
  SkyLongitudes l{};
  if (engine == Ephemeris::kPrecise) {
    const astro::Sky s = PreciseSky(jd, 0, frame_year);
    for (std::size_t b = astro::kSun; b <= astro::kRahu; ++b) l[b] = s.body[b].longitude;
    return l;
  }
  const astro::EngineBodies pass = astro::ClassicPass(jd, 0, frame_year);
  for (std::size_t b = astro::kSun; b <= astro::kRahu; ++b) l[b] = pass.longitude[b];
  return l;
}

PreciseCusps PreciseHouses(double jd, float day_offset, float latitude, float longitude, bool koch) {
  const sky::SkyHouses h = Precise().Houses(jd + static_cast<double>(day_offset), latitude, longitude,
                                            koch ? sky::HouseSystem::kKoch : sky::HouseSystem::kPlacidus);
  PreciseCusps p;
  for (std::size_t i = 1; i <= 12; ++i) p.cusp[i] = static_cast<float>(h.cusp[i]);
  p.ramc = static_cast<float>(h.armc);
  return p;
}

std::string EngineNote(Ephemeris which, double jd) {
  if (which == Ephemeris::kClassic) return "классические (ряды программы)";
  sky::PreciseSky& engine = Precise();
  std::string note("точные, libswe ");
  note.append(engine.Version());
  if (!engine.At(jd).from_files) return note.append(" по аналитическим рядам (момент вне файлов эфемерид)");
  const sky::EphemerisFile file = engine.File();
  note.append(" с файлами эфемерид на ").append(std::to_string(YearOf(file.first_jd))).append("–");
  return note.append(std::to_string(YearOf(file.last_jd))).append(" годы");
}

}  // namespace orvel
