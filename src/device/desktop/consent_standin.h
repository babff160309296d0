// The desktop's consent SDK behind the Java classes "com.ump.wrapper.ConsentManager" and "com.ump.wrapper.TcfManager".
// device.json's "consent_region" decides whether consent is required: without a region it is not; with one, the
// consent form (accept or decline) is shown at each start until the player accepts (once a run: a decline is not
// asked again until the next start). The decision and the consent string (the
// Transparency and Consent Framework's version 2 string: accepted, every purpose and vendor 755 consented;
// declined, none) are kept in consent_state.json in the data folder, apart from the game's saves, as the phone's
// SDK keeps them apart. It answers every request once, on a later frame.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Application;
class Button;
class Label;
}  // namespace engine

namespace device {

inline constexpr std::string_view kConsentFormAddress = "Desktop/ConsentForm";
inline constexpr std::string_view kConsentStateFile = "consent_state.json";

// The consent form; its look is the application's (a template at kConsentFormAddress).
class ConsentForm : public engine::Component {
 public:
  engine::Ref<engine::Label> region;
  engine::Ref<engine::Button> accept;
  engine::Ref<engine::Button> decline;

  // Answers once: true for accept, false for decline, none when the form went without a choice (nothing is then
  // decided).
  void Show(std::string_view regionName, std::function<void(std::optional<bool> accepted)> answer);
  void Choose(bool accepted);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void(std::optional<bool>)> answer_;
};

// The consent string the SDK stores for a decision: a core segment of version 2 with the given purpose and vendor
// consents (vendors as a bit field), made at `deciseconds` since 1970.
std::string EncodeTcString(const std::set<int32_t>& purposes, const std::set<int32_t>& vendors, int64_t deciseconds);

// Registers the two classes on the bridge; InstallOutsideServices calls it.
void RegisterConsentClasses(engine::Application& app);

}  // namespace device
