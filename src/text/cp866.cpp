#include "text/cp866.h"

namespace orvel::cp866 {

namespace {
constexpr std::array<char32_t, 256> BuildToUnicode() {
  std::array<char32_t, 256> table{};
  for (std::size_t b = 0; b < 128; ++b) table[b] = static_cast<char32_t>(b);
  for (std::size_t b = 128; b < 256; ++b) table[b] = kUpperHalf[b - 128];
  return table;
}
}  // namespace

const std::array<char32_t, 256> kToUnicode = BuildToUnicode();

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const int b = FromCodePoint(DecodeUtf8(utf8, i));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::string ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (const char c : cp866) AppendUtf8(out, kToUnicode[static_cast<unsigned char>(c)]);
  return out;
}

std::string FoldForSearch(std::string_view cp866) {
  // Latin letters that look like Cyrillic ones, folded to them, so that a
  // name typed with a look-alike ("Oмск" with a Latin O) is found either way.
  static constexpr std::string_view kLatin = "abcehkmoptxy";
  static constexpr std::string_view kCyrillic = "\xA0\xA2\xE1\xA5\xAD\xAA\xAC\xAE\xE0\xE2\xE5\xE3";  // авсенкмортху
  std::string out(cp866);
  for (char& c : out) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
    if (b >= 0x80 && b <= 0x8F) b = static_cast<unsigned char>(b + 0x20);  // А..П -> а..п
    if (b >= 0x90 && b <= 0x9F) b = static_cast<unsigned char>(b + 0x50);  // Р..Я -> р..я
    if (b == 0xF0 || b == 0xF1) b = 0xA5;                                  // Ё, ё -> е
    if (b == 0xF2 || b == 0xF4 || b == 0xF6) ++b;                          // Є Ї Ў -> є ї ў
    if (const std::size_t k = kLatin.find(static_cast<char>(b)); k != std::string_view::npos)
      b = static_cast<unsigned char>(kCyrillic[k]);
    c = static_cast<char>(b);
  }
  return out;
}

}  // namespace orvel::cp866
