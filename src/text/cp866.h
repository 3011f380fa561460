// Code page 866: the one table, a compile-time converter for UTF-8 literals
// and run-time conversion in both directions.
//
// Internal text is CP866 bytes (one byte, one screen column). Literals are
// written in UTF-8 and converted at compile time: "Москва"_cp is a
// std::string_view of CP866 bytes, and a character that CP866 lacks does not
// compile.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orvel::cp866 {

// Unicode code point of each CP866 byte (0..127 are ASCII).
extern const std::array<char32_t, 256> kToUnicode;

// The same table, usable in constant expressions.
constexpr std::array<char32_t, 128> kUpperHalf = {
    // 0x80..0xAF: А..Я а..п
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0..0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0..0xEF: р..я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0..0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x2116, 0x00A4, 0x25A0, 0x00A0};

// CP866 byte for a code point, or -1 when CP866 has none.
constexpr int FromCodePoint(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i)
    if (kUpperHalf[i] == cp) return static_cast<int>(0x80 + i);
  return -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Only the
// well-formed sequences of the Unicode standard (its table 3-7) decode: no
// overlong form (C0 8A is not a line feed), no surrogate, nothing beyond
// U+10FFFF. Anything else returns kMalformed and consumes its maximal
// subpart: the lead byte with the continuation bytes that could still have
// begun a well-formed sequence, or one byte, so each ill-formed piece
// counts once.
inline constexpr char32_t kMalformed = 0xFFFFFFFF;
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  ++i;
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t cp = 0;
  // The range of the second byte narrows for E0 (no overlong form), ED (no
  // surrogate), F0 (no overlong form) and F4 (nothing beyond U+10FFFF).
  unsigned char low = 0x80, high = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    cp = b0 & 0x0F;
    if (b0 == 0xE0) low = 0xA0;
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    cp = b0 & 0x07;
    if (b0 == 0xF0) low = 0x90;
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return kMalformed;  // a stray continuation byte, C0, C1 or F5..FF
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size()) return kMalformed;  // cut short
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < low || b > high) return kMalformed;  // not consumed: it may begin the next sequence
    cp = (cp << 6) | (b & 0x3F);
    ++i;
    low = 0x80;
    high = 0xBF;
  }
  return cp;
}

// Appends code point `cp` (at most U+10FFFF) in UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// Run-time conversions. Input that CP866 lacks (or malformed UTF-8) becomes "?".
std::string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::string_view cp866);

// A character folded for searching: small letters for capitals (Latin and
// Cyrillic), е for ё, and the Cyrillic letter for a Latin one that looks
// like it ("Oмск" with a Latin O reads as "омск"), so that two texts that
// read alike fold alike; every other character is itself.
constexpr char32_t FoldedForSearch(char32_t c) {
  if (c >= U'A' && c <= U'Z') c = c - U'A' + U'a';
  if (c >= 0x0410 && c <= 0x042F) c += 0x20;  // А..Я -> а..я
  if (c >= 0x0400 && c <= 0x040F) c += 0x50;  // Ѐ..Џ -> ѐ..џ (Ё Є Ї Ў among them)
  if (c == 0x0451) c = 0x0435;                // ё -> е
  constexpr std::u32string_view kLatin = U"abcehkmoptxy";
  constexpr std::u32string_view kCyrillic = U"авсенкмортху";
  if (const std::size_t k = kLatin.find(c); k != std::u32string_view::npos) c = kCyrillic[k];
  return c;
}

// A CP866 text folded for searching, each character as FoldedForSearch
// folds it.
std::string FoldForSearch(std::string_view cp866);

// A string literal as a structural type, for the _cp literal operator.
template <std::size_t N>
struct Utf8Literal {
  char chars[N]{};
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = s[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

template <std::size_t N>
struct Cp866Text {
  char bytes[N]{};  // at most as many bytes as the UTF-8 form
  std::size_t size = 0;
};

// Throwing inside a consteval function makes the literal ill-formed: that is
// how a character CP866 lacks is refused at compile time.
template <Utf8Literal S>
consteval auto ConvertLiteral() {
  Cp866Text<sizeof(S.chars)> out{};
  const std::string_view in = S.view();
  std::size_t i = 0;
  while (i < in.size()) {
    const char32_t cp = DecodeUtf8(in, i);
    const int b = FromCodePoint(cp);
    if (b < 0) throw "character not in code page 866";
    out.bytes[out.size++] = static_cast<char>(b);
  }
  return out;
}

template <Utf8Literal S>
inline constexpr auto kLiteral = ConvertLiteral<S>();

}  // namespace orvel::cp866

namespace orvel::literals {
template <orvel::cp866::Utf8Literal S>
constexpr std::string_view operator""_cp() {
  return {orvel::cp866::kLiteral<S>.bytes, orvel::cp866::kLiteral<S>.size};
}
}  // namespace orvel::literals
