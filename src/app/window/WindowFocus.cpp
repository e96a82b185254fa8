/*
 * Translates SDL events into foreground changes and supplies the wall-clock time.
 */
#include "app/window/WindowFocus.h"

#include <SDL.h>

#include <chrono>

namespace hh {

// True means foreground, false background, and nullopt no change. Application events carry no
// window id, so they are handled before the id check. Minimising can also lose focus, so the same
// answer may come twice.
std::optional<bool> foregroundChange(const SDL_Event& event, std::uint32_t windowId) {
  switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND:
      return false;
    case SDL_APP_DIDENTERFOREGROUND:
      return true;
    case SDL_WINDOWEVENT:
      if (event.window.windowID != windowId) return std::nullopt;
      break;
    default:
      return std::nullopt;
  }
  switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      return false;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return true;
    default:
      return std::nullopt;
  }
}

// Fractional seconds since the system clock's epoch; it can jump when the clock is adjusted.
double systemWallClock() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace hh
