#pragma once
// The first screen. Until the privacy policy is accepted ("PP" reads 0) it shows the privacy
// panel and waits; from then on it goes straight to the image sequence, and `Val` seconds after
// acceptance it loads build index `ValN`. The sequence: "fadeout" at once, "fadein" 6 s later,
// the game image 4 s after that, then "fadeout" and, 10 s on, "fadein".

#include <string>

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class Animator;
class Image;

class SplashScreen : public Behaviour {
 public:
  ObjectRef startimage;  // carries the fading Animator and the Image
  ObjectRef PrivacyObj;
  std::string AccImg;  // sprite names
  std::string GameImg;
  int Val = 8;   // seconds from acceptance to the next scene
  int ValN = 2;  // build index of the next scene

  void onEnable() override;
  void On_AgreeButton();
  void On_PrivacyButton();
  void Call();
  void Companyimagefadein();
  void Load_gameimage();
  void Gameimagefadein();

  static void bind(TypeBuilder<SplashScreen>& t);

 private:
  Animator* anim();
  Ref<Animator> Anim;  // caches of what sits on `startimage`
  Ref<Image> Img;
};

}  // namespace hh
