#pragma once
// A parameter-based animator: boolean parameters and triggers. A trigger stays set until it is
// reset or consumed by a transition (consumeTrigger).

#include <map>
#include <set>
#include <string>

#include "core/Component.h"

namespace hh {

class Animator : public Component {
 public:
  void setBool(const std::string& name, bool value) { bools_[name] = value; }
  bool getBool(const std::string& name) const;
  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name) { triggers_.erase(name); }
  // True (and clears it) when the trigger was set.
  bool consumeTrigger(const std::string& name) { return triggers_.erase(name) > 0; }
  bool triggerSet(const std::string& name) const { return triggers_.contains(name); }
  // How many times each trigger was ever set, for tests and the driver.
  int triggerCount(const std::string& name) const;

  const std::map<std::string, bool>& bools() const { return bools_; }
  const std::set<std::string>& triggers() const { return triggers_; }

  static void bind(TypeBuilder<Animator>& t);

 private:
  std::map<std::string, bool> bools_;
  std::set<std::string> triggers_;
  std::map<std::string, int> fired_;
};

}  // namespace hh
