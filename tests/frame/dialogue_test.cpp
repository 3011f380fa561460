/*
 * Plays scripted answers into the dialogue's stage functions and compares three results: the stage
 * each returns, the transcript it prints and the fields it leaves in the global `chart`. Refused
 * answers are checked by putting them before an accepted one, so a script also fixes how often
 * each question is asked. The chart keeps its values from one scripted run to the next inside a
 * test, and several checks depend on what an earlier run or a direct assignment left there.
 */
#include "frame/dialogue.h"

#include <gtest/gtest.h>

#include <string>

#include "state/chart_state.h"
#include "frame/startup_tables.h"
#include "scripted_console.h"

namespace {

using orvel::chart;
using orvel::Stage;
using orvel::testing::RunScripted;

class Dialogue : public ::testing::Test {
 protected:
  // `chart` is a global, so without this the answers of one test would be the starting values of
  // the next.
  void SetUp() override { orvel::InitialiseChartState(chart); }
};

TEST_F(Dialogue, ChartTypeQuestionsExactly) {
  // "7" is refused and the menu printed again; the empty answer then selects type 0, "1" answers
  // the sex question and the last empty one the birth hour question.
  const auto r = RunScripted({"7", "", "1", ""}, [] { EXPECT_EQ(orvel::ChartTypeQuestions(), Stage::kPerson); });
  const std::string menu =
      "\nСОВМЕЩЕНИЕ = 2   ГОРОСКОП = < ENTER >   ПЛАЦИДУС = 3   ЗВЕЗДHЫЙ = 5\n"
      "СОВМЕЩЕНИЕ ПО ПЛАЦИДУСУ = 4 ";
  // The transcript holds the echoed answers too, so the bare line end after the second menu is
  // Enter.
  EXPECT_EQ(r.transcript, menu + "7\n" + menu + "\n" + " М / Ж, 1 / 2  1\n" +
                              "Известен час рождения? Нажмите < ENTER > -  если известен, < 1 > - неизвестен\n"
                              "Если Вы не знаете час рождения и хотели бы его узнать < 2 > \n");
  EXPECT_EQ(chart.chart_kind, 0);
  EXPECT_EQ(chart.sex, 1);
}

TEST_F(Dialogue, CombinationsSkipTheSexQuestion) {
  for (const char* kind : {"0", "1", "2", "3", "4", "5", "6"}) {
    // The script is the same for every type. Were "6", say, refused like "7", the following "2"
    // would become the chart type and the sex question would be missing.
    const auto r = RunScripted({kind, "2", "1"}, [] { orvel::ChartTypeQuestions(); });
    const bool asked = r.transcript.find("М / Ж") != std::string::npos;
    EXPECT_EQ(asked, std::string(kind) != "2" && std::string(kind) != "4") << "chart type " << kind;
  }
}

TEST_F(Dialogue, DateRangesAreAskedAgain) {
  // Nine answers: the name, three years, three months and two days. Each refused value lies just
  // outside its range.
  const auto r = RunScripted({"Сидоров", "-1000", "3334", "-999", "0", "13", "2", "32", "31"},
                             [] { EXPECT_EQ(orvel::PersonPrompt(), Stage::kTimePrompt); });
  EXPECT_FALSE(r.reached_end);
  EXPECT_EQ(chart.birth_year, -999);
  EXPECT_EQ(chart.birth_month, 2);
  EXPECT_EQ(chart.birth_day, 31);  // not compared with the length of February
  EXPECT_EQ(chart.person_name, "\x91\xA8\xA4\xAE\xE0\xAE\xA2");  // "Сидоров" in CP866
  EXPECT_NE(r.transcript.find("Мecяц ? 0\nМecяц ? 13\nМecяц ? 2\n"), std::string::npos);
  // With -999 above, this fixes both ends of the accepted years as inclusive.
  const auto top = RunScripted({"x", "3333", "12", "1"}, [] { orvel::PersonPrompt(); });
  EXPECT_EQ(chart.birth_year, 3333);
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
      // Minutes above 59 are not rejected; the minutes taken against the
      // decimal hours are off here, and the time conversion takes them anew.
      {"9.75", 9.75f, 10.25f, -25},
  };
  // 9.55 is 9 hours 55 minutes, so the decimal hours are 9 + 55/60 = 9.916667. For 9.75 they are 9
  // + 75/60 = 10.25, and the minutes are counted from hour 10: (9.75 - 10) * 100 = -25.
  for (const auto& c : cases) {
    const auto r = RunScripted({c.answer, "0"}, [] { EXPECT_EQ(orvel::TimePrompt(), Stage::kTimeConversion); });
    EXPECT_FALSE(r.reached_end) << c.answer;
    EXPECT_FLOAT_EQ(chart.clock_hhmm, c.hhmm) << c.answer;
    EXPECT_NEAR(chart.clock_hours, c.hours, 1e-5) << c.answer;
    EXPECT_EQ(chart.clock_minutes, c.minutes) << c.answer;
  }
  const auto again = RunScripted({"24.01", "-1", "6", "0"}, [] { orvel::TimePrompt(); });
  EXPECT_EQ(chart.clock_hhmm, 6);
  const std::string ask =
      "Час.мин?  Если время рождения неизвестно ( при нажатии < ENTER >,\nГороскоп будет рассчитан на 12 часов дня!? ";
  // `rfind` from position 0 tests for a prefix, so what is printed after the accepted 6 is not
  // compared.
  EXPECT_EQ(again.transcript.rfind(ask + "24.01\n" + ask + "-1\n" + ask + "6\n", 0), 0u) << again.transcript;
}

TEST_F(Dialogue, DefaultTownWithItsSummerRule) {
  const struct {
    float year, month;
    float difference, shift;
  } cases[] = {{1985, 7, 4, 2}, {1985, 1, 3, 1}, {1981, 7, 3, 1}, {1982, 4, 4, 2}, {1982, 11, 3, 1}};
  for (const auto& c : cases) {
    // The time prompt does not ask for the date, so the year and month that decide the summer rule
    // are set directly. In each case the difference is the shift plus 2 zone hours: 4 = 2 + 2 in
    // July 1985, 3 = 1 + 2 in January.
    chart.birth_year = c.year;
    chart.birth_month = c.month;
    RunScripted({"10", ""}, [] { EXPECT_EQ(orvel::TimePrompt(), Stage::kTimeConversion); });
    EXPECT_EQ(chart.greenwich_difference, c.difference) << c.year << "-" << c.month;
    EXPECT_EQ(chart.clock_shift_hours, c.shift) << c.year << "-" << c.month;
    EXPECT_EQ(chart.town_name, "\x91\x8E\x97\x88");  // "СОЧИ"
    EXPECT_FLOAT_EQ(chart.latitude, 43.6f);
  }
  // A difference typed at the confirmation of an earlier chart does not
  // carry over to the default town.
  chart.greenwich_override = 7;
  RunScripted({"10", ""}, [] { orvel::TimePrompt(); });
  EXPECT_EQ(chart.greenwich_override, 0);
  // Enter takes the default town, while "5" leads to the place stage instead.
  const auto other = RunScripted({"10", "5"}, [] { EXPECT_EQ(orvel::TimePrompt(), Stage::kPlace); });
  EXPECT_EQ(chart.zone_hours, 2);
}

TEST_F(Dialogue, PresetCodesMatchExactly) {
  chart.person_name = "kept";
  // One answer supplies date, time and place, so the stage returned is the conversion and the time
  // prompt is skipped.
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
    // Reset for each code, so that a field a preset failed to fill cannot pass with the previous
    // preset's value.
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
  // The date comes from the running clock, so only a lower bound can be checked.
  EXPECT_GE(chart.birth_year, 2024);
}

}  // namespace
