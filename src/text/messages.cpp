#include "text/messages.h"

#include <libintl.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace orvel {

namespace {

constexpr const char* kDomain = "orvel";

}  // namespace

void UseOperatorsLanguage(const std::optional<std::filesystem::path>& directory) {
  // LC_MESSAGES alone: the numbers the program prints keep their point.
  std::setlocale(LC_MESSAGES, "");
  if (directory) bindtextdomain(kDomain, directory->c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  textdomain(kDomain);
}

const char* Tr(const char* english) { return dgettext(kDomain, english); }

const char* TrN(const char* one, const char* many, unsigned long n) { return dngettext(kDomain, one, many, n); }

std::string Tr(const std::string& english) { return english.empty() ? english : dgettext(kDomain, english.c_str()); }

std::string Printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, again);
    text.assign(buffer.data(), static_cast<std::size_t>(length));
  }
  va_end(again);
  return text;
}

}  // namespace orvel
