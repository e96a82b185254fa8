#pragma once
// The rewarded video's waiting panel as the ad manager reaches it: the manager shortens the
// wait once a video has loaded, asks whether the panel's message is up and closes it. The
// rewards' waiting panel (rewards/RewardVideoWaitPanel) is the one there is; the ad layer
// reaches it only through this, so the ads do not include the rewards.

#include "core/Behaviour.h"
#include "core/Handle.h"

namespace hh {

class RewardWait : public Behaviour {
 public:
  // The panel opened last; set at each activation. Missing once its object is destroyed.
  static inline Ref<RewardWait> ins;
  // The medium rectangle was hidden for the video and comes back when the message closes.
  static inline bool ShowMRECAfterVideo = false;

  // A video is there: the bar fills in the short wait from now on.
  virtual void shortenWait() = 0;
  // Whether the panel's outcome message is on screen.
  virtual bool messageShown() const = 0;
  // Takes the outcome message off the screen.
  virtual void closeMessage() = 0;

  static void bind(TypeBuilder<RewardWait>&) {}
};

}  // namespace hh
