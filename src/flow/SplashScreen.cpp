/*
 * Holds the opening images back until a stored flag says the policy was accepted, then runs them
 * as a chain of delayed calls. The button and a later launch share one entry, On_AgreeButton. Each
 * fade step schedules the next, while the scene change runs on its own delay beside them. The game
 * image is due 6 + 4 = 10 s after acceptance, so `Val` decides how much of the chain is seen.
 */
#include "flow/SplashScreen.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ExternalPage.h"
#include "flow/ProgressKeys.h"
#include "scene/Animator.h"
#include "scene/SceneManager.h"
#include "ui/Image.h"

namespace hh {

// Looks the Animator up on first use and keeps it. If the object or component is missing it
// returns null, and the next call tries again.
Animator* SplashScreen::anim() {
  if (!Anim) {
    if (GameObject* image = startimage.get()) Anim = image->getComponent<Animator>();
  }
  return Anim.get();
}

void SplashScreen::onEnable() {
  if (engine().prefs().getInt(keys::kPrivacyAccepted) != 0) {
    On_AgreeButton();
    return;
  }
  setActive(*this, &SplashScreen::PrivacyObj, true);
  setActive(*this, &SplashScreen::startimage, false);
}

void SplashScreen::On_AgreeButton() {
  engine().prefs().setInt(keys::kPrivacyAccepted, 1);
  setActive(*this, &SplashScreen::PrivacyObj, false);
  setActive(*this, &SplashScreen::startimage, true);
  // Scheduled outside the Animator check, so the next scene loads even when no Animator is found.
  invoke(&SplashScreen::Call, Val);
  if (Animator* a = anim()) {
    a->setTrigger("fadeout");
    invoke(&SplashScreen::Companyimagefadein, 6);
  }
}

void SplashScreen::On_PrivacyButton() {
  ExternalPage::open("privacy");
}

void SplashScreen::Call() {
  engine().scenes().loadScene(ValN);
}

void SplashScreen::Companyimagefadein() {
  if (Animator* a = anim()) {
    a->setTrigger("fadein");
    invoke(&SplashScreen::Load_gameimage, 4);
  }
}

void SplashScreen::Load_gameimage() {
  if (!Img) {
    if (GameObject* image = startimage.get()) Img = image->getComponent<Image>();
  }
  // Without an Image the sprite swap is skipped, but the fades go on.
  if (Image* img = Img.get()) img->sprite = GameImg;
  if (Animator* a = anim()) {
    a->setTrigger("fadeout");
    invoke(&SplashScreen::Gameimagefadein, 10);
  }
}

void SplashScreen::Gameimagefadein() {
  if (Animator* a = anim()) a->setTrigger("fadein");
}

void SplashScreen::bind(TypeBuilder<SplashScreen>& t) {
  t.field("startimage", &SplashScreen::startimage);
  t.field("PrivacyObj", &SplashScreen::PrivacyObj);
  t.field("AccImg", &SplashScreen::AccImg);
  t.field("GameImg", &SplashScreen::GameImg);
  t.field("Val", &SplashScreen::Val);
  t.field("ValN", &SplashScreen::ValN);
  t.op("On_AgreeButton", &SplashScreen::On_AgreeButton);
  t.op("On_PrivacyButton", &SplashScreen::On_PrivacyButton);
  t.op("Call", &SplashScreen::Call);
  t.op("Companyimagefadein", &SplashScreen::Companyimagefadein);
  t.op("Load_gameimage", &SplashScreen::Load_gameimage);
  t.op("Gameimagefadein", &SplashScreen::Gameimagefadein);
}

}  // namespace hh
