#include "console/console.h"

#include <gtest/gtest.h>

#include "console/front_end.h"
#include "scripted_console.h"
#include "text/cp866.h"

namespace {

using namespace orvel::literals;
using orvel::console::InputNumber;
using orvel::console::Out;
using orvel::console::ParseNumber;
using orvel::console::Question;
using orvel::testing::RunScripted;

TEST(Console, ParseNumber) {
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"", 0.0f},       {"   ", 0.0f},    {"12", 12.0f},    {" 9.55 ", 9.55f}, {"-43.30", -43.3f},
      {"+5", 5.0f},     {"9,55", 9.55f},  {".5", 0.5f},     {"1e2", 100.0f},   {"abc", std::nullopt},
      {"12abc", std::nullopt}, {"1 2", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
      {"--1", std::nullopt},
      // One sign at most.
      {"+-5", std::nullopt},   {"-+5", std::nullopt}, {"++5", std::nullopt}, {"+", std::nullopt},
      {"-", std::nullopt},     {"+ 5", std::nullopt}, {"5-", std::nullopt},  {"-5", -5.0f},
      {"+0", 0.0f},            {"1e+2", 100.0f},      {"+1e-2", 0.01f},      {"1e+-2", std::nullopt},
      {"1e400", std::nullopt}, {"0x10", std::nullopt},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ParseNumber(text), expected) << '"' << text << '"';
}

TEST(Console, NumericPromptAsksAgainAndEchoes) {
  float value = -1;
  const auto result = RunScripted({"abc", "", "7"}, [&] {
    value = InputNumber("Мecяц "_cp, Question::kYes);
    value += InputNumber("Гoд   "_cp, Question::kNo);
  });
  EXPECT_FALSE(result.reached_end);
  EXPECT_EQ(value, 7.0f);  // the empty answer read as 0
  EXPECT_EQ(result.transcript, "Мecяц ? abc\nМecяц ? \nГoд   7\n");
}

// A front end whose input shows itself, as a terminal echoes what is typed.
class EchoingInput final : public orvel::console::TranscriptFrontEnd {
 public:
  EchoingInput() : TranscriptFrontEnd(false) {}
  std::optional<std::string> ReadLine() override { return "7"; }
  bool LinePending() override { return true; }
  std::string transcript;

 private:
  void Write(std::string_view utf8) override { transcript += utf8; }
};

TEST(Console, GivenAnswersAreReadFirstShownAndLoggedWithTheTypedOnes) {
  EchoingInput front;
  orvel::console::FrontEnd* previous = orvel::console::SetFrontEnd(&front);
  orvel::console::StartAnswerLog();
  orvel::console::GiveAnswers({std::string("Иванов"_cp), "1985"});
  const std::string name = orvel::console::InputText(" KTO "_cp, Question::kNo);
  const float year = InputNumber("Гoд   "_cp, Question::kNo);
  EXPECT_EQ(orvel::console::GivenAnswersLeft(), 0u);
  const float month = InputNumber("Мecяц "_cp, Question::kYes);
  orvel::console::SetFrontEnd(previous);
  EXPECT_EQ(name, std::string("Иванов"_cp));
  EXPECT_EQ(year, 1985.0f);
  EXPECT_EQ(month, 7.0f);
  // Nobody typed the given answers: they are shown even where typing shows
  // itself; the typed one is not written twice.
  EXPECT_EQ(front.transcript, " KTO Иванов\nГoд   1985\nМecяц ? ");
  const orvel::console::AnswerLog& log = orvel::console::Answers();
  EXPECT_EQ(log.lines, (std::vector<std::string>{std::string("Иванов"_cp), "1985", "7"}));
  EXPECT_EQ(log.typed, 1u);
}

TEST(Console, BackspaceEditsTheAnswer) {
  std::string text;
  float number = 0;
  RunScripted({"Ивн\bанов", "19855\x7F"}, [&] {
    text = orvel::console::InputText(" KTO "_cp, Question::kNo);
    number = InputNumber("Гoд   "_cp, Question::kNo);
  });
  EXPECT_EQ(text, std::string("Иванов"_cp));
  EXPECT_EQ(number, 1985.0f);
}

TEST(Console, NoControlByteStaysInAnAnswer) {
  struct Case {
    const char* typed;
    std::string_view answer;  // CP866
  };
  // Backspace and Delete still edit; a tab is a blank; every other control
  // byte, and an overlong form of one, becomes "?".
  const Case cases[] = {
      {"Ив\rанов", "Ив?анов"_cp},
      {"Ив\nанов", "Ив?анов"_cp},
      {"Ив\xC0\x8Aанов", "Ив??анов"_cp},
      {"\x1B[2J\x1B]0;x\x07", "?[2J?]0;x?"},
      {"Ив\b\bИв\x7F\x7F" "a\x01", "a?"},
      {"5\t", "5 "},
  };
  for (const Case& c : cases) {
    const std::string typed = c.typed;
    std::string answer;
    const auto result = RunScripted({typed}, [&] { answer = orvel::console::InputText("N"_cp, Question::kNo); });
    EXPECT_EQ(answer, std::string(c.answer)) << typed;
    EXPECT_EQ(result.transcript, "N" + orvel::cp866::ToUtf8(c.answer) + "\n") << typed;
  }
  // NUL inside a line.
  std::string answer;
  RunScripted({std::string("a\0b", 3)}, [&] { answer = orvel::console::InputText("N"_cp, Question::kNo); });
  EXPECT_EQ(answer, "a?b");
  float number = -1;
  RunScripted({"\t7\t"}, [&] { number = InputNumber("N"_cp, Question::kNo); });
  EXPECT_EQ(number, 7.0f);
}

TEST(Console, EndOfInputIsReportedNotRepeated) {
  int asked = 0;
  const auto result = RunScripted({}, [&] {
    for (;;) {
      ++asked;
      InputNumber(" KTO "_cp, Question::kNo);
    }
  });
  EXPECT_TRUE(result.reached_end);
  EXPECT_EQ(asked, 1);
}

TEST(Console, ScreenWrapsAtEightyColumns) {
  const auto result = RunScripted({}, [] {
    for (int k = 0; k < 5; ++k) Out().Text("ABCDEFGHIJKLMNOPQRS ");  // 20 columns each
    Out().Text("x").EndLine();
  });
  const std::string row(std::string("ABCDEFGHIJKLMNOPQRS ") + "ABCDEFGHIJKLMNOPQRS " + "ABCDEFGHIJKLMNOPQRS " +
                        "ABCDEFGHIJKLMNOPQRS ");
  EXPECT_EQ(result.transcript, row + "\nABCDEFGHIJKLMNOPQRS x\n");
}

TEST(Console, ZoneFollowsTheScreenCursor) {
  const auto result = RunScripted({"5"}, [] {
    InputNumber("N"_cp, Question::kNo);
    Out().Text("ab").Zone().Number(1985).EndLine();
  });
  EXPECT_EQ(result.transcript, "N5\nab" + std::string(12, ' ') + " 1985 \n");
}

TEST(Console, LocateWithoutPositioningStartsANewLine) {
  const auto result = RunScripted({}, [] {
    Out().Text("top");
    orvel::console::Locate(5, 10);
    Out().Text("here");
    orvel::console::Locate(5, 20);
    Out().Text("more");
  });
  EXPECT_EQ(result.transcript, "top\n         here      more");
}

TEST(Console, PendingLineCountsAsEnter) {
  std::optional<int> first, second;
  const auto result = RunScripted({"anything"}, [&] {
    first = orvel::console::PollKey();
    second = orvel::console::PollKey();
  });
  EXPECT_EQ(first, orvel::console::kEnter);
  EXPECT_EQ(second, std::nullopt);  // nothing more pending: no key, no wait
  EXPECT_FALSE(result.reached_end);
}

}  // namespace

// A dialogue on the text screen alone (a chart that is only listed) never
// makes the graphics screen; the first pixel does. Each test runs in a
// process of its own, so nothing drew before.
TEST(Console, TheGraphicsScreenIsMadeAtItsFirstUse) {
  RunScripted({"7"}, [] {
    Out().Text("ЧИСЛО"_cp).EndLine();
    InputNumber("?"_cp, Question::kNo);
  });
  EXPECT_EQ(orvel::console::ShownScreen().pixels, nullptr);
  RunScripted({}, [] { orvel::console::SetPixel(1, 1, 4); });
  ASSERT_NE(orvel::console::ShownScreen().pixels, nullptr);
  EXPECT_EQ(orvel::console::ShownScreen().pixels->At(1, 1), 4);
}
