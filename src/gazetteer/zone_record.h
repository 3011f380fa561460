// The world's time-zone record: the operating system's tz database
// (Debian's tzdata under /usr/share/zoneinfo), read through Debian's
// libcctz, one zone's file at the first use of that zone. It gives the legal clock of a zone for any moment, the regional
// moves and the dropped summer times of the years after 1991 included.
//
// A zone the database lacks ends the program with a FatalError that names
// the zone (tzdata is a run-time dependency, installed with the others).
#pragma once

#include <cstdint>
#include <string_view>

namespace orvel::gazetteer {

// How a local clock reading lies on the time line.
enum class LocalReading : uint8_t {
  kUnique,    // an ordinary moment
  kSkipped,   // the clocks jumped over it (a spring switch or a move east)
  kRepeated,  // the clocks passed it twice (an autumn switch or a move west)
};

struct RecordOffset {
  float hours = 0;  // east of Greenwich, the clock minus universal time
  LocalReading reading = LocalReading::kUnique;
  bool operator==(const RecordOffset&) const = default;
};

// The offset of `zone` at a local civil date (proleptic Gregorian) and clock
// time in decimal hours (24 is the midnight that ends the day). On a switch
// night a skipped or repeated reading takes the smaller of the two offsets:
// the standard (winter) clock.
RecordOffset RecordOffsetAt(std::string_view zone, int year, int month, int day, double clock_hours);

// The whole reading of a clock by the record: the offset taken (as
// RecordOffsetAt), for a repeated or skipped reading the other one too, and
// how the record names the clock there. Before the zone's first standard
// time the record gives the local mean time of the zone's own city
// (local_mean_time); the caller puts the place's own in its stead.
struct RecordClock {
  float hours = 0;        // the smaller of the two on a switch night
  float other_hours = 0;  // the larger one on a switch night; else hours
  LocalReading reading = LocalReading::kUnique;
  bool summer = false;    // the record's summer (daylight-saving) clock
  bool local_mean_time = false;
};
RecordClock RecordClockAt(std::string_view zone, int year, int month, int day, double clock_hours);

// A moment, in seconds since 1970-01-01 00:00 UTC, as the clock of `zone`
// showed it.
struct LocalClock {
  int year = 0, month = 0, day = 0;
  int hours = 0, minutes = 0, seconds = 0;
  float offset_hours = 0;
};
LocalClock LocalClockAt(std::string_view zone, int64_t utc_seconds);

// The zone of a birthplace in the record. The record gives the clock of a
// former Soviet place from 1 January 1970 on (tzdata's scope; the history
// before that is the system's own rules); of a foreign place, for every
// date.
struct PlaceZone {
  std::string_view name{};  // IANA name; empty where the record does not describe the place
  bool every_date = false;  // a foreign place
  bool operator==(const PlaceZone&) const = default;
};

}  // namespace orvel::gazetteer
