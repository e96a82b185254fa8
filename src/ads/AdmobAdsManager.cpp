#include "ads/AdmobAdsManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/TypeBuilder.h"

namespace hh {

Ref<AdmobAdsManager> AdmobAdsManager::instance_;

AdmobAdsManager* AdmobAdsManager::Instance() {
  return instance_.get();
}

void AdmobAdsManager::awake() {
  if (AdmobAdsManager* existing = Instance(); existing && existing != this) {
    Log::debug("GG >> a second ad manager was created on '" + gameObject().name() +
               "'; it removes itself and the first one stays");
    engine().destroy(gameObject());
    return;
  }
  instance_ = this;
  engine().keepAcrossLoads(gameObject());
  Btn_Internet();
}

void AdmobAdsManager::onDestroy() {
  if (Instance() == this) instance_ = nullptr;
}

void AdmobAdsManager::Btn_Internet() {
  Internet = engine().app().online();
  Log::debug(Internet ? "Internet == Yes" : "Internet == No");
  invoke("Btn_Internet", 1.0);
}

void AdmobAdsManager::bind(TypeBuilder<AdmobAdsManager>& t) {
  t.field("Internet", &AdmobAdsManager::Internet);
  t.field("Check_Firebase", &AdmobAdsManager::Check_Firebase);
  t.op("Btn_Internet", &AdmobAdsManager::Btn_Internet);
}

}  // namespace hh
