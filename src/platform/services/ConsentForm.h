#pragma once
// A consent form loaded from the consent service. Shown, it stays on screen until the player
// answers it; then the dismissal callback runs on the consent service's callback thread.

#include <functional>
#include <memory>
#include <optional>

#include "services/ConsentTypes.h"

namespace hh {

class ConsentForm {
 public:
  ConsentForm() = default;
  ConsentForm(const ConsentForm&) = delete;
  ConsentForm& operator=(const ConsentForm&) = delete;

  // Puts the form on screen; `dismissed` runs on the callback thread once it is answered (no
  // error), or at once with an error when another form is on screen.
  void show(std::function<void(const std::optional<FormError>&)> dismissed);

 private:
  friend class ConsentService;
  std::weak_ptr<ConsentForm> weakSelf_;
};

}  // namespace hh
