// The advertisement wait window (a component of every scene that offers rewarded advertisements, not a panel),
// the two older advertisement panels, the loading scene's consent menu, and the tool offer that the shop owns.
#pragma once

#include <cstdint>
#include <functional>

#include "dialogs/standard_panel.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "shell/base_panel.h"

namespace data {
enum class RewardType : int32_t;
}
namespace engine {
class Animator;
class CanvasGroup;
class Node;
}  // namespace engine

namespace dialogs {

// PanelType::AdReward and AdRewardB.
class AdRewardDialog : public shell::BasePanel {
 public:
  // "x" + amount, the coin price of amount tools, the tool's picture and description, the watch button's state.
  void Init(data::RewardType type, int32_t amount);

 protected:
  // A panel opened above stops the light ring; when it closes, the ring plays again and the offer's coin column is
  // the one coin animations fly to once more.
  void OnPause() override;
  void OnResume() override;
};

// The advertisement wait window of the current scene: a spinning icon while a rewarded advertisement loads, a
// failure notice with an OK button when none could be shown. It blocks every tap while it is up.
class AdLoadDialog : public engine::Component {
 public:
  // The window of the current scene; nullptr in a scene without one.
  static AdLoadDialog* GetDlg();
  // Raised when the player dismisses a failure notice (or the window closes on its own without one): an offer
  // that stopped its countdown for the advertisement takes it up again here.
  static engine::Event<>& OnFailureDismissed();

  // Active, in front, waiting.
  void ShowWindow();
  // The icon spins five turns every 5 s of real time; the failure text and OK button hide.
  void ShowLoad();
  // The spin stops; the failure text and its OK button show.
  void ShowFaild();
  void CloseDlg();
  void OnOkClick();
  void KillAnimation();
  bool Showing() const;
  bool ShowingFailure() const { return failing_; }

  engine::Ref<engine::Node> LoadIcon;
  engine::Ref<engine::Node> mContent;   // the failure text
  engine::Ref<engine::Node> mOkButton;  // shown with the failure text

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool failing_ = false;
};

// PanelType::AdFailed: a notice with an OK button; no code pushes it.
class AdFailedDialog : public StandardPanel {
 public:
  void OnOkClick();
};

// PanelType::ReEnterAdLoad: the animator's enter and exit; no code pushes it.
class ReEnterAdLoadDialog : public shell::BasePanel {
 public:
  void OnEnterBegin() override;
  void OnExitEnd() override;
};

// The loading scene's consent menu: shown once a scene, by the animator's triggers "Enter" and "Exit", whose clips
// end in OnShowComplete and OnHiddenComplete.
class MenuDialog : public engine::Component {
 public:
  // Unless showing or shown once: in front, active, and after 1 s the trigger "Enter"; callback when shown.
  void Show(std::function<void()> callback);
  // Unless hidden: the trigger "Exit", keeping the newest callback; it runs when the hide animation ends.
  void Hidden(std::function<void()> callback);
  bool IsShowed() const { return m_isShowed; }
  void OnShowComplete();
  void OnHiddenComplete();

  engine::Ref<engine::Node> m_pasueContent;
  float m_pauseStartTop = 200;
  engine::Ref<engine::Animator> Animator;

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::CanvasGroup> group_;
  std::function<void()> m_showCallback;
  std::function<void()> m_hiddenCallback;
  bool m_showing = false;
  bool m_hidding = false;
  bool m_isShowed = false;
};

}  // namespace dialogs
