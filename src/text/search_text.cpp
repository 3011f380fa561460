#include "text/search_text.h"

#include "text/cp866.h"

namespace orvel::text {

namespace {

// A letter of a word: Latin, Cyrillic, or any letter beyond ASCII that a
// name may hold (a folded text has its letters small).
bool IsWordCharacter(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || (c >= 0x00C0 && c != 0x00D7 && c != 0x00F7 && c < 0x2000);
}

// The code point before position `at` of a UTF-8 text, or 0 at its start.
char32_t Before(std::string_view s, std::size_t at) {
  if (at == 0) return 0;
  std::size_t start = at - 1;
  while (start > 0 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) --start;
  std::size_t i = start;
  return cp866::DecodeUtf8(s.substr(0, at), i);
}

char32_t At(std::string_view s, std::size_t at) {
  if (at >= s.size()) return 0;
  return cp866::DecodeUtf8(s, at);
}

}  // namespace

std::string SearchFolded(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = cp866::DecodeUtf8(utf8, i);
    cp866::AppendUtf8(out, c == cp866::kMalformed ? 0xFFFD : cp866::FoldedForSearch(c));
  }
  return out;
}

bool ContainsWord(std::string_view text, std::string_view word) {
  if (word.empty()) return false;
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    if (!IsWordCharacter(Before(text, at)) && !IsWordCharacter(At(text, at + word.size()))) return true;
  }
  return false;
}

}  // namespace orvel::text
