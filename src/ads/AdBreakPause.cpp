/*
 * Activation starts three separate timers, and none waits for another, so their order rests on the
 * delays alone. Task2 sets AD to tell Chk that a medium banner was asked for, and Chk hides it
 * before Skip swaps the panels. Offline, Skip runs directly and no timer starts.
 */
#include "ads/AdBreakPause.h"

#include "ads/AdmobAdsManager.h"
#include "core/Engine.h"
#include "core/TypeBuilder.h"

namespace hh {

void AdBreakPause::onEnable() {
  if (!engine().app().online()) return Skip();
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->LoadInterstitial();
  startRoutine(afterRealSeconds(2, &AdBreakPause::Task1));
  startRoutine(afterRealSeconds(3, &AdBreakPause::Task2));
  // Keep tIme above 3 so that Task2 runs first: at the default 6, Chk finds AD set and hides the
  // banner about 3 s after it was requested.
  startRoutine(afterRealSeconds(tIme, &AdBreakPause::Chk));
}

Routine AdBreakPause::afterRealSeconds(double seconds, void (AdBreakPause::*step)()) {
  co_await WaitRealSeconds{seconds};
  (this->*step)();
}

void AdBreakPause::onDisable() {
  AD = false;
  if (GameObject* rec = Ad_Rec.get()) rec->setActive(true);
}

void AdBreakPause::Task1() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->ShowInterstitial();
}

void AdBreakPause::Task2() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->ShowMediumBanner();
  // Set even when there is no manager, so Chk does its own null check.
  AD = true;
}

void AdBreakPause::Chk() {
  if (AD) {
    if (AdmobAdsManager* m = AdmobAdsManager::Instance()) m->HideMediumBannerEvent();
  }
  Skip();
}

void AdBreakPause::Skip() {
  setActive(*this, &AdBreakPause::This_P, false);
  setActive(*this, &AdBreakPause::Next_P, true);
}

void AdBreakPause::bind(TypeBuilder<AdBreakPause>& t) {
  t.field("tIme", &AdBreakPause::tIme);
  t.field("This_P", &AdBreakPause::This_P);
  t.field("Next_P", &AdBreakPause::Next_P);
  t.field("AD", &AdBreakPause::AD);
  t.field("Ad_Rec", &AdBreakPause::Ad_Rec);
  t.op("Task1", &AdBreakPause::Task1);
  t.op("Task2", &AdBreakPause::Task2);
  t.op("Chk", &AdBreakPause::Chk);
  t.op("Skip", &AdBreakPause::Skip);
}

}  // namespace hh
