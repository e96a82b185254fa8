/*
 * Compiles a vertex and a fragment shader and links them into one program, whose name the caller
 * then owns. Every failure ends in an exception, and the objects created up to that point are
 * deleted before it leaves.
 */
#include "render/GlProgram.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <stdexcept>
#include <string>

namespace hh {
namespace {

GLuint compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    // The log is cut to 1023 characters and its terminating zero.
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    glDeleteShader(s);
    throw std::runtime_error(std::string("a shader does not compile: ") + log);
  }
  return s;
}

}  // namespace

std::uint32_t linkProgram(const char* vertexSource, const char* fragmentSource) {
  GLuint v = compile(GL_VERTEX_SHADER, vertexSource);
  GLuint f = 0;
  try {
    f = compile(GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(v);
    throw;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // A linked program no longer needs its shaders; OpenGL frees them once the program goes too.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p);
    throw std::runtime_error("a shader program does not link");
  }
  return p;
}

}  // namespace hh
