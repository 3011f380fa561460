// Compiled twice by the tests: as it is it compiles, with REFUSED it must
// not, because "é" has no place in code page 866 and the literal operator
// refuses it at compile time.
#include "text/cp866.h"

using namespace orvel::literals;

#ifdef REFUSED
constexpr auto kLiteral = "café"_cp;
#else
constexpr auto kLiteral = "кафе"_cp;
#endif
static_assert(kLiteral.size() == 4);
