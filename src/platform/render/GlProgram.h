#pragma once
// Builds an OpenGL shader program from its vertex and fragment sources. Throws
// std::runtime_error with the compiler's log when a stage does not compile, or when the program
// does not link. Needs a current OpenGL 3.3 context.

#include <cstdint>

namespace hh {

std::uint32_t linkProgram(const char* vertexSource, const char* fragmentSource);

// The fragment stage that paints each fragment the colour its vertices hand it (`vColour`): the
// particles' and the screen's plain shapes.
inline constexpr const char* kVertexColourFragment = R"(#version 330 core
in vec4 vColour;
out vec4 frag;
void main() { frag = vColour; })";

}  // namespace hh
