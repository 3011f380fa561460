#include "program/transit_report.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "astro/transits.h"

namespace orvel {

namespace {

constexpr const char* kPointNames[kTransitPoints + 1] = {
    "",       "Солнце", "Луна", "Меркурий", "Венера", "Марс",   "Юпитер",     "Сатурн",    "Уран",
    "Нептун", "Плутон", "Хирон", "Раху",    "Кету",   "Селена", "Лилит", "Прозерпина", "Асцендент",
    "Середина неба",
};

constexpr const char* kRoman[13] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

// Columns of the terminal line count characters, not bytes.
std::size_t Columns(const std::string& utf8) {
  std::size_t n = 0;
  for (const char ch : utf8)
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
  return n;
}

std::string Padded(std::string utf8, std::size_t columns) {
  const std::size_t have = Columns(utf8);
  if (have < columns) utf8.append(columns - have, ' ');
  return utf8;
}

// The moment in universal time on the proleptic Gregorian calendar, as
// iCalendar writes it: "20270305T142200Z".
std::string IcsMoment(double jd) {
  using namespace std::chrono;
  const auto minutes = static_cast<int64_t>(std::floor((jd - 2440587.5) * 1440 + 0.5));
  const sys_seconds t{seconds{minutes * 60}};
  const sys_days day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<seconds> clock{t - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()));
  return text;
}

// TEXT of RFC 5545: backslash, semicolon, comma and line breaks escaped.
std::string IcsText(const std::string& utf8) {
  std::string out;
  for (const char ch : utf8) {
    if (ch == '\\' || ch == ';' || ch == ',') {
      out += '\\';
      out += ch;
    } else if (ch == '\n') {
      out += "\\n";
    } else if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t') {
      out += ch;
    }
  }
  return out;
}

// One content line, folded after at most 75 octets (never inside a UTF-8
// character), each piece ended by CR LF.
void Line(std::string& out, const std::string& line) {
  std::size_t start = 0, limit = 75;
  while (line.size() - start > limit) {
    std::size_t cut = start + limit;
    while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
    out.append(line, start, cut - start).append("\r\n ");
    start = cut;
    limit = 74;  // the blank that begins a continuation counts
  }
  out.append(line, start, std::string::npos).append("\r\n");
}

}  // namespace

std::string MovingText(const TransitEvent& e) {
  std::string text = PointNameRu(e.body);
  if (e.retrograde) text += " R";
  return text;
}

const char* HouseNumeral(int house) { return kRoman[house >= 1 && house <= 12 ? house : 0]; }

const char* PointNameRu(int point) { return point >= 1 && point <= kTransitPoints ? kPointNames[point] : ""; }

std::string AspectText(int aspect) {
  const astro::AspectFraction f = astro::kTransitAspects[static_cast<std::size_t>(aspect)];
  return std::to_string(f.numerator) + "/" + std::to_string(f.harmonic);
}

MinuteReading ReadingOf(double jd, float difference_hours) {
  const astro::StepMoment m = astro::MomentOfLocalMinutes(astro::LocalMinutes(jd, difference_hours, 0));
  return {static_cast<int>(m.year), static_cast<int>(m.month), static_cast<int>(std::floor(m.day)),
          static_cast<int>(m.hours), static_cast<int>(m.minutes)};
}

std::string TransitLine(const TransitEvent& e, float difference_hours) {
  const MinuteReading ut = ReadingOf(e.jd, 0);
  const MinuteReading local = ReadingOf(e.jd, difference_hours);
  char moment[80];
  std::snprintf(moment, sizeof moment, "%04d-%02d-%02d %02d:%02d UT  %02d.%02d %02d:%02d  ", ut.year, ut.month, ut.day,
                ut.hours, ut.minutes, local.day, local.month, local.hours, local.minutes);
  const std::string line = std::string(moment) + Padded(MovingText(e), 11) + Padded(AspectText(e.aspect), 5);
  if (e.house == 0) return line + PointNameRu(e.point);
  return line + Padded(PointNameRu(e.point), 14) + " дом " + HouseNumeral(e.house);
}

std::string TransitCalendar(const std::vector<TransitEvent>& events, const std::vector<float>& differences,
                            const CalendarOf& of) {
  std::string out;
  Line(out, "BEGIN:VCALENDAR");
  Line(out, "VERSION:2.0");
  Line(out, "PRODID:-//orvel//orvel " + of.version + "//RU");
  Line(out, "CALSCALE:GREGORIAN");
  Line(out, "METHOD:PUBLISH");
  Line(out, "X-WR-CALNAME:" + IcsText("Транзиты: " + of.person));
  char chart_id[64];
  std::snprintf(chart_id, sizeof chart_id, "%lld-%.5f", static_cast<long long>(of.chart), of.chart_jd);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const TransitEvent& e = events[i];
    const std::string moment = IcsMoment(e.jd);
    const astro::AspectFraction f = astro::kTransitAspects[static_cast<std::size_t>(e.aspect)];
    const MinuteReading local = ReadingOf(e.jd, i < differences.size() ? differences[i] : 0);
    char local_text[48];
    std::snprintf(local_text, sizeof local_text, "%02d.%02d.%04d %02d:%02d", local.day, local.month, local.year,
                  local.hours, local.minutes);
    Line(out, "BEGIN:VEVENT");
    // The chart (its number and moment) and the event (the moving body,
    // the aspect, the point and the minute): the same event, the same UID.
    Line(out, "UID:transit-" + std::string(chart_id) + "-" + std::to_string(e.body) + "-" +
                  std::to_string(f.numerator) + "-" + std::to_string(f.harmonic) + "-" + std::to_string(e.point) + "-" +
                  moment + "@orvel");
    // The stamp is the event's own moment, so that the same events give
    // the same file.
    Line(out, "DTSTAMP:" + moment.substr(0, 13) + "00Z");
    Line(out, "DTSTART:" + moment.substr(0, 13) + "00Z");
    const std::string house = e.house == 0 ? "" : std::string(" (дом ") + HouseNumeral(e.house) + ")";
    Line(out, "SUMMARY:" + IcsText(MovingText(e) + " " + AspectText(e.aspect) + " " + PointNameRu(e.point) + house));
    Line(out, "DESCRIPTION:" + IcsText("Транзит к карте " + std::to_string(of.chart) + " (" + of.person +
                                       "); местное время " + local_text));
    Line(out, "TRANSP:TRANSPARENT");
    Line(out, "END:VEVENT");
  }
  Line(out, "END:VCALENDAR");
  return out;
}

}  // namespace orvel
