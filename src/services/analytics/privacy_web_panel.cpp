// The privacy strip's buttons, styles and presses.
#include "services/analytics/privacy_web_panel.h"

#include <stdexcept>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "services/framework/web_util.h"

namespace services::analytics {

// Wires the privacy strip's buttons, switches between its two button containers and handles
// presses. Init stores the setting first, because CloseButton, ChangeStyle and
// ButtonContainerHeight all choose by its type. Presses go through Press, which differs only in
// the event it raises.
void PrivacyWebPanel::Init(const PrivacySetting& privacySetting) {
  setting_ = privacySetting;
  if (engine::Button* close = CloseButton()) {
    close->OnClick.Add(this, [this] { Press(onClose_); });
    // Under agree-or-refuse the terms page shows the default-agree strip, whose close button closes too.
    if (setting_.Type == PrivacyType::AgreeOrRefused)
      if (engine::Button* other = defaultAgreeCloseButton.Alive())
        other->OnClick.Add(this, [this] { Press(onClose_); });
  }
  if (engine::Button* agree = agreeButton.Alive()) agree->OnClick.Add(this, [this] { Press(onAgree_); });
  if (engine::Button* refuse = refuseButton.Alive()) refuse->OnClick.Add(this, [this] { Press(onRefuse_); });
}

engine::Button* PrivacyWebPanel::CloseButton() const {
  switch (setting_.Type) {
    case PrivacyType::AgreeOrRefused: return agreeOrRefusedCloseButton.Alive();
    case PrivacyType::DefaultAgree: return defaultAgreeCloseButton.Alive();
  }
  // A type outside the two cases gives null here, and Init then adds no close listener;
  // ChangeStyle throws for it instead.
  return nullptr;
}

void PrivacyWebPanel::ChangeStyle(PrivacyAgreementType agreementType) {
  switch (setting_.Type) {
    case PrivacyType::AgreeOrRefused: ShowStyle(agreementType == PrivacyAgreementType::PrivacyPolicy); return;
    case PrivacyType::DefaultAgree: ShowStyle(false); return;
  }
  throw std::out_of_range("PrivacyType");
}

// The two containers get opposite states, so one replaces the other.
void PrivacyWebPanel::ShowStyle(bool agreeOrRefuse) {
  if (engine::Node* node = defaultAgreeButtonContainer.Alive()) node->SetActive(!agreeOrRefuse);
  if (engine::Node* node = agreeOrRefuseButtonContainer.Alive()) node->SetActive(agreeOrRefuse);
}

float PrivacyWebPanel::ButtonContainerHeight() const {
  // The choice follows the type, not the container on show: under AgreeOrRefused the terms page
  // also gets the agree-or-refuse container's height.
  const engine::Node* container = setting_.Type == PrivacyType::AgreeOrRefused ? agreeOrRefuseButtonContainer.Alive()
                                                                               : defaultAgreeButtonContainer.Alive();
  return container ? container->LocalRect().Height() : 0;
}

// The event is raised last, so listeners run after the web view and the strip have been told to
// close.
void PrivacyWebPanel::Press(engine::Event<>& event) {
  WebUtil::Close();
  Exit();
  event.Raise();
}

}  // namespace services::analytics
