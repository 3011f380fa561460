#include "console/libedit.h"

#include "console/system_library.h"

namespace orvel::console {

namespace {

const Libedit* Load() {
  // The library's run-time name (Debian's libedit2).
  static SystemLibrary library("libedit.so.2");
  static Libedit lib;
  const bool found = library.Find("el_init", lib.el_init) && library.Find("el_end", lib.el_end) &&
                     library.Find("el_set", lib.el_set) && library.Find("el_get", lib.el_get) &&
                     library.Find("el_gets", lib.el_gets) && library.Find("history_init", lib.history_init) &&
                     library.Find("history_end", lib.history_end) && library.Find("history", lib.history);
  return found ? &lib : nullptr;
}

}  // namespace

const Libedit* OpenLibedit() {
  static const Libedit* lib = Load();
  return lib;
}

}  // namespace orvel::console
