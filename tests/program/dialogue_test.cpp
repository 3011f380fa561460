#include "program/dialogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripted_console.h"
#include "state/chart_state.h"
#include "state/initial_state.h"

namespace {

using orvel::chart;
using orvel::Stage;
using orvel::testing::RunScripted;

class Dialogue : public ::testing::Test {
 protected:
  void SetUp() override { orvel::InitialiseChartState(chart); }
};

TEST_F(Dialogue, ChartTypeQuestionsExactly) {
  const auto r = RunScripted({"7", "", "1", ""}, [] { EXPECT_EQ(orvel::ChartTypeQuestions(), Stage::kPerson); });
  const std::string menu =
      "\nСОВМЕЩЕНИЕ = 2   ГОРОСКОП = < ENTER >   ПЛАЦИДУС = 3   ЗВЕЗДHЫЙ = 5\n"
      "СОВМЕЩЕНИЕ ПО ПЛАЦИДУСУ = 4 ";
  EXPECT_EQ(r.transcript, menu + "7\n" + menu + "\n" + " М / Ж, 1 / 2  1\n" +
                              "Известен час рождения? Нажмите < ENTER > -  если известен, < 1 > - неизвестен\n"
                              "Если Вы не знаете час рождения и хотели бы его узнать < 2 > \n");
  EXPECT_EQ(chart.chart_kind, 0);
  EXPECT_EQ(chart.sex, 1);
}

TEST_F(Dialogue, CombinationsSkipTheSexQuestion) {
  for (const char* kind : {"0", "1", "2", "3", "4", "5", "6"}) {
    const auto r = RunScripted({kind, "2", "1"}, [] { orvel::ChartTypeQuestions(); });
    const bool asked = r.transcript.find("М / Ж") != std::string::npos;
    EXPECT_EQ(asked, std::string(kind) != "2" && std::string(kind) != "4") << "chart type " << kind;
  }
}

TEST_F(Dialogue, DateRangesAreAskedAgain) {
  const auto r = RunScripted({"Сидоров", "-1000", "3334", "-999", "0", "13", "2", "32", "29", "28"},
                             [] { EXPECT_EQ(orvel::PersonPrompt(), Stage::kTimePrompt); });
  EXPECT_FALSE(r.reached_end);
  EXPECT_EQ(chart.birth_year, -999);
  EXPECT_EQ(chart.birth_month, 2);
  EXPECT_EQ(chart.birth_day, 28);  // -999 is no leap year
  EXPECT_EQ(chart.person_name, "\x91\xA8\xA4\xAE\xE0\xAE\xA2");  // "Сидоров" in CP866
  EXPECT_NE(r.transcript.find("Мecяц ? 0\nМecяц ? 13\nМecяц ? 2\n"), std::string::npos);
  const auto top = RunScripted({"x", "3333", "12", "1"}, [] { orvel::PersonPrompt(); });
  EXPECT_EQ(chart.birth_year, 3333);
}

TEST_F(Dialogue, ImpossibleAndFractionalDatesAreAskedAgain) {
  struct Case {
    std::vector<std::string> answers;  // year, month, day, with what is asked again
    float year, month, day;
  };
  // A day beyond the month's length: the Julian leap rule up to 1582 (1500
  // is a leap year), the Gregorian from 1583 (1700 is not, 1600 is). A
  // fractional year, month or day is asked again too.
  const std::vector<Case> cases = {
      {{"1984", "2", "29"}, 1984, 2, 29},
      {{"1985", "2", "29", "28"}, 1985, 2, 28},
      {{"1985", "4", "31", "30"}, 1985, 4, 30},
      {{"1985", "2", "30", "31", "1"}, 1985, 2, 1},
      {{"1500", "2", "29"}, 1500, 2, 29},
      {{"1700", "2", "29", "28"}, 1700, 2, 28},
      {{"1600", "2", "29"}, 1600, 2, 29},
      {{"1582", "10", "31"}, 1582, 10, 31},
      {{"1985.5", "1985", "7.5", "7", "15.5", "15"}, 1985, 7, 15},
  };
  for (const Case& c : cases) {
    std::vector<std::string> answers = {"Петров"};
    answers.insert(answers.end(), c.answers.begin(), c.answers.end());
    const auto r = RunScripted(answers, [] { EXPECT_EQ(orvel::PersonPrompt(), Stage::kTimePrompt); });
    const std::string label = c.answers[0] + "/" + c.answers[1] + "/" + c.answers[2];
    EXPECT_FALSE(r.reached_end) << label;
    EXPECT_EQ(chart.birth_year, c.year) << label;
    EXPECT_EQ(chart.birth_month, c.month) << label;
    EXPECT_EQ(chart.birth_day, c.day) << label;
  }
}

TEST_F(Dialogue, ClockTimes) {
  const struct {
    const char* answer;
    float hhmm, hours;
    int minutes;
  } cases[] = {
      {"", 12, 12, 0},          // Enter: noon
      {"0", 12, 12, 0},
      {"24", 24, 24, 0},        // midnight is typed as 24
      {"9.55", 9.55f, 9.916667f, 55},
      {"9.59", 9.59f, 9.983333f, 59},
  };
  for (const auto& c : cases) {
    const auto r = RunScripted({c.answer, "0"}, [] { EXPECT_EQ(orvel::TimePrompt(), Stage::kTimeConversion); });
    EXPECT_FALSE(r.reached_end) << c.answer;
    EXPECT_FLOAT_EQ(chart.clock_hhmm, c.hhmm) << c.answer;
    EXPECT_NEAR(chart.clock_hours, c.hours, 1e-5) << c.answer;
    EXPECT_EQ(chart.clock_minutes, c.minutes) << c.answer;
  }
  // Out of range, or minutes of 60 or more (10.70 would read as 11.10):
  // the line and the prompt are asked again.
  const auto again = RunScripted({"24.01", "-1", "10.70", "9.6", "6", "0"}, [] { orvel::TimePrompt(); });
  EXPECT_EQ(chart.clock_hhmm, 6);
  const std::string ask =
      "Час.мин?  Если время рождения неизвестно ( при нажатии < ENTER >,\nГороскоп будет рассчитан на 12 часов дня!? ";
  EXPECT_EQ(again.transcript.rfind(ask + "24.01\n" + ask + "-1\n" + ask + "10.70\n" + ask + "9.6\n" + ask + "6\n", 0),
            0u)
      << again.transcript;
}

TEST_F(Dialogue, DefaultTownOnTheRecordsClock) {
  // From 1970 the record (zdump -v Europe/Moscow): MSD +04 from 1.04.1981
  // (summer 1981 included), MSK +03 again in October, no summer hour in
  // 1991 (EEST +03 from 31.03), summer time to 2010, +04 all year from
  // 27.03.2011, +03 from 26.10.2014. Before 1970 the decree hour (+03).
  const struct {
    float year, month;
    float difference, shift;
  } cases[] = {{1985, 7, 4, 2},  {1985, 1, 3, 1}, {1981, 7, 4, 2}, {1981, 12, 3, 1}, {1982, 2, 3, 1},
               {1982, 4, 4, 2},  {1982, 11, 3, 1}, {1985, 10, 3, 1}, {1991, 7, 3, 1}, {1965, 7, 3, 1},
               {1975, 7, 3, 1},  {2010, 7, 4, 2}, {2010, 11, 3, 1}, {2012, 1, 4, 2}, {2026, 7, 3, 1}};
  for (const auto& c : cases) {
    chart.birth_year = c.year;
    chart.birth_month = c.month;
    chart.birth_day = 15;
    const auto r = RunScripted({"10", ""}, [] { EXPECT_EQ(orvel::TimePrompt(), Stage::kTimeConversion); });
    EXPECT_EQ(chart.greenwich_difference, c.difference) << c.year << "-" << c.month;
    EXPECT_EQ(chart.clock_shift_hours, c.shift) << c.year << "-" << c.month;
    // Sochi lies in Krasnodar krai, one of the regions that may have kept
    // summer time through the winter of 1981/82: one note line then, and
    // the record's difference all the same.
    const bool noted = r.transcript.ends_with(
        "ДРУГОЙ ГОРОД = ЛЮБАЯ ЦИФРА, КРОМЕ 0 \nЗимой 1981/82 здесь могли не отменить летнее время (+1 ч): разницу - с кодом 0\n");
    const bool winter_1981 = (c.year == 1981 && c.month >= 10) || (c.year == 1982 && c.month <= 3);
    EXPECT_EQ(noted, winter_1981) << c.year << "-" << c.month << "\n" << r.transcript;
    EXPECT_EQ(chart.town_name, "\x91\x8E\x97\x88");  // "СОЧИ"
    EXPECT_FLOAT_EQ(chart.latitude, 43.6f);
  }
  // A difference typed at the confirmation of an earlier chart does not
  // carry over to the default town.
  chart.greenwich_override = 7;
  RunScripted({"10", ""}, [] { orvel::TimePrompt(); });
  EXPECT_EQ(chart.greenwich_override, 0);
  const auto other = RunScripted({"10", "5"}, [] { EXPECT_EQ(orvel::TimePrompt(), Stage::kPlace); });
  EXPECT_EQ(chart.zone_hours, 2);
}

TEST_F(Dialogue, PresetCodesMatchExactly) {
  chart.person_name = "kept";
  const auto r = RunScripted({"M"}, [] { EXPECT_EQ(orvel::PersonPrompt(), Stage::kTimeConversion); });
  EXPECT_FALSE(r.reached_end);
  EXPECT_EQ(chart.person_name, "kept");  // presets leave the name as it was
  EXPECT_EQ(chart.greenwich_difference, chart.zone_hours + chart.clock_shift_hours);
  EXPECT_NE(chart.birth_year, 0);
  chart.greenwich_override = 7;
  RunScripted({"M"}, [] { orvel::PersonPrompt(); });
  EXPECT_EQ(chart.greenwich_override, 0);

  RunScripted({"p"}, [] { orvel::PersonPrompt(); });
  const float p_year = chart.birth_year;
  RunScripted({"P"}, [] { orvel::PersonPrompt(); });
  EXPECT_EQ(chart.birth_year, p_year);

  // "s" is not "S": an ordinary name, followed by the date prompts.
  const auto name = RunScripted({"s", "1990", "1", "1"}, [] { EXPECT_EQ(orvel::PersonPrompt(), Stage::kTimePrompt); });
  EXPECT_EQ(chart.person_name, "s");
  for (const char* code : {"1", "12", "27", "2", "S", "H", "L", "LEN", "T2", "T", "TAT", "M", "TA", "AN", "11", "PU",
                           "P", "7", "25", "30", "V", "22", "9"}) {
    orvel::InitialiseChartState(chart);
    const auto preset = RunScripted({code}, [] { EXPECT_EQ(orvel::PersonPrompt(), Stage::kTimeConversion); });
    EXPECT_GE(chart.birth_year, 1900) << code;
    EXPECT_GE(chart.clock_hhmm, 0) << code;
    EXPECT_LE(chart.clock_hhmm, 24) << code;
    EXPECT_NE(chart.latitude, 0) << code;
  }
}

TEST_F(Dialogue, PresentMomentAtTheDefaultTown) {
  const auto r = RunScripted({"tr"}, [] { EXPECT_EQ(orvel::PersonPrompt(), Stage::kTimeConversion); });
  EXPECT_FALSE(r.reached_end);
  // After the person prompt: an empty line, the time of day, then the town
  // with today's date and time; no date, time or place prompts follow.
  EXPECT_NE(r.transcript.find("\n СОЧИ "), std::string::npos) << r.transcript;
  EXPECT_EQ(r.transcript.find("Гoд"), std::string::npos);
  EXPECT_FLOAT_EQ(chart.latitude, 43.6f);
  EXPECT_EQ(chart.zone_hours, 2);
  EXPECT_GE(chart.birth_year, 2024);
}

}  // namespace
