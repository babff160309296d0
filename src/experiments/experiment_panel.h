// ExperimentPanel: the experiment library's panel in the developer overlay: the opened experiments with their
// groups, forcing or releasing a group, and deleting an experiment's stored record.
#pragma once

#include <memory>
#include <vector>

#include "debug/debug_box.h"
#include "engine/core/math.h"

namespace experiments {

class IExperiment;

class ExperimentPanel : public debug::IDebugPanel {
 public:
  struct ExperimentModel {
    std::shared_ptr<const IExperiment> experiment;
  };

  std::string Title() override { return "分组实验"; }
  int32_t Priority() override { return 70; }
  int32_t Height() override { return 600; }
  bool InterceptTouchEvent() override { return true; }
  void OnInitialized() override { ReloadExperiments(); }
  void OnEnable() override { ReloadExperiments(); }
  void OnDraw() override;
  void OnDisable() override {}
  void OnDestroy() override {}

  void ReloadExperiments();
  const std::vector<ExperimentModel>& Rows() const { return rows_; }

  // The panel's actions, as its buttons and toggles call them.
  void CancelForceGroup(const IExperiment& experiment);
  void ForceGroup(const IExperiment& experiment, int32_t group);
  void AskToClear(const IExperiment& experiment);

  // Line 3 of a row: "当前分组:{letter}【分组数：{count}】【来源:{source}】".
  static std::string GroupLine(const IExperiment& experiment);

 private:
  engine::Vec2 scroll_;
  std::vector<ExperimentModel> rows_;
};

}  // namespace experiments
