// What the window draws for the ad stand-ins (no display needed): the consent form with its two
// answers, and ads titled by the consent the player gave.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "TestClock.h"
#include "app/window/AdOverlaySource.h"
#include "core/Engine.h"
#include "services/AdNetwork.h"
#include "services/ConsentForm.h"
#include "services/ConsentService.h"
#include "services/InterstitialAd.h"

namespace hh {
namespace {

class AdOverlaySourceTest : public testing::Test {
 protected:
  AdOverlaySourceTest()
      : engine(makeMemoryPreferences()),
        consent(engine),
        network(engine),
        source(makeAdOverlaySource(network, consent)) {}

  void frames(int n) { test::runFrames(engine, n); }
  // Puts the consent form on screen through the service, as the ad manager does.
  void showConsentForm() {
    consent.configure(nlohmann::json{{"result", "required"}, {"answer", "wait"}, {"latency", 0}});
    consent.requestConsentInfoUpdate({}, nullptr);
    frames(1);
    consent.loadConsentForm([this](std::shared_ptr<ConsentForm> f, const auto&) { form = f; });
    frames(1);
    ASSERT_TRUE(form);
    form->show(nullptr);
    ASSERT_TRUE(consent.formOnScreen());
  }
  // The title of the interstitial put on screen now.
  std::string interstitialTitle() {
    std::shared_ptr<InterstitialAd> ad;
    InterstitialAd::load("unit", AdRequest{},
                         [&ad](std::shared_ptr<InterstitialAd> a, auto) { ad = std::move(a); });
    test::runFor(engine, 1);
    if (!ad) return "no ad";
    ad->show();
    frames(1);
    std::vector<AdOverlay> shown = source();
    std::string title = shown.empty() ? "nothing shown" : shown.front().title;
    network.act(AdUserAction::Close);
    frames(2);
    return title;
  }

  Engine engine;
  ConsentService consent;
  AdNetwork network;
  std::function<std::vector<AdOverlay>()> source;
  std::shared_ptr<ConsentForm> form;
};

TEST_F(AdOverlaySourceTest, AdsSayTheyAreNonPersonalisedOnceThePlayerDeclined) {
  EXPECT_EQ(interstitialTitle(), "Test ad");
  struct Case {
    std::size_t choice;  // 0 Agree, 1 Decline
    const char* title;
  };
  for (Case c : {Case{1, "Test ad (non-personalised)"}, Case{0, "Test ad"}}) {
    SCOPED_TRACE(c.title);
    showConsentForm();
    std::vector<AdOverlay> shown = source();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Your privacy");
    ASSERT_EQ(shown[0].choices.size(), 2u);
    EXPECT_EQ(shown[0].choices[c.choice].label, c.choice == 1 ? "Decline" : "Agree");
    shown[0].choices[c.choice].action();
    frames(1);
    EXPECT_FALSE(consent.formOnScreen());
    EXPECT_EQ(consent.consentStatus(), ConsentStatus::Obtained);
    EXPECT_EQ(interstitialTitle(), c.title);
  }
}

}  // namespace
}  // namespace hh
