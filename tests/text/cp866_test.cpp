#include "text/cp866.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <string>

namespace {

using namespace orvel::literals;

// glibc's own CP866 table is the reference for all 256 bytes.
TEST(Cp866, TableMatchesIconvForEveryByte) {
  iconv_t cd = iconv_open("UTF-32LE", "CP866");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int b = 0; b < 256; ++b) {
    char in = static_cast<char>(b);
    char32_t out = 0;
    char* inp = &in;
    char* outp = reinterpret_cast<char*>(&out);
    std::size_t inleft = 1, outleft = sizeof out;
    ASSERT_NE(iconv(cd, &inp, &inleft, &outp, &outleft), static_cast<std::size_t>(-1)) << b;
    EXPECT_EQ(orvel::cp866::kToUnicode[static_cast<std::size_t>(b)], out) << "byte " << b;
  }
  iconv_close(cd);
}

TEST(Cp866, LiteralsConvertAtCompileTime) {
  constexpr std::string_view word = "Ёлка ёлка"_cp;
  static_assert(word.size() == 9);
  EXPECT_EQ(std::string(word), "\xF0\xAB\xAA\xA0 \xF1\xAB\xAA\xA0");
  // Latin look-alikes stay Latin: "COЛHЦE" is C, O Latin, Л Cyrillic, H Latin ...
  EXPECT_EQ(std::string("COЛHЦE"_cp), "CO\x8BH\x96" "E");
  EXPECT_EQ(std::string("°№─┐"_cp), "\xF8\xFC\xC4\xBF");
}

TEST(Cp866, RunTimeConversionBothWays) {
  EXPECT_EQ(orvel::cp866::FromUtf8("Москва 5545"), std::string("Москва 5545"_cp));
  EXPECT_EQ(orvel::cp866::ToUtf8("Москва 5545"_cp), "Москва 5545");
  // What CP866 lacks becomes "?": a Latin é, an emoji, a broken sequence.
  EXPECT_EQ(orvel::cp866::FromUtf8("é😀\xD0"), "???");
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(orvel::cp866::FromUtf8(orvel::cp866::ToUtf8(one)), one) << b;
  }
}

// Each ill-formed piece becomes one "?" (its maximal subpart, as the Unicode
// standard recommends for replacement); what CP866 lacks, one "?" a
// character.
TEST(Cp866, DecoderTakesOnlyWellFormedUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"\xD0\x90\xD1\x8F", "\x80\xEF"},              // valid 2-byte: А я
      {"\xE2\x84\x96\xE2\x94\x80", "\xFC\xC4"},      // valid 3-byte: № ─
      {"\xE2\x82\xAC", "?"},                         // valid 3-byte that CP866 lacks: €
      {"\xF0\x9F\x98\x80", "?"},                     // valid 4-byte: an emoji
      {"\xF4\x8F\xBF\xBF", "?"},                     // U+10FFFF, the last code point
      {"\xC0\x8A", "??"},                            // overlong line feed
      {"\xC1\xBF", "??"},                            // overlong DEL
      {"\xE0\x80\x8A", "???"},                       // overlong line feed in three bytes
      {"\xE0\x90\x90", "???"},                       // overlong А in three bytes
      {"\xF0\x80\x80\x8A", "????"},                  // overlong line feed in four bytes
      {"\xF0\x80\x90\x90", "????"},                  // overlong А in four bytes
      {"\xED\xA0\x80", "???"},                       // surrogate U+D800
      {"\xED\xBF\xBF", "???"},                       // surrogate U+DFFF
      {"\xF4\x90\x80\x80", "????"},                  // U+110000, beyond the last
      {"\xF5\x80\x80\x80", "????"},                  // no such lead byte
      {"\xFE\xFF", "??"},
      {"\xD0", "?"},                                 // cut short at the end
      {"\xE2\x84", "?"},                             // cut short: one piece
      {"\xE2\x84" "A", "?A"},                        // cut short by an ASCII letter
      {"\xF0\x9F\x98" "\xD0\x90", "?\x80"},          // cut short by a valid character
      {"\x80", "?"},                                 // stray continuation bytes
      {"\xBF\x80\xBF", "???"},
      {"a\xC0\x8A" "b", "a??b"},
  };
  for (const auto& [utf8, cp866] : cases) {
    std::string shown;
    char hex[8];
    for (const unsigned char c : utf8) shown += (std::snprintf(hex, sizeof hex, "\\x%02X", c), hex);
    EXPECT_EQ(orvel::cp866::FromUtf8(utf8), cp866) << shown;
  }
}

// Through no two-byte input, and no three- or four-byte input on the lead
// bytes whose second byte is narrowed, does a control byte come out that
// was not typed as itself.
TEST(Cp866, NoControlByteComesFromASequence) {
  const auto controls = [](const std::string& s) {
    std::string found;
    for (const char c : s)
      if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') found += c;
    return found;
  };
  for (int a = 0x80; a < 0x100; ++a)
    for (int b = 0; b < 0x100; ++b) {
      const std::string in{static_cast<char>(a), static_cast<char>(b)};
      ASSERT_EQ(controls(orvel::cp866::FromUtf8(in)), controls(in)) << a << " " << b;
    }
  for (const int lead : {0xE0, 0xED, 0xF0, 0xF4})
    for (int b = 0x80; b < 0xC0; ++b)
      for (int c = 0; c < 0x100; ++c) {
        const std::string in{static_cast<char>(lead), static_cast<char>(b), static_cast<char>(c), '\x80'};
        ASSERT_EQ(controls(orvel::cp866::FromUtf8(in)), controls(in)) << lead << " " << b << " " << c;
      }
}

// Texts that read alike fold alike: letter case (Latin and Cyrillic), ё
// and е, a Latin letter typed for the Cyrillic one it looks like.
TEST(Cp866, TextsThatReadAlikeFoldAlike) {
  const struct {
    const char *a, *b;
    bool alike;
  } cases[] = {
      {"Пётр", "ПЕТР", true},          {"Ёлкин", "елкин", true},     {"Oмск", "омск", true},  // Latin O
      {"TAТАPСТАН", "татарстан", true}, {"IVANOV", "ivanov", true},   {"ЯЩЕРИЦА", "ящерица", true},
      {"Ўзбек Єва Їжак", "ўзбек єва їжак", true},
      {"Иванов", "Ивонов", false},       {"Пётр", "Пятр", false},      {"ivan", "ivan0v", false},
  };
  for (const auto& c : cases) {
    const std::string a = orvel::cp866::FoldForSearch(orvel::cp866::FromUtf8(c.a));
    const std::string b = orvel::cp866::FoldForSearch(orvel::cp866::FromUtf8(c.b));
    EXPECT_EQ(a == b, c.alike) << c.a << " / " << c.b;
  }
  // Nothing else changes: box drawing, digits, signs.
  const std::string other = orvel::cp866::FromUtf8("0-9 ░▒▓│ №°");
  EXPECT_EQ(orvel::cp866::FoldForSearch(other), other);
}

}  // namespace
