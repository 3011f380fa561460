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
  static constexpr std::array<char, 256> kFolded = [] {
    std::array<char, 256> table{};
    for (std::size_t b = 0; b < 256; ++b) {
      const int folded = FromCodePoint(FoldedForSearch(b < 128 ? static_cast<char32_t>(b) : kUpperHalf[b - 128]));
      if (folded < 0) throw "a letter of code page 866 folds to one outside it";
      table[b] = static_cast<char>(folded);
    }
    return table;
  }();
  std::string out(cp866);
  for (char& c : out) c = kFolded[static_cast<unsigned char>(c)];
  return out;
}

}  // namespace orvel::cp866
