/*
 * Hands a form to the current consent service as a shared_ptr; if either is gone, it logs an error
 * and never calls the dismissal callback.
 */
#include "services/ConsentForm.h"

#include "core/Log.h"
#include "services/ConsentService.h"

namespace hh {

void ConsentForm::show(std::function<void(const std::optional<FormError>&)> dismissed) {
  ConsentService* service = ConsentService::current();
  std::shared_ptr<ConsentForm> me = weakSelf_.lock();
  if (!service || !me) {
    Log::error("consent: a form cannot be shown without the consent service that made it");
    return;
  }
  service->show(std::move(me), std::move(dismissed));
}

}  // namespace hh
