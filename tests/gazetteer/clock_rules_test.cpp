// The zone and clock-shift rules, called directly. Expected values are the
// documented rule boundaries of the gazetteer (the switch table and the
// dated zone rules); where tzdata (zdump -v Europe/Moscow) agrees with them
// it is named as a second source.
#include "gazetteer/clock_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "gazetteer/region_table.h"
#include "gazetteer/town_screens.h"
#include "state/chart_state.h"

namespace orvel::gazetteer {
namespace {

BirthMoment At(float year, float month, float day, float clock_hhmm = 12) {
  return {year, month, day, clock_hhmm, clock_hhmm};
}

std::string Describe(const BirthMoment& t) {
  return std::to_string(t.day) + "." + std::to_string(t.month) + "." + std::to_string(t.year) + " at " +
         std::to_string(t.clock_hhmm);
}

struct ShiftCase {
  BirthMoment moment;
  float shift;
};

TEST(ClockShiftRules, DocumentedBoundaries) {
  const std::vector<ShiftCase> cases = {
      // Moscow 1985: summer and winter (documented worked example; zdump MSD/MSK).
      {At(1985, 6, 15, 10), 2},
      {At(1985, 1, 15, 10), 1},
      // 1985 switch instants, clock compared as typed hours.minutes
      // (documented; zdump: 31.03 02:00 and 29.09 03:00).
      {At(1985, 3, 31, 1.59f), 1},
      {At(1985, 3, 31, 2.00f), 2},
      {At(1985, 9, 29, 2.59f), 2},
      {At(1985, 9, 29, 3.00f), 1},
      {At(1985, 9, 30, 0.10f), 1},  // "29.09, clock >= 3; 30.09"
      {At(1985, 10, 1), 1},
      // 1917: from 1 July 23:00 up to and including 28 December.
      {At(1917, 7, 1, 22.59f), 0},
      {At(1917, 7, 1, 23.00f), 1},
      {At(1917, 6, 30, 23.30f), 0},
      {At(1917, 12, 28, 23.59f), 1},
      {At(1917, 12, 29, 0.01f), 0},
      {At(1918, 7, 15), 0},
      // 1930: 21 to 30 June at any time, decree time from July on.
      {At(1930, 6, 20, 23.59f), 0},
      {At(1930, 6, 21, 0.00f), 1},
      {At(1930, 7, 1, 0.00f), 1},
      {At(1930, 5, 31), 0},
      {At(1925, 8, 1), 0},
      {At(1950, 1, 1), 1},
      // 1981 to 1983: summer by months only (April to September).
      {At(1981, 3, 31, 23.59f), 1},
      {At(1981, 4, 1, 0.00f), 2},
      {At(1983, 9, 30, 23.59f), 2},
      {At(1983, 10, 1, 0.00f), 1},
      // 1984 ends on 30.09 at 3:00 (zdump agrees).
      {At(1984, 9, 30, 2.59f), 2},
      {At(1984, 9, 30, 3.00f), 1},
      // 1990 ends on 30.09 (zdump agrees), not on the last Sunday rule.
      {At(1990, 9, 29, 12), 2},
      {At(1990, 9, 30, 3.00f), 1},
      // 1991: no summer hour, decree time abolished from 29.09 3:00 to 18.01.1992.
      {At(1991, 7, 15), 1},
      {At(1991, 9, 29, 2.59f), 1},
      {At(1991, 9, 29, 3.00f), 0},
      {At(1991, 11, 15), 0},
      {At(1992, 1, 10), 0},
      {At(1992, 1, 18, 23.59f), 0},
      {At(1992, 1, 19, 0.00f), 1},
      {At(1992, 3, 29, 2.00f), 2},
      // 1996 to 1998.
      {At(1996, 10, 27, 2.59f), 2},
      {At(1996, 10, 27, 3.00f), 1},
      {At(1996, 10, 15), 2},  // April to October from 1996
      {At(1997, 10, 26, 1.59f), 2},
      {At(1997, 10, 26, 2.00f), 1},  // end rule with clock >= 2
      // The spring switch of 1998 was in the night to Sunday 29 March, 2:00
      // to 3:00 (zdump -v Europe/Moscow: 1998-03-29 02:00 MSK to 03:00
      // MSD); Saturday the 28th is winter time all day.
      {At(1998, 3, 28, 2.01f), 1},
      {At(1998, 3, 28, 23.59f), 1},
      {At(1998, 3, 29, 1.59f), 1},
      {At(1998, 3, 29, 2.00f), 2},
      {At(1998, 10, 25, 3.00f), 2},  // end strictly later than 3:00
      {At(1998, 10, 25, 3.01f), 1},
      {At(1998, 10, 30), 1},
      // 2001 ends at any time on 28.10.
      {At(2001, 10, 28, 0.30f), 1},
      {At(2001, 10, 27, 23.59f), 2},
      // 2004: no end rule; 2005 and later by months.
      {At(2004, 3, 28, 2.00f), 2},
      {At(2004, 10, 30), 2},
      {At(2004, 11, 1), 1},
      {At(2006, 3, 26, 2.00f), 2},
      {At(2006, 3, 26, 1.59f), 1},
      {At(2010, 10, 15), 2},
      {At(2010, 11, 15), 1},
  };
  for (const ShiftCase& c : cases) EXPECT_EQ(ClockShiftRules(c.moment), c.shift) << Describe(c.moment);
}

TEST(SummerRulesEntry, OnlySummerRulesOverTheCallersShift) {
  // The present-moment chart sets shift 1 itself; the summer rules may raise
  // it to 2 or lower it at an end instant (documented S3/S4 only).
  EXPECT_EQ(SummerRulesEntry(At(2010, 7, 1), 1), 2);
  EXPECT_EQ(SummerRulesEntry(At(2010, 1, 1), 1), 1);
  EXPECT_EQ(SummerRulesEntry(At(1925, 7, 1), 1), 1);  // no decree rules here: the caller's 1 stays
  EXPECT_EQ(SummerRulesEntry(At(1991, 11, 1), 1), 0);
}

TEST(DefaultTownSummerRule, AprilToOctoberAfter1981) {
  const DefaultTownClock winter{3, 1};
  const DefaultTownClock summer{4, 2};
  EXPECT_EQ(DefaultTownSummerRule(At(1982, 4, 15), winter), summer);
  EXPECT_EQ(DefaultTownSummerRule(At(1982, 10, 15), winter), summer);
  EXPECT_EQ(DefaultTownSummerRule(At(1982, 3, 15), winter), winter);
  EXPECT_EQ(DefaultTownSummerRule(At(1982, 11, 15), winter), winter);
  EXPECT_EQ(DefaultTownSummerRule(At(1981, 7, 15), winter), winter);  // "after 1981"
}

// A clock time as typed (hours.minutes) with its decimal hours, for the
// rules that read the record at the local time.
BirthMoment Typed(float year, float month, float day, float clock_hhmm) {
  const float whole = std::trunc(clock_hhmm);
  return {year, month, day, clock_hhmm, whole + (clock_hhmm - whole) / 0.6f};
}

// The Russian reforms as the record tells them (zdump -v Europe/Moscow:
// +04 from 2011-03-27 02:00 all year, +03 from 2014-10-26 02:00, which sets
// the clocks back to 01:00), for a Moscow-zone place (zone 2).
TEST(ClockOfPlace, RussianReformsFromTheRecord) {
  struct Case {
    BirthMoment moment;
    float shift;
    LocalReading reading;
  };
  const PlaceZone moscow{"Europe/Moscow"};
  const std::vector<Case> cases = {
      {Typed(2010, 12, 31, 12), 1, LocalReading::kUnique},
      {Typed(2011, 3, 27, 1.59f), 1, LocalReading::kUnique},
      {Typed(2011, 3, 27, 2.30f), 1, LocalReading::kSkipped},  // the standard reading
      {Typed(2011, 3, 27, 3.00f), 2, LocalReading::kUnique},
      {Typed(2012, 1, 15, 12), 2, LocalReading::kUnique},      // the summer hour in winter
      {Typed(2014, 10, 26, 0.59f), 2, LocalReading::kUnique},
      {Typed(2014, 10, 26, 1.30f), 1, LocalReading::kRepeated},  // the winter reading
      {Typed(2014, 10, 26, 2.00f), 1, LocalReading::kUnique},
      {Typed(2020, 7, 1, 12), 1, LocalReading::kUnique},       // no summer time any more
  };
  for (const Case& c : cases) {
    const PlaceClock clock = ClockOfPlace(moscow, c.moment, {2, 7});
    EXPECT_EQ(clock.place, (ZoneShift{2, c.shift})) << Describe(c.moment);
    EXPECT_EQ(clock.reading, c.reading) << Describe(c.moment);
  }
}

TEST(ClockOfPlace, RulesBefore1970AndWhereTheRecordIsSilent) {
  // Before 1970 a Soviet place keeps the values of the rules; from 1 January
  // 1970 the record holds (zdump -v Europe/Moscow: MSK +03 from 1930 to
  // 1981, MSD +04 from 1.04 to 1.10.1981, EET +02 from 19.01.1992).
  const ZoneShift rules{2, 7};
  EXPECT_EQ(ClockOfPlace({"Europe/Moscow"}, Typed(1969, 12, 31, 23.59f), rules).place, rules);
  EXPECT_EQ(ClockOfPlace({"Europe/Moscow"}, Typed(1970, 1, 1, 0), rules).place, (ZoneShift{2, 1}));
  EXPECT_EQ(ClockOfPlace({"Europe/Moscow"}, Typed(1981, 7, 1, 12), rules).place, (ZoneShift{2, 2}));
  EXPECT_EQ(ClockOfPlace({"Europe/Moscow"}, Typed(1992, 1, 1, 0), rules).place, (ZoneShift{2, 0}));
  // No zone (Kazakhstan's screen, Abkhazia): the rules at every date.
  EXPECT_EQ(ClockOfPlace({}, Typed(1985, 7, 1, 12), rules).place, rules);
  EXPECT_EQ(ClockOfPlace({}, Typed(2015, 7, 1, 12), rules).place, rules);
  // A foreign place takes the record at every date: London, 10 May 1950,
  // British summer time (zdump -v Europe/London: BST 16.04-22.10.1950).
  EXPECT_EQ(ClockOfPlace({"Europe/London", true}, Typed(1950, 5, 10, 12), {0, 0}).place, (ZoneShift{0, 1}));
  EXPECT_FALSE(RecordHolds({"Europe/London", false}, Typed(1950, 5, 10, 12)));
}

TEST(ClockOfPlace, SwitchNightSaysSoInOneLine) {
  EXPECT_TRUE(SwitchNightNote(LocalReading::kUnique).empty());
  for (const LocalReading reading : {LocalReading::kSkipped, LocalReading::kRepeated}) {
    const std::string_view note = SwitchNightNote(reading);
    EXPECT_FALSE(note.empty());
    EXPECT_LE(note.size(), 79u);  // one screen line
    EXPECT_EQ(note.find('\n'), std::string_view::npos);
  }
  EXPECT_NE(SwitchNightNote(LocalReading::kSkipped), SwitchNightNote(LocalReading::kRepeated));
}

TEST(PresentMomentShift, RecordFrom1970RulesBefore) {
  // The record's offset at the instant less zone 2 (Moscow 2026: +03);
  // before 1970 the summer rules over the decree hour.
  EXPECT_EQ(PresentMomentShift(At(2026, 7, 4), 3), 1);
  EXPECT_EQ(PresentMomentShift(At(2012, 1, 15), 4), 2);
  EXPECT_EQ(PresentMomentShift(At(1985, 7, 1), 4), 2);
  EXPECT_EQ(PresentMomentShift(At(1975, 1, 15), 3), 1);
  EXPECT_EQ(PresentMomentShift(At(1969, 7, 1), 99), 1);
}

TEST(UkraineRules, AdjustmentThenShiftRules) {
  // The combined outcome stated for Ukraine: up to 1989 April to September
  // 2; 1990 0/2/1 with 1 July before 2:00 at 0; 0 in 1991 to 1995; from 1996
  // 1 in April to October, 0 otherwise.
  struct Case {
    BirthMoment moment;
    float shift;
  };
  const std::vector<Case> cases = {
      {At(1985, 6, 15), 2}, {At(1985, 1, 15), 1}, {At(1990, 2, 1), 0},      {At(1990, 6, 1), 2},
      {At(1990, 7, 1, 1.59f), 0}, {At(1990, 7, 1, 2.00f), 2}, {At(1990, 11, 1), 1},
      {At(1993, 1, 10), 0}, {At(1993, 7, 10), 0}, {At(1995, 12, 31), 0}, {At(1997, 7, 15), 1},
      {At(1997, 11, 15), 0},
  };
  for (const Case& c : cases) {
    const float shift = UkraineShiftRules(c.moment, UkraineAdjustment(1, ClockShiftRules(c.moment)));
    EXPECT_EQ(shift, c.shift) << Describe(c.moment);
  }
  EXPECT_EQ(UkraineAdjustment(0, 2), 2);
  EXPECT_EQ(UkraineAdjustment(1, 2), 1);
}

TEST(ForeignReset, ClearsForeignCodesOnly) {
  for (const float code : {107.0f, 108.0f, 110.0f, 111.0f, 112.0f, 117.0f, 118.0f, 119.0f})
    EXPECT_EQ(ForeignReset(code, {2, 1}), (ZoneShift{0, 0})) << code;
  // Belgorod (116) and the Volgograd region (113) keep the Soviet shift, and
  // so do Uzbekistan (109) and Dushanbe (115): decree time from 1930 (zdump
  // -v Asia/Tashkent, Asia/Dushanbe: +05 to +06 on 21.06.1930).
  for (const float code : {116.0f, 113.0f, 114.0f, 106.0f, 6.0f, 109.0f, 115.0f})
    EXPECT_EQ(ForeignReset(code, {2, 1}), (ZoneShift{2, 1})) << code;
}

TEST(CodeZoneRule, DatedZones) {
  struct Case {
    int code;
    BirthMoment moment;
    ZoneShift before;
    ZoneShift after;
  };
  // Source: the dated zone rules per region code.
  const std::vector<Case> cases = {
      {4, At(1992, 1, 18), {2, 0}, {2, 0}},  {4, At(1992, 1, 19, 0), {2, 1}, {1, 1}},
      {20, At(2000, 1, 1), {2, 1}, {1, 1}},  {8, At(1931, 5, 1), {2, 1}, {3, 1}},
      {8, At(1932, 5, 1), {2, 1}, {2, 1}},   {10, At(1930, 12, 31), {2, 1}, {3, 1}},
      {10, At(1931, 1, 1), {2, 1}, {2, 1}},  {15, At(1988, 3, 26), {0, 1}, {3, 1}},
      {15, At(1988, 3, 27, 0), {3, 2}, {2, 2}},
      // Volgograd: zone 3 after 1929, zone 2 from 27.03.1988 strictly after 2:00.
      {16, At(1929, 6, 1), {2, 0}, {2, 0}},  {16, At(1930, 6, 1), {2, 0}, {3, 0}},
      {16, At(1988, 3, 27, 2.00f), {0, 1}, {3, 1}}, {16, At(1988, 3, 27, 2.01f), {2, 2}, {2, 2}},
      // Syktyvkar: 3, then 4 from 1.10.1981, then 2 from 1.04.1982.
      {25, At(1981, 9, 30), {3, 2}, {3, 2}}, {25, At(1981, 10, 1), {3, 1}, {4, 1}},
      {25, At(1982, 3, 31), {3, 1}, {4, 1}}, {25, At(1982, 4, 1), {3, 2}, {2, 2}},
      {43, At(1930, 1, 1), {2, 0}, {3, 0}},  {43, At(1931, 1, 1), {2, 1}, {2, 1}},
      {48, At(1989, 3, 25), {0, 1}, {3, 1}}, {48, At(1989, 3, 26, 0), {3, 1}, {2, 1}},
      {69, At(1956, 1, 1), {2, 1}, {8, 1}},  {69, At(1954, 1, 1), {2, 1}, {9, 1}},
      {74, At(1930, 3, 1), {9, 0}, {10, 0}}, {74, At(1940, 3, 1), {0, 1}, {9, 1}},
      {74, At(1956, 3, 1), {9, 1}, {10, 1}}, {75, At(1989, 12, 31), {2, 1}, {2, 1}},
      {76, At(1990, 1, 1), {2, 1}, {1, 1}},  {77, At(1989, 3, 26, 0), {2, 1}, {1, 1}},
      // Kishinev: 1 after 1930, 2 from 2.08.1940 to the end of 1991, then 1.
      {86, At(1930, 1, 1), {0, 0}, {0, 0}},  {86, At(1940, 8, 1), {2, 1}, {1, 1}},
      {86, At(1940, 8, 2), {2, 1}, {2, 1}},  {86, At(1991, 12, 31), {0, 0}, {2, 0}},
      {86, At(1992, 1, 1), {2, 0}, {1, 0}},  {93, At(1991, 3, 31), {0, 1}, {5, 1}},
      {93, At(1991, 4, 1), {5, 1}, {4, 1}},  {96, At(1931, 1, 1), {3, 1}, {4, 1}},
      {96, At(1932, 1, 1), {0, 1}, {3, 1}},  {99, At(1930, 1, 1), {0, 0}, {0, 0}},
      {99, At(1931, 1, 1), {2, 1}, {3, 1}},  {99, At(1956, 1, 1), {2, 1}, {4, 1}},
      {80, At(1988, 3, 27), {3, 1}, {2, 1}}, {84, At(1956, 1, 1), {2, 1}, {4, 1}},
      {84, At(1950, 1, 1), {2, 1}, {5, 1}},  {106, At(1981, 6, 1), {0, 2}, {3, 2}},
      {106, At(1982, 1, 1), {3, 1}, {2, 1}}, {108, At(1893, 1, 1), {0, 0}, {0, 0}},
      {108, At(1894, 1, 1), {0, 0}, {1, 0}},
      // Great Britain: the shift is 1 from March to December 1940 only.
      {110, At(1940, 5, 10), {0, 0}, {0, 1}}, {110, At(1940, 2, 28), {0, 0}, {0, 0}},
      {110, At(1950, 5, 10), {0, 0}, {0, 0}}, {113, At(1988, 6, 1), {2, 2}, {3, 2}},
      {113, At(1989, 6, 1), {0, 2}, {2, 2}},
      // A code without a rule is left alone.
      {6, At(1930, 1, 1), {2, 0}, {2, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CodeZoneRule(c.code, c.moment, c.before), c.after) << "code " << c.code << ", " << Describe(c.moment);
}

TEST(CodeZoneRule, Year1955BelongsToTheOldZones) {
  // Without it, Yakutsk (zone 8 after 1955, 9 before) and the Tyumen region
  // (4 after 1955, 5 before) would fall back to the Moscow zone for 1955.
  EXPECT_EQ(CodeZoneRule(69, At(1955, 6, 1), {2, 1}).zone_hours, 9);
  EXPECT_EQ(CodeZoneRule(84, At(1955, 6, 1), {2, 1}).zone_hours, 5);
}

TEST(ZoneThreeBeforeDec1956, Boundary) {
  EXPECT_EQ(ZoneThreeBeforeDec1956(At(1955, 12, 31), 2), 3);
  EXPECT_EQ(ZoneThreeBeforeDec1956(At(1956, 11, 30), 2), 3);
  EXPECT_EQ(ZoneThreeBeforeDec1956(At(1956, 12, 1), 2), 2);
  EXPECT_EQ(ZoneThreeBeforeDec1956(At(1960, 1, 1), 2), 2);
}

TEST(AbkhaziaRules, ZoneAndWinterShift) {
  // Zone 2 from 24.06.1990 with the decimal clock later than 2:00.
  BirthMoment switch_day = At(1990, 6, 24);
  switch_day.clock_hhmm = 2.30f;
  switch_day.clock_hours = 2.0f;  // a decimal clock of exactly 2:00 is not later
  EXPECT_EQ(AbkhaziaZoneRules(switch_day, 3), 3);
  switch_day.clock_hours = 2.5f;
  EXPECT_EQ(AbkhaziaZoneRules(switch_day, 3), 2);
  EXPECT_EQ(AbkhaziaZoneRules(At(1990, 6, 23, 23), 3), 3);
  EXPECT_EQ(AbkhaziaZoneRules(At(1991, 1, 1), 3), 2);

  EXPECT_EQ(AbkhaziaShiftRule(At(1996, 11, 1), 1), 2);
  EXPECT_EQ(AbkhaziaShiftRule(At(1996, 2, 1), 1), 1);  // January to March only from 1997
  EXPECT_EQ(AbkhaziaShiftRule(At(1997, 2, 1), 1), 2);
  EXPECT_EQ(AbkhaziaShiftRule(At(1995, 12, 1), 1), 1);
  // Moscow's clock since 26.10.2014 02:00 (zdump -v Europe/Moscow: +04 to
  // +03, no change since), summer and winter alike.
  EXPECT_EQ(AbkhaziaShiftRule(At(2014, 10, 26, 1.59f), 2), 2);
  EXPECT_EQ(AbkhaziaShiftRule(At(2014, 10, 26, 2), 2), 1);
  EXPECT_EQ(AbkhaziaShiftRule(At(2015, 2, 1), 1), 1);
  EXPECT_EQ(AbkhaziaShiftRule(At(2026, 7, 15), 2), 1);
}

TEST(Winter1981, FromOctober1981ToMarch1982) {
  struct Case {
    BirthMoment moment;
    bool winter;
  };
  const std::vector<Case> cases = {
      {At(1981, 9, 30, 23.59f), false}, {At(1981, 10, 1, 0), true},  {At(1981, 12, 31), true},
      {At(1982, 1, 1, 0), true},        {At(1982, 3, 31, 23.59f), true}, {At(1982, 4, 1, 0), false},
      {At(1980, 12, 15), false},        {At(1982, 10, 15), false},   {At(1983, 1, 15), false},
  };
  for (const Case& c : cases) EXPECT_EQ(InWinter1981(c.moment), c.winter) << Describe(c.moment);
}

TEST(Winter1981, OneScreenLineForEachPlaceOfTheNote) {
  // The two texts tell the two ways to give the other difference: at the
  // confirmation that follows, or (a preset) through the manual entry.
  const std::string_view confirmation = Winter1981Note(NoteBefore::kConfirmation);
  const std::string_view preset = Winter1981Note(NoteBefore::kDifferenceLine);
  EXPECT_NE(confirmation, preset);
  for (const std::string_view note : {confirmation, preset}) {
    EXPECT_FALSE(note.empty());
    EXPECT_LE(note.size(), 79u);  // one screen line
    EXPECT_EQ(note.find('\n'), std::string_view::npos);
    EXPECT_NE(note.find("1981/82"), std::string_view::npos);
  }
}

// Every town of the Tatarstan and Bashkiria screen (region 12) falls in its
// own republic: Moscow's zone 2 for Tatarstan, zone 4 for Bashkiria.
TEST(BashkiriaZoneRule, EveryTownOfTheScreenInItsRepublic) {
  const std::string degree = "\xF8";  // the degree sign in CP866
  bool bashkiria = false;
  int towns = 0;
  for (const std::string_view line : TownScreen(12)) {
    if (line.find("\x81\xA0\xE8\xAA\xA8\xE0\xA8\xEF") != std::string_view::npos) bashkiria = true;  // "Башкирия"
    // Each town is "Name DD°MM DD°MM": the longitude is the second group.
    std::istringstream words{std::string(line)};
    std::vector<std::string> groups;
    for (std::string word; words >> word;)
      if (word.find(degree) != std::string::npos) groups.push_back(word);
    for (std::size_t i = 1; i < groups.size(); i += 2) {
      const std::string& g = groups[i];
      const std::size_t at = g.find(degree);
      const float whole_minutes = std::stof(g.substr(0, at)) + std::stof(g.substr(at + 1)) / 100;
      const float longitude = MinutesFormToDecimal(whole_minutes);
      EXPECT_EQ(InBashkiria(longitude), bashkiria) << g;
      EXPECT_EQ(BashkiriaZoneRule(12, longitude, 2), bashkiria ? 4 : 2) << g;
      ++towns;
    }
  }
  EXPECT_EQ(towns, 27);
  // Typed whole.minutes at the edge: Urussu (53 27 E, Tatarstan), Oktyabrsky
  // (53 28 E, Bashkiria); Ufa 55 58 E and 58 E are Bashkiria.
  EXPECT_FALSE(InBashkiria(MinutesFormToDecimal(53.27f)));
  EXPECT_TRUE(InBashkiria(MinutesFormToDecimal(53.28f)));
  EXPECT_EQ(BashkiriaZoneRule(12, MinutesFormToDecimal(55.58f), 2), 4);
  EXPECT_EQ(BashkiriaZoneRule(12, 58.0f, 2), 4);
  EXPECT_EQ(BashkiriaZoneRule(21, 58.0f, 2), 2);  // other regions
}

}  // namespace
}  // namespace orvel::gazetteer
