// libedit, the line editor of a terminal, opened with dlopen at the first
// line typed at a terminal: a chart read from a script or a pipe never maps
// it (nor the libraries it pulls in). The functions keep libedit's own
// names and types, from its header.
#pragma once

#include <histedit.h>

namespace orvel::console {

struct Libedit {
  decltype(&::el_init) el_init = nullptr;
  decltype(&::el_end) el_end = nullptr;
  decltype(&::el_set) el_set = nullptr;
  decltype(&::el_get) el_get = nullptr;
  decltype(&::el_gets) el_gets = nullptr;
  decltype(&::history_init) history_init = nullptr;
  decltype(&::history_end) history_end = nullptr;
  decltype(&::history) history = nullptr;
};

// The library's functions, or nullptr when it cannot be opened (the line
// is then read plainly). Opened once.
const Libedit* OpenLibedit();

}  // namespace orvel::console
