#include "program/forecast_command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/ephemeris.h"
#include "astro/houses.h"
#include "astro/sidereal.h"
#include "console/clock.h"
#include "console/console.h"
#include "console/fatal.h"
#include "console/files.h"
#include "program/archive_stage.h"
#include "program/chart_sheet.h"
#include "program/forecast.h"
#include "program/sky_engine.h"
#include "program/transit_report.h"
#include "program/transit_sheet.h"
#include "state/chart_state.h"
#include "text/cp866.h"
#include "text/messages.h"

namespace orvel {

namespace {

int Fault(const std::string& line) {
  std::fprintf(stderr, "orvel: %s\n", line.c_str());
  return 2;
}

int Failed(const FatalError& e) {
  std::fprintf(stderr, "orvel: %s\n", e.Shown().c_str());
  return 1;
}

int NotInArchive(int64_t number) {
  return Fault(Printed(Tr("chart %lld: not in the archive"), static_cast<long long>(number)));
}

double MidnightOf(const CivilDate& d) {
  return astro::JulianDayAtMidnight(static_cast<float>(d.year), static_cast<float>(d.month), static_cast<float>(d.day));
}

// The same day and month `years` later (29 February as the 28th where the
// year has none).
CivilDate YearsLater(CivilDate d, int years) {
  d.year += years;
  d.day = std::min(d.day, astro::DaysInMonth(d.year, d.month));
  return d;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The chart of the request and its engine made ready; nullopt with the
// status in `status` when it cannot be had.
std::optional<archive::ChartRecord> ChartOf(int64_t number, int& status) {
  try {
    std::optional<archive::ChartRecord> record = ArchivedChart(number);
    if (!record) {
      status = NotInArchive(number);
      return std::nullopt;
    }
    if (record->ephemeris == archive::Ephemeris::kPrecise) PreparePreciseEngine();
    return record;
  } catch (const FatalError& e) {
    status = Failed(e);
  }
  return std::nullopt;
}

// A number as the dialogue takes it: at most `places` decimals, no
// trailing zeros.
std::string Decimal(double value, int places) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  std::string s = text;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

float Typed(const std::string& answer) { return console::ParseNumber(answer).value_or(0); }

// The local civil date and clock of a moment as the dialogue is given them:
// the clock in hours.minutes with the seconds as a fraction of the minute.
struct LocalAnswers {
  int year = 0, month = 0, day = 0;
  std::string clock;
};
LocalAnswers LocalAnswersOf(double jd, float difference) {
  const double minutes = (jd + 0.5 + static_cast<double>(difference) / 24) * 1440;
  const double whole = std::floor(minutes);
  const astro::StepMoment m = astro::MomentOfLocalMinutes(whole);
  LocalAnswers a{static_cast<int>(m.year), static_cast<int>(m.month), static_cast<int>(std::floor(m.day)), ""};
  const double clock = m.hours + (m.minutes + (minutes - whole)) / 100;
  a.clock = Decimal(clock, 6);
  if (Typed(a.clock) == 0) {
    // An empty or zero clock is noon to the dialogue: midnight is 24.00 of
    // the day before.
    const astro::StepMoment before = astro::MomentOfLocalMinutes(whole - 1);
    a = {static_cast<int>(before.year), static_cast<int>(before.month), static_cast<int>(std::floor(before.day)),
         "24"};
  }
  return a;
}

// The moment the dialogue computes from the answers of a chart.
astro::TimeResult MomentOfAnswers(const LocalAnswers& a, const std::string& difference, const std::string& longitude) {
  return astro::ConvertTime({static_cast<float>(a.year), static_cast<float>(a.month), static_cast<float>(a.day),
                             MinutesFormToDecimal(Typed(a.clock)), Typed(difference),
                             MinutesFormToDecimal(Typed(longitude))});
}

// The Midheaven the chart's engine gives for those answers at a latitude.
double MidheavenOfAnswers(Ephemeris engine, const LocalAnswers& a, const std::string& difference, float latitude,
                          const std::string& longitude) {
  const astro::TimeResult t = MomentOfAnswers(a, difference, longitude);
  if (engine == Ephemeris::kPrecise)
    return PreciseHouses(t.jd, 0, latitude, MinutesFormToDecimal(Typed(longitude)), true).cusp[10];
  return astro::MidheavenLongitude(astro::ReduceRamc(t.ramc_raw, 0), t.obliquity);
}

std::string Coordinate(float decimal_degrees) { return Decimal(DecimalToMinutesForm(decimal_degrees), 4); }

// "2027-07-15 08:12:34 UT"
std::string SecondText(double jd, float difference, const char* suffix) {
  const double seconds_of = std::floor((jd + 0.5 + static_cast<double>(difference) / 24) * 86400 + 0.5);
  const double minutes = std::floor(seconds_of / 60);
  const astro::StepMoment m = astro::MomentOfLocalMinutes(minutes);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d%s", static_cast<int>(m.year),
                static_cast<int>(m.month), static_cast<int>(std::floor(m.day)), static_cast<int>(m.hours),
                static_cast<int>(m.minutes), static_cast<int>(seconds_of - minutes * 60), suffix);
  return text;
}

}  // namespace

std::string DerivationText(archive::Derivation kind, int64_t natal, const std::string& asked_for) {
  const std::string chart = " карты " + std::to_string(natal);
  switch (kind) {
    case archive::Derivation::kSolarReturn:
      return "Солярный возврат" + chart + " в " + asked_for + " году";
    case archive::Derivation::kLunarReturn:
      return "Лунарный возврат" + chart + " после " + asked_for;
    case archive::Derivation::kProgressed:
      return "Прогрессии" + chart + " на " + asked_for;
    case archive::Derivation::kNone:
      break;
  }
  return "";
}

std::string DerivedChartTitle(int64_t number) {
  const std::optional<archive::ChartRecord> record = ArchivedChart(number);
  if (!record || !record->derived_from || record->derivation == archive::Derivation::kNone) return "";
  std::string title = DerivationText(record->derivation, *record->derived_from, record->derived_for);
  const std::optional<archive::ChartRecord> natal = ArchivedChart(*record->derived_from);
  if (natal && !natal->person.empty()) title += ": " + natal->person;
  return title;
}

std::optional<CivilDate> ParseCivilDate(const std::string& text) {
  const std::size_t first = text.find('.');
  const std::size_t second = first == std::string::npos ? first : text.find('.', first + 1);
  if (second == std::string::npos) return std::nullopt;
  const std::string d = text.substr(0, first), m = text.substr(first + 1, second - first - 1),
                    y = text.substr(second + 1);
  if (!AllDigits(d) || !AllDigits(m) || !AllDigits(y) || d.size() > 2 || m.size() > 2 || y.size() > 4)
    return std::nullopt;
  CivilDate date{std::stoi(y), std::stoi(m), std::stoi(d)};
  if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > astro::DaysInMonth(date.year, date.month))
    return std::nullopt;
  return date;
}

std::string DateText(const CivilDate& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d", d.day, d.month, d.year);
  return text;
}

int TransitsCommand(const TransitsRequest& request) {
  std::vector<CivilDate> dates;
  for (const std::string& text : request.dates) {
    const std::optional<CivilDate> date = ParseCivilDate(text);
    if (!date) return Fault(Printed(Tr("--transits: %s: not a date (DD.MM.YYYY)"), text.c_str()));
    dates.push_back(*date);
  }
  if (dates.empty()) {
    const ClockReading now = ReadClock();
    dates.push_back({now.year, now.month, now.day});
  }
  if (dates.size() == 1) dates.push_back(YearsLater(dates[0], 1));
  const double from = MidnightOf(dates[0]), to = MidnightOf(dates[1]);
  const std::string first = DateText(dates[0]), last = DateText(dates[1]);
  if (to < from)
    return Fault(Printed(Tr("--transits: the period from %s to %s runs backwards"), first.c_str(), last.c_str()));
  if (to == from) return Fault(Printed(Tr("--transits: the period from %s to %s is empty"), first.c_str(), last.c_str()));
  if (to > MidnightOf(YearsLater(dates[0], 200)))
    return Fault(
        Printed(Tr("--transits: the period from %s to %s is longer than 200 years"), first.c_str(), last.c_str()));
  if (!request.sheet.empty() && SheetFormatOf(request.sheet) != sheet::Format::kPdf)
    return Fault(Printed(Tr("%s: the transits' table is written as .pdf"), request.sheet.c_str()));

  int status = 0;
  const std::optional<archive::ChartRecord> record = ChartOf(request.chart, status);
  if (!record) return status;
  try {
    const std::vector<TransitEvent> events = FindTransits(NatalPointsOf(*record), from, to, request.moon);
    const PlaceClock clock = PlaceClockOf(*record);
    std::vector<float> differences;
    differences.reserve(events.size());
    for (const TransitEvent& e : events) differences.push_back(DifferenceAt(clock, e.jd));
    for (std::size_t i = 0; i < events.size(); ++i) {
      const std::string line = TransitLine(events[i], differences[i]) + "\n";
      if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) break;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
      std::fprintf(stderr, Tr("orvel: standard output: %s\n"), std::strerror(errno));
      return 1;
    }
    if (!request.ics.empty())
      WriteWholeFile(request.ics, TransitCalendar(events, differences, {request.chart, record->jd, record->person, ORVEL_VERSION}),
                     false);
    if (!request.sheet.empty())
      WriteTransitTable(TransitTableOf(events, differences, {request.chart, &*record, dates[0], dates[1], request.moon}),
                        request.sheet);
  } catch (const FatalError& e) {
    return Failed(e);
  }
  return 0;
}

std::optional<int> PrepareDerivedCommand(const DerivedRequest& request) {
  const bool solar = request.kind == DerivedKind::kSolarReturn;
  const char* option = solar ? "--return" : request.kind == DerivedKind::kLunarReturn ? "--lunar-return" : "--progressed";
  std::optional<CivilDate> date;
  int year = 0;
  if (solar) {
    if (!AllDigits(request.when) || request.when.size() > 4 || std::stoi(request.when) < 1)
      return Fault(Printed(Tr("%s: %s: not a year"), std::string(option).c_str(), request.when.c_str()));
    year = std::stoi(request.when);
  } else {
    date = ParseCivilDate(request.when);
    if (!date) return Fault(Printed(Tr("%s: %s: not a date (DD.MM.YYYY)"), std::string(option).c_str(), request.when.c_str()));
  }
  int status = 0;
  const std::optional<archive::ChartRecord> natal = ChartOf(request.chart, status);
  if (!natal) return status;
  const NatalPoints points = NatalPointsOf(*natal);
  try {
    DerivedChart derived;
    derived.natal = request.chart;
    std::string name = natal->person.empty() ? "" : natal->person + ", ";
    double jd = 0;
    float latitude = natal->latitude, longitude = natal->longitude;
    std::optional<float> difference;
    if (request.at) {
      latitude = astro::LimitLatitude(MinutesFormToDecimal(request.at->latitude));
      longitude = MinutesFormToDecimal(request.at->longitude);
      difference = request.at->difference;
    }
    if (request.kind == DerivedKind::kProgressed) {
      jd = ProgressedMoment(natal->jd, MidnightOf(*date));
      derived.kind = archive::Derivation::kProgressed;
      derived.asked_for = DateText(*date);
      name += "прогрессии " + derived.asked_for;
      // The progressed chart keeps the clock of the birth.
      difference = natal->greenwich_difference;
    } else {
      const int body = solar ? astro::kSun : astro::kMoon;
      double start = 0, span = 0;
      if (solar) {
        // The return nearest the moment that lies as many tropical years
        // after the birth as the year lies after its year: the birthday of
        // that year, and ten days and more after it for a birth of the Julian
        // calendar.
        const double near = natal->jd + (year - static_cast<double>(natal->birth_year)) * kTropicalYearDays;
        start = std::floor(near - 3 - 0.5) + 0.5;
        span = 7;
        derived.kind = archive::Derivation::kSolarReturn;
        derived.asked_for = std::to_string(year);
        name += "соляр " + derived.asked_for;
      } else {
        start = MidnightOf(*date);
        span = 31;
        derived.kind = archive::Derivation::kLunarReturn;
        derived.asked_for = DateText(*date);
        name += "лунар " + derived.asked_for;
      }
      const std::optional<double> found =
          FindReturn(points.engine, points.frame_year, body, points.longitude[static_cast<std::size_t>(body)], start,
                     start + span);
      if (!found)
        return Fault(Printed(Tr("%s: chart %lld: no return found"), std::string(option).c_str(),
                             static_cast<long long>(request.chart)));
      jd = *found;
    }
    const std::string what = DerivationText(derived.kind, request.chart, derived.asked_for);
    if (!difference) difference = DifferenceAt(PlaceClockOf(*natal), jd);
    const std::string difference_answer = Decimal(*difference, 4);
    const LocalAnswers local = LocalAnswersOf(jd, Typed(difference_answer));
    std::string longitude_answer = Coordinate(longitude);
    std::string note;
    if (request.kind == DerivedKind::kProgressed) {
      // The Midheaven advanced by the Sun's arc, the other cusps from it at
      // the birth latitude: the chart is listed at the longitude whose
      // sidereal time puts its Midheaven there.
      const double arc = std::fmod(LongitudesAt(points.engine, jd, points.frame_year)[astro::kSun] -
                                       points.longitude[astro::kSun] + 720.0,
                                   360.0);
      const double midheaven = std::fmod(points.longitude[kTransitMidheaven] + arc, 360.0);
      double lon = longitude;
      for (int i = 0; i < 12; ++i) {
        const double off = astro::DistanceFrom(
            midheaven, MidheavenOfAnswers(points.engine, local, difference_answer, latitude,
                                          Coordinate(static_cast<float>(lon))));
        lon += off;
        if (lon > 180) lon -= 360;
        if (lon <= -180) lon += 360;
        if (std::fabs(off) < 1e-5) break;
      }
      longitude = static_cast<float>(lon);
      longitude_answer = Coordinate(longitude);
      char text[160];
      std::snprintf(text, sizeof text, "; дуга Солнца %.4f°, MC %.4f°, долгота листинга %s", arc, midheaven,
                    longitude_answer.c_str());
      note = text;
    }
    const std::string cp_name = cp866::FromUtf8(name);
    derived.answers = {"", Decimal(natal->sex, 0), "", cp_name, std::to_string(local.year), std::to_string(local.month),
                       std::to_string(local.day), local.clock, "1", "0", Coordinate(latitude), longitude_answer,
                       difference_answer};
    std::printf("%s (%s): %s, %s по местному времени%s\n", what.c_str(), natal->person.c_str(),
                SecondText(jd, 0, " UT").c_str(), SecondText(jd, Typed(difference_answer), "").c_str(), note.c_str());
    std::fflush(stdout);
    if (!PrepareDerivedChart(derived)) return NotInArchive(request.chart);
  } catch (const FatalError& e) {
    return Failed(e);
  }
  return std::nullopt;
}

}  // namespace orvel
