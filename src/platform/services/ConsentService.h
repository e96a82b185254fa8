#pragma once
// The consent SDK stand-in: consent information updates with request parameters and debug
// settings, the consent status it records, form availability, and loading and showing consent
// forms. What it answers is a ConsentPlan, from the settings file ("ads.network.consent") and
// the driver's `ads` command.
//
// Threads and time work as in AdNetwork: every completion runs on the service's own callback
// thread, handed over at the start of the frame in which its latency has passed, in request
// order, while the frame waits. The recorded status changes just before the completion that
// reports it runs, and can be read from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/Engine.h"
#include "scene/Settings.h"
#include "services/ConsentTypes.h"
#include "services/SdkWorker.h"

namespace hh {

class ConsentForm;

class ConsentService : public FrameService {
 public:
  // Registers with the engine's frame and becomes current(). Reads "ads.network.consent" of
  // `settings` (see configure); throws DataError when it is malformed.
  explicit ConsentService(Engine& engine, const Settings& settings = Settings());
  ~ConsentService() override;
  ConsentService(const ConsentService&) = delete;
  ConsentService& operator=(const ConsentService&) = delete;

  // The service game code talks to, or nullptr before the app made one. Any thread.
  static ConsentService* current();

  // {"result": "obtained" | "required" | "notrequired" | "unknown" | "error", "latency": S,
  // "form": bool, "answer": "agree" | "decline" | "wait"}; missing members keep their values.
  // A bad value throws std::invalid_argument and changes nothing.
  void configure(const nlohmann::json& plan);
  void setPlan(const ConsentPlan& plan);
  ConsentPlan plan() const;

  // --- the SDK, for game code (any thread) ---
  // Asks for the consent information; `done` runs on the callback thread, with an error when
  // the plan fails or the device is offline (the status then stays as it was).
  void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                std::function<void(const std::optional<FormError>&)> done);
  ConsentStatus consentStatus() const;
  // Consent obtained or not required.
  bool canRequestAds() const;
  // False once the player declined a form: ads are then non-personalised only. True before any
  // answer and after an agreement. Kept for the life of the service (one run of the game).
  bool personalizedAdsAllowed() const;
  bool isConsentFormAvailable() const;
  // Loads a form; `done` gets the form, or an error when none is available.
  void loadConsentForm(
      std::function<void(std::shared_ptr<ConsentForm>, const std::optional<FormError>&)> done);

  // --- front-ends and tests (main thread) ---
  bool formOnScreen() const;
  // Answers the form on screen for the player; returns why that is not possible, or "".
  std::string answerForm(bool agree);
  // The parameters of the latest update request.
  std::optional<ConsentRequestParameters> lastRequest() const;
  std::thread::id callbackThreadId() const { return worker_.threadId(); }

  void beginFrame() override;

 private:
  friend class ConsentForm;
  struct Pending {
    double due = 0;
    std::uint64_t order = 0;
    std::function<void()> atCollect;  // main thread, under the lock, when it falls due
    std::function<void()> task;       // callback thread
  };
  struct OnScreen {
    std::uint64_t showId = 0;
    std::function<void(const std::optional<FormError>&)> dismissed;
  };

  void show(std::shared_ptr<ConsentForm> form,
            std::function<void(const std::optional<FormError>&)> dismissed);
  // The lock is held by the callers of these.
  void schedule(double due, std::function<void()> atCollect, std::function<void()> task);
  // Records the answer (obtained; a decline also limits ads to non-personalised ones), takes the
  // form off screen and returns its dismissal.
  std::function<void()> takeAnswer(bool agree);

  Engine& engine_;
  mutable std::mutex mutex_;
  ConsentPlan plan_;
  ConsentStatus status_ = ConsentStatus::Unknown;
  bool personalizedAds_ = true;
  bool formAvailable_ = false;
  std::optional<ConsentRequestParameters> lastRequest_;
  std::optional<OnScreen> onScreen_;
  double now_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::uint64_t nextShow_ = 0;
  std::vector<Pending> pending_;
  SdkWorker worker_;  // last: its thread stops before the state above goes
};

}  // namespace hh
