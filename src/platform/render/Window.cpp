/*
 * Opens the SDL window with an OpenGL 3.3 core context, sets up Dear ImGui on it and carries each
 * frame to the display. openDisplay() can first find a video driver that works; the constructor
 * then makes the window, context, ImGui backends, painter and fonts, each needing the ones before.
 * A frame runs beginFrame(), the drawing, endFrame(), then present(); readPixels() belongs between
 * the last two. Failures while starting become exceptions whose text combines SDL's error with
 * what the X server reported.
 */
#include "render/Window.h"

#include <GL/gl.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "render/ScreenPainter.h"
#include "render/XErrorTrap.h"

namespace hh {
namespace {

// A variable that is set but empty counts as not set.
bool envSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// A system font for the labels; ImGui's own bitmap font when none is found.
const char* findFont() {
  static const char* kFonts[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
      "/usr/share/fonts/truetype/freefont/FreeSansBold.ttf",
  };
  for (const char* f : kFonts) {
    std::error_code ec;
    // The overload with an error code is used so that an unreadable directory counts as not found
    // instead of throwing.
    if (std::filesystem::exists(f, ec)) return f;
  }
  return nullptr;
}

// The display the environment names, for messages: DISPLAY=":1".
std::string namedDisplay(const char* driver) {
  // The variable must be set, since a null from getenv can't be appended; openDisplay() only lists
  // a driver after envSet() has confirmed its variable.
  const char* variable = std::string(driver) == "wayland" ? "WAYLAND_DISPLAY" : "DISPLAY";
  return std::string(variable) + "=\"" + std::getenv(variable) + "\"";
}

// SDL reads these attributes when a window or context is created, so they must be set before
// either.
void setCoreProfile() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // The window's own picture has no depth or stencil buffer: the scene is drawn offscreen with
  // its own (render/SceneRenderer.h) and copied in, then the screen's widgets are drawn over
  // it, which a software renderer does fastest on a plain colour picture.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// What the driver offers when it has no 3.3 core context: the version of a plain context, or
// "" when there is none at all.
std::string offeredVersion(SDL_Window* window) {
  SDL_GL_ResetAttributes();
  SDL_GLContext plain = SDL_GL_CreateContext(window);
  std::string version;
  if (plain) {
    // SDL makes a new context current, which glGetString() needs; it may still return null, and
    // the version then stays empty.
    if (const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION))) version = v;
    SDL_GL_DeleteContext(plain);
  }
  // The reset above cleared the attributes for later contexts too, so they are put back.
  setCoreProfile();
  return version;
}

}  // namespace

Window::Display Window::openDisplay(const std::string& appId) {
  if (!appId.empty()) {  // unless the player set them
    setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
  }
  Display display;
  std::vector<const char*> drivers;
  // A driver the player names is the only one tried. Otherwise Wayland comes before X11, and only
  // those whose variable is set are tried. An empty list leaves `named` and `opened` false and
  // `problem` empty, which tells a missing display from a broken one.
  if (envSet("SDL_VIDEODRIVER")) {
    drivers.push_back(nullptr);  // SDL's own choice from the variable
  } else {
    if (envSet("WAYLAND_DISPLAY")) drivers.push_back("wayland");
    if (envSet("DISPLAY")) drivers.push_back("x11");
  }
  display.named = !drivers.empty();
  for (const char* driver : drivers) {
    if (driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      // Video stays initialised on success, and the driver hint stays set, so a Window made
      // afterwards uses the driver found here. Problems of drivers tried earlier are dropped.
      display.opened = true;
      display.problem.clear();
      return display;
    }
    std::string where = driver ? namedDisplay(driver)
                               : std::string("SDL_VIDEODRIVER=") + std::getenv("SDL_VIDEODRIVER");
    if (!display.problem.empty()) display.problem += "; ";
    display.problem += "the display " + where + " cannot be opened (" + SDL_GetError() + ")";
  }
  return display;
}

bool Window::displayAvailable() {
  return openDisplay().opened;
}

// The error trap is created before any SDL call here, so that X errors raised while the window is
// made can be added to the message.
Window::Window(const Config& config) : xErrors_(std::make_unique<XErrorTrap>()) {
  SDL_SetHint(SDL_HINT_APP_NAME, config.title.c_str());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    throw std::runtime_error(std::string("no video: ") + SDL_GetError());
  }
  setCoreProfile();
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (config.hidden) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config.width, config.height, flags);
  if (!window_) {
    std::string why = SDL_GetError();
    if (std::string x = xErrors_->firstError(); !x.empty()) why += "; the X server said: " + x;
    throw std::runtime_error("the display offers no OpenGL window (" + why + ")");
  }
  windowedWidth_ = config.width;
  windowedHeight_ = config.height;
  createContext();
  // The swap interval applies to the current context, so it can only be set once createContext()
  // has succeeded.
  SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Without a file name ImGui neither loads nor saves its window layout on disk.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  // Lines from triangles in plain colour, not from the atlas's baked lines: the screen painter
  // draws plain triangles without a texture lookup.
  ImGui::GetStyle().AntiAliasedLinesUseTex = false;
  ImGui_ImplSDL2_InitForOpenGL(window_, context_);
  ImGui_ImplOpenGL3_Init("#version 330 core");
  painter_ = std::make_unique<ScreenPainter>();
  loadFonts();
}

void Window::createContext() {
  context_ = SDL_GL_CreateContext(window_);
  if (context_) return;
  // Read before offeredVersion(), whose own attempt at a context can overwrite SDL's error text.
  std::string why = SDL_GetError();
  if (std::string x = xErrors_->firstError(); !x.empty()) why += "; the X server said: " + x;
  std::string offered = offeredVersion(window_);
  // The destructor doesn't run when the constructor throws, so the window is destroyed here.
  // offeredVersion() still needs it, so it comes first.
  SDL_DestroyWindow(window_);
  if (!offered.empty()) {
    throw std::runtime_error("the graphics driver offers OpenGL " + offered +
                             ", and Herd & Haul needs OpenGL 3.3 (" + why + ")");
  }
  throw std::runtime_error("the graphics driver cannot make an OpenGL context (" + why + ")");
}

Window::~Window() {
  // Teardown reverses construction: the painter and ImGui's OpenGL backend go while the context
  // still exists, and the context before its window.
  painter_.reset();
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
}

void Window::loadFonts() {
  ImGuiIO& io = ImGui::GetIO();
  const char* file = findFont();
  if (file) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    panelFont_ = io.Fonts->AddFontFromFileTTF(file, 22, &cfg);
    labelFont_ = io.Fonts->AddFontFromFileTTF(file, kLabelPixels, &cfg);
  }
  // If either size fails to load, both fall back together. Clear() also frees a font that did
  // load, so both pointers must be replaced.
  if (!panelFont_ || !labelFont_) {
    io.Fonts->Clear();
    panelFont_ = labelFont_ = io.Fonts->AddFontDefault();
  }
  io.FontDefault = panelFont_;
}

int Window::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h;
}

// Real pixels, unlike width() and height(), which use the desktop's units: on a high-density
// display a 1280 wide window may have 2560 here.
int Window::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int Window::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::setFullscreen(bool on) {
  // Returning early also protects the remembered size: asking for fullscreen twice would otherwise
  // store the screen's size as the windowed one.
  if (on == fullscreen()) return;
  if (on) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Back in a window, some window managers leave it at the screen's size (the picture, drawn
  // for the window's size, then shows cropped): the size it had before is set again.
  if (!on && windowedWidth_ > 0) setSize(windowedWidth_, windowedHeight_);
}

void Window::setSize(int width, int height) {
  SDL_Rect usable{};
  int index = SDL_GetWindowDisplayIndex(window_);
  // Keeps the window within the area that panels leave free: 1080 high becomes 1040 where only
  // 1040 is usable. When the display can't be queried the size is used as asked.
  if (index >= 0 && SDL_GetDisplayUsableBounds(index, &usable) == 0) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void Window::setIcon(const PixelImage& icon) {
  if (icon.empty()) return;
  auto* pixels = const_cast<PixelImage&>(icon).data();
  // The surface borrows the icon's pixels without copying or changing them; the cast is there
  // because SDL takes a non-const pointer. The row length is width times 4 bytes.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels, icon.width(), icon.height(), 32, icon.width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

void Window::beginFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

// ImGui only builds the draw data here; the painter puts it into the back buffer, and nothing is
// visible before present().
void Window::endFrame() {
  ImGui::Render();
  painter_->draw(*ImGui::GetDrawData());
}

PixelImage Window::readPixels() const {
  int w = drawableWidth(), h = drawableHeight();
  PixelImage image(w, h);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads the back buffer, so call it before present(): its contents are undefined after a swap.
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.data());
  // OpenGL returns the bottom row first. Alpha is then set to 255 because blending can leave other
  // values in it, which would make a saved picture partly transparent.
  image.flipRows();
  for (int i = 0; i < w * h; ++i)
    image.data()[i].a = 255;
  return image;
}

// With vertical sync on, the swap may wait for the display, so time spent here is not drawing
// cost.
void Window::present() {
  SDL_GL_SwapWindow(window_);
}

}  // namespace hh
