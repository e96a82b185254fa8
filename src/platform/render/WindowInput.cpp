/*
 * Routes each SDL event to the pointer, the menu focus, an on-screen button or the input axes. A
 * key or pad press is offered first to a waiting capture, then to the focus while a menu scope is
 * active, and only then to the button its control works. The release follows whoever took the
 * press, even if the screen has changed in between. Held keys, pad buttons and stick values are
 * kept as state, and handling an event ends by recomputing the axes from that state.
 */
#include "render/WindowInput.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <vector>

#include "core/GameObject.h"
#include "core/Input.h"
#include "render/UiLayout.h"
#include "ui/Button.h"

namespace hh {
namespace {

// Which on-screen controls a control of play works, by words in the control's object name
// (lower case), tried in order; the first pressable button on screen whose name holds one of the
// words wins.
struct ControlButtons {
  Control control;
  std::vector<const char*> words;
};
const std::vector<ControlButtons> kControlButtons = {
    {Control::Action, {"action1", "action", "up", "jump", "load", "horn"}},
    {Control::SecondAction, {"action2", "kick", "brake", "down"}},
    {Control::Pause, {"resume", "close", "pause", "back"}},
    {Control::Rescue, {"rescue"}},
};

// Enter also skips what can be skipped (a cut scene), whatever is bound.
const std::vector<const char*> kSkipWords = {"skip"};

// Separates the controls that press on-screen buttons from those, such as Forward or Run, that
// feed the axes instead.
bool worksButtons(Control c) {
  return std::any_of(kControlButtons.begin(), kControlButtons.end(),
                     [c](const ControlButtons& e) { return e.control == c; });
}

std::string lower(std::string s) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The words are the outer loop, so an earlier word on any node beats a later word on an earlier
// node. For Control::Pause, a "CloseButton" wins over a "PauseButton" listed before it, because
// "close" precedes "pause". Returns null when nothing pressable matches.
Button* buttonNamed(const std::vector<const char*>& words, const UiLayout& layout) {
  for (const char* word : words) {
    for (const UiNode& node : layout.nodes()) {
      Button* b = node.object->getComponent<Button>();
      if (b && b->canBePressed() && lower(node.object->name()).find(word) != std::string::npos) {
        return b;
      }
    }
  }
  return nullptr;
}

Button* buttonFor(Control control, const UiLayout& layout) {
  for (const ControlButtons& entry : kControlButtons) {
    if (control == entry.control) return buttonNamed(entry.words, layout);
  }
  return nullptr;
}

// Scales a raw axis value to -1..1 and flattens small deflections to 0. For example 6000 gives
// about 0.18 and becomes 0, while 16384 stays about 0.5. The rest is not rescaled, so output jumps
// from 0 to 0.2 at the edge. The clamp matters for -32768, which divides to slightly below -1.
float deadZone(std::int16_t raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  return std::abs(v) < 0.2f ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

}  // namespace

// The map owns the opened controllers, and one that was unplugged has already been closed and
// erased, so each handle is closed once.
WindowInput::~WindowInput() {
  for (auto& [id, c] : controllers_)
    SDL_GameControllerClose(c);
}

// These names are the keys of keysDown_ and are compared with the bindings, so changing one
// detaches whatever is bound to it. SDLK_c gives 'A' + 2, "C", and SDLK_7 gives "Alpha7".
std::string WindowInput::keyName(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return "Alpha" + std::string(1, static_cast<char>('0' + (key - SDLK_0)));
  }
  switch (key) {
    case SDLK_UP:
      return "Up";
    case SDLK_DOWN:
      return "Down";
    case SDLK_LEFT:
      return "Left";
    case SDLK_RIGHT:
      return "Right";
    case SDLK_SPACE:
      return "Space";
    case SDLK_LCTRL:
      return "LeftControl";
    case SDLK_RCTRL:
      return "RightControl";
    case SDLK_LSHIFT:
      return "LeftShift";
    case SDLK_RSHIFT:
      return "RightShift";
    case SDLK_ESCAPE:
      return "Escape";
    case SDLK_RETURN:
      return "Return";
    case SDLK_TAB:
      return "Tab";
    case SDLK_BACKSPACE:
      return "Backspace";
    default:
      return "";
  }
}

void WindowInput::handle(const SDL_Event& e, const UiLayout& layout) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_KEYDOWN:
    case SDL_CONTROLLERBUTTONDOWN:
      input_.noteInput();  // a stick counts once past its dead zone, through the axes
      break;
    default:
      break;
  }
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Using the mouse hides the focus; the next menu key or pad press calls reveal() to bring it
      // back.
      focus_.setVisible(false);
      if (e.button.button == SDL_BUTTON_LEFT) {
        pointer_.down(layout, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT) {
        pointer_.up(layout, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      pointer_.move(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, layout);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, but for a removed one it is an instance id,
      // so the map is keyed by the instance id taken from the opened controller.
      if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
        controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
      }
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
        SDL_GameControllerClose(it->second);
        controllers_.erase(it);
        // No releases arrive from an unplugged pad, so its held state is dropped here and
        // writeAxes() below brings the axes back. This state is shared by all controllers.
        pad_ = {};
        padHeld_.clear();
        padRun_ = 0;
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      controllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, layout);
      break;
    case SDL_CONTROLLERAXISMOTION:
      controllerAxis(e.caxis.axis, e.caxis.value);
      break;
    default:
      break;
  }
  writeAxes();
}

void WindowInput::key(const SDL_KeyboardEvent& e, const UiLayout& layout) {
  SDL_Keycode sym = e.keysym.sym;
  bool down = e.type == SDL_KEYDOWN;
  std::string name = keyName(sym);
  // A key a settings screen is waiting for is taken by it, and its release with it.
  if (!down && swallowedKeys_.erase(name)) return;
  // Auto-repeats are not new presses, and keys without a name are not recorded. When pressKey()
  // returns true a capture took the key, so it never enters keysDown_ and cannot move an axis.
  if (!name.empty() && e.repeat == 0) {
    if (down) {
      if (input_.pressKey(name, true)) {
        swallowedKeys_.insert(name);
        return;
      }
    } else {
      input_.releaseKey(name);
    }
    keysDown_[name] = down;
  }
  std::optional<Control> control = input_.bindings().controlOf(ControlBindings::Kind::Key, name);
  bool buttons = control && worksButtons(*control);
  // A control held from the driving screen is let go whatever is on screen now.
  if (!down && buttons && actionHeld_.count(*control)) {
    action(*control, false, layout);
    return;
  }
  // navigate() runs before the repeat check, so holding an arrow keeps moving the focus in a menu,
  // while a repeat outside one goes no further.
  if (navigate(sym, down, (e.keysym.mod & KMOD_SHIFT) != 0) || e.repeat != 0) return;
  if (name == "Return") {
    skip(down, layout);
  } else if (buttons) {
    action(*control, down, layout);
  }
}

bool WindowInput::navigate(SDL_Keycode sym, bool down, bool shift) {
  bool pressKey = sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_SPACE;
  // Checked before the menu scope, because the press may have closed its menu and the release must
  // still reach the focus.
  if (pressKey && !down && focus_.release()) return true;  // a press begun in a menu
  if (!focus_.menuScope()) return false;
  using D = FocusNavigator::Direction;
  static const std::map<SDL_Keycode, D> kArrows = {
      {SDLK_UP, D::Up}, {SDLK_DOWN, D::Down}, {SDLK_LEFT, D::Left}, {SDLK_RIGHT, D::Right}};
  if (auto arrow = kArrows.find(sym); arrow != kArrows.end()) {
    // When reveal() returns true the key press is spent on showing the focus, and the focus does
    // not move.
    if (down && !focus_.reveal()) focus_.move(arrow->second);
    return true;
  }
  if (sym == SDLK_TAB) {
    if (down && !focus_.reveal()) focus_.step(shift ? -1 : 1);
    return true;
  }
  if (pressKey) {
    if (down) {
      // Unlike the arrows, this ignores what reveal() returns, so one key press both shows the
      // focus and presses its button.
      focus_.reveal();
      focus_.press();
    }
    return true;
  }
  if (sym == SDLK_ESCAPE) {
    if (down) focus_.back();
    return true;
  }
  return false;
}

// Remembers the button found on the way down and sends the release and click to that same one,
// without searching the layout again. If the press found no button, the release has nothing to do.
void WindowInput::action(Control control, bool down, const UiLayout& layout) {
  if (down) {
    if (Button* b = buttonFor(control, layout)) {
      actionHeld_[control] = b;
      b->press();
    }
    return;
  }
  auto it = actionHeld_.find(control);
  if (it == actionHeld_.end()) return;
  // The reference can be null by now; then there is no click, but the entry is still erased.
  if (Button* b = it->second.get()) {
    b->release();
    b->click();
  }
  actionHeld_.erase(it);
}

void WindowInput::skip(bool down, const UiLayout& layout) {
  if (down) {
    // Assigned even when no skip button is found, so a null here makes the matching release do
    // nothing.
    skipHeld_ = buttonNamed(kSkipWords, layout);
    if (Button* b = skipHeld_.get()) b->press();
    return;
  }
  if (Button* b = skipHeld_.get()) {
    b->release();
    b->click();
  }
  skipHeld_ = nullptr;
}

bool WindowInput::navigatePad(std::uint8_t button, bool down) {
  // As with the keys, a press begun in a menu is finished first, even if the menu has gone.
  if (button == SDL_CONTROLLER_BUTTON_A && !down && focus_.release()) return true;
  if (!focus_.menuScope()) return false;
  using D = FocusNavigator::Direction;
  static const std::map<std::uint8_t, D> kDpad = {{SDL_CONTROLLER_BUTTON_DPAD_UP, D::Up},
                                                  {SDL_CONTROLLER_BUTTON_DPAD_DOWN, D::Down},
                                                  {SDL_CONTROLLER_BUTTON_DPAD_LEFT, D::Left},
                                                  {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, D::Right}};
  if (auto d = kDpad.find(button); d != kDpad.end()) {
    if (down && !focus_.reveal()) focus_.move(d->second);
    return false;  // the d-pad's axes are written all the same
  }
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      if (down) {
        focus_.reveal();
        focus_.press();
      }
      return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
    case SDL_CONTROLLER_BUTTON_BACK:
      if (down) focus_.back();
      return true;
    default:
      return false;
  }
}

void WindowInput::controllerButton(std::uint8_t button, bool down, const UiLayout& layout) {
  const char* sdlName =
      SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  std::string name = sdlName ? sdlName : "";
  // A button taken by a capture is remembered by its SDL number, and its release stops here,
  // before it can click or navigate.
  if (!down && swallowedPad_.erase(button)) return;
  if (down && !name.empty() && input_.offerPadButton(name)) {
    swallowedPad_.insert(button);
    return;
  }
  std::optional<Control> control = input_.bindings().controlOf(ControlBindings::Kind::Pad, name);
  bool buttons = control && worksButtons(*control);
  // Comes before navigatePad() so that a button held while driving is let go even if a menu has
  // opened since.
  if (buttons && !down && actionHeld_.count(*control)) {
    action(*control, false, layout);
    return;
  }
  if (navigatePad(button, down)) return;
  if (buttons) {
    action(*control, down, layout);
  } else if (control) {
    // Only controls outside kControlButtons get here; writeAxes() reads the movement ones and Run.
    padHeld_[*control] = down;
  }
}

void WindowInput::controllerAxis(std::uint8_t axis, std::int16_t value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      pad_.x = deadZone(value);
      break;
    case SDL_CONTROLLER_AXIS_LEFTY:
      // SDL's stick y grows downwards, while the game's vertical axis is positive for Forward,
      // hence the sign change.
      pad_.y = -deadZone(value);
      break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      padRun_ = std::max(0.0f, deadZone(value));
      break;
    default:
      break;
  }
  stickToFocus();
}

// In menus the stick moves the focus one button each time it is pushed past half way.
void WindowInput::stickToFocus() {
  using D = FocusNavigator::Direction;
  int direction = -1;
  if (std::max(std::abs(pad_.x), std::abs(pad_.y)) >= 0.5f) {
    // On an exact diagonal the vertical direction wins: (0.6, 0.6) gives Up.
    bool sideways = std::abs(pad_.x) > std::abs(pad_.y);
    D d = sideways ? (pad_.x > 0 ? D::Right : D::Left) : (pad_.y > 0 ? D::Up : D::Down);
    direction = static_cast<int>(d);
  }
  if (direction == stickDirection_) return;
  // Stored before the menu check, so a stick already pushed when a menu opens does not move the
  // focus until its direction changes.
  stickDirection_ = direction;
  if (direction < 0 || !focus_.menuScope()) return;
  if (!focus_.reveal()) focus_.move(static_cast<D>(direction));
}

void WindowInput::writeAxes() {
  const ControlBindings& bindings = input_.bindings();
  auto keyHeld = [&](Control c) {
    // A control counts as held if any of its slots is down, and two held slots still give 1, not
    // 2.
    for (std::size_t i = 0; i < ControlBindings::kSlots; ++i) {
      const std::string& k = bindings.slot(ControlBindings::Kind::Key, c, i);
      if (!k.empty() && keysDown_[k]) return 1.0f;
    }
    return 0.0f;
  };
  auto padHeld = [&](Control c) { return padHeld_[c] ? 1.0f : 0.0f; };
  // The pad's sum is clamped on its own because it is also written as a separate axis, then added
  // to the keys and clamped again. With Right held on the keyboard and the stick at -0.4,
  // "Horizontal" is 0.6 and "GamepadHorizontal" is -0.4.
  float padH = std::clamp(pad_.x + padHeld(Control::Right) - padHeld(Control::Left), -1.f, 1.f);
  float padV = std::clamp(pad_.y + padHeld(Control::Forward) - padHeld(Control::Back), -1.f, 1.f);
  float padRun = std::max(padRun_, padHeld(Control::Run));
  float h = keyHeld(Control::Right) - keyHeld(Control::Left) + padH;
  float v = keyHeld(Control::Forward) - keyHeld(Control::Back) + padV;
  float run = std::max(keyHeld(Control::Run), padRun);
  const std::pair<const char*, float> axes[] = {{"Horizontal", std::clamp(h, -1.f, 1.f)},
                                                {"Vertical", std::clamp(v, -1.f, 1.f)},
                                                {"run", std::clamp(run, 0.f, 1.f)},
                                                {"GamepadHorizontal", padH},
                                                {"GamepadVertical", padV},
                                                {"GamepadRun", padRun}};
  for (const auto& [name, value] : axes) {
    auto it = written_.find(name);
    // An axis not yet written counts as 0, so resting controls do not overwrite a value set
    // elsewhere.
    float before = it == written_.end() ? 0.0f : it->second;
    if (value == before) continue;
    written_[name] = value;
    input_.setAxis(name, value);
  }
}

}  // namespace hh
