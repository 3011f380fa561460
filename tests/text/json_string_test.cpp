// A text as a JSON string, after RFC 8259 (section 7): the quote, the
// backslash and every control character below U+0020 escaped, everything
// else, UTF-8 included, as it is.
#include "text/json_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using orvel::text::JsonString;

TEST(JsonString, EscapesWhatJsonMustAndKeepsTheRest) {
  const struct {
    std::string text, json;
  } cases[] = {
      {"", R"("")"},
      {"Анна \"Ася\" \\ ?", R"("Анна \"Ася\" \\ ?")"},
      {"tab\there\r\nline", R"("tab\there\r\nline")"},
      {std::string("nul\0bell\a", 9) + "\x1f", R"("nul\u0000bell\u0007\u001f")"},
      {"/ \x7f ♓ 17°20′", "\"/ \x7f ♓ 17°20′\""},  // the solidus and DEL need no escape
  };
  for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << c.json;
}

}  // namespace
