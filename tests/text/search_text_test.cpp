// Texts folded for a search in Unicode, and words found whole.
#include "text/search_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvel::text::ContainsWord;
using orvel::text::SearchFolded;

TEST(SearchText, TextsThatReadAlikeFoldAlikeAndEveryOtherCharacterStays) {
  const struct {
    std::string text, folded;
  } cases[] = {
      {"ИВАНОВ Пётр", "иванов петр"},
      {"Oмск", "омск"},                      // a Latin O before the Cyrillic letters
      {"ЁЖИК Є Ї Ў", "ежик є ї ў"},
      {"Zürich", "züri\u0441\u043d"},       // c and h read as Cyrillic с and н; ü stays
      {"Ŀ 東京 😀", "Ŀ 東京 😀"},            // beyond code page 866, four bytes too
      {"a\xC0\x8Az", "а\xEF\xBF\xBD\xEF\xBF\xBDz"},  // an overlong form: U+FFFD for each of its bytes
  };
  for (const auto& c : cases) EXPECT_EQ(SearchFolded(c.text), c.folded) << c.text;
}

TEST(SearchText, AWordIsFoundWholeNotInsideALongerOne) {
  EXPECT_TRUE(ContainsWord(SearchFolded("Калинин, Тверская обл."), SearchFolded("КАЛИНИН")));
  EXPECT_FALSE(ContainsWord(SearchFolded("Калининград"), SearchFolded("калинин")));
  EXPECT_TRUE(ContainsWord(SearchFolded("Калининград, Калинин"), SearchFolded("калинин")));
  EXPECT_FALSE(ContainsWord("text", ""));
}

}  // namespace
