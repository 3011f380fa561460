#include "gazetteer/atlas_search.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <exception>
#include <vector>

#include "console/console.h"
#include "gazetteer/atlas_loader.h"
#include "gazetteer/manual_entry.h"
#include "gazetteer/place_zone.h"
#include "state/chart_state.h"
#include "text/cp866.h"
#include "text/messages.h"

namespace orvel::gazetteer {

namespace {

using namespace orvel::literals;
using console::Out;

std::deque<atlas::Town> given_towns;

// A letter of code page 866: Latin or Cyrillic.
bool HoldsLetter(std::string_view answer) {
  for (const char ch : answer) {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xAF) || (c >= 0xE0 && c <= 0xF1))
      return true;
  }
  return false;
}

// Degrees in the whole.minutes form of the screens, to the nearest minute
// (DecimalToMinutesForm keeps the fraction of a minute).
std::string MinutesForm(double degrees) {
  const double a = std::fabs(degrees);
  int whole = static_cast<int>(a);
  int minutes = static_cast<int>(std::lround((a - whole) * 60));
  if (minutes == 60) {
    ++whole;
    minutes = 0;
  }
  char text[24];
  std::snprintf(text, sizeof text, "%s%d.%02d", degrees < 0 ? "-" : "", whole, minutes);
  return text;
}

std::string Cut(std::string text, std::size_t columns) {
  if (text.size() <= columns) return text;
  return columns == 0 ? "" : text.substr(0, columns - 1) + ".";
}

// The matches of one search: their lines, then the choice. Returns the town
// chosen, or the next search text (a new name at the choice prompt), or
// nothing (back to the region prompt).
struct Choice {
  std::optional<atlas::Town> town;
  std::optional<std::string> search;
};

Choice ListMatches(const std::string& text_cp866) {
  atlas::Atlas* a = TheAtlas();
  std::vector<atlas::Town> towns;
  if (a != nullptr) {
    try {
      towns = a->Search(cp866::ToUtf8(text_cp866), atlas::kMatches);
    } catch (const std::exception& e) {
      console::Notice(Printed(Tr("atlas: %s"), Tr(std::string(e.what())).c_str()));
      a = nullptr;
    }
  }
  // A reopened chart needs no atlas: it takes the town it was made with.
  if (a == nullptr && given_towns.empty()) {
    Out().Text("Атлас недоступен, введите код"_cp).EndLine();
    return {};
  }
  if (towns.empty() && given_towns.empty()) {
    Out().Text("В атласе такого города нет"_cp).EndLine();
    return {};
  }
  for (std::size_t i = 0; i < towns.size(); ++i) Out().Text(MatchLine(static_cast<int>(i + 1), towns[i], *a)).EndLine();
  for (;;) {
    const std::string answer = console::InputText("Номер города (< ENTER > - искать снова) "_cp, console::Question::kNo);
    const std::optional<float> number = console::ParseNumber(answer);
    if (!number && HoldsLetter(answer)) return {std::nullopt, answer};
    if (!number) continue;
    if (*number == 0) return {};
    if (*number != std::trunc(*number) || *number < 1) continue;
    // A reopened chart takes the town it was made with.
    if (!given_towns.empty()) {
      atlas::Town town = given_towns.front();
      given_towns.pop_front();
      return {town, std::nullopt};
    }
    if (*number > static_cast<float>(towns.size())) continue;
    return {towns[static_cast<std::size_t>(*number) - 1], std::nullopt};
  }
}

}  // namespace

std::string MatchCoordinates(const atlas::Town& town) {
  return MinutesForm(town.latitude) + " " + MinutesForm(town.longitude);
}

std::string MatchZone(const atlas::Town& town) { return town.zone == atlas::kAbkhazia ? "Абхазия" : town.zone; }

std::string MatchLine(int number, const atlas::Town& town, atlas::Atlas& a) {
  char head[8];
  std::snprintf(head, sizeof head, "%2d ", number);
  const std::string place = MatchCoordinates(town);
  const std::string zone = cp866::FromUtf8(MatchZone(town));
  std::string name = cp866::FromUtf8(a.Plain(town.name));
  std::string region = cp866::FromUtf8(a.Plain(town.region));
  std::string country = cp866::FromUtf8(a.Plain(town.country));
  // 79 columns at most: the region gives way first, then the country and
  // the name.
  const std::size_t fixed = 3 + 2 + place.size() + 2 + zone.size();
  std::size_t room = fixed < 79 ? 79 - fixed : 0;
  const auto length = [&] { return name.size() + (region.empty() ? 0 : region.size() + 2) + country.size() + 2; };
  if (length() > room) region = Cut(region, region.size() - std::min(region.size(), length() - room));
  if (length() > room) country = Cut(country, std::max<std::size_t>(8, country.size() - std::min(country.size(), length() - room)));
  if (length() > room) name = Cut(name, std::max<std::size_t>(8, name.size() - std::min(name.size(), length() - room)));
  std::string line = head + name + (region.empty() ? "" : ", " + region) + ", " + country;
  line += "  " + place + "  " + zone;
  return line;
}

RegionAnswer AskRegion(std::string_view prompt) {
  std::optional<std::string> search;
  for (;;) {
    std::string answer;
    if (search) {
      answer = *search;
      search.reset();
    } else {
      answer = console::InputText(prompt, console::Question::kNo);
      if (const std::optional<float> code = console::ParseNumber(answer)) return {*code, std::nullopt};
      if (!HoldsLetter(answer)) continue;
    }
    const Choice choice = ListMatches(answer);
    if (choice.town) return {0, choice.town};
    search = choice.search;
  }
}

void GiveAtlasTown(const atlas::Town& town) { given_towns.push_back(town); }
void ForgetGivenAtlasTowns() { given_towns.clear(); }

void AtlasTownEntry(const atlas::Town& town) {
  chart.latitude = static_cast<float>(town.latitude);
  chart.longitude = static_cast<float>(town.longitude);
  chart.place_memory[89] = chart.longitude;
  chart.coordinates_typed = false;
  chart.atlas_id = town.id;
  chart.atlas_name = town.name;
  chart.atlas_region = town.region;
  chart.atlas_country = town.country;
  chart.town_name = cp866::FromUtf8(AtlasPlain(town.name));
  chart.zone_hours = 2;
  chart.clock_shift_hours = 0;
  SettleClockOfZone(town.zone, RegionRules::kZoneNumber, town.winter_1982, NoteBefore::kConfirmation);
  GreenwichConfirmation();
}

}  // namespace orvel::gazetteer
