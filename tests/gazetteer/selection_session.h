// Test support for the place selection: one scripted selection through
// PlaceSelection with a fresh chart record, as the dialogue leaves it.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"
#include "state/chart_state.h"
#include "gazetteer/place_selection.h"
#include "scripted_console.h"

namespace orvel::gazetteer {

inline constexpr char kSentinel[] = "end of the place selection";

struct Date {
  float year, month, day, clock_hhmm;
};

struct Session {
  std::string transcript;  // UTF-8
  bool consumed_exactly = false;
};

// One selection with a fresh chart record (zone 2 as the dialogue leaves
// it). The answers must be used up exactly: a sentinel after them has to be
// the next thing read once the selection has returned.
inline Session Select(const Date& date, std::vector<std::string> answers, float latitude = 0, float longitude = 0) {
  chart = ChartState{};
  chart.birth_year = date.year;
  chart.birth_month = date.month;
  chart.birth_day = date.day;
  chart.clock_hhmm = date.clock_hhmm;
  chart.clock_hours = MinutesFormToDecimal(date.clock_hhmm);
  chart.zone_hours = 2;
  chart.latitude = latitude;
  chart.longitude = longitude;
  answers.emplace_back(kSentinel);
  std::string next;
  const testing::ScriptResult run = testing::RunScripted(answers, [&] {
    PlaceSelection();
    next = console::InputText("", console::Question::kNo);
  });
  std::string transcript = run.transcript;
  const std::string echoed = std::string(kSentinel) + "\n";
  const bool ends_with_sentinel =
      transcript.size() >= echoed.size() && transcript.compare(transcript.size() - echoed.size(), echoed.size(), echoed) == 0;
  if (ends_with_sentinel) transcript.resize(transcript.size() - echoed.size());
  return {transcript, !run.reached_end && next == kSentinel && ends_with_sentinel};
}

}  // namespace orvel::gazetteer
