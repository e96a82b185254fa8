#pragma once
// A hint shown once per install: `delay` seconds after the level starts, when the level in play
// has a zone tagged one of `zoneTags` (a hitch or parking bay), `hint` shows for `seconds` and
// `seenKey` is written 1, so later levels do not show it again.

#include <string>
#include <vector>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class FirstTimeHint : public Behaviour {
 public:
  ObjectRef hint;
  std::string seenKey = "ReverseHintSeen";
  std::vector<std::string> zoneTags = {"Anim", "parking"};
  float delay = 4.5f;
  float seconds = 6;

  void start() override;
  void Check();
  void Hide();

  static void bind(TypeBuilder<FirstTimeHint>& t);
};

}  // namespace hh
