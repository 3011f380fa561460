// AAF, after its published description: "AAF Format Definition" of
// 3 February 1997 (chapters 2, "The basic structure of AAF data", and 4,
// "#SUB horoscope records") and the German definition of 1 November 2005
// ("Basisdaten AAF-A", "Exakte Daten AAF-B"), as published by the AAF's
// authors.
//
// A file is a stream of records; a record begins with an #A93 chunk and
// takes the chunks after it up to the next #A93. A chunk is a line that
// begins with "#", its name and a colon, then fields separated by commas
// (a field holds no comma), each with blanks around it that do not count;
// "*" is a field not known. Chunks read here:
//   #A93:name,first name,sex,date,time,place,country
//        sex m, f or w, or e (event), l (country), o (organisation), ...;
//        date d.m.yyyy; time h:mm, h:mm:ss or hhHmm (22h30), * not known
//   #B93:Julian day,latitude,longitude,zone,summer time
//        Julian day of the moment in universal time; latitude 49n05,
//        33s52; longitude 8e11, 122w05; zone 1he, 1he00, 8hw00, 0h: hours
//        and minutes east or west of Greenwich of the standard time; summer
//        time 0, 1 (hours) or L (local mean time, the zone *); the Julian
//        day decides where it and the rest disagree
//   #ZNAM:the zone's name
// The chunks of a #SUB record (alternative data, returns) belong to it, not
// to the record it stands in, and are passed over; so are #SRC, #COM and
// every other chunk.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <optional>

#include "astro/calendar.h"
#include "exchange/fields.h"
#include "exchange/formats.h"
#include "text/messages.h"

namespace orvel::exchange {

namespace {

using archive::ChartRecord;

// --- Writing ---

// A text field of #A93: no comma (a semicolon in its place), "*" for
// nothing.
std::string Field(std::string text) {
  std::replace(text.begin(), text.end(), ',', ';');
  const std::string_view trimmed = Trimmed(text);
  return trimmed.empty() ? "*" : std::string(trimmed);
}

// 55n45, 33s52, 8e11, 122w05: whole degrees and minutes, rounded to the
// minute.
std::string Angle(double degrees, char positive, char negative) {
  const long minutes = std::lround(std::fabs(degrees) * 60);
  char text[32];
  std::snprintf(text, sizeof text, "%ld%c%02ld", minutes / 60, degrees < 0 ? negative : positive, minutes % 60);
  return text;
}

// 4he00, 8hw00, 5he30: the difference from Greenwich in hours and minutes.
std::string Zone(double hours) {
  const long minutes = std::lround(std::fabs(hours) * 60);
  char text[32];
  std::snprintf(text, sizeof text, "%ldh%c%02ld", minutes / 60, hours < 0 ? 'w' : 'e', minutes % 60);
  return text;
}

// The clock of the hours.minutes form: 10:30, or 10:30:48 when the minutes
// have a fraction (the present moment's seconds).
std::string Clock(float hhmm) {
  const double hours = std::trunc(static_cast<double>(hhmm));
  const long seconds = std::lround(static_cast<double>(hours) * 3600 + (hhmm - hours) * 100 * 60);
  char text[32];
  if (seconds % 60 == 0) {
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 3600, seconds / 60 % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  }
  return text;
}

std::string Record(const ChartRecord& r) {
  // The name of the report files: the surname, then the first names.
  const std::string person(Trimmed(r.person));
  const std::size_t blank = person.find(' ');
  const std::string name = person.substr(0, blank);
  const std::string first = blank == std::string::npos ? "" : person.substr(blank + 1);
  const char* sex = r.sex == 1 ? "m" : r.sex == 2 ? "f" : "*";
  char date[64];
  std::snprintf(date, sizeof date, "%d.%d.%d", static_cast<int>(r.birth_day), static_cast<int>(r.birth_month),
                static_cast<int>(r.birth_year));
  const std::string time = r.birth_time_mode == 1 ? "*" : Clock(r.clock_hhmm);
  const std::string& place = !r.place.empty() ? r.place : r.atlas_name;
  const std::string& country = !r.source_country.empty() ? r.source_country : r.atlas_country;
  char jd[48];
  std::snprintf(jd, sizeof jd, "%.6f", r.jd);
  std::string out = "#A93:";
  for (const std::string& field : {Field(name), Field(first), std::string(sex), std::string(date), time, Field(place)})
    out.append(field).append(",");
  out.append(Field(country)).append("\r\n#B93:").append(jd);
  for (const std::string& field : {Angle(r.latitude, 'n', 's'), Angle(r.longitude, 'e', 'w'), Zone(r.greenwich_difference)})
    out.append(",").append(field);
  out.append(",0\r\n");
  if (!r.zone_name.empty()) out.append("#ZNAM:").append(Field(r.zone_name)).append("\r\n");
  return out;
}

// --- Reading ---

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = text.find(',');
    fields.push_back(Trimmed(text.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    text.remove_prefix(comma + 1);
  }
}

bool Unknown(std::string_view field) { return field == "*"; }

std::string Quoted(std::string_view field) {
  std::string quoted(1, '"');
  return quoted.append(field).append(1, '"');
}

// A run of digits of the whole text; nullopt otherwise.
std::optional<int> Digits(std::string_view text, std::size_t most = 4) {
  if (text.empty() || text.size() > most) return std::nullopt;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// What a record's chunks gave, before it is a birth record.
struct Draft {
  int64_t line = 0;
  std::string fault;
  int64_t fault_line = 0;
  std::vector<std::string_view> a93;
  std::vector<std::string_view> b93;
  int64_t b93_line = 0;
  bool has_b93 = false;

  void Fault(int64_t at, std::string why) {
    if (!fault.empty()) return;
    fault = std::move(why);
    fault_line = at;
  }
};

// Degrees and minutes with the side between them: 55n45.
struct Coordinate {
  int degrees = 0, minutes = 0;
  bool negative = false;
};
std::optional<Coordinate> ParseCoordinate(std::string_view text, char positive, char negative, int limit) {
  const std::size_t side = text.find_first_not_of("0123456789");
  if (side == std::string_view::npos) return std::nullopt;
  const char s = static_cast<char>(std::tolower(static_cast<unsigned char>(text[side])));
  const std::optional<int> degrees = Digits(text.substr(0, side), 3), minutes = Digits(text.substr(side + 1), 2);
  if ((s != positive && s != negative) || !degrees || !minutes || *minutes > 59 || *degrees > limit ||
      (*degrees == limit && *minutes > 0))
    return std::nullopt;
  return Coordinate{*degrees, *minutes, s == negative};
}

// The dialogue's own form: 55.45, -33.52.
std::string TypedCoordinate(const Coordinate& c) {
  char text[32];
  std::snprintf(text, sizeof text, "%s%d.%02d", c.negative ? "-" : "", c.degrees, c.minutes);
  return text;
}

// 1he, 1he00, 8hw00, 0h: hours east of Greenwich.
std::optional<double> ParseZone(std::string_view text) {
  const std::size_t h = text.find_first_of("hH");
  if (h == std::string_view::npos) return std::nullopt;
  const std::optional<int> hours = Digits(text.substr(0, h), 2);
  std::string_view rest = text.substr(h + 1);
  int sign = 0;
  if (!rest.empty() && (rest[0] == 'e' || rest[0] == 'E' || rest[0] == 'w' || rest[0] == 'W')) {
    sign = rest[0] == 'e' || rest[0] == 'E' ? 1 : -1;
    rest.remove_prefix(1);
  }
  const std::optional<int> minutes = rest.empty() ? std::optional<int>(0) : Digits(rest, 2);
  if (!hours || !minutes || *minutes > 59 || *hours > 14) return std::nullopt;
  if (sign == 0 && (*hours != 0 || *minutes != 0)) return std::nullopt;  // east or west must be said
  return sign * (*hours + *minutes / 60.0);
}

std::string Decimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The clock h:mm, h:mm:ss or hhHmm as the dialogue's hours.minutes form and
// as hours.
struct ClockTime {
  std::string typed;
  double hours = 0;
};
std::optional<ClockTime> ParseClock(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t sep = text.find_first_of(":hH");
    parts.push_back(text.substr(0, sep));
    if (sep == std::string_view::npos) break;
    text.remove_prefix(sep + 1);
  }
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  const std::optional<int> h = Digits(parts[0], 2), m = Digits(parts[1], 2),
                           s = parts.size() == 3 ? Digits(parts[2], 2) : std::optional<int>(0);
  if (!h || !m || !s || *m > 59 || *s > 59 || *h > 24 || (*h == 24 && (*m > 0 || *s > 0))) return std::nullopt;
  char typed[48];
  if (*s == 0) {
    std::snprintf(typed, sizeof typed, "%d.%02d", *h, *m);
  } else {
    // Seconds as the fraction of the minutes: 2:08:48 is 2.088.
    std::snprintf(typed, sizeof typed, "%d.%s", *h, Decimal((*m + *s / 60.0) / 100).substr(2).c_str());
  }
  return ClockTime{typed, *h + *m / 60.0 + *s / 3600.0};
}

struct Date {
  int year = 0, month = 0, day = 0;
};
std::optional<Date> ParseDate(std::string_view text) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t dot = text.find('.');
    parts.push_back(Trimmed(text.substr(0, dot)));
    if (dot == std::string_view::npos) break;
    text.remove_prefix(dot + 1);
  }
  if (parts.size() != 3) return std::nullopt;
  const std::optional<int> day = Digits(parts[0], 2), month = Digits(parts[1], 2);
  int64_t year = 0;
  if (!day || !month || !ParseWhole(parts[2], year) || year < -9999 || year > 9999) return std::nullopt;
  if (*month < 1 || *month > 12 || *day < 1 || *day > astro::DaysInMonth(static_cast<int>(year), *month))
    return std::nullopt;
  return Date{static_cast<int>(year), *month, *day};
}

// The record of a draft, or the reason it has none.
std::optional<BirthRecord> RecordOf(Draft& d) {
  if (!d.fault.empty()) return std::nullopt;
  const auto& a = d.a93;
  if (a.size() != 7) {
    d.Fault(d.line, Printed(Tr("#A93 has %zu fields, 7 are its own"), a.size()));
    return std::nullopt;
  }
  if (!d.has_b93) {
    d.Fault(d.line, Tr("no #B93 after its #A93: the record gives no latitude and longitude"));
    return std::nullopt;
  }
  const auto& b = d.b93;
  if (b.size() != 5) {
    d.Fault(d.b93_line, Printed(Tr("#B93 has %zu fields, 5 are its own"), b.size()));
    return std::nullopt;
  }
  BirthRecord r;
  r.line = d.line;
  const std::string name = Unknown(a[0]) ? "" : std::string(a[0]);
  const std::string first = Unknown(a[1]) ? "" : std::string(a[1]);
  r.person = name.empty() ? first : first.empty() ? name : name + " " + first;
  const char sex = a[2].empty() ? '*' : static_cast<char>(std::tolower(static_cast<unsigned char>(a[2][0])));
  r.sex = sex == 'm' ? 1 : sex == 'f' || sex == 'w' ? 2 : 0;
  const std::optional<Date> date = ParseDate(a[3]);
  if (!date) {
    d.Fault(d.line, Printed(Tr("the date %s is not a day.month.year of the calendar"), Quoted(a[3]).c_str()));
    return std::nullopt;
  }
  r.year = date->year;
  r.month = date->month;
  r.day = date->day;
  std::optional<ClockTime> clock;
  if (Unknown(a[4])) {
    r.birth_time_mode = 1;
  } else if ((clock = ParseClock(a[4]))) {
    r.clock.typed = clock->typed;
  } else {
    d.Fault(d.line, Printed(Tr("the time %s is not hours and minutes (as 10:30 or 22h30)"), Quoted(a[4]).c_str()));
    return std::nullopt;
  }
  r.place = Unknown(a[5]) ? "" : std::string(a[5]);
  r.country = Unknown(a[6]) ? "" : std::string(a[6]);

  const std::optional<Coordinate> latitude = ParseCoordinate(b[1], 'n', 's', 90);
  const std::optional<Coordinate> longitude = ParseCoordinate(b[2], 'e', 'w', 180);
  if (!latitude) {
    d.Fault(d.b93_line,
            Printed(Tr("the latitude %s is not degrees and minutes north or south (as 55n45)"), Quoted(b[1]).c_str()));
    return std::nullopt;
  }
  if (!longitude) {
    d.Fault(d.b93_line,
            Printed(Tr("the longitude %s is not degrees and minutes east or west (as 37e37)"), Quoted(b[2]).c_str()));
    return std::nullopt;
  }
  r.latitude.typed = TypedCoordinate(*latitude);
  r.longitude.typed = TypedCoordinate(*longitude);

  // The difference from Greenwich: the zone and the summer time, or the one
  // the Julian day and the clock give, which decides where they disagree.
  std::optional<double> jd;
  if (!Unknown(b[0])) {
    double value = 0;
    const auto [end, error] = std::from_chars(b[0].data(), b[0].data() + b[0].size(), value);
    if (error != std::errc() || end != b[0].data() + b[0].size() || !(value > 0 && value < 1e8)) {
      d.Fault(d.b93_line, Printed(Tr("the Julian day %s is not a number"), Quoted(b[0]).c_str()));
      return std::nullopt;
    }
    jd = value;
  }
  std::optional<double> zone;
  if (!Unknown(b[3])) {
    zone = ParseZone(b[3]);
    if (!zone) {
      d.Fault(d.b93_line,
              Printed(Tr("the zone %s is not hours and minutes east or west (as 1he00, 8hw00)"), Quoted(b[3]).c_str()));
      return std::nullopt;
    }
  }
  const bool mean_time = b[4] == "L" || b[4] == "l";
  std::optional<double> summer;
  if (mean_time) {
    summer = 0;
  } else if (!Unknown(b[4])) {
    double value = 0;
    const auto [end, error] = std::from_chars(b[4].data(), b[4].data() + b[4].size(), value);
    if (error != std::errc() || end != b[4].data() + b[4].size() || value < 0 || value > 2) {
      d.Fault(d.b93_line, Printed(Tr("the summer time %s is not 0, 1 or 2 hours, or L"), Quoted(b[4]).c_str()));
      return std::nullopt;
    }
    summer = value;
  }
  std::optional<double> of_zone, of_jd;
  if (zone && summer) of_zone = *zone + *summer;
  if (jd && clock) {
    const double local = astro::JulianDayAtMidnight(static_cast<float>(r.year), static_cast<float>(r.month),
                                                    static_cast<float>(r.day)) +
                         clock->hours / 24;
    of_jd = std::nearbyint((local - *jd) * 24 * 3600) / 3600;
  }
  if (of_zone && (!of_jd || std::fabs(*of_zone - *of_jd) <= 1.0 / 3600)) {
    r.difference.typed = Decimal(*of_zone);
  } else if (of_jd) {
    r.difference.value = *of_jd;
  } else if (mean_time) {
    // Local mean time: four minutes a degree east of Greenwich.
    const double degrees = (longitude->negative ? -1 : 1) * (longitude->degrees + longitude->minutes / 60.0);
    r.difference.value = std::nearbyint(degrees / 15 * 3600) / 3600;
  } else {
    d.Fault(d.b93_line,
            Tr("no difference from Greenwich: the zone or the summer time is not known (*), nor the Julian day"));
    return std::nullopt;
  }
  return r;
}

void Finish(std::optional<Draft>& draft, ImportFile& file) {
  if (!draft) return;
  if (std::optional<BirthRecord> r = RecordOf(*draft)) {
    file.records.push_back(std::move(*r));
  } else {
    file.unreadable.push_back({draft->fault_line, draft->fault});
  }
  draft.reset();
}

}  // namespace

std::string AafDocument(const std::vector<ChartRecord>& charts) {
  std::string out;
  for (const ChartRecord& r : charts) out += Record(r);
  return out;
}

ImportFile ReadAaf(std::string_view text) {
  ImportFile file;
  std::optional<Draft> draft;
  bool in_sub = false;  // the chunks of a #SUB record, passed over
  for (const Line& line : Lines(text)) {
    std::string_view t = line.text;
    t.remove_prefix(std::min(t.size(), t.find_first_not_of(" \t")));
    if (t.empty() || t[0] != '#') continue;
    const std::size_t colon = t.find(':');
    std::string id(t.substr(1, std::min(colon, t.find_first_of(" \t")) - 1));
    std::transform(id.begin(), id.end(), id.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::string_view data = colon == std::string_view::npos ? std::string_view() : t.substr(colon + 1);
    if (id == "A93") {
      Finish(draft, file);
      in_sub = false;
      draft = Draft{};
      draft->line = line.number;
      if (colon == std::string_view::npos) draft->Fault(line.number, Tr("#A93 without the colon after its name"));
      draft->a93 = Split(data);
    } else if (id.rfind("SUB", 0) == 0) {
      in_sub = true;
      continue;
    } else if (id == "B93" && !draft) {
      file.unreadable.push_back({line.number, Tr("#B93 without an #A93 before it")});
      continue;
    } else if (!draft || in_sub) {
      continue;
    } else if (id == "B93") {
      if (draft->has_b93) draft->Fault(line.number, Tr("a second #B93 in one record"));
      if (colon == std::string_view::npos) draft->Fault(line.number, Tr("#B93 without the colon after its name"));
      draft->has_b93 = true;
      draft->b93 = Split(data);
      draft->b93_line = line.number;
    } else {
      continue;  // #ZNAM, #SRC, #COM, ...: nothing the chart is computed from
    }
    if (!IsUtf8(t)) draft->Fault(line.number, Tr("not UTF-8 text (an AAF file is read as UTF-8)"));
  }
  Finish(draft, file);
  return file;
}

}  // namespace orvel::exchange
