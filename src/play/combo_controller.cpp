/*
 * Turns the reports about a combo streak into a counter, a window bar and tier banners, and books
 * the streak's results when it ends. Show opens a streak, UpdateStatus redraws it and Hidden
 * closes it. m_hidden gates all three and starts out false, so Show does nothing until a first
 * Hidden call has set it. While a streak runs, its results sit in SingleCombo and the four tier
 * flags; Hidden moves them into StageMax and comboCountList, the totals that are read and cleared
 * per stage.
 */
#include "play/combo_controller.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/logging/log_utils.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "engine/anim/animator.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/experiment_switches.h"
#include "play/fade.h"
#include "play/sounds.h"

namespace play {

// --- CombobgController ------------------------------------------------------------------------------------------

void CombobgController::CloseBgEffect() {
  for (auto& effect : mBgEffecgObjs)
    if (effect) effect->SetActive(false);
}

void CombobgController::ShowBgEffect(int32_t index) {
  CloseBgEffect();
  // Clamps any index into the three slots: -1 gives 0 and 7 gives 2.
  mIndex = index <= 1 ? 0 : (index == 2 ? 1 : 2);
  if (auto& effect = mBgEffecgObjs[size_t(mIndex)]) effect->SetActive(true);
}

// --- ComboCloseListener -----------------------------------------------------------------------------------------

void ComboCloseListener::SetImage(const std::string& text) {
  if (mCount) mCount->SetText(text);
  GetNode().SetActive(true);
}

void ComboCloseListener::Close() { GetNode().Destroy(); }

// --- ComboController --------------------------------------------------------------------------------------------

int32_t ComboController::GetMaxComboTime() {
  constexpr int32_t kWindow = 5;
  base::logging::LogUtils::ComboLog("time is {}", kWindow);
  return kWindow;
}

void ComboController::Awake() {
  // References set in the scene win; the node's own components fill just the empty ones, and later
  // code copes with those that stay null.
  if (!m_group) m_group = GetNode().Get<engine::CanvasGroup>();
  if (!Animator) Animator = GetNode().Get<engine::Animator>();
  if (m_bg && !m_bgImage) m_bgImage = m_bg->GetNode().Get<engine::Graphic>();
  GetNode().SetActive(false);
  comboCountList = {};
  go_c = gr_c = ex_c = un_c = 0;
  if (experiments::Exp25Effect::Instance().IsExpA()) {
    if (combparent) combparent->SetActive(true);
    if (m_progress && m_progress->GetNode().Parent()) m_progress->GetNode().Parent()->SetActive(true);
  }
}

void ComboController::FadeGroup(float to, float seconds) {
  if (!m_group) return;
  engine::tween::Kill(m_group);
  FadeAlpha(*m_group, to, seconds);
}

void ComboController::Show() {
  if (!m_hidden) return;
  m_hidden = false;
  IsComboing = true;
  mCountstr = "X2";
  if (m_count) m_count->SetText(mCountstr);
  if (m_progress) m_progress->fillAmount = 1;
  GetNode().SetActive(true);
  if (Animator) Animator->SetTrigger("replay");
  if (m_group) {
    // Stops a fade-out still running from the last streak, whose completion would otherwise switch
    // off the node just shown.
    engine::tween::Kill(m_group);
    m_group->alpha = 0;
    FadeAlpha(*m_group, 1, 0.3f);
  }
  ++ComboOffset;
}

void ComboController::UpdateStatus(engine::Node& container, bool updateCount, float value, int32_t count) {
  if (m_hidden) return;
  // From count 5 on the background flashes: two Yoyo loops take its alpha from 0 to 1 and back,
  // 0.25 s each way.
  if (count > 4 && updateCount && m_bgImage) {
    engine::tween::Kill(m_bgImage);
    m_bgImage->color.a = 0;
    FadeAlpha(*m_bgImage, 1, 0.25f).Loops(2, engine::tween::LoopType::Yoyo);
  }
  mCountstr = fmt::format("X{}", count);
  if (m_count) m_count->SetText(mCountstr);
  if (updateCount) {
    // Each new count clears the flag of the tier below, so a streak is booked once, under its
    // highest tier: counts 2, 3, 4 leave just ex_c set. This relies on counts arriving one by one;
    // a jump from 2 to 4 would leave go_c set as well.
    if (count == 2) {
      go_c = 1;
    } else if (count == 3) {
      go_c = 0;
      gr_c = 1;
    } else if (count == 4) {
      gr_c = 0;
      ex_c = 1;
    } else if (count > 4) {
      ex_c = 0;
      un_c = 1;
    }
    const int32_t last = std::max<int32_t>(0, int32_t(m_combos.size()) - 1);
    // Count 2 is tier 0, and high counts stay on the last tier: with four words, count 9 gives
    // min(3, 7) = 3. An empty word list gives 0, which the size checks below then reject.
    mRewardIndex = std::min(last, std::max(0, count - 2));
    const std::string& address = comboTemplate.empty() && data::GameInstance::Instance().GameAsset
                                     ? data::GameInstance::Instance().GameAsset->ComboTemplate
                                     : comboTemplate;
    if (engine::Node* banner = engine::Assets::Instance().Instantiate(address, &container)) {
      if (engine::Node* what = banner->FindDeep("what"); what && size_t(mRewardIndex) < m_combos.size())
        if (auto* label = what->Get<engine::Label>())
          label->SetText(data::MultilingualExtension::ToMultilingual(m_combos[size_t(mRewardIndex)]));
      if (engine::Node* bg = banner->FindDeep("bg"); bg && size_t(mRewardIndex) < m_comboBgs.size())
        if (auto* shape = bg->Get<engine::ShapeGraphic>()) shape->style = m_comboBgs[size_t(mRewardIndex)];
    }
    sound::Combo(count);
    if (Animator) Animator->SetTrigger("replay");
  }
  if (m_progress) m_progress->fillAmount = value;
  SingleCombo = std::max(SingleCombo, count);
}

void ComboController::Hidden(bool force) {
  if (m_hidden) return;
  m_hidden = true;
  IsComboing = false;
  mRewardIndex = 0;
  if (m_group) engine::tween::Kill(m_group);
  // Booked before the fade, so the totals are right as soon as the call returns, while the node
  // stays active up to 0.5 s longer.
  comboCountList[0] += go_c;
  comboCountList[1] += gr_c;
  comboCountList[2] += ex_c;
  comboCountList[3] += un_c;
  StageMax = std::max(StageMax, SingleCombo);
  go_c = gr_c = ex_c = un_c = 0;
  SingleCombo = 0;
  base::logging::LogUtils::ComboLog("force{}", force ? "True" : "False");
  if (force || !m_group) {
    if (m_group) m_group->alpha = 0;
    EndHide();
    return;
  }
  FadeAlpha(*m_group, 0, 0.5f).OnComplete(this, &ComboController::EndHide);
}

void ComboController::EndHide() {
  GetNode().SetActive(false);
  if (m_bg) m_bg->CloseBgEffect();
}

void ComboController::ClearSingleComboMax() { SingleCombo = 0; }
void ComboController::ClearStageComboMax() { StageMax = 0; }
void ComboController::ClearAccumulateCombo() { AccumulateCombo = 0; }
void ComboController::ClearComboOffset() { ComboOffset = 0; }
void ComboController::AddAccumulateCombo() { ++AccumulateCombo; }

int32_t ComboController::GetStageMaxCombo() {
  // A running streak is not included until Hidden or GetLastMaxCombo has folded its SingleCombo
  // in.
  const int32_t value = StageMax;
  base::logging::LogUtils::ComboLog("Current staged max combo is {}", value);
  StageMax = 0;
  return value;
}

// ComboOffset adds one for each streak that Show began: 5 accumulated over 2 streaks give 7. The
// zero test keeps a bare offset from being reported as combos.
int32_t ComboController::GetAccumulateCombo() const { return AccumulateCombo == 0 ? 0 : AccumulateCombo + ComboOffset; }

std::string ComboController::GetComboCountStr() const {
  // One streak ended at count 3 and two at 5 or more read "A0B1C0D2".
  return fmt::format("A{}B{}C{}D{}", comboCountList[0], comboCountList[1], comboCountList[2], comboCountList[3]);
}

void ComboController::ClearComboCountList() { comboCountList = {}; }

}  // namespace play
