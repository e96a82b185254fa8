#pragma once
// What the window's events say about the app being in front of the player: minimising or losing
// the input focus sends it to the background; restoring or regaining the focus brings it back.
// The windowed game hands each change to Engine::setForeground, which tells the behaviours (the
// ad manager shows its app-open ad on the return).

#include <cstdint>
#include <optional>

union SDL_Event;

namespace hh {

// False for an event of the window `windowId` (or of the whole app) that sends the app to the
// background, true for one that brings it back, nothing for every other event. Showing and
// hiding, which a window does while it is set up, say nothing.
std::optional<bool> foregroundChange(const SDL_Event& event, std::uint32_t windowId);

// Seconds since the epoch on the system's clock: the interactive window's wall clock.
double systemWallClock();

}  // namespace hh
