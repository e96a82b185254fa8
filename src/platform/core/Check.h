#pragma once
// Programmer errors: mistakes in the game's C++ code that no data, save or player can cause (a
// type used but never registered, a delayed call by member that is not bound, a type registered
// twice). They stop the program in every build, release included, with a message that says what
// to change; unlike assert, the check does not vanish when NDEBUG is set.
//
//   HH_CHECK(info, "the type " + name + " is not registered. Add it to registerGameTypes()");
//
// Bad input (a malformed scene, a damaged save, a nonsense driver command) is never a programmer
// error: it gets a clear log line and a safe outcome instead.

#include <string>
#include <string_view>

namespace hh {

// Writes "programmer error: <fix> (<file>:<line>)" to standard error and aborts.
[[noreturn]] void programmerError(std::string_view fix, const char* file, int line);

// Demangled name of a C++ type, for messages ("hh::Probe", "void (hh::Probe::*)()").
std::string demangledName(const char* mangled);

}  // namespace hh

// Stops with `fix` (anything a std::string_view can be made from) unless `condition` holds. The
// message is only built when the check fails.
#define HH_CHECK(condition, fix)                        \
  do {                                                  \
    if (!(condition)) {                                 \
      ::hh::programmerError((fix), __FILE__, __LINE__); \
    }                                                   \
  } while (false)
