#pragma once
// The consent SDK stand-in's vocabulary: consent status, request parameters with their debug
// settings, form errors, and the plan that says how the simulated service answers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hh {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
// "unknown", "notrequired", "required", "obtained": the names the settings and the driver use.
std::string_view consentStatusName(ConsentStatus status);
std::optional<ConsentStatus> consentStatusNamed(std::string_view name);

// Where a test device pretends to be.
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
  DebugGeography debugGeography = DebugGeography::Disabled;
  std::vector<std::string> testDeviceHashedIds;  // 32 upper-case hexadecimal characters each
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
  ConsentDebugSettings debugSettings;
};

struct FormError {
  int code = 0;
  std::string message;
  // "code 2: ..." — the text the game logs.
  std::string toString() const { return "code " + std::to_string(code) + ": " + message; }
};

// What the player does with a consent form on screen. Either answer is an answer: the status
// becomes obtained, and a decline limits ads to non-personalised ones.
enum class ConsentAnswer {
  Agree,    // consent given: obtained, personalised ads allowed
  Decline,  // consent refused: obtained, non-personalised ads only
  Wait,     // the form stays until a front-end answers it
};

// How the simulated consent service answers.
struct ConsentPlan {
  bool fails = false;  // updates answer with an error
  ConsentStatus status = ConsentStatus::Obtained;
  double latency = 0.5;       // seconds of unscaled time per answer (update, form load, form)
  bool formAvailable = true;  // a successful update offers a form
  ConsentAnswer answer = ConsentAnswer::Agree;  // how the player answers a shown form
};

}  // namespace hh
