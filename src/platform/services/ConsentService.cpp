/*
 * Answers consent requests after a simulated delay, following a plan that can change while the
 * service runs. Updates and form loads queue a Pending entry with a due time; beginFrame takes out
 * the due entries and the worker runs their callbacks. Changes to the recorded state go in
 * atCollect, which runs under mutex_, while the game's callback goes in the task, which runs
 * without it. Showing a form fills onScreen_, and takeAnswer empties it, whether the answer comes
 * from the plan or from answerForm.
 */
#include "services/ConsentService.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <stdexcept>

#include "scene/JsonText.h"
#include "services/ConsentForm.h"
#include "services/ServiceSettings.h"

namespace hh {
namespace {

std::atomic<ConsentService*> g_service = nullptr;

const FormError kUpdateFailed{2, "The consent information could not be updated."};
const FormError kOffline{2, "Network error: the device is offline."};
const FormError kNoForm{1, "No consent form is available."};
const FormError kFormBusy{3, "Another consent form is already on screen."};

constexpr std::array<std::pair<ConsentStatus, std::string_view>, 4> kStatuses{{
    {ConsentStatus::Unknown, "unknown"},
    {ConsentStatus::NotRequired, "notrequired"},
    {ConsentStatus::Required, "required"},
    {ConsentStatus::Obtained, "obtained"},
}};

[[noreturn]] void bad(const std::string& where, const std::string& what) {
  throw std::invalid_argument("consent." + where + ": " + what);
}

// Works on its own copy of the plan, so an exception halfway through leaves the service's plan
// untouched. Members that are not named keep the values passed in.
ConsentPlan parsePlan(const nlohmann::json& v, ConsentPlan plan) {
  if (!v.is_object()) throw std::invalid_argument("consent: must be an object");
  for (const auto& [member, value] : v.items()) {
    std::string text = value.is_string() ? value.get<std::string>() : "";
    if (member == "result") {
      if (text == "error") {
        plan.fails = true;
      } else if (std::optional<ConsentStatus> s = consentStatusNamed(text)) {
        plan.fails = false;
        plan.status = *s;
      } else {
        bad(member,
            "must be \"obtained\", \"required\", \"notrequired\", \"unknown\" or \"error\"");
      }
    } else if (member == "latency") {
      // Writing the test as !(x >= 0) also rejects NaN, which x < 0 would let through.
      if (!value.is_number() || !(value.get<double>() >= 0) || value.get<double>() > 86400) {
        bad(member, "must be a number of seconds from 0 to 86400");
      }
      plan.latency = value.get<double>();
    } else if (member == "form") {
      if (!value.is_boolean()) bad(member, "must be true or false");
      plan.formAvailable = value.get<bool>();
    } else if (member == "answer") {
      if (text == "agree") {
        plan.answer = ConsentAnswer::Agree;
      } else if (text == "decline") {
        plan.answer = ConsentAnswer::Decline;
      } else if (text == "wait") {
        plan.answer = ConsentAnswer::Wait;
      } else {
        bad(member, "must be \"agree\", \"decline\" or \"wait\"");
      }
    } else {
      bad(member, "is not a setting of the simulated consent service");
    }
  }
  return plan;
}

}  // namespace

std::string_view consentStatusName(ConsentStatus status) {
  for (const auto& [s, name] : kStatuses) {
    if (s == status) return name;
  }
  return "?";
}

std::optional<ConsentStatus> consentStatusNamed(std::string_view name) {
  for (const auto& [s, text] : kStatuses) {
    if (text == name) return s;
  }
  return std::nullopt;
}

ConsentService::ConsentService(Engine& engine, const Settings& settings)
    : engine_(engine), worker_("consent service") {
  // The settings are read before the service registers itself: if they throw, neither the engine
  // nor g_service is left pointing at an object that was never finished.
  applySettingsSection(settings.at("ads.network.consent"), "settings: ads.network.",
                       [this](const nlohmann::json& section) { configure(section); });
  engine_.addFrameService(this);
  g_service = this;
}

ConsentService::~ConsentService() {
  engine_.removeFrameService(this);
  ConsentService* self = this;
  // Clears the pointer only if it still names this service, in one atomic step, so a newer service
  // stays current.
  g_service.compare_exchange_strong(self, nullptr);
}

ConsentService* ConsentService::current() {
  return g_service;
}

void ConsentService::configure(const nlohmann::json& plan) {
  setPlan(parsePlan(plan, this->plan()));
}

void ConsentService::setPlan(const ConsentPlan& plan) {
  std::lock_guard lock(mutex_);
  plan_ = plan;
}

ConsentPlan ConsentService::plan() const {
  std::lock_guard lock(mutex_);
  return plan_;
}

ConsentStatus ConsentService::consentStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

bool ConsentService::canRequestAds() const {
  ConsentStatus s = consentStatus();
  return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

bool ConsentService::personalizedAdsAllowed() const {
  std::lock_guard lock(mutex_);
  return personalizedAds_;
}

bool ConsentService::isConsentFormAvailable() const {
  std::lock_guard lock(mutex_);
  return formAvailable_;
}

std::optional<ConsentRequestParameters> ConsentService::lastRequest() const {
  std::lock_guard lock(mutex_);
  return lastRequest_;
}

bool ConsentService::formOnScreen() const {
  std::lock_guard lock(mutex_);
  return onScreen_.has_value();
}

void ConsentService::schedule(double due, std::function<void()> atCollect,
                              std::function<void()> task) {
  // The rising order number records the sequence of requests, which tells apart entries with the
  // same due time.
  pending_.push_back({due, ++nextOrder_, std::move(atCollect), std::move(task)});
}

void ConsentService::requestConsentInfoUpdate(
    const ConsentRequestParameters& parameters,
    std::function<void(const std::optional<FormError>&)> done) {
  std::lock_guard lock(mutex_);
  lastRequest_ = parameters;
  std::optional<FormError> error;
  if (!engine_.app().online()) {
    error = kOffline;
  } else if (plan_.fails) {
    error = kUpdateFailed;
  }
  // The outcome is settled at request time: later changes to the plan or to the online state do
  // not affect this answer. With now_ at 10.0 and a latency of 0.5, it falls due in the first
  // frame whose unscaled time reaches 10.5.
  ConsentPlan plan = plan_;
  auto atCollect = [this, plan, failed = error.has_value()] {
    // A failed update leaves both the status and the form availability as they were.
    if (failed) return;
    status_ = plan.status;
    formAvailable_ = plan.formAvailable;
  };
  schedule(now_ + plan.latency, atCollect, [done = std::move(done), error] {
    if (done) done(error);
  });
}

void ConsentService::loadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, const std::optional<FormError>&)> done) {
  std::lock_guard lock(mutex_);
  std::shared_ptr<ConsentForm> form;
  std::optional<FormError> error;
  // Availability is judged when the load is asked for, not when the answer arrives, and it stays
  // false until an update has succeeded with a plan that offers a form.
  if (formAvailable_) {
    form = std::make_shared<ConsentForm>();
    // ConsentForm::show needs this link to obtain a shared_ptr to itself.
    form->weakSelf_ = form;
  } else {
    error = kNoForm;
  }
  schedule(now_ + plan_.latency, nullptr, [done = std::move(done), form, error] {
    if (done) done(form, error);
  });
}

void ConsentService::show(std::shared_ptr<ConsentForm>,
                          std::function<void(const std::optional<FormError>&)> dismissed) {
  std::lock_guard lock(mutex_);
  if (onScreen_) {
    // Even this refusal goes through the queue, so the callback runs on the callback thread and
    // not inside show() with the lock held.
    schedule(now_, nullptr, [dismissed = std::move(dismissed)] {
      if (dismissed) dismissed(kFormBusy);
    });
    return;
  }
  std::uint64_t showId = ++nextShow_;
  onScreen_ = OnScreen{showId, std::move(dismissed)};
  if (plan_.answer == ConsentAnswer::Wait) return;
  // The player answers after the plan's latency, unless a front-end answered first.
  bool agree = plan_.answer == ConsentAnswer::Agree;
  // Shared by the two halves of the entry: atCollect fills it under the lock and the task calls it
  // later. It stays empty if the form was answered in the meantime.
  auto dismissal = std::make_shared<std::function<void()>>();
  auto atCollect = [this, showId, agree, dismissal] {
    // The id ties this planned answer to its own form. If form 1 is answered early and form 2 is
    // then shown, the entry left from form 1 finds id 2 and does nothing.
    if (onScreen_ && onScreen_->showId == showId) *dismissal = takeAnswer(agree);
  };
  schedule(now_ + plan_.latency, atCollect, [dismissal] {
    if (*dismissal) (*dismissal)();
  });
}

std::function<void()> ConsentService::takeAnswer(bool agree) {
  status_ = ConsentStatus::Obtained;
  personalizedAds_ = agree;
  // The callback is moved out before reset() destroys its holder. It is returned and not called,
  // because the caller holds mutex_ and the callback may call back into the service.
  auto dismissed = std::move(onScreen_->dismissed);
  onScreen_.reset();
  return [dismissed = std::move(dismissed)] {
    if (dismissed) dismissed(std::nullopt);
  };
}

std::string ConsentService::answerForm(bool agree) {
  std::lock_guard lock(mutex_);
  if (!onScreen_) return "no consent form is on screen";
  // The answer is recorded before this call returns, but the dismissal callback waits for the next
  // beginFrame.
  schedule(now_, nullptr, takeAnswer(agree));
  return "";
}

void ConsentService::beginFrame() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    now_ = engine_.time().unscaledTime;
    collectDueTasks(pending_, now_, batch);
  }
  // The lock is released first: callbacks may call the service, and the frame waits for them, so
  // holding mutex_ here would deadlock.
  worker_.runBatch(std::move(batch));
}

}  // namespace hh
