// A record of a file as the dialogue's answers: what an operator types for
// it at each question (chart type, sex, birth time known, the name, the
// date, the clock, another town, the region code 0, latitude, longitude,
// the difference from Greenwich), and the numbers typed so that the dialogue
// reads them as the values the record gives.
#include "program/chart_exchange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "console/console.h"
#include "state/chart_state.h"
#include "text/cp866.h"

namespace orvel {
namespace {

using exchange::BirthRecord;
using exchange::DialogueNumber;

BirthRecord Record() {
  BirthRecord r;
  r.person = "Иванов Пётр";
  r.sex = 1;
  r.year = 1985;
  r.month = 7;
  r.day = 15;
  r.clock.typed = "10.30";
  r.latitude.typed = "43.36";
  r.longitude.typed = "39.45";
  r.difference.typed = "4";
  return r;
}

std::vector<std::string> Answers(std::vector<std::string> utf8) {
  for (std::string& line : utf8) line = cp866::FromUtf8(line);
  return utf8;
}

TEST(RecordAnswers, WhatAnOperatorTypesForARecord) {
  const struct {
    const char* what;
    std::function<void(BirthRecord&)> change;
    std::vector<std::string> expected;
  } cases[] = {
      {"a natal chart", [](BirthRecord&) {},
       {"", "1", "", "Иванов Пётр", "1985", "7", "15", "10.30", "1", "0", "43.36", "39.45", "4"}},
      {"by Placidus, a woman, the time not known",
       [](BirthRecord& r) {
         r.chart_type = 3;
         r.sex = 2;
         r.birth_time_mode = 1;
         r.clock = {};
       },
       {"3", "2", "1", "Иванов Пётр", "1985", "7", "15", "", "1", "0", "43.36", "39.45", "4"}},
      // 0 is the dialogue's noon: midnight is 24.00 of the day before.
      {"midnight on New Year's Day",
       [](BirthRecord& r) {
         r.year = 2000;
         r.month = 1;
         r.day = 1;
         r.clock.typed = "0.00";
       },
       {"", "1", "", "Иванов Пётр", "1999", "12", "31", "24", "1", "0", "43.36", "39.45", "4"}},
      {"midnight on the first day of March of a leap year",
       [](BirthRecord& r) {
         r.year = 2000;
         r.month = 3;
         r.day = 1;
         r.clock.typed = "0.00";
       },
       {"", "1", "", "Иванов Пётр", "2000", "2", "29", "24", "1", "0", "43.36", "39.45", "4"}},
      // The Gregorian calendar's first day follows 4 October 1582.
      {"midnight of 15 October 1582",
       [](BirthRecord& r) {
         r.year = 1582;
         r.month = 10;
         r.day = 15;
         r.clock.typed = "0.00";
       },
       {"", "1", "", "Иванов Пётр", "1582", "10", "4", "24", "1", "0", "43.36", "39.45", "4"}},
      // The export's CSV: the archive's numbers, typed as the dialogue reads them.
      {"values",
       [](BirthRecord& r) {
         r.clock = {"", 5.4f};
         r.latitude = {"", -33.866667f};
         r.longitude = {"", 59.95f};
         r.difference = {"", -4.5f};
       },
       {"", "1", "", "Иванов Пётр", "1985", "7", "15", "5.4", "1", "0", "-33.52", "59.57", "-4.5"}},
      {"a tab in the name", [](BirthRecord& r) { r.person = "Иванов\tПётр"; },
       {"", "1", "", "Иванов Пётр", "1985", "7", "15", "10.30", "1", "0", "43.36", "39.45", "4"}},
  };
  for (const auto& c : cases) {
    BirthRecord r = Record();
    c.change(r);
    const RecordAnswers a = AnswersOfRecord(r);
    EXPECT_EQ(a.fault, "") << c.what;
    EXPECT_EQ(a.lines, Answers(c.expected)) << c.what;
  }
}

TEST(RecordAnswers, WhatTheDialogueCannotBeGivenIsSaid) {
  const struct {
    std::function<void(BirthRecord&)> change;
    const char* fault;
  } cases[] = {
      {[](BirthRecord& r) { r.person = "TR"; }, "the name \"TR\" is a code of the person prompt, not a name it takes"},
      {[](BirthRecord& r) { r.person = "LEN"; }, "the name \"LEN\" is a code of the person prompt, not a name it takes"},
      {[](BirthRecord& r) { r.person = "0"; }, "the name \"0\" is a code of the person prompt, not a name it takes"},
      {[](BirthRecord& r) { r.year = 4000; }, "the year 4000 is outside the dialogue's -999 to 3333"},
      {[](BirthRecord& r) { r.month = 2, r.day = 29; }, "the date 29.2.1985 is not a day of the calendar"},
      {[](BirthRecord& r) { r.clock.typed = "10.75"; }, "the clock time 10.75 is not hours and minutes of a day"},
      {[](BirthRecord& r) { r.latitude = {"", 91}; }, "the latitude 91 is not degrees and minutes within 90"},
      {[](BirthRecord& r) { r.difference.typed = "15"; },
       "the difference from Greenwich 15 hours is outside the dialogue's -12 to +14"},
      {[](BirthRecord& r) {
         r.year = -999;
         r.month = 1;
         r.day = 1;
         r.clock.typed = "0.00";
       },
       "midnight of the dialogue's first year is 24.00 of a year before it"},
  };
  for (const auto& c : cases) {
    BirthRecord r = Record();
    c.change(r);
    const RecordAnswers a = AnswersOfRecord(r);
    EXPECT_EQ(a.fault, c.fault);
    EXPECT_TRUE(a.lines.empty()) << c.fault;
  }
  BirthRecord north = Record();
  north.latitude.typed = "68.58";
  EXPECT_EQ(AnswersOfRecord(north).notice,
            "the latitude 68.58 is beyond 64 degrees: the chart is computed for 64, as the dialogue computes it");
}

// A number typed as short as it reads back; a coordinate in degrees and
// minutes (59.95° is 59°57′), or, where no form reads as the value itself
// (the default town's 43.6°: the form's steps are 1/0.6 of the value's),
// the form that comes nearest.
TEST(TypedNumbers, AsShortAsTheDialogueReadsThemBack) {
  EXPECT_EQ(TypedNumber(5.4f), "5.4");
  EXPECT_EQ(TypedNumber(-4), "-4");
  EXPECT_EQ(TypedNumber(0.36333334f), "0.36333334");
  const struct {
    float degrees;
    const char* typed;
  } coordinates[] = {{59.95f, "59.57"}, {-33.866667f, "-33.52"}, {39.75f, "39.45"}, {43.6f, "43.36"},
                     {0, "0"},          {-0.5f, "-0.3"},           {64, "64"}};
  for (const auto& c : coordinates) {
    const std::string typed = TypedCoordinate(c.degrees);
    EXPECT_EQ(typed, c.typed) << c.degrees;
    const float read = MinutesFormToDecimal(*console::ParseNumber(typed));
    EXPECT_NEAR(read, c.degrees, 4e-6) << c.degrees;
  }
  // Every value the dialogue can give reads back exactly.
  for (const char* typed : {"55.45", "-122.05", "30.19", "131.54", "0.01"}) {
    const float degrees = MinutesFormToDecimal(*console::ParseNumber(typed));
    EXPECT_EQ(MinutesFormToDecimal(*console::ParseNumber(TypedCoordinate(degrees))), degrees) << typed;
  }
}

}  // namespace
}  // namespace orvel
