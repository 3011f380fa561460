// The command line's messages in the operator's language: gettext's
// catalogue of the domain "orvel" (po/ in the source tree, a .mo file per
// language installed in share/locale, beside the program in the build
// tree). The messages are written in English; a catalogue gives their
// Russian. The dialogue's own texts are not messages: they stay as they
// are whatever the language.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orvel {

// Takes the messages' language from the environment as the C library does
// (LC_ALL, LC_MESSAGES, LANG; LANGUAGE for a list of languages): Russian
// where the locale is Russian, English otherwise. Only the messages follow
// it: numbers, letters and everything else keep their own rules. The
// catalogues are read as UTF-8, whatever the locale's code set; they are
// looked for in `directory` (its LANGUAGE/LC_MESSAGES/orvel.mo), the C
// library's own place when there is none.
void UseOperatorsLanguage(const std::optional<std::filesystem::path>& directory);

// A message in the operator's language: its translation, or the English
// text itself when there is none.
const char* Tr(const char* english) __attribute__((format_arg(1)));
std::string Tr(const std::string& english);
// A message about `n` things: `one` of one, `many` of any other number in
// English; the catalogue has the forms of its language.
const char* TrN(const char* one, const char* many, unsigned long n) __attribute__((format_arg(1)))
__attribute__((format_arg(2)));

// A text for the catalogue that is translated where it is shown, not where
// it stands (a reason kept in a FatalError, compared before it is shown).
#define N_(english) english

// A message made from a format (printf's) and its values.
std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace orvel
