// The working directory's settings file: what reads as a setting, what is a
// fault (with the line it names), and the engine changed with every other
// line kept.
#include "program/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace orvel {
namespace {

TEST(Settings, TextsAndTheirEngines) {
  struct Case {
    const char* text;
    std::optional<Ephemeris> engine;
  };
  const Case kCases[] = {
      {"", std::nullopt},
      {"# nothing set\r\n\r\n", std::nullopt},
      {"ephemeris = precise\r\n", Ephemeris::kPrecise},
      {"ephemeris=classic", Ephemeris::kClassic},
      {"# engine\n\t ephemeris =  precise \n", Ephemeris::kPrecise},
      {"   # indented comment\nephemeris = classic\n\n", Ephemeris::kClassic},
  };
  for (const Case& c : kCases) {
    const auto parsed = ParseSettings(c.text);
    ASSERT_TRUE(std::holds_alternative<Settings>(parsed)) << c.text << ": " << std::get<SettingsFault>(parsed).why;
    EXPECT_EQ(std::get<Settings>(parsed).ephemeris, c.engine) << c.text;
  }
}

TEST(Settings, FaultsNameTheirLine) {
  struct Case {
    std::string text;
    const char* why;
  };
  const Case kCases[] = {
      {"ephemeris = fast\n", "line 1: \"ephemeris = fast\": the engine is classic or precise"},
      {"# ok\nephemeris = Precise\n", "line 2: \"ephemeris = Precise\": the engine is classic or precise"},
      {"ephemeris\n", "line 1: \"ephemeris\" is not of the form \"name = value\""},
      {"engine = precise\n",
       "line 1: \"engine = precise\": unknown setting (the one setting is \"ephemeris = classic\" or "
       "\"ephemeris = precise\")"},
      {"ephemeris = classic\nephemeris = precise\n", "line 2: the engine is set again (first on line 1)"},
      {std::string("ephemeris = pre\0cise\n", 21), "line 1: not plain text"},
      {"ephemeris = точный\n", "line 1: not plain text"},
      {std::string(70000, '#'), "not a settings file (70000 bytes)"},
  };
  for (const Case& c : kCases) {
    const auto parsed = ParseSettings(c.text);
    ASSERT_TRUE(std::holds_alternative<SettingsFault>(parsed)) << c.text;
    EXPECT_EQ(std::get<SettingsFault>(parsed).why, c.why);
  }
}

TEST(Settings, TheEngineChangedKeepsEveryOtherLine) {
  struct Case {
    const char* text;
    const char* changed;
  };
  const Case kCases[] = {
      {"# mine\r\nephemeris = classic\r\n# after\r\n", "# mine\r\nephemeris = precise\r\n# after\r\n"},
      {"# mine\n", "# mine\nephemeris = precise\n"},
      {"# no end", "# no end\r\nephemeris = precise\r\n"},
      {"", "ephemeris = precise\r\n"},
      {"  ephemeris=classic", "ephemeris = precise"},
  };
  for (const Case& c : kCases) {
    const auto changed = WithEphemeris(c.text, Ephemeris::kPrecise);
    ASSERT_TRUE(std::holds_alternative<std::string>(changed)) << c.text;
    EXPECT_EQ(std::get<std::string>(changed), c.changed) << c.text;
  }
  EXPECT_TRUE(std::holds_alternative<SettingsFault>(WithEphemeris("ephemeris = slow\n", Ephemeris::kClassic)));
  const auto made = ParseSettings(NewSettingsText(Ephemeris::kPrecise));
  ASSERT_TRUE(std::holds_alternative<Settings>(made));
  EXPECT_EQ(std::get<Settings>(made).ephemeris, Ephemeris::kPrecise);
}

}  // namespace
}  // namespace orvel
