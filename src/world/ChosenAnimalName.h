#pragma once
// Keeps the chosen animal name in the string key "Name": `chk` writes `Name_Of_Animal` there
// on the first frame and again every 0.3 seconds; `Name_Get` (an on-screen choice) changes the
// name written.

#include <string>

#include "core/Behaviour.h"

namespace hh {

class ChosenAnimalName : public Behaviour {
 public:
  std::string Name_Of_Animal;

  void start() override;

  void Name_Get(const std::string& n);
  void chk();

  static void bind(TypeBuilder<ChosenAnimalName>& t);
};

}  // namespace hh
