#include "console/system_library.h"

#include <dlfcn.h>

namespace orvel::console {

SystemLibrary::SystemLibrary(const char* soname) : handle_(dlopen(soname, RTLD_NOW | RTLD_LOCAL)) {
  if (handle_ == nullptr) why_ = dlerror();
}

void* SystemLibrary::Symbol(const char* name) {
  if (handle_ == nullptr) return nullptr;
  void* found = dlsym(handle_, name);
  if (found == nullptr) why_ = dlerror();
  return found;
}

}  // namespace orvel::console
