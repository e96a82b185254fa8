/*
 * Stops the program with a located message on standard error, and turns mangled C++ type names
 * into readable ones.
 */
#include "core/Check.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace hh {

void programmerError(std::string_view fix, const char* file, int line) {
  std::string text =
      "programmer error: " + std::string(fix) + " (" + file + ":" + std::to_string(line) + ")\n";
  std::fputs(text.c_str(), stderr);
  std::fflush(stderr);
  std::abort();
}

std::string demangledName(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the buffer has to go back through
  // std::free.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

}  // namespace hh
