#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context and a Dear ImGui context
// bound to both. One exists at a time. Coordinates are window coordinates (mouse events, the
// layout, ImGui); the drawable may be larger on high-density screens.

#include <string>

#include "render/PixelImage.h"

struct SDL_Window;
struct ImFont;

namespace hh {

class Window {
 public:
  struct Config {
    std::string title = "Herd & Haul";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // for tests and benchmarks that only read pixels back
  };

  // True when a display is there: DISPLAY or WAYLAND_DISPLAY is set (or SDL_VIDEODRIVER names a
  // driver) and SDL's video subsystem starts.
  static bool displayAvailable();

  // Throws std::runtime_error (with SDL's reason) when the window or its context cannot be made.
  explicit Window(const Config& config);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdl() const { return window_; }
  int width() const;
  int height() const;
  int drawableWidth() const;
  int drawableHeight() const;
  bool fullscreen() const;
  void setFullscreen(bool on);

  // Starts an ImGui frame; endFrame() draws ImGui's lists over the scene.
  void beginFrame();
  void endFrame();
  // The frame drawn so far (call before present()).
  PixelImage readPixels() const;
  void present();

  // Large font for screen labels (baked at kLabelPixels), and the settings panel's font.
  ImFont* labelFont() const { return labelFont_; }
  ImFont* panelFont() const { return panelFont_; }
  static constexpr float kLabelPixels = 48;

 private:
  void loadFonts();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  ImFont* labelFont_ = nullptr;
  ImFont* panelFont_ = nullptr;
};

}  // namespace hh
