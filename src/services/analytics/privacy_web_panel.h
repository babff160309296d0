// The strip of buttons under the in-app web view while the player reads the terms or the privacy policy: one
// close button (default-agree style) or agree and refuse (agree-or-refuse style). A press closes the web view,
// hides the strip and tells the listeners which it was; the module's own listener stores the answer.
#pragma once

#include "engine/core/object.h"
#include "services/analytics/analysis_setting.h"
#include "services/analytics/analytics.h"
#include "services/framework/base_panel.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace services::analytics {

class PrivacyWebPanel final : public BasePanel, public IPrivacyWeb {
 public:
  // Called once by the module right after the panel is made.
  void Init(const PrivacySetting& privacySetting);
  // Under AgreeOrRefused the privacy policy gets agree and refuse, the terms the close button; under DefaultAgree
  // both get the close button.
  void ChangeStyle(PrivacyAgreementType agreementType);

  engine::Event<>& OnCloseEvent() override { return onClose_; }
  engine::Event<>& OnAgreeEvent() override { return onAgree_; }
  engine::Event<>& OnRefuseEvent() override { return onRefuse_; }

  const PrivacySetting& Setting() const { return setting_; }
  PrivacyType Type() const { return setting_.Type; }
  engine::Button* CloseButton() const;
  // The height of the container that the type's buttons sit in, canvas units.
  float ButtonContainerHeight() const;

  // Wired by the template; any may be missing.
  engine::Ref<engine::Node> defaultAgreeButtonContainer;
  engine::Ref<engine::Button> defaultAgreeCloseButton;
  engine::Ref<engine::Node> agreeOrRefuseButtonContainer;
  engine::Ref<engine::Button> agreeButton;
  engine::Ref<engine::Button> refuseButton;
  engine::Ref<engine::Button> agreeOrRefusedCloseButton;

 private:
  void Press(engine::Event<>& event);
  void ShowStyle(bool agreeOrRefuse);

  PrivacySetting setting_;
  engine::Event<> onClose_;
  engine::Event<> onAgree_;
  engine::Event<> onRefuse_;
};

}  // namespace services::analytics
