#pragma once
// The app's single ad manager. This first cut holds what the early screens rely on: the
// process-wide `Instance`, the analytics switch `Check_Firebase` and the connectivity flag
// `Internet`, refreshed once a second of scaled time. The ad formats grow on top of it.
//
// The manager is created by the first scene and its object is kept across scene loads. A second
// manager (the first scene loaded again) destroys its own object and leaves `Instance` alone, so
// exactly one poll runs and every scene reads the same switch.

#include "platform/Behaviour.h"
#include "platform/Handle.h"

namespace hh {

class AdmobAdsManager : public Behaviour {
 public:
  // The live manager, or nullptr before the first scene created one (or after it was destroyed).
  static AdmobAdsManager* Instance();

  bool Internet = false;        // true while the device is online; written by Btn_Internet only
  bool Check_Firebase = false;  // the analytics gate's switch; FirebaseHandler opens it

  void awake() override;
  void onDestroy() override;

  // Connectivity poll: refreshes `Internet` from the device's reachability, logs
  // "Internet == Yes" / "Internet == No", and schedules itself again after 1 second.
  void Btn_Internet();

  static void bind(TypeBuilder<AdmobAdsManager>& t);

 private:
  static Ref<AdmobAdsManager> instance_;
};

}  // namespace hh
