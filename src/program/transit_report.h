// The transits of a period as text: one line an event for the terminal, and
// the same events as an iCalendar file (RFC 5545) for any calendar. Pure:
// the events and the clock differences come in, UTF-8 text goes out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "program/forecast.h"

namespace orvel {

// The Russian name of a point, astro::Body numbers 1..16, then the
// Ascendant (17) and the Midheaven (18), as the chart sheet names them.
const char* PointNameRu(int point);
// The aspect as the sheet writes it: numerator/harmonic ("0/1", "3/8").
std::string AspectText(int aspect);
// The moving body's name, "R" after it when it is retrograde ("Марс R").
std::string MovingText(const TransitEvent& e);
// A house 1..12 in Roman numerals ("XII").
const char* HouseNumeral(int house);

// A moment to the minute: universal time as "2027-03-05 14:22", the civil
// date of the charts (the Julian calendar before 15 October 1582).
struct MinuteReading {
  int year = 0, month = 0, day = 0, hours = 0, minutes = 0;
};
MinuteReading ReadingOf(double jd, float difference_hours);

// "2027-03-05 14:22 UT  05.03 17:22  Марс R      1/4  Солнце          дом X"
// (the local clock at the chart's place after universal time; no house for
// a chart without houses).
std::string TransitLine(const TransitEvent& e, float difference_hours);

struct CalendarOf {
  int64_t chart = 0;
  double chart_jd = 0;   // the chart's own moment, in the events' UIDs
  std::string person;    // UTF-8
  std::string version;   // the program's
};
// The whole file: one timed event (in universal time) an event, each with
// a UID made of the chart and the event, so that importing the file again
// changes nothing. Lines end in CR LF and are folded at 75 octets.
std::string TransitCalendar(const std::vector<TransitEvent>& events, const std::vector<float>& differences,
                            const CalendarOf& of);

}  // namespace orvel
