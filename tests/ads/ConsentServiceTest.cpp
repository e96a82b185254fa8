// The consent SDK stand-in: the statuses an update records, errors, the request parameters,
// forms and the player's answers, all delivered on the service's own thread.

#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "services/ConsentForm.h"
#include "services/ConsentService.h"

namespace hh::test {
namespace {

using json = nlohmann::json;

// Takes the consent service through scripted plans and checks what its callbacks report and which
// status remains. The normal order is update, load, show: a form can be loaded only after an
// update has offered one, and showing uses the form from the latest load. The helpers turn each
// callback into a line of a locked log, since callbacks run on the service's thread. Answers wait
// for simulated time, so a request is followed by frames before the log is read.
class ConsentServiceTest : public testing::Test {
 protected:
  ConsentServiceTest() : engine(makeMemoryPreferences()), consent(engine) {}

  // A frame is 1/60 s, so the 30 frames used throughout make up 0.5 s, the service's default
  // latency.
  void frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.runFrame(1.0 / 60.0);
  }
  void update() {
    consent.requestConsentInfoUpdate({}, [this](const std::optional<FormError>& e) {
      log.add(e ? "update failed " + e->message : "updated");
    });
  }
  void loadForm() {
    consent.loadConsentForm(
        [this](std::shared_ptr<ConsentForm> f, const std::optional<FormError>& e) {
          // The error is read only when there is no form, so a failed load has to bring one.
          log.add(f ? "form" : "no form: " + e->message);
          // A failed load overwrites the form with null, so showForm() may be called only after a
          // successful one.
          form = f;
        });
  }
  void showForm() {
    form->show([this](const std::optional<FormError>& e) {
      log.add(e ? "not shown: " + e->message : "dismissed");
    });
  }

  // Declared before the service, which is constructed from it; members are built in declaration
  // order.
  Engine engine;
  ConsentService consent;
  CallbackLog log;
  std::shared_ptr<ConsentForm> form;
};

TEST_F(ConsentServiceTest, AnUpdateRecordsTheStatusThePlanReports) {
  struct Case {
    const char* result;
    ConsentStatus status;
    bool canRequestAds;
  };
  const Case cases[] = {
      {"obtained", ConsentStatus::Obtained, true},
      {"required", ConsentStatus::Required, false},
      {"notrequired", ConsentStatus::NotRequired, true},
      {"unknown", ConsentStatus::Unknown, false},
  };
  EXPECT_EQ(consent.consentStatus(), ConsentStatus::Unknown);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    consent.configure(json{{"result", c.result}});
    // Captured inside the callback to prove that the status is recorded before the callback runs,
    // not merely by the time the frame ends.
    ConsentStatus seenInCallback{};
    consent.requestConsentInfoUpdate({}, [&](const std::optional<FormError>& e) {
      log.add(e ? "error" : "updated");
      seenInCallback = consent.consentStatus();
    });
    // After 29 frames, about 0.483 s, nothing may have arrived; the 30th completes the 0.5 s and
    // delivers the answer.
    frames(29);
    EXPECT_TRUE(log.take().empty());
    frames(1);
    EXPECT_EQ(log.take(), std::vector<std::string>{"updated"});
    EXPECT_EQ(seenInCallback, c.status);
    EXPECT_EQ(consent.consentStatus(), c.status);
    EXPECT_EQ(consent.canRequestAds(), c.canRequestAds);
    EXPECT_TRUE(consent.isConsentFormAvailable());
  }
  // take() empties the lines but keeps the thread ids, so this covers the callbacks of all four
  // cases.
  for (std::thread::id t : log.threads()) {
    EXPECT_NE(t, std::this_thread::get_id());
    EXPECT_EQ(t, consent.callbackThreadId());
  }
}

TEST_F(ConsentServiceTest, AFailedUpdateReportsAnErrorAndKeepsTheStatus) {
  consent.configure(json{{"result", "notrequired"}});
  update();
  frames(30);
  consent.configure(json{{"result", "error"}});
  update();
  frames(30);
  // The plan now says "obtained", yet being offline wins: the update fails and the earlier status
  // stays.
  engine.app().setReachability(NetworkReachability::NotReachable);
  consent.configure(json{{"result", "obtained"}});
  update();
  frames(30);
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"updated",
                                      "update failed The consent information could not be updated.",
                                      "update failed Network error: the device is offline."}));
  EXPECT_EQ(consent.consentStatus(), ConsentStatus::NotRequired);
}

TEST_F(ConsentServiceTest, TheRequestParametersAreRecorded) {
  ConsentRequestParameters p;
  p.debugSettings.debugGeography = DebugGeography::EEA;
  p.debugSettings.testDeviceHashedIds = {"0123456789ABCDEF0123456789ABCDEF"};
  // The parameters are recorded at the call itself, before any frame runs, and a null callback is
  // accepted.
  consent.requestConsentInfoUpdate(p, nullptr);
  ASSERT_TRUE(consent.lastRequest());
  EXPECT_EQ(consent.lastRequest()->debugSettings.debugGeography, DebugGeography::EEA);
  EXPECT_EQ(consent.lastRequest()->debugSettings.testDeviceHashedIds,
            p.debugSettings.testDeviceHashedIds);
  EXPECT_FALSE(consent.lastRequest()->tagForUnderAgeOfConsent);
}

// Either answer is an answer, recorded as consent obtained; a decline limits ads to
// non-personalised ones (it used to leave consent required, so the form came back for ever).
TEST_F(ConsentServiceTest, AShownFormIsAnsweredAsThePlanSays) {
  struct Case {
    const char* answer;
    ConsentStatus after;
    bool onScreenAfter;
    bool personalized;
  };
  const Case cases[] = {
      {"agree", ConsentStatus::Obtained, false, true},
      {"decline", ConsentStatus::Obtained, false, false},
      {"wait", ConsentStatus::Required, true, true},  // then agreed by a front-end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    consent.configure(json{{"result", "required"}, {"answer", c.answer}});
    // A fresh update brings the status back to required after the previous case ended as obtained.
    update();
    frames(30);
    loadForm();
    frames(30);
    showForm();
    EXPECT_TRUE(consent.formOnScreen());
    frames(30);
    EXPECT_EQ(consent.consentStatus(), c.after);
    EXPECT_EQ(consent.formOnScreen(), c.onScreenAfter);
    // With "wait" no planned answer comes, so the test answers in the player's place; the answer
    // takes effect on the next frame.
    if (c.onScreenAfter) {
      EXPECT_EQ(consent.answerForm(true), "");
      frames(1);
      EXPECT_EQ(consent.consentStatus(), ConsentStatus::Obtained);
    }
    EXPECT_TRUE(consent.canRequestAds());
    EXPECT_EQ(consent.personalizedAdsAllowed(), c.personalized);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"updated", "form", "dismissed"}));
    EXPECT_NE(consent.answerForm(true), "");  // nothing on screen any more
  }
}

TEST_F(ConsentServiceTest, FormsAreOnlyThereWhenTheUpdateOffersOne) {
  loadForm();  // before any update
  frames(30);
  consent.configure(json{{"result", "required"}, {"form", false}});
  update();
  frames(30);
  loadForm();
  frames(30);
  consent.configure(json{{"form", true}, {"answer", "wait"}});
  update();
  frames(30);
  loadForm();
  frames(30);
  showForm();
  // Keeps the displayed form alive, because the next load replaces the fixture's pointer to it.
  std::shared_ptr<ConsentForm> first = form;
  loadForm();
  frames(30);
  showForm();  // a second form while the first is on screen
  frames(1);
  EXPECT_EQ(log.take(), (std::vector<std::string>{
                            "no form: No consent form is available.", "updated",
                            "no form: No consent form is available.", "updated", "form", "form",
                            "not shown: Another consent form is already on screen."}));
}

// A plan is taken as a whole or not at all. The last one has a valid "required" next to a bad
// "form", and the status must still be the default, obtained.
TEST_F(ConsentServiceTest, ABadPlanIsRejectedAndChangesNothing) {
  for (const char* text : {R"({"result": "maybe"})", R"({"latency": -2})", R"({"answer": "later"})",
                           R"({"result": "required", "form": 1})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(consent.configure(json::parse(text)), std::invalid_argument);
    EXPECT_EQ(consent.plan().status, ConsentStatus::Obtained);
    EXPECT_TRUE(consent.plan().formAvailable);
  }
}

}  // namespace
}  // namespace hh::test
