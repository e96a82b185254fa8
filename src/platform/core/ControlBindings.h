#pragma once
// Which keys and pad buttons work each control of play. Every control has two key slots and two
// pad slots; a slot holds an engine key name ("W", "Up", "Space", "LeftControl", ...) or a pad
// button's name as SDL writes it ("a", "dpup", "start", ...), or nothing. No key and no pad
// button is ever on two slots at once: binding one that another slot holds swaps the two
// slots' contents.
//
// The menus keep their own fixed keys (arrows, Tab, Enter, Space, Escape; the d-pad, A, B),
// whatever is bound here.
//
// Kept in the preferences store as strings, one key per slot: "Key<Control>" and
// "Key<Control>2" for the keys, "Pad<Control>" and "Pad<Control>2" for the pad buttons
// ("KeyForward", "PadRescue2"). An absent key means the default; an empty string an empty slot.
// A stored name that is no key (or no pad button), or one that an earlier slot holds already,
// reads as the slot's default (empty if that is taken), with one error line naming the key.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

class Preferences;

enum class Control { Forward, Back, Left, Right, Run, Action, SecondAction, Pause, Rescue };
inline constexpr std::size_t kControlCount = 9;

class ControlBindings {
 public:
  static constexpr std::size_t kSlots = 2;
  enum class Kind { Key, Pad };

  // The game's defaults: WASD and the arrows, Shift runs, Space and Ctrl the actions, Escape
  // pauses, R rescues; the d-pad, the right shoulder runs, A and B (or X), Start (or Back), Y.
  ControlBindings();

  // The control's name as the store and the driver write it ("Forward", "SecondAction").
  static std::string_view name(Control c);
  static std::optional<Control> byName(std::string_view name);
  // The store's key for one slot ("KeyForward", "PadForward2").
  static std::string storeKey(Kind kind, Control c, std::size_t slot);
  // The control as the screens title it ("Forward", "Action 1").
  static std::string_view title(Control c);
  // A slot's content as the screens show it ("Left Ctrl", "D-pad up"; "-" for nothing).
  static std::string shown(Kind kind, std::string_view name);
  // True for the names a slot of that kind may hold (an empty name aside).
  static bool validName(Kind kind, std::string_view name);
  // Every name a slot of that kind may hold, in order.
  static std::vector<std::string> names(Kind kind);

  const std::string& slot(Kind kind, Control c, std::size_t slot) const;
  // True when `name` (a key or a pad button) is in one of the control's slots.
  bool bound(Kind kind, Control c, std::string_view name) const;
  // The control whose slot holds `name`, if any.
  std::optional<Control> controlOf(Kind kind, std::string_view name) const;

  struct Swap {
    Control control;
    std::size_t slot;
  };
  // Puts `name` in the slot. When another slot held it, that slot gets what this one held
  // before, and is returned. A name that is not valid for the kind changes nothing (nullopt).
  std::optional<Swap> assign(Kind kind, Control c, std::size_t slot, const std::string& name);

  static ControlBindings read(const Preferences& prefs);
  // Writes every slot (the whole set in one step: all or nothing); the reason on failure.
  std::optional<std::string> write(Preferences& prefs) const;
  bool operator==(const ControlBindings&) const = default;

 private:
  using Slots = std::array<std::string, kSlots>;
  struct Row {
    Slots keys, pads;
    bool operator==(const Row&) const = default;
  };
  Slots& slots(Kind kind, Control c);
  const Slots& slots(Kind kind, Control c) const;

  std::array<Row, kControlCount> rows_;
};

}  // namespace hh
