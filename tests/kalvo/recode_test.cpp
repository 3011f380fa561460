// The conversion table and the line splitting of the kalvo core.
#include <iconv.h>

#include <string>
#include <utility>
#include <string_view>

#include <gtest/gtest.h>

#include "kalvo/recode.h"

namespace {

// Decodes one byte of the given code page to UTF-8 with glibc's iconv.
std::string ToUtf8(const char* code_page, unsigned char byte) {
  iconv_t cd = iconv_open("UTF-8", code_page);
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  char in_byte = static_cast<char>(byte);
  char* in_ptr = &in_byte;
  std::size_t in_left = 1;
  char buffer[8] = {};
  char* out_ptr = buffer;
  std::size_t out_left = sizeof buffer;
  const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return "";
  return std::string(buffer, out_ptr);
}

// Encodes one UTF-8 character to a single byte of the code page with glibc's
// iconv; -1 when the code page does not hold it.
int FromUtf8(const char* code_page, const std::string& character) {
  iconv_t cd = iconv_open(code_page, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in = character;
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  char buffer[8] = {};
  char* out_ptr = buffer;
  std::size_t out_left = sizeof buffer;
  const std::size_t result = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1) || out_ptr - buffer != 1) return -1;
  return static_cast<unsigned char>(buffer[0]);
}

TEST(RecodeTable, AllEntriesFollowTheRules) {
  // Rules of the tool: 128..175 -> +64, 224..239 -> +16, small Yo 241 ->
  // 184, and the other letters and signs of 240..255 that code page 1251
  // holds to theirs (capital Yo, the Ukrainian and Belarusian letters, the
  // degree, the middle dot, the numero, the currency sign, the no-break
  // space); every other byte (0 = copied unchanged) is left alone.
  const std::pair<int, int> upper[] = {{240, 168}, {241, 184}, {242, 170}, {243, 186}, {244, 175}, {245, 191},
                                       {246, 161}, {247, 162}, {248, 176}, {250, 183}, {252, 185}, {253, 164},
                                       {255, 160}};
  for (int b = 0; b < 256; ++b) {
    int expected = 0;
    if (b >= 128 && b <= 175) expected = b + 64;
    if (b >= 224 && b <= 239) expected = b + 16;
    for (const auto& [from, to] : upper)
      if (b == from) expected = to;
    EXPECT_EQ(kalvo::recode_table[b], expected) << "byte " << b;
  }
}

TEST(RecodeTable, EveryCharacterThatCodePage1251HoldsIsReencodedAndNoOther) {
  // Independent source: glibc's CP866 and CP1251 tables. A byte whose
  // character code page 1251 holds becomes that character's byte there;
  // any other byte (ASCII aside, which both share) is copied.
  for (int b = 128; b < 256; ++b) {
    const std::string character = ToUtf8("CP866", static_cast<unsigned char>(b));
    ASSERT_FALSE(character.empty()) << "byte " << b;
    const int in_1251 = FromUtf8("CP1251", character);
    EXPECT_EQ(kalvo::recode_table[b], in_1251 < 0 ? 0 : in_1251) << "byte " << b << " (" << character << ")";
    if (kalvo::recode_table[b] != 0) {
      EXPECT_EQ(ToUtf8("CP1251", kalvo::recode_table[b]), character) << "byte " << b;
    }
  }
}

std::string RecodeInPieces(std::string_view input, std::size_t piece_bytes) {
  kalvo::LineRecoder recoder;
  std::string out;
  for (std::size_t pos = 0; pos < input.size(); pos += piece_bytes) recoder.Feed(input.substr(pos, piece_bytes), out);
  recoder.Finish(out);
  return out;
}

TEST(LineRecoder, ResultDoesNotDependOnWhereTheInputIsSplit) {
  // Expected values by the line rules: LF or CR LF ends a line, any other CR
  // is data, a final unterminated line is a line, each line gets CR LF.
  struct Case {
    std::string_view input;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", ""},
      {"\r\n", "\r\n"},
      {"\n\n", "\r\n\r\n"},
      {"ab\r\ncd\ne", "ab\r\ncd\r\ne\r\n"},
      {"a\rb\r\r\n", "a\rb\r\r\n"},
      {"\r", "\r\r\n"},
      {"a\r\rb", "a\r\rb\r\n"},
      {"\x80\r\n\xF1\r", "\xC0\r\n\xB8\r\r\n"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece = 1; piece <= c.input.size() + 1; ++piece)
      EXPECT_EQ(RecodeInPieces(c.input, piece), c.expected) << "input " << testing::PrintToString(std::string(c.input)) << ", pieces of " << piece;
  }
}

}  // namespace
