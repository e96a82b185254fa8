/*
 * Carries the analytics start through three steps: start asks the service for its check,
 * dependenciesChecked records the answer, and wait sets the switch that AnalyticsGate::isOpen
 * reads. Without a service the chain ends in start.
 */
#include "ads/FirebaseHandler.h"

#include "ads/AdmobAdsManager.h"
#include "core/Log.h"
#include "core/TypeBuilder.h"
#include "services/AnalyticsService.h"

namespace hh {

void FirebaseHandler::start() {
  AnalyticsService* service = AnalyticsService::current();
  if (!service) {
    Log::debug("FirebaseHandler: no analytics service; the analytics gate stays closed");
    return;
  }
  // The completion runs on the main thread; the handle guards against this behaviour having
  // been destroyed in the meantime.
  Ref<FirebaseHandler> self(this);
  service->checkAndFixDependencies([self](const std::string& status) {
    if (FirebaseHandler* handler = self.get()) handler->dependenciesChecked(status);
  });
}

void FirebaseHandler::dependenciesChecked(const std::string& status) {
  dependencyStatus = status;
  // Only this exact status schedules wait; any other text is just logged, and dependencyStatus
  // keeps it either way.
  if (status == AnalyticsService::kAvailable) {
    invoke(&FirebaseHandler::wait, 1.0);
  } else {
    Log::debug("FirebaseHandler: analytics dependencies report '" + status + "'");
  }
}

// The service is looked up afresh because a second has passed since the check. The operation is
// also bound by name, and calling it that way skips the check.
void FirebaseHandler::wait() {
  if (AnalyticsService* service = AnalyticsService::current()) {
    service->setCollectionEnabled(true);
  }
  // Set even when no service or manager is found, so true does not prove that the gate is open.
  firebaseInitialized = true;
  if (AdmobAdsManager* manager = AdmobAdsManager::Instance()) {
    manager->Check_Firebase = true;
  } else {
    Log::debug("FirebaseHandler: no ad manager holds the analytics switch");
  }
}

void FirebaseHandler::bind(TypeBuilder<FirebaseHandler>& t) {
  t.field("dependencyStatus", &FirebaseHandler::dependencyStatus);
  t.field("firebaseInitialized", &FirebaseHandler::firebaseInitialized);
  t.op("wait", &FirebaseHandler::wait);
}

}  // namespace hh
