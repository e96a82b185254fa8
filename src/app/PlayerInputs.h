#pragma once
// The walkthrough bot's hands: what a player can do and nothing more. It finds screen buttons
// by what they are bound to, taps, presses and releases them as a finger would (only while they
// are on screen and interactable), and holds the stick's axes. It never moves an object or
// writes a key. Whatever it holds it can let go of at once.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/Handle.h"

namespace hh {

class Button;
class Engine;

class PlayerInputs {
 public:
  explicit PlayerInputs(Engine& engine) : engine_(engine) {}

  // The first button on screen (active in the hierarchy, scene order) with a binding that calls
  // `call` ("Type.op"), with `arg` unless it is null, on an object `on` unless it is null (a
  // binding found by type at tap time matches any `on`). With `pressable`, only an interactable
  // one. nullptr when there is none.
  Button* find(std::string_view call, const nlohmann::json& arg = nullptr,
               const GameObject* on = nullptr, bool pressable = true) const;

  // Presses and releases the button and runs its click bindings, as a tap does; false (and
  // nothing happens) when it is not on screen or not interactable.
  bool tap(Button& button);
  // Holds the button down or lets it go; repeated calls with the same state do nothing.
  void hold(Button& button, bool down);
  bool holding(const Button& button) const;
  // The stick: "Horizontal" and "Vertical" axes, each -1..1, held until changed.
  void stick(float horizontal, float vertical);
  // Holds a keyboard key down ("W", "Space", ...) or lets it go.
  void key(const std::string& name, bool down);
  // Forgets held buttons that left the screen (releasing them, as a finger slides off).
  void sync();
  // Releases every held button and key and centres the stick.
  void letGo();

 private:
  // Every button in scene order, gathered again only when the hierarchy changes: the bot
  // looks at the screen every frame, and walking a level's tree each time cost more than
  // playing the level.
  const std::vector<Ref<Button>>& buttons() const;
  // The buttons bound as a query asks, in scene order, whether on screen or not: bindings
  // change only with the hierarchy, so each query walks them once per change of it.
  struct Query {
    std::string call;
    nlohmann::json arg;
    const GameObject* on;
    std::vector<Ref<Button>> bound;
  };
  const std::vector<Ref<Button>>& boundAs(std::string_view call, const nlohmann::json& arg,
                                          const GameObject* on) const;

  Engine& engine_;
  mutable std::vector<Ref<Button>> buttons_;
  mutable std::uint64_t buttonsVersion_ = ~std::uint64_t{0};
  mutable std::vector<Query> queries_;  // of buttonsVersion_
  std::vector<Ref<Button>> held_;
  std::set<std::string> keys_;
  float horizontal_ = 0, vertical_ = 0;
};

}  // namespace hh
