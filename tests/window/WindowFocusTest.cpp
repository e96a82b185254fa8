// The window's events that send the game to the background and bring it back (no display
// needed: the events are built by hand).

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "app/window/WindowFocus.h"

namespace hh {
namespace {

constexpr Uint32 kOurs = 7;

SDL_Event windowEvent(Uint8 what, Uint32 window = kOurs) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.windowID = window;
  e.window.event = what;
  return e;
}

SDL_Event appEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(WindowFocus, MinimisingOrLosingFocusLeavesAndRestoringOrRegainingItReturns) {
  struct Case {
    const char* name;
    SDL_Event event;
    std::optional<bool> foreground;
  };
  const Case cases[] = {
      {"minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED), false},
      {"focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), false},
      {"restored", windowEvent(SDL_WINDOWEVENT_RESTORED), true},
      {"focus gained", windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), true},
      {"app to the background", appEvent(SDL_APP_WILLENTERBACKGROUND), false},
      {"app to the foreground", appEvent(SDL_APP_DIDENTERFOREGROUND), true},
      // Events that say nothing about being in front of the player: a window being set up
      // shows and hides itself, and another window's events are not ours.
      {"shown", windowEvent(SDL_WINDOWEVENT_SHOWN), std::nullopt},
      {"hidden", windowEvent(SDL_WINDOWEVENT_HIDDEN), std::nullopt},
      {"another window minimised", windowEvent(SDL_WINDOWEVENT_MINIMIZED, 8), std::nullopt},
      {"another window's focus lost", windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, 8), std::nullopt},
      {"moved", windowEvent(SDL_WINDOWEVENT_MOVED), std::nullopt},
      {"resized", windowEvent(SDL_WINDOWEVENT_RESIZED), std::nullopt},
      {"pointer left", windowEvent(SDL_WINDOWEVENT_LEAVE), std::nullopt},
      {"key", appEvent(SDL_KEYDOWN), std::nullopt},
      {"quit", appEvent(SDL_QUIT), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(foregroundChange(c.event, kOurs), c.foreground) << c.name;
  }
}

TEST(WindowFocus, TheWallClockIsTheSystemClock) {
  double now = systemWallClock();
  EXPECT_GT(now, 1.5e9) << "seconds since 1970";
  EXPECT_LE(now, systemWallClock());
}

}  // namespace
}  // namespace hh
