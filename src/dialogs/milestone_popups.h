// The milestone pop-ups of the victory dialogs: a small bar that slides in beside the stars, takes the stars that
// fly in, fills to the new share of the stage and slides out, then says whether the float panel should follow.
// MileStonePopUp is the older look, MSVictoryPopUp the one with a bouncing prize. ExtraVictoryDialogMilestoneUI is
// the pair of result lines (time and combo) of the milestone victory dialog.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class CanvasGroup;
class Image;
class Label;
class Node;
class ParticleEmitter;
}  // namespace engine
namespace progression {
class MileStoneStageProgressSO;
class SpriteFrameAnimation;
}  // namespace progression
namespace shell {
class BoolEventChannelSO;
class IntVariable;
class VoidEventChannelSO;
}  // namespace shell

namespace dialogs {

class MileStonePopUp : public engine::Component {
 public:
  virtual void OnEnter(float delay);
  virtual void OnExit(float delay);
  void Execute();
  void LoadFloatPanel();

  shell::VoidEventChannelSO* executeChannel = nullptr;  // the stars have arrived: fill the bar
  shell::VoidEventChannelSO* raiseChannel = nullptr;    // raised once slid in
  shell::BoolEventChannelSO* floatPanelChannel = nullptr;
  float OffsetX = 260;
  progression::MileStoneStageProgressSO* progress = nullptr;
  engine::Ref<engine::Image> FillContent;
  engine::Ref<engine::ParticleEmitter> particle;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::SubscriptionId listening_ = 0;
};

class MSVictoryPopUp : public engine::Component {
 public:
  virtual void OnEnter(float delay);
  virtual void OnExit(float delay);
  void Execute();
  void LoadFloatPanel();
  // The prize background pulses three times, then the prize bounces and the pop-up leaves.
  void ScalePrizeImgForCollectStars();
  void RotationPrizeImg();
  void DoKilAnimation();

  shell::VoidEventChannelSO* vecUpdateProgressSo = nullptr;
  shell::VoidEventChannelSO* vecStarNeedFlySo = nullptr;
  shell::BoolEventChannelSO* raiseFloatPanelSo = nullptr;
  float offsetX = 260;
  progression::MileStoneStageProgressSO* progress = nullptr;
  engine::Ref<engine::Image> FillContent;
  engine::Ref<engine::ParticleEmitter> particle;
  engine::Ref<engine::Node> container;
  engine::Ref<engine::CanvasGroup> containerGroup;
  engine::Ref<engine::Node> contentBg;
  engine::Ref<engine::Node> prizeImg;
  engine::Ref<progression::SpriteFrameAnimation> prizeFrames;

 protected:
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::SubscriptionId listening_ = 0;
};

class ExtraVictoryDialogMilestoneUI : public engine::Component {
 public:
  void PlayTextShow();
  // "mm:ss" of the duration (hours are not shown).
  static std::string FormatTime(int32_t seconds);
  static std::string FormatCombo(int32_t count) { return std::to_string(count); }

  shell::IntVariable* time = nullptr;
  shell::IntVariable* combo = nullptr;
  engine::Ref<engine::Label> timeTitle, timeText, comboTitle, comboText;
  engine::Ref<engine::CanvasGroup> TextGroup;

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace dialogs
