/*
 * Runs a timed ad break on activation: an interstitial at 2 real seconds, a medium rectangle at 3,
 * and at tIme the change from This_P to Next_P. Offline, the change happens at once and no timer
 * starts. The AD flag tells Chk that Task2 has run.
 */
#include "ads/Load_Reward.h"

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

void Load_Reward::onEnable() {
  if (!engine().app().online()) return Skip();
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->LoadInterstitial();
  startRoutine(afterRealSeconds(2, &Load_Reward::Task1));
  startRoutine(afterRealSeconds(3, &Load_Reward::Task2));
  // With tIme at 5, Chk hides the rectangle 2 seconds after Task2 asked for it. Chk hides it only
  // if Task2 ran first.
  startRoutine(afterRealSeconds(tIme, &Load_Reward::Chk));
}

Routine Load_Reward::afterRealSeconds(double seconds, void (Load_Reward::*step)()) {
  co_await WaitRealSeconds{seconds};
  (this->*step)();
}

void Load_Reward::onDisable() {
  // Cleared so that the next activation does not start with the flag of this one.
  AD = false;
  if (GameObject* rec = Ad_Rec.get()) rec->setActive(true);
}

void Load_Reward::Task1() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->ShowInterstitial();
}

void Load_Reward::Task2() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->ShowMediumBanner();
  AD = true;
}

void Load_Reward::Chk() {
  if (AD) {
    if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->HideMediumBannerEvent();
  }
  Skip();
}

void Load_Reward::Skip() {
  setActive(*this, &Load_Reward::This_P, false);
  setActive(*this, &Load_Reward::Next_P, true);
}

void Load_Reward::bind(TypeBuilder<Load_Reward>& t) {
  t.field("tIme", &Load_Reward::tIme);
  t.field("This_P", &Load_Reward::This_P);
  t.field("Next_P", &Load_Reward::Next_P);
  t.field("AD", &Load_Reward::AD);
  t.field("Ad_Rec", &Load_Reward::Ad_Rec);
  t.op("Task1", &Load_Reward::Task1);
  t.op("Task2", &Load_Reward::Task2);
  t.op("Chk", &Load_Reward::Chk);
  t.op("Skip", &Load_Reward::Skip);
}

}  // namespace hh
