/*
 * Shows either a privacy panel or a fading image, depending on the stored acceptance flag.
 * Accepting, or finding the flag already set, leads into On_AgreeButton, which starts two
 * independent timers: one for the scene change and one for the first fade. From there each step
 * triggers the Animator on `startimage` and schedules its successor. A step that finds no Animator
 * ends the fades but leaves the scene change pending.
 */
#include "flow/StartImagecontroller.h"

#include "core/Engine.h"
#include "core/TypeBuilder.h"
#include "flow/ExternalPage.h"
#include "flow/ProgressKeys.h"
#include "scene/Animator.h"
#include "scene/SceneManager.h"
#include "ui/Image.h"

namespace hh {

// Caches the Animator after the first successful lookup. Callers must handle null, which comes
// back while `startimage` is unset or has no Animator.
Animator* StartImagecontroller::anim() {
  if (!Anim) {
    if (GameObject* image = startimage.get()) Anim = image->getComponent<Animator>();
  }
  return Anim.get();
}

void StartImagecontroller::onEnable() {
  if (engine().prefs().getInt(keys::kPrivacyAccepted) != 0) {
    // Takes the same path as the button, which writes the flag again as 1 and starts both timers.
    On_AgreeButton();
    return;
  }
  setActive(*this, &StartImagecontroller::PrivacyObj, true);
  setActive(*this, &StartImagecontroller::startimage, false);
}

void StartImagecontroller::On_AgreeButton() {
  engine().prefs().setInt(keys::kPrivacyAccepted, 1);
  setActive(*this, &StartImagecontroller::PrivacyObj, false);
  setActive(*this, &StartImagecontroller::startimage, true);
  // Placed before the Animator check so that leaving this scene never depends on the animation.
  invoke(&StartImagecontroller::Call, Val);
  if (Animator* a = anim()) {
    a->setTrigger("fadeout");
    invoke(&StartImagecontroller::Companyimagefadein, 6);
  }
}

void StartImagecontroller::On_PrivacyButton() {
  ExternalPage::open("privacy");
}

void StartImagecontroller::Call() {
  engine().scenes().loadScene(ValN);
}

void StartImagecontroller::Companyimagefadein() {
  if (Animator* a = anim()) {
    a->setTrigger("fadein");
    invoke(&StartImagecontroller::Load_gameimage, 4);
  }
}

void StartImagecontroller::Load_gameimage() {
  if (!Img) {
    if (GameObject* image = startimage.get()) Img = image->getComponent<Image>();
  }
  // The sprite changes between the "fadein" of the step before and the "fadeout" below.
  if (Image* img = Img.get()) img->sprite = GameImg;
  if (Animator* a = anim()) {
    a->setTrigger("fadeout");
    invoke(&StartImagecontroller::Gameimagefadein, 10);
  }
}

void StartImagecontroller::Gameimagefadein() {
  if (Animator* a = anim()) a->setTrigger("fadein");
}

void StartImagecontroller::bind(TypeBuilder<StartImagecontroller>& t) {
  t.field("startimage", &StartImagecontroller::startimage);
  t.field("PrivacyObj", &StartImagecontroller::PrivacyObj);
  t.field("AccImg", &StartImagecontroller::AccImg);
  t.field("GameImg", &StartImagecontroller::GameImg);
  t.field("Val", &StartImagecontroller::Val);
  t.field("ValN", &StartImagecontroller::ValN);
  t.op("On_AgreeButton", &StartImagecontroller::On_AgreeButton);
  t.op("On_PrivacyButton", &StartImagecontroller::On_PrivacyButton);
  t.op("Call", &StartImagecontroller::Call);
  t.op("Companyimagefadein", &StartImagecontroller::Companyimagefadein);
  t.op("Load_gameimage", &StartImagecontroller::Load_gameimage);
  t.op("Gameimagefadein", &StartImagecontroller::Gameimagefadein);
}

}  // namespace hh
