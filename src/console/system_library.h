// A system library opened with dlopen, by its run-time name, when a run
// first needs it; its functions found by name into pointers of their own
// types. The program then never maps a library that a run does not use.
#pragma once

#include <string>

namespace orvel::console {

class SystemLibrary {
 public:
  // Opens the library (for example "libpng16.so.16"); Open() tells whether
  // it could be.
  explicit SystemLibrary(const char* soname);
  bool Open() const { return handle_ != nullptr; }
  // Why it could not be opened, or a function not found.
  const std::string& Why() const { return why_; }

  // Finds `name` into `function`; false (and Why()) when it is not there.
  template <typename Function>
  bool Find(const char* name, Function& function) {
    function = reinterpret_cast<Function>(Symbol(name));
    return function != nullptr;
  }

 private:
  void* Symbol(const char* name);

  void* handle_ = nullptr;
  std::string why_;
};

}  // namespace orvel::console
