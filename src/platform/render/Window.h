#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core context and a Dear ImGui context
// bound to both. One exists at a time. Coordinates are window coordinates (mouse events, the
// layout, ImGui); the drawable may be larger on high-density screens.

#include <memory>
#include <string>

#include "render/PixelImage.h"

struct SDL_Window;
struct ImFont;

namespace hh {

class ScreenPainter;
class XErrorTrap;

class Window {
 public:
  struct Config {
    std::string title = "Herd & Haul";
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // for tests and benchmarks that only read pixels back
  };

  // Opens SDL's video on the display the environment names: SDL_VIDEODRIVER when it is set,
  // else Wayland for WAYLAND_DISPLAY, then X11 for DISPLAY. Never falls back to an invisible
  // (offscreen or dummy) driver: a display that is named but cannot be reached is a problem.
  // `appId` becomes the windows' class (X11) and app id (Wayland), matching the .desktop file;
  // SDL reads it when its video starts, so it is given here.
  struct Display {
    bool named = false;   // the environment names a display
    bool opened = false;  // SDL's video runs on it
    std::string problem;  // why a named display did not open, for the player
  };
  static Display openDisplay(const std::string& appId = "");
  // openDisplay().opened.
  static bool displayAvailable();

  // Throws std::runtime_error with a message for the player when the window or its OpenGL 3.3
  // context cannot be made: the driver's error, the OpenGL version it offers instead, or the X
  // error it raised (which never aborts the process). openDisplay() must have opened.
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
  // Fills the screen, or goes back to a window of the size it had before.
  void setFullscreen(bool on);
  // Resizes the window (not a fullscreen one's screen), kept inside the display's usable area,
  // and centres it.
  void setSize(int width, int height);
  // The window's icon; an empty picture leaves it as it is.
  void setIcon(const PixelImage& icon);

  // Starts an ImGui frame; endFrame() draws ImGui's lists over the scene (render/ScreenPainter.h).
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
  void createContext();

  std::unique_ptr<XErrorTrap> xErrors_;
  SDL_Window* window_ = nullptr;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // the size before going fullscreen
  void* context_ = nullptr;
  ImFont* labelFont_ = nullptr;
  ImFont* panelFont_ = nullptr;
  std::unique_ptr<ScreenPainter> painter_;
};

}  // namespace hh
