#pragma once
// Starts the analytics service and opens the analytics gate: on its first frame it asks the
// service to check its dependencies; when that reports "available", `wait` runs 1 second of
// scaled time later, enables collection and turns the ad manager's `Check_Firebase` on. Any
// other status leaves the gate closed for the whole process.

#include <string>

#include "core/Behaviour.h"

namespace hh {

class FirebaseHandler : public Behaviour {
 public:
  std::string dependencyStatus;  // the status the dependency check reported last
  bool firebaseInitialized = false;

  void start() override;
  void wait();

  static void bind(TypeBuilder<FirebaseHandler>& t);

 private:
  void dependenciesChecked(const std::string& status);
};

}  // namespace hh
