#include "console/libedit.h"

#include <dlfcn.h>

namespace orvel::console {

namespace {

// The library's run-time name (Debian's libedit2).
constexpr const char* kLibeditName = "libedit.so.2";

template <typename Function>
bool Find(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(handle, name));
  return function != nullptr;
}

const Libedit* Load() {
  void* handle = dlopen(kLibeditName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  static Libedit lib;
  if (Find(handle, "el_init", lib.el_init) && Find(handle, "el_end", lib.el_end) &&
      Find(handle, "el_set", lib.el_set) && Find(handle, "el_get", lib.el_get) &&
      Find(handle, "el_gets", lib.el_gets) && Find(handle, "history_init", lib.history_init) &&
      Find(handle, "history_end", lib.history_end) && Find(handle, "history", lib.history))
    return &lib;
  dlclose(handle);
  return nullptr;
}

}  // namespace

const Libedit* OpenLibedit() {
  static const Libedit* lib = Load();
  return lib;
}

}  // namespace orvel::console
