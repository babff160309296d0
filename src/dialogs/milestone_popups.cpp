// The milestone pop-ups and result lines (milestone_popups.h). Positions are in the parent's space: the slide moves
// the pop-up by its offset to the side and back.
#include "dialogs/milestone_popups.h"

#include <fmt/format.h>

#include "data/localisation.h"
#include "dialogs/motion.h"
#include "engine/anim/particles.h"
#include "engine/anim/tween.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "progression/milestones.h"
#include "shell/event_channels.h"

namespace dialogs {

namespace tween = engine::tween;
using engine::Ease;
using engine::Vec2;

namespace {
// Runs two sliding pop-ups that fill a stage bar, and a pair of time and combo lines. Each pop-up
// starts its bar at the last progress, or at 0 if that was already full, slides in and raises an
// event; another channel, subscribed while the component is enabled, calls Execute to fill the
// bar. MileStonePopUp then leaves by itself, while MSVictoryPopUp leaves at the end of its prize
// sequence. Both exits finish in LoadFloatPanel, which raises the yes or no for the float panel.
float LastFill(progression::MileStoneStageProgressSO* p, bool fromOne) {
  const float last = p ? p->LastProgress() : 0.f;
  return (fromOne ? last >= 1 : last == 1) ? 0.f : last;
}
void SetFill(const engine::Ref<engine::Image>& image, float fill) {
  if (image) image->fillAmount = fill;
}
}  // namespace

// --- MileStonePopUp ------------------------------------------------------------------------------------------

void MileStonePopUp::OnStart() { OnEnter(0); }

void MileStonePopUp::OnEnable() {
  // The id is kept so that OnDisable can remove this very subscription; without that pairing,
  // enabling twice would run Execute twice for one event.
  if (executeChannel) listening_ = executeChannel->OnEventRaised.Add(this, &MileStonePopUp::Execute);
}

void MileStonePopUp::OnDisable() {
  if (executeChannel) executeChannel->OnEventRaised.Remove(listening_);
}

void MileStonePopUp::OnDestroy() {
  tween::Kill(engine::Owner(GetNode()));
  // The fill tween is owned by the image, not by this node, so it needs its own kill.
  if (FillContent) tween::Kill(engine::Owner(*FillContent));
}

void MileStonePopUp::OnEnter(float delay) {
  SetFill(FillContent, LastFill(progress, false));
  engine::Node& self = GetNode();
  // The target is taken from the position at the call, so entry and exit have to alternate: from x
  // = 0 with an offset of 260 the pop-up goes to 260, and OnExit takes it back to 0.
  tween::Move(self, self.position + Vec2{OffsetX, 0}, 0.5f).Delay(delay).Unscaled().OnComplete(this, [this] {
    if (raiseChannel) raiseChannel->RaiseEvent();
  });
}

void MileStonePopUp::Execute() {
  if (particle) {
    particle->GetNode().SetActive(true);
    particle->Play();
  }
  if (FillContent) {
    // Without a progress object, or when IsSameProgress is false, the bar runs to its end in 0.5
    // s; otherwise it takes 1 s to reach the new share.
    const bool same = progress && progress->IsSameProgress();
    motion::FillTo(*FillContent, same ? progress->NewProgress() : 1.f, same ? 1.f : 0.5f);
  }
  // The 1 s delay covers the longer fill, so the bar is done before the slide starts. The exit
  // target is fixed now, which needs the slide in to have ended.
  OnExit(1);
}

void MileStonePopUp::OnExit(float delay) {
  engine::Node& self = GetNode();
  tween::Move(self, self.position - Vec2{OffsetX, 0}, 0.5f)
      .Delay(delay)
      .Unscaled()
      .OnComplete(this, &MileStonePopUp::LoadFloatPanel);
}

void MileStonePopUp::LoadFloatPanel() {
  const bool same = progress && progress->IsSameProgress();
  const float reached = progress ? progress->NewProgress() : 0.f;
  // Unchanged progress at 0.4 raises false; unchanged progress at exactly 1, changed progress or
  // no progress object raises true.
  if (floatPanelChannel) floatPanelChannel->RaiseEvent(!(same && reached != 1));
}

// --- MSVictoryPopUp ------------------------------------------------------------------------------------------

void MSVictoryPopUp::OnStart() {
  // This has to come before OnEnter, which hides and fades the group only if it is set.
  if (!containerGroup && container) containerGroup = container->Get<engine::CanvasGroup>();
  OnEnter(0);
}

void MSVictoryPopUp::OnEnable() {
  if (vecUpdateProgressSo) listening_ = vecUpdateProgressSo->OnEventRaised.Add(this, &MSVictoryPopUp::Execute);
}

void MSVictoryPopUp::OnDisable() {
  if (vecUpdateProgressSo) vecUpdateProgressSo->OnEventRaised.Remove(listening_);
}

void MSVictoryPopUp::OnDestroy() { DoKilAnimation(); }

void MSVictoryPopUp::DoKilAnimation() {
  // The slide, the prize motions, the fill and the fade run on different targets, so each target
  // is killed separately.
  tween::Kill(engine::Owner(GetNode()));
  for (const auto* node : {&contentBg, &prizeImg, &container})
    if (*node) tween::Kill(engine::Owner(*node));
  if (FillContent) tween::Kill(engine::Owner(*FillContent));
  if (containerGroup) tween::Kill(engine::Owner(*containerGroup));
}

void MSVictoryPopUp::OnEnter(float delay) {
  SetFill(FillContent, LastFill(progress, true));
  engine::Node& self = GetNode();
  // The fade starts only 0.35 s into the sequence, so the group is hidden here, or it would be
  // visible during the first part of the slide.
  if (containerGroup) containerGroup->alpha = 0;
  tween::Sequence sequence(this);
  // With all parts present the steps overlap: slide 0 to 0.5 s, fade 0.35 to 0.55, position punch
  // 0.4 to 0.55, scale punch 0.55 to 0.75. The event therefore comes 0.75 s after the delay.
  sequence.Insert(0, tween::Move(self, self.position + Vec2{offsetX, 0}, 0.5f).Ease(Ease::InOutQuint));
  if (containerGroup) sequence.Insert(0.35f, motion::Fade(*containerGroup, 1, 0.2f));
  if (container) {
    sequence.Insert(0.4f, tween::PunchPosition(container, {70, 0}, 0.15f, 6, 0.4f));
    sequence.Insert(0.55f, tween::PunchScale(container, {0.2f, 0}, 0.2f, 4, 0.1f));
  }
  sequence.Delay(delay).Unscaled().OnComplete(this, [this] {
    if (vecStarNeedFlySo) vecStarNeedFlySo->RaiseEvent();
  });
}

void MSVictoryPopUp::Execute() {
  if (!FillContent) return;
  const bool same = progress && progress->IsSameProgress();
  // Unlike MileStonePopUp::Execute, this starts no exit; the prize sequence does that.
  motion::FillTo(*FillContent, same ? progress->NewProgress() : 1.f, same ? 1.f : 0.5f);
}

void MSVictoryPopUp::ScalePrizeImgForCollectStars() {
  if (!contentBg) return;
  // Three pulses of 0.2 s up and 0.1 s down take 0.9 s, so with the 0.5 s delay RotationPrizeImg
  // follows 1.4 s after the call.
  tween::Sequence sequence(this);
  for (int i = 0; i < 3; ++i) {
    sequence.Append(tween::Scale(contentBg, 1.2f, 0.2f).OnStart(this, [this] {
      if (particle) particle->Play();
    }));
    sequence.Append(tween::Scale(contentBg, 1.f, 0.1f));
  }
  sequence.Delay(0.5f)
      .Unscaled()
      .OnStart(this,
               [this] {
                 if (particle) particle->GetNode().SetActive(true);
               })
      .OnComplete(this, [this] {
        if (particle) particle->Stop();
        RotationPrizeImg();
      });
}

void MSVictoryPopUp::RotationPrizeImg() {
  if (!prizeImg) {
    // With no prize to bounce the pop-up still has to leave, since the exit is what leads to
    // LoadFloatPanel.
    OnExit(1.1f);
    return;
  }
  engine::Ref<engine::Node> prize = prizeImg;
  tween::Sequence sequence(this);
  // Six steps of 0.05 s run back to back as squash, stretch, hop, landing, squash and rest; the
  // last ones leave the prize at y = 0 and scale 1.
  sequence.Insert(0, tween::Scale(prize, Vec2{1.2f, 0.8f}, 0.05f))
      .Insert(0.05f, tween::Scale(prize, Vec2{0.9f, 1.2f}, 0.05f))
      .Insert(0.1f, tween::MoveY(prize, 30, 0.05f))
      .Insert(0.15f, tween::MoveY(prize, 0, 0.05f))
      .Insert(0.2f, tween::Scale(prize, Vec2{1.2f, 0.92f}, 0.05f))
      .Insert(0.25f, tween::Scale(prize, Vec2{1, 1}, 0.05f))
      .Delay(0.15f)
      .Unscaled()
      .OnComplete(this, [this] {
        if (prizeFrames) prizeFrames->Play();
        OnExit(1.1f);
      });
}

void MSVictoryPopUp::OnExit(float delay) {
  engine::Node& self = GetNode();
  tween::Sequence sequence(this);
  sequence.Insert(0, tween::Move(self, self.position - Vec2{offsetX, 0}, 0.4f));
  // Starting at 0.1 s and lasting 0.3 s, the fade ends together with the 0.4 s slide.
  if (containerGroup) sequence.Insert(0.1f, motion::Fade(*containerGroup, 0, 0.3f));
  sequence.Delay(delay).Unscaled().OnComplete(this, &MSVictoryPopUp::LoadFloatPanel);
}

void MSVictoryPopUp::LoadFloatPanel() {
  const bool same = progress && progress->IsSameProgress();
  const float reached = progress ? progress->NewProgress() : 0.f;
  // Here a share above 1 also counts as reached, where MileStonePopUp compares with exactly 1.
  if (raiseFloatPanelSo) raiseFloatPanelSo->RaiseEvent(!same || reached >= 1);
}

// --- ExtraVictoryDialogMilestoneUI ---------------------------------------------------------------------------

std::string ExtraVictoryDialogMilestoneUI::FormatTime(int32_t seconds) {
  // Negative durations show as 00:00. Minutes wrap at the hour: 3725 s is 62 minutes and 5
  // seconds, shown as 02:05.
  seconds = std::max(0, seconds);
  return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
}

void ExtraVictoryDialogMilestoneUI::OnStart() {
  if (timeTitle) timeTitle->SetText(data::MultilingualExtension::ToMultilingual("Time") + ":");
  if (comboTitle) comboTitle->SetText(data::MultilingualExtension::ToMultilingual("Combo") + ":");
  if (timeText) timeText->SetText(FormatTime(time ? time->Value : 0));
  if (comboText) comboText->SetText(FormatCombo(combo ? combo->Value : 0));
  // The lines stay invisible until PlayTextShow fades the group in.
  if (TextGroup) TextGroup->alpha = 0;
}

void ExtraVictoryDialogMilestoneUI::PlayTextShow() {
  if (TextGroup) motion::Fade(*TextGroup, 1, 0.3f).Unscaled();
}

void ExtraVictoryDialogMilestoneUI::OnDestroy() {
  if (TextGroup) tween::Kill(engine::Owner(*TextGroup));
}

}  // namespace dialogs
