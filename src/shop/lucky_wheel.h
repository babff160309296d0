// The lucky wheel: the first spin of a day is free, every further one costs a rewarded advertisement. A spin picks a
// slot by weight, the wheel turns until it rests there, the slot's reward shows, and the claim flies it to its
// counter. Variant A (HappyDraw) slows down to stop on the slot; variant B (HappyDrawB) turns at a constant speed to
// the slot's angle and shows the reward at its spin animation's event.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/item_data.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "shell/base_panel.h"

namespace data {
enum class RewardType : int32_t;
}
namespace dialogs {
class GenericItem;
class SpinItem;
}  // namespace dialogs
namespace engine {
class Animator;
class Image;
class Label;
class Node;
}  // namespace engine

namespace shop {

// The description of a tool offer (the level's tool dialog): its translation key.
std::string ToIntroduce(data::RewardType type);

// The weighted pick: the first slot whose running sum of weights exceeds r, for r uniform in [0, sum); -1 with no
// slot or a sum of 0.
int32_t GetRandomWithWeight(std::span<const int32_t> weights, int32_t r);

// Variant A's motion: decelerates so as to come to rest on the chosen slot.
class HappyDraw {
 public:
  engine::Event<const void*, int32_t> OnDrawEndEvent;
  engine::Ref<engine::Node> turntableTransform;
  bool unscaleTime = false;
  bool reverse = false;
  float playSpeed = 1;
  float initSpeed = 200;  // degrees a second while idle
  int32_t total = 12;
  int32_t preTurns = 2;
  float totalTime = -1;  // > 0: the stop takes this many seconds
  float SourcePlaySpeed = 1;
  bool IsPause = true;
  bool Drawed = false;
  int32_t Result = 0;
  float deltaSpeed = 0.5f;
  float CurrentSpeed = 0;

  void Start();
  // `offsetFraction` in [0.1, 0.9] places the stop inside the slot; `pick` is used for a negative result.
  void Draw(int32_t result, float offsetFraction, int32_t pick);
  // When the spin stops, the wheel is put where the distance worked out at the draw takes it, so that the error of
  // stepping by frames never carries the pointer into a neighbouring slot.
  void Step(float scaledDt, float unscaledDt);

 private:
  float start_ = 0;
  float distance_ = 0;
};

// Variant B's motion: 800 degrees a second backwards to Result x 45 degrees; the last step lands exactly on it.
class HappyDrawB {
 public:
  static constexpr float kSpinSpeed = 800;
  static constexpr float kWindow = 5;

  engine::Event<const void*, int32_t> OnDrawEndEvent;
  engine::Ref<engine::Node> turntableTransform;
  int32_t total = 8;
  bool IsPause = true;
  bool Drawed = false;
  int32_t Result = 0;
  float rotateNoneSpeed = 30;
  float targetAngle = 0;
  int32_t state = 0;  // 0 idle, 1 spinning to the target, 5 arrived

  void Start();
  void Draw(int32_t result, int32_t pick);
  void SetMove(float dt);
  void ReSetIsPause();
  // The spin animation's event: the reward shows once the wheel has arrived (at once if it has).
  void CompleteAnimation();

 private:
  bool animationDone_ = false;
  void Finish();
};

// PanelType::HappyDraw (variant A) and HappyDrawB.
class HappyDrawPanel : public shell::BasePanel {
 public:
  void OnSpinClick();
  void OnClaimClick();
  void OnCloseClick();
  // The day's first spin is free; after it every spin needs an advertisement.
  static bool NeedAd();
  void Draw();
  void ShowReward(int32_t slot);
  void OnEnterBegin() override;
  HappyDrawB& GetHappyDrawB() { return mhappyDraw; }

  HappyDraw happyDraw;
  HappyDrawB mhappyDraw;
  engine::Ref<engine::Node> spinButton;
  engine::Ref<engine::Node> claimButton;
  engine::Ref<engine::Node> closeButton;
  engine::Ref<engine::Node> adImage;
  engine::Ref<engine::Node> itemParent;
  engine::Ref<engine::Node> lightRing;
  engine::Ref<engine::Node> mask;
  engine::Ref<engine::Node> mSelect;  // variant B's selection mark
  engine::Ref<engine::Animator> mSpinAnimator;
  engine::Ref<engine::Label> AmountText;
  struct Cell {
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Label> count;
    engine::Ref<engine::Node> selectAnchor;
    engine::Ref<dialogs::SpinItem> spin;  // variant B's slot view: its pictures are the new look's
  };
  std::vector<Cell> itemList;
  std::vector<dialogs::ItemData> DataList;
  std::vector<int32_t> WeightList;
  engine::Ref<dialogs::GenericItem> ResultItem;
  bool IsAdSpin = false;
  bool variantB = false;

 protected:
  void Awake() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Task<> MakeReward(dialogs::ItemData item);
  void SendRewardNOrmal();
  void SetSelect(int32_t slot);
  void HideSelect();
  void ShowLightRing();
  void HideLightRing();
  bool spinning_ = false;
  bool claiming_ = false;
  // The slot a paid spin has won until its claim starts; a panel that goes before (the game closed mid-spin)
  // credits it then, so that no spin is paid for nothing.
  std::optional<dialogs::ItemData> owed_;
};

class HappyDrawPanelB : public HappyDrawPanel {
 public:
  HappyDrawPanelB() { variantB = true; }
};

// On variant B's wheel view: its spin animation calls SpinComplete at its event.
class HappyDrawAnimationEvent : public engine::Component {
 public:
  void SpinComplete();
  engine::Ref<HappyDrawPanel> mHappyDrawPanelB;
};

}  // namespace shop
