/*
 * Plays the game in a window by joining the engine, renderers, sound, input and ads, with an
 * interactive, a walkthrough and a screenshot run loop. Each turn of a loop handles the window's
 * events against a fresh layout, then runs an engine frame, whose render hook calls draw(). The
 * ads kept by the last draw() are the ones that later taps and keys are tested against. The
 * driver's own commands push made-up SDL events into the same queue, so they take the path a
 * player's input takes.
 */
#include "app/window/WindowedGame.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "app/GameApp.h"
#include "app/ShowMe.h"
#include "app/Walkthrough.h"
#include "app/window/AdOverlaySource.h"
#include "app/window/GameIcon.h"
#include "app/window/SettingsSync.h"
#include "app/window/WindowFocus.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/OwnFiles.h"
#include "flow/PlayerSettings.h"
#include "render/AudioMixer.h"
#include "render/ClipLibrary.h"
#include "render/SceneRenderer.h"
#include "render/WidgetRenderer.h"
#include "render/WindowInput.h"
#include "scene/SceneManager.h"
#include "scene/Settings.h"

namespace hh {
namespace {

using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Close to the process's start: static objects are made before main().
const Clock::time_point kStarted = Clock::now();

// Command-line values win over stored ones, and a stored width of 0 or less means there is no
// stored size. Each side is cut down by itself: a stored 2560x1440 on a usable area of 1920x1040
// opens at 1920x1040. If SDL cannot tell the usable area, the stored size is used as it is.
Window::Config windowConfig(const Options& options, Preferences& prefs) {
  Window::Config config;
  config.width = options.width;
  config.height = options.height;
  bool screenshot = !options.screenshot.empty();
  // A screenshot run keeps the size it was asked for, whatever the player chose; so does a
  // run given --size or --fullscreen.
  PlayerSettings stored = PlayerSettings::read(prefs);
  if (!screenshot && !options.sizeSet && stored.width > 0) {
    config.width = stored.width;
    config.height = stored.height;
    // A size chosen on a larger display still opens on this one.
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
        (config.width > usable.w || config.height > usable.h)) {
      Log::error("settings: the stored window size " + std::to_string(config.width) + "x" +
                 std::to_string(config.height) + " does not fit the display; it opens at " +
                 std::to_string(std::min(config.width, usable.w)) + "x" +
                 std::to_string(std::min(config.height, usable.h)));
      config.width = std::min(config.width, usable.w);
      config.height = std::min(config.height, usable.h);
    }
  }
  config.fullscreen = options.fullscreen || (!screenshot && stored.fullscreen);
  // A screenshot run steps a fixed clock, so its frames need not wait for the display.
  config.vsync = !screenshot;
  return config;
}

// The repeat test drops the key-downs sent while a key is held, so holding F11 flips fullscreen
// once.
bool keyDown(const SDL_Event& e, SDL_Keycode key) {
  return e.type == SDL_KEYDOWN && e.key.repeat == 0 && e.key.keysym.sym == key;
}

// Tests contains() first because operator[] on a const json must not be given a missing key.
float number(const json& c, const char* key) {
  if (!c.contains(key) || !c[key].is_number()) {
    throw CommandError(std::string("the command needs a number \"") + key + "\"");
  }
  return c[key].get<float>();
}

std::pair<float, float> point(const json& c, const char* key) {
  if (!c.contains(key) || !c[key].is_array() || c[key].size() != 2 || !c[key][0].is_number() ||
      !c[key][1].is_number()) {
    throw CommandError(std::string("\"") + key + "\" is [x, y] in window pixels");
  }
  return {c[key][0].get<float>(), c[key][1].get<float>()};
}

}  // namespace

// The order matters: the mixer keeps to the clips, and SettingsSync takes the window, the mixer
// and the view scale, so those exist before it. The render hook set here captures this object,
// which is why the destructor has to clear it.
WindowedGame::WindowedGame(GameApp& app, const Options& options)
    : app_(app), options_(options), driver_(app, options.frameDt) {
  window_ = std::make_unique<Window>(windowConfig(options, app.engine().prefs()));
  window_->setIcon(GameIcon::draw(64));
  scene_ = std::make_unique<SceneRenderer>();
  widgets_ = std::make_unique<WidgetRenderer>(window_->labelFont());
  clips_ = std::make_unique<ClipLibrary>();
  clips_->registerLengths();
  mixer_ = std::make_unique<AudioMixer>(*clips_);
  // Without an audio subsystem the mixer is still built but opens no device, and the game goes on.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) mixer_->openDevice();
  input_ = std::make_unique<WindowInput>(app.engine().input());
  showMe_ = std::make_unique<ShowMe>(app);
  settings_ = std::make_unique<SettingsSync>(app.engine().prefs(), *window_, *mixer_, viewScale_,
                                             options.screenshot.empty());
  settings_->apply();
  safeTop_ =
      Settings::global().at("screen.keepBannerClear") == true ? AdOverlay::kBannerHeight : 0.0f;
  setDrawing(true);
  setAdSource(makeAdOverlaySource(app.adNetwork(), app.consent()));
  // Interactive play measures ages on the system clock, so time spent minimised or suspended
  // counts; a screenshot run keeps the fixed clock.
  if (options.screenshot.empty()) app.engine().app().setWallClock(systemWallClock);
  // A screenshot or a walkthrough run follows its script, whatever the desktop's focus does.
  followsFocus_ = options.screenshot.empty() && !options.walkthrough;
  addCommands();
}

// Writes the last log lines while the file is still open, then unhooks draw() so that the engine,
// which outlives this object, cannot call into it.
WindowedGame::~WindowedGame() {
  flushLog();
  if (log_) std::fclose(log_);
  app_.engine().setRenderHook(nullptr);
  mixer_.reset();  // closes the device before the clips go
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The handlers capture this object, which owns the driver that holds them. A CommandError thrown
// in a handler is how it refuses bad arguments.
void WindowedGame::addCommands() {
  driver_.addCommand("screenshot", [this](const json& c) -> json {
    if (!c.contains("file") || !c["file"].is_string()) {
      throw CommandError("\"screenshot\" needs a \"file\"");
    }
    PixelImage image = capture();
    std::string file = c["file"].get<std::string>();
    if (!image.writePng(file)) throw CommandError("cannot write " + file);
    return {{"file", file}, {"width", image.width()}, {"height", image.height()}};
  });
  driver_.addCommand("tap", [this](const json& c) { return tap(c); });
  driver_.addCommand("drag", [this](const json& c) { return drag(c); });
  driver_.addCommand("press", [this](const json& c) { return press(c); });
  driver_.addCommand("pad", [this](const json& c) { return pad(c); });
}

// Rebuilds the one shared layout in place, so node pointers taken from an earlier build must not
// be kept across a call. Sizes are the window's, not the drawable's, to match the coordinates of
// mouse events.
const UiLayout& WindowedGame::refreshLayout() {
  layout_.build(app_.engine(), static_cast<float>(window_->width()),
                static_cast<float>(window_->height()), safeTop_);
  return layout_;
}

// Reads layout_ as it stands, so refreshLayout() has to run first whenever the screen may have
// changed.
void WindowedGame::refreshFocus() {
  input_->focus().setScreen(app_.engine().scenes().activeSceneName());
  input_->focus().refresh(layout_);
}

// Builds into a local layout, leaving the one that input is tested against untouched.
UiLayout WindowedGame::layoutAt(float width, float height) const {
  UiLayout layout;
  layout.build(app_.engine(), width, height, safeTop_);
  return layout;
}

// Draws one whole picture, reached from the engine's render hook or directly from capture(). It
// advances no game time.
void WindowedGame::draw() {
  Engine& engine = app_.engine();
  Uint64 now = SDL_GetPerformanceCounter();
  // Measures from one draw's start to the next. There is nothing to measure from after
  // setDrawing() has zeroed the counter, and a capture is not a frame of play, so neither is
  // noted.
  if (lastDrawn_ && !capturing_) {
    viewScale_.noteFrame(static_cast<double>(now - lastDrawn_) /
                         static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  lastDrawn_ = now;
  // The view first: the driver may draw it while the screen's widgets are laid out.
  scene_->drawView(engine, window_->drawableWidth(), window_->drawableHeight(), viewScale_.scale());
  refreshLayout();
  FocusNavigator& focus = input_->focus();
  refreshFocus();
  shownAds_ = ads_ ? ads_() : std::vector<AdOverlay>{};
  const AdOverlay* ad = fullScreenAd();
  // Keeps the picked choice in range as ads change: with choice 2 picked, an ad offering only two
  // choices brings it back to 0.
  if (!ad || adChoice_ >= ad->choices.size()) adChoice_ = 0;
  window_->beginFrame();
  UiRect focused = focus.focusRect();
  widgets_->draw(layout_, *ImGui::GetBackgroundDrawList(), input_->pointer().held(),
                 focus.visible() ? &focused : nullptr);
  // The -1 means that no choice is highlighted, for want of a full-screen ad or of choices on it.
  widgets_->drawAds(shownAds_, *ImGui::GetForegroundDrawList(),
                    static_cast<float>(window_->width()), static_cast<float>(window_->height()),
                    layout_.scale(), ad && !ad->choices.empty() ? static_cast<int>(adChoice_) : -1);
  if (showMe_->playing()) {
    widgets_->drawNotice(ShowMe::kBanner, "", *ImGui::GetForegroundDrawList(),
                         static_cast<float>(window_->width()),
                         static_cast<float>(window_->height()), layout_.scale(), 40);
  }
  // Polled before the notice is fetched, so this frame shows the opener's latest state.
  opener_->poll(realSeconds());
  if (const DesktopOpener::Notice* notice = linkNotice()) {
    widgets_->drawNotice(notice->headline, notice->detail, *ImGui::GetForegroundDrawList(),
                         static_cast<float>(window_->width()),
                         static_cast<float>(window_->height()), layout_.scale(), 200);
  }
  scene_->showView();
  window_->endFrame();
  // Read before present(), while the picture just finished is still there to be read.
  if (capturing_) captured_ = window_->readPixels();
  window_->present();
  // Counts captures too, as they also pass through here.
  if (framesDrawn_++ == 0) noteFirstFrame();
  mixer_->sync(engine);
  settings_->apply();
}

// Logs two readings of one clock: the time since kStarted, and the raw value.
void WindowedGame::noteFirstFrame() {
  Clock::time_point now = Clock::now();
  char line[128];
  std::snprintf(line, sizeof line,
                "start-up: first frame drawn %.3f s after start (steady clock %.6f s)",
                std::chrono::duration<double>(now - kStarted).count(),
                std::chrono::duration<double>(now.time_since_epoch()).count());
  Log::debug(line);
}

// Without a log file it returns before draining, so the lines stay with Log. Flushing each time
// means a later crash loses none of the lines already written.
void WindowedGame::flushLog() {
  if (!log_) return;
  for (const LogLine& l : Log::drain())
    std::fprintf(log_, "%s%s\n", l.error ? "error: " : "", l.text.c_str());
  std::fflush(log_);
}

// The flag makes draw() read the pixels back and leave the frame out of the view scale's timing.
// The picture is moved out, so captured_ holds nothing of use until the next capture.
PixelImage WindowedGame::capture() {
  capturing_ = true;
  draw();
  capturing_ = false;
  return std::move(captured_);
}

// The pointer leads into shownAds_ and is good only until the next draw() replaces that list. The
// first full-screen ad wins.
const AdOverlay* WindowedGame::fullScreenAd() const {
  for (const AdOverlay& ad : shownAds_) {
    if (ad.kind == AdOverlay::Kind::FullScreen) return &ad;
  }
  return nullptr;
}

// Under a full-screen ad both press and release are kept from the game, but only the press acts. A
// press on a choice runs its action, and one anywhere else counts as a tap on the ad. Mouse motion
// is not taken.
bool WindowedGame::adTakesTap(const SDL_Event& e) {
  if (e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP) return false;
  const AdOverlay* ad = fullScreenAd();
  if (!ad) return false;
  if (e.type != SDL_MOUSEBUTTONDOWN) return true;
  auto x = static_cast<float>(e.button.x), y = static_cast<float>(e.button.y);
  for (std::size_t i = 0; i < ad->choices.size(); ++i) {
    // Must use the same window size and scale as drawAds(), or the tested rectangles would not
    // match the drawn ones.
    UiRect r =
        WidgetRenderer::choiceRect(i, ad->choices.size(), static_cast<float>(window_->width()),
                                   static_cast<float>(window_->height()), layout_.scale());
    if (x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h) {
      if (ad->choices[i].action) ad->choices[i].action();
      return true;
    }
  }
  if (ad->onTap) ad->onTap();
  return true;
}

// An ad without choices fails the first test, since adChoice_ is then 0 and 0 < 0 is false, and so
// gets its onTap instead.
void WindowedGame::chooseOnAd(const AdOverlay& ad) {
  if (adChoice_ < ad.choices.size()) {
    if (ad.choices[adChoice_].action) ad.choices[adChoice_].action();
  } else if (ad.onTap) {
    ad.onTap();
  }
}

// Returns true when the ad used the event, which then goes no further. Keys it has no use for
// return false and pass on to the normal input.
bool WindowedGame::adTakesKey(const SDL_Event& e) {
  const AdOverlay* ad = fullScreenAd();
  bool key = e.type == SDL_KEYDOWN;
  bool pad = e.type == SDL_CONTROLLERBUTTONDOWN;
  if (!ad || (!key && !pad)) return false;
  // The device that did not send the event gets a value matching none of the tests below, so one
  // chain serves both keyboard and pad.
  SDL_Keycode sym = key ? e.key.keysym.sym : SDLK_UNKNOWN;
  int button =
      pad ? static_cast<int>(e.cbutton.button) : static_cast<int>(SDL_CONTROLLER_BUTTON_INVALID);
  std::size_t count = ad->choices.size();
  if (sym == SDLK_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_LEFT) {
    // Adding count first keeps the unsigned index from going below zero: with three choices, left
    // from 0 gives (0 + 3 - 1) % 3 = 2. The test on count avoids a division by zero.
    if (count) adChoice_ = (adChoice_ + count - 1) % count;
  } else if (sym == SDLK_RIGHT || sym == SDLK_TAB || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
    if (count) adChoice_ = (adChoice_ + 1) % count;
  } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_SPACE ||
             button == SDL_CONTROLLER_BUTTON_A) {
    // A held Enter is still swallowed but takes the choice only once; pad presses have no repeat
    // to check.
    if (!key || e.key.repeat == 0) chooseOnAd(*ad);
  } else if (sym == SDLK_ESCAPE || button == SDL_CONTROLLER_BUTTON_B) {
    if (ad->onTap) ad->onTap();
  } else {
    return false;
  }
  return true;
}

// Empties the queue, offering each event to "Show me" first, then to F11 and the ad, and last to
// the game's input. The layout is built once for the whole batch, except when ending "Show me"
// rebuilds it.
void WindowedGame::pumpEvents() {
  // Events meet the screen as it is now, which may have changed since the last frame was drawn.
  refreshLayout();
  refreshFocus();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_QUIT) closed_ = true;
    std::optional<bool> foreground = foregroundChange(e, SDL_GetWindowID(window_->sdl()));
    if (foreground && followsFocus_) app_.engine().setForeground(*foreground);
    // Comes before F11 and the ad, so the key that ends "Show me" does nothing else: F11 then
    // stops the show without flipping fullscreen.
    if (showMe_->playing() && showMeTakes(e)) continue;
    if (keyDown(e, SDLK_F11)) settings_->toggleFullscreen();
    if (adTakesTap(e) || adTakesKey(e)) continue;
    input_->handle(e, layout_);
  }
}

// "Show me" acts before the engine frame, so that frame already plays what it did.
void WindowedGame::frame(double dt) {
  showMe_->tick();
  app_.engine().runFrame(dt);
}

void WindowedGame::setDrawing(bool on) {
  if (on) {
    app_.engine().setRenderHook([this] { draw(); });
  } else {
    app_.engine().setRenderHook(nullptr);
  }
  lastDrawn_ = 0;  // the pause is no frame's cost
}

// Presses end the show, while releases and movement are swallowed without ending it. Other events,
// such as window changes, return false and are handled as usual.
bool WindowedGame::showMeTakes(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_FINGERDOWN:
      showMe_->stop();
      // The shown level's objects are gone: lay out the level that starts again.
      refreshLayout();
      refreshFocus();
      return true;
    case SDL_KEYUP:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
      return true;  // the bot has the controls
    default:
      return false;
  }
}

void WindowedGame::pushPointer(float x, float y, bool down) {
  Uint32 id = SDL_GetWindowID(window_->sdl());
  SDL_WarpMouseInWindow(window_->sdl(), static_cast<int>(x), static_cast<int>(y));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = id;
  motion.motion.x = static_cast<Sint32>(x);
  motion.motion.y = static_cast<Sint32>(y);
  motion.motion.state = down ? SDL_BUTTON_LMASK : 0;
  SDL_PushEvent(&motion);
  SDL_Event button{};
  button.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  button.button.windowID = id;
  button.button.button = SDL_BUTTON_LEFT;
  button.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  button.button.clicks = 1;
  button.button.x = static_cast<Sint32>(x);
  button.button.y = static_cast<Sint32>(y);
  SDL_PushEvent(&button);
}

// A "path" takes precedence over "x" and "y". The release is pushed only after a frame has run, so
// the game sees the pointer held for one frame.
json WindowedGame::tap(const json& c) {
  float x = 0, y = 0;
  if (c.contains("path")) {
    if (!c["path"].is_string()) throw CommandError("\"path\" is a string");
    std::string path = c["path"].get<std::string>();
    GameObject* o = app_.engine().findPath(path);
    if (!o) throw CommandError("no object at path '" + path + "'");
    // Laid out afresh, as the object may have moved or appeared since the last build; the centre
    // is copied out before any frame rebuilds the layout.
    const UiNode* node = refreshLayout().find(*o);
    if (!node) throw CommandError("'" + path + "' is not on screen");
    x = node->rect.centerX();
    y = node->rect.centerY();
  } else {
    x = number(c, "x");
    y = number(c, "y");
  }
  pushPointer(x, y, true);
  pumpEvents();
  driver_.runFrames(1);
  pushPointer(x, y, false);
  pumpEvents();
  driver_.runFrames(1);
  return {{"x", x}, {"y", y}};
}

// Runs N + 2 frames in all: one after the press, N after the move and one after the release, so
// "frames": 10 takes 12.
json WindowedGame::drag(const json& c) {
  auto [x0, y0] = point(c, "from");
  auto [x1, y1] = point(c, "to");
  long frames = c.value("frames", 1L);
  if (frames < 1 || frames > 100000) throw CommandError("\"frames\" lies in 1..100000");
  pushPointer(x0, y0, true);
  pumpEvents();
  driver_.runFrames(1);
  // The pointer jumps to the end in a single motion, with the left button marked as held so that
  // it reads as a drag.
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.windowID = SDL_GetWindowID(window_->sdl());
  motion.motion.x = static_cast<Sint32>(x1);
  motion.motion.y = static_cast<Sint32>(y1);
  motion.motion.state = SDL_BUTTON_LMASK;
  SDL_PushEvent(&motion);
  pumpEvents();
  driver_.runFrames(frames);
  pushPointer(x1, y1, false);
  pumpEvents();
  driver_.runFrames(1);
  return json::object();
}

// Each event is pumped before its frame, so that the frame already sees it. The copies are needed
// because SDL_PushEvent takes a non-const pointer.
void WindowedGame::pushTwoFrames(SDL_Event down, SDL_Event up) {
  SDL_PushEvent(&down);
  pumpEvents();
  driver_.runFrames(1);
  SDL_PushEvent(&up);
  pumpEvents();
  driver_.runFrames(1);
}

// Shift exists only as a modifier on the two events; no press of the Shift key itself is sent. The
// zeroed event has repeat 0 and so counts as a fresh press.
json WindowedGame::press(const json& c) {
  if (!c.contains("key") || !c["key"].is_string()) throw CommandError("\"press\" needs a \"key\"");
  std::string name = c["key"].get<std::string>();
  SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
  if (key == SDLK_UNKNOWN) throw CommandError("no key named '" + name + "'");
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(window_->sdl());
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  e.key.keysym.mod = c.value("shift", false) ? KMOD_LSHIFT : KMOD_NONE;
  SDL_Event up = e;
  up.type = SDL_KEYUP;
  up.key.state = SDL_RELEASED;
  pushTwoFrames(e, up);
  return {{"key", name}};
}

// Unlike key events, SDL's controller events name no window, so there is no window id to fill in.
json WindowedGame::pad(const json& c) {
  if (!c.contains("button") || !c["button"].is_string()) {
    throw CommandError("\"pad\" needs a \"button\"");
  }
  std::string name = c["button"].get<std::string>();
  SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  if (button == SDL_CONTROLLER_BUTTON_INVALID)
    throw CommandError("no pad button named '" + name + "'");
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = static_cast<Uint8>(button);
  e.cbutton.state = SDL_PRESSED;
  SDL_Event up = e;
  up.type = SDL_CONTROLLERBUTTONUP;
  up.cbutton.state = SDL_RELEASED;
  pushTwoFrames(e, up);
  return {{"button", name}};
}

// The log is opened before boot() so that the lines from booting reach it; failing to open it only
// prints a warning. The walkthrough plan is made from the booted engine, and one that is refused
// ends the run with status 64.
int WindowedGame::run() {
  std::string logFile = app_.saveDir() + "/herdhaul.log";
  std::string why;
  log_ = createOwnFile(logFile, why);
  if (!log_) std::cerr << "herdhaul: cannot write the log " << logFile << " (" << why << ")\n";
  app_.boot();
  if (options_.walkthrough) {
    std::string refusal;
    auto plan = WalkthroughPlan::forGame(options_.walkthroughPlan, app_.engine(), refusal);
    if (!plan) {
      std::cerr << "herdhaul: " << refusal << '\n';
      return 64;
    }
    bot_ = std::make_unique<Walkthrough>(app_, std::move(*plan), std::cout);
  }
  // Tested before the bot, so a run with both options ends in a picture, with the bot playing
  // inside runScreenshot().
  if (!options_.screenshot.empty()) return runScreenshot();
  if (bot_) return runWalkthrough();
  return runInteractive();
}

// The run loops ask this after each frame; 0 means carry on, so callers can return any other value
// straight away.
int WindowedGame::fatalStatus() const {
  const auto& fatal = app_.engine().scenes().fatalError();
  if (!fatal) return 0;
  std::cerr << "herdhaul: malformed game data: " << *fatal << '\n';
  return 65;
}

// Parses each text only to check it, then hands the original text to the driver. With exceptions
// off, broken JSON comes back as discarded, and valid JSON such as [1] is refused for not being an
// object. The driver's answer is printed but not examined, so only malformed text or malformed
// game data stops the list.
int WindowedGame::runAutoplay() {
  for (const std::string& text : options_.autoplay) {
    json command = json::parse(text, nullptr, false);
    if (command.is_discarded() || !command.is_object()) {
      std::cerr << "herdhaul: --autoplay wants a JSON command, not '" << text << "'\n";
      return 64;
    }
    std::cout << driver_.answer(text) << '\n' << std::flush;
    if (int status = fatalStatus()) return status;
  }
  return 0;
}

// The 1e-9 in the loop's test absorbs rounding: a clock at 0.9999999999999999 counts as having
// reached 1 s, and no extra frame runs. Closing the window or quitting ends the loop early, and
// the picture is still written.
int WindowedGame::runScreenshot() {
  Engine& engine = app_.engine();
  if (int status = runAutoplay()) return status;
  // At least one frame: --after 0 shows the first frame a player sees.
  do {
    pumpEvents();
    // The bot's return value is not used here, as the clock decides when the picture is taken.
    if (bot_) bot_->tick();
    frame(options_.frameDt);
    flushLog();
    if (int status = fatalStatus()) return status;
  } while (engine.time().unscaledTime + 1e-9 < options_.screenshotAfter && !closed_ &&
           !engine.app().quitRequested());
  // Draws the final state once more without advancing the clock.
  PixelImage image = capture();
  if (!image.writePng(options_.screenshot)) {
    std::cerr << "herdhaul: cannot write the screenshot " << options_.screenshot << '\n';
    return 73;
  }
  return 0;
}

// A stall of 2.5 s yields 0.1 and the remaining 2.4 s are dropped, since the counter moves on to
// now regardless. The first call measures from 0, so the loops make one call beforehand and
// discard it.
double WindowedGame::realFrameSeconds() {
  Uint64 now = SDL_GetPerformanceCounter();
  double dt =
      static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return std::clamp(dt, 0.0, 0.1);
}

double WindowedGame::realSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// linksOpened_ is an index into the game's growing list: at 2 with four addresses, it opens
// entries 2 and 3 and ends at 4, so none is opened twice.
void WindowedGame::openLinks() {
  const auto& urls = app_.engine().app().openedUrls();
  for (; linksOpened_ < urls.size(); ++linksOpened_)
    opener_->open(urls[linksOpened_], realSeconds());
}

// The bot ticks last in the loop's condition, so it does not act once the window is closed or the
// game has quit, and no frame follows the tick that returns false.
int WindowedGame::runWalkthrough() {
  Engine& engine = app_.engine();
  realFrameSeconds();
  while (!closed_ && !engine.app().quitRequested() && bot_->tick()) {
    pumpEvents();
    frame(realFrameSeconds());
    flushLog();
    if (int status = fatalStatus()) return status;
  }
  return bot_->exitStatus();
}

int WindowedGame::runInteractive() {
  Engine& engine = app_.engine();
  if (int status = runAutoplay()) return status;
  // Starts past the addresses opened while booting or by autoplay, so only those opened during
  // play reach the desktop.
  linksOpened_ = engine.app().openedUrls().size();
  realFrameSeconds();
  while (!closed_ && !engine.app().quitRequested()) {
    pumpEvents();
    frame(realFrameSeconds());
    flushLog();
    if (int status = fatalStatus()) return status;
    // Follows the frame, so an address opened in it is handed over in the same turn.
    openLinks();
  }
  return 0;
}

}  // namespace hh
