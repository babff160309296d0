// ComboController: the level screen's combo display and the level's combo counts. The board counts combos into it
// and reads the stage maximum for its progress events; the victory reads the accumulated figure.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Node;
}

namespace play {

enum class ComboType : int32_t { good = 0, great = 1, excellent = 2, unbelievable = 3 };

class ComboController : public engine::Component {
 public:
  // The combo window, seconds: always 5.
  static int32_t GetMaxComboTime();

  void Show();
  // updateCount: the first frame of a new count (value 1); otherwise value is the window's remaining fraction.
  void UpdateStatus(engine::Node& container, bool updateCount, float value, int32_t count);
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
};

}  // namespace play
