// Consent as the mediation core calls it: gathering the player's consent before ads start, whether ads may be
// requested, and the privacy options form.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace mediation {

// A consent form's error; none when the form ended without one.
struct FormError {
  int32_t code = 0;
  std::string message;
};

struct UmpController {
  static bool CanRequestAds();
  static std::string ConsentStatus();  // the status's name
  static bool PrivacyOptionsRequired();
  static void GatherConsent(bool firstOpen, std::function<void(std::optional<FormError>)> onComplete);
  static void ShowPrivacyOptionsForm(std::function<void(std::optional<FormError>)> onComplete);
};

}  // namespace mediation
