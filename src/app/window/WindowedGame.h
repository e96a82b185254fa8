#pragma once
// The windowed front-end: the same engine, scenes and behaviours as the headless driver, played
// in a window with sound. Every engine frame draws through the engine's render hook (frame
// step 7): the 3D scene, the screen widgets with the keyboard focus, then the ads on top; then
// the stored settings are applied (SettingsSync).
//
// The loop: handle the window's events (pointer, keys, controllers, and minimising, restoring
// and focus changes, which in interactive play send the app to the background and back, so a
// level in play pauses; a screenshot or a walkthrough run follows its script whatever the
// desktop's focus does), run one engine frame
// (which draws), present. Interactive play uses the real frame time (at most 0.1 s a frame) and
// the system clock as the device's wall clock; screenshot runs use the fixed --frame-dt clock,
// so a screenshot after N seconds shows the same game state on every machine (with --after 0,
// the first frame).
//
// Screens keep the banner's band clear when the game's settings say so ("screen.
// keepBannerClear"). A full-screen ad takes the keys and the pad too: left and right (or Tab)
// pick a choice, Enter, Space or A takes it (or closes the ad), Escape or B closes the ad. F11
// flips fullscreen.
//
// run() keeps the debug log in herdhaul.log in the saves folder (echoed on standard error only
// with --verbose), and logs when the first frame was drawn:
//   "start-up: first frame drawn 0.101 s after start (steady clock 1234.567890 s)".
//
// With --walkthrough the bot plays (app/Walkthrough.h) at normal speed, on the real clock; with
// --screenshot as well, it plays on the fixed clock up to the picture.
//
// The driver's commands work here too (autoplay, tests), plus the window's own:
//   screenshot {"file"}                   writes a PNG of the window as it is now
//   tap {"x","y"} or a selector {"path"}  pushes a pointer down and up through the window's
//                                         event queue, one frame apart (at the element's centre
//                                         for a selector)
//   drag {"from":[x,y],"to":[x,y],"frames":N}  pointer down, moved, held N frames, up
//   press {"key", "shift"}                 a key down and up (SDL's key names: "Return",
//                                         "Tab", "Escape", "Up", "Space", "W"), one frame apart
//   pad {"button"}                         a game controller button down and up (SDL's names:
//                                         "a", "b", "start", "dpup", "dpdown", "dpleft", ...)

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessDriver.h"
#include "app/window/DesktopOpener.h"
#include "render/AdOverlay.h"
#include "render/PixelImage.h"
#include "render/UiLayout.h"
#include "render/ViewScale.h"
#include "render/Window.h"

union SDL_Event;

namespace hh {

class AudioMixer;
class ClipLibrary;
class GameApp;
class SceneRenderer;
class SettingsSync;
class ShowMe;
class Walkthrough;
class WidgetRenderer;
class WindowInput;

class WindowedGame {
 public:
  // Opens the window (throws std::runtime_error when it cannot) and hooks rendering into the
  // engine. Does not boot the game.
  WindowedGame(GameApp& app, const Options& options);
  ~WindowedGame();
  WindowedGame(const WindowedGame&) = delete;
  WindowedGame& operator=(const WindowedGame&) = delete;

  // Boots and plays until the window is closed or the game quits; or, with --screenshot, runs
  // the autoplay commands and the clock up to --after seconds, writes the PNG and returns.
  // Returns the process exit status.
  int run();

  // --- building blocks (tests, benchmarks) ---
  // Handles every pending window event.
  void pumpEvents();
  // Runs one engine frame of `dt` seconds, drawing and presenting it.
  void frame(double dt);
  // Whether engine frames draw (on from the start); a benchmark plays up to its measure unseen.
  void setDrawing(bool on);
  // Draws the current state again without running a frame and returns the picture.
  PixelImage capture();
  // Lays the screen out for the current state (what the next drawn frame shows).
  const UiLayout& refreshLayout();
  // Names the screen to the focus and re-reads it from the layout last built.
  void refreshFocus();
  const UiLayout& layout() const { return layout_; }
  // The current state laid out as this game would for a window of `width` x `height`.
  UiLayout layoutAt(float width, float height) const;
  HeadlessDriver& driver() { return driver_; }
  Window& window() { return *window_; }
  AudioMixer& mixer() { return *mixer_; }
  WindowInput& input() { return *input_; }
  SceneRenderer& sceneRenderer() { return *scene_; }
  // The 3D view's resolution (the settings set it each frame they change).
  ViewScale& viewScale() { return viewScale_; }
  // Frames drawn so far.
  long framesDrawn() const { return framesDrawn_; }

  // The pause panel's "Show me" (app/ShowMe.h), played before each frame; while it plays, a
  // banner says so and any key, tap or pad button ends it (and is not passed on).
  ShowMe& showMe() { return *showMe_; }

  // Hands the addresses the game opened since the last call to the desktop's opener; each
  // drawn frame then says on screen how that went (DesktopOpener). Interactive play calls it
  // every frame; screenshot and walkthrough runs never open anything.
  void openLinks();
  // The link notice drawn now, or nullptr.
  const DesktopOpener::Notice* linkNotice() const { return opener_->notice(realSeconds()); }
  // The opener links go to (tests give it another program).
  void setLinkOpener(std::unique_ptr<DesktopOpener> opener) { opener_ = std::move(opener); }

  // Where the ad layer hands over the ads on screen; called once per drawn frame.
  void setAdSource(std::function<std::vector<AdOverlay>()> source) { ads_ = std::move(source); }

 private:
  void draw();
  const AdOverlay* fullScreenAd() const;
  bool adTakesTap(const SDL_Event& event);
  // While "Show me" plays: a key, tap or pad button ends it; every input event is kept from
  // the game.
  bool showMeTakes(const SDL_Event& event);
  bool adTakesKey(const SDL_Event& event);
  void chooseOnAd(const AdOverlay& ad);
  // Writes the log lines gathered since the last call to herdhaul.log.
  void flushLog();
  void noteFirstFrame();
  int runScreenshot();
  // Runs the --autoplay commands, printing each response; an exit status when one fails hard.
  int runAutoplay();
  // 65 (with the message) once the game data turned out malformed, else 0.
  int fatalStatus() const;
  int runInteractive();
  int runWalkthrough();
  // Real seconds since the last call, at most 0.1 (a stalled frame does not jump the game).
  double realFrameSeconds();
  // Seconds on the steady clock, for the link notices.
  static double realSeconds();
  void addCommands();
  nlohmann::json tap(const nlohmann::json& c);
  nlohmann::json drag(const nlohmann::json& c);
  nlohmann::json press(const nlohmann::json& c);
  nlohmann::json pad(const nlohmann::json& c);
  // Pushes `down` and `up` through the window's event queue, a frame after each.
  void pushTwoFrames(SDL_Event down, SDL_Event up);
  void pushPointer(float x, float y, bool down);

  GameApp& app_;
  Options options_;
  HeadlessDriver driver_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<SceneRenderer> scene_;
  std::unique_ptr<WidgetRenderer> widgets_;
  std::unique_ptr<ClipLibrary> clips_;
  std::unique_ptr<AudioMixer> mixer_;
  std::unique_ptr<WindowInput> input_;
  ViewScale viewScale_;
  unsigned long long lastDrawn_ = 0;  // performance counter at the last drawn frame's start
  std::unique_ptr<SettingsSync> settings_;
  std::unique_ptr<Walkthrough> bot_;
  unsigned long long lastCounter_ = 0;
  std::function<std::vector<AdOverlay>()> ads_;
  std::vector<AdOverlay> shownAds_;
  std::unique_ptr<DesktopOpener> opener_ = std::make_unique<DesktopOpener>();
  std::unique_ptr<ShowMe> showMe_;
  std::size_t linksOpened_ = 0;  // the game's opened addresses handed over so far
  std::size_t adChoice_ = 0;     // the full-screen ad's choice the keys would take
  float safeTop_ = 0;
  UiLayout layout_;
  std::FILE* log_ = nullptr;
  bool capturing_ = false;
  PixelImage captured_;
  bool closed_ = false;
  bool followsFocus_ = false;  // the window's focus sends the app to the background
  long framesDrawn_ = 0;
};

}  // namespace hh
