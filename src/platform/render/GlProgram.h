#pragma once
// Builds an OpenGL shader program from its vertex and fragment sources. Throws
// std::runtime_error with the compiler's log when a stage does not compile, or when the program
// does not link. Needs a current OpenGL 3.3 context.

#include <cstdint>

namespace hh {

std::uint32_t linkProgram(const char* vertexSource, const char* fragmentSource);

}  // namespace hh
