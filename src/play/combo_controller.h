// ComboController: the level screen's combo display and the level's combo counts. The board counts the streak on
// its clock and reports it through the level controller; the display shows the counter, its draining window bar
// and a tier banner per new count, and keeps the statistics that the board's progress events and the victory read.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class CanvasGroup;
class Graphic;
class Image;
class Label;
class Node;
}  // namespace engine

namespace play {

enum class ComboType : int32_t { good = 0, great = 1, excellent = 2, unbelievable = 3 };

// The display's background: three effects, one shown per tier group (used outside effect group A only).
class CombobgController : public engine::Component {
 public:
  void CloseBgEffect();
  // Effect 0 for index 0 or 1, effect 1 for 2, effect 2 for 3 and above.
  void ShowBgEffect(int32_t index);

  std::array<engine::Ref<engine::Node>, 3> mBgEffecgObjs;
  int32_t mIndex = 0;
};

// On a tier banner: its animation's end calls Close, which is how a banner ends its own life.
class ComboCloseListener : public engine::Component {
 public:
  void SetImage(const std::string& text);
  void Close();

  engine::Ref<engine::Label> mCount;
};

class ComboController : public engine::Component {
 public:
  // The combo window, seconds: always 5.
  static int32_t GetMaxComboTime();

  // Only when hidden: "X2", the full window bar, a fade in over 0.3 s; one more streak begun.
  void Show();
  // updateCount: the first frame of a new count (value 1); otherwise value is the window's remaining fraction.
  void UpdateStatus(engine::Node& container, bool updateCount, float value, int32_t count);
  // Ends the streak (counting its tier); force hides at once, else a 0.5 s fade.
  void Hidden(bool force);
  void ClearSingleComboMax();
  void ClearStageComboMax();
  void ClearAccumulateCombo();
  void ClearComboOffset();
  void AddAccumulateCombo();
  // The highest combo since it was last read or cleared; reading clears it.
  int32_t GetStageMaxCombo();
  // 0 without combos, else every match that belonged to a streak.
  int32_t GetAccumulateCombo() const;
  // "A<good>B<great>C<excellent>D<unbelievable>": the streaks ended per tier.
  std::string GetComboCountStr() const;
  void ClearComboCountList();

  int32_t GetComboCount(ComboType type) const { return comboCountList[size_t(type)]; }
  int32_t GetSingleMaxCombo() const { return SingleCombo; }
  int32_t GetRewardIndex() const { return mRewardIndex; }
  // The stage maximum, raised to the running streak's highest count first.
  int32_t GetLastMaxCombo() {
    StageMax = std::max(StageMax, SingleCombo);
    return StageMax;
  }
  void SetSingleMaxCombo(int32_t count) { SingleCombo = std::max(SingleCombo, count); }
  void SetStageMaxCombo(int32_t count) { StageMax = std::max(StageMax, count); }
  void AddComboOffset() { ++ComboOffset; }
  // Clears the four tier flags of the running streak.
  void ClearComboAccumulate() { go_c = gr_c = ex_c = un_c = 0; }
  void ResetMaxComb() {}
  bool IsHidden() const { return m_hidden; }

  // --- scene data -------------------------------------------------------------------------------------------------
  std::vector<std::string> m_combos;           // tier words, by tier index (translation keys)
  std::vector<engine::ShapeStyle> m_comboBgs;  // tier banner backgrounds, by tier index
  engine::Ref<engine::CanvasGroup> m_group;    // fades the whole display
  engine::Ref<engine::Label> m_combo;          // not written
  engine::Ref<engine::Label> m_count;          // "X3"
  engine::Ref<CombobgController> m_bg;
  engine::Ref<engine::Image> m_progress;   // the window bar, filled (1 = full)
  engine::Ref<engine::Node> combparent;    // parent of the counter
  engine::Ref<engine::Animator> Animator;  // trigger "replay"
  std::string comboTemplate;               // the banner's address; the configuration asset's when empty

  // --- state ------------------------------------------------------------------------------------------------------
  engine::Ref<engine::Graphic> m_bgImage;  // the background's face, flashing from count 5 on
  bool m_hidden = false;
  bool IsComboing = false;
  std::array<int32_t, 4> comboCountList{};         // streaks ended per tier
  int32_t go_c = 0, gr_c = 0, ex_c = 0, un_c = 0;  // tier flags of the running streak
  int32_t SingleCombo = 0;
  int32_t StageMax = 0;
  int32_t AccumulateCombo = 0;
  int32_t ComboOffset = 0;
  std::string mCountstr;
  int32_t mRewardIndex = 0;

 protected:
  void Awake() override;

 private:
  void FadeGroup(float to, float seconds);
  void EndHide();
};

}  // namespace play
