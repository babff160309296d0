// ExperimentPanel: the experiment library's panel in the developer overlay: the opened experiments with their
// groups, and forcing a group.
#pragma once

#include "debug/debug_box.h"

namespace experiments {

class ExperimentPanel : public debug::IDebugPanel {
 public:
  std::string Title() override;  // "分组实验"
  int32_t Priority() override;   // 70
  int32_t Height() override;     // 600
  bool InterceptTouchEvent() override;
  void OnInitialized() override;
  void OnEnable() override;
  void OnDraw() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace experiments
