/*
 * Decides for each event whether it may go out, from the ad manager's switch and the engine's
 * online state at that moment, and passes it to the current service.
 */
#include "ads/AnalyticsGate.h"

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "services/AnalyticsService.h"

namespace hh {

bool AnalyticsGate::isOpen() {
  AdmobAdsManager* manager = AdmobAdsManager::Instance();
  Engine* engine = Engine::current();
  return manager && engine && manager->Check_Firebase && engine->app().online();
}

void AnalyticsGate::logEvent(const std::string& name) {
  // isOpen is also false without a manager; testing for it first gives that case its debug line,
  // while a closed gate drops the event silently.
  if (!AdmobAdsManager::Instance()) {
    Log::debug("analytics: no ad manager, event '" + name + "' dropped");
    return;
  }
  if (!isOpen()) return;
  if (AnalyticsService* service = AnalyticsService::current()) {
    service->logEvent(name);
  } else {
    Log::debug("analytics: no analytics service, event '" + name + "' dropped");
  }
}

}  // namespace hh
