// EnvironmentPanel: facts about the device, the screen, the memory, the build and the graphics quality, in five
// tabs, with a few actions (full screen, free unused pictures, quit).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "debug/debug_box.h"

namespace debug {

class ISubPanel {
 public:
  virtual ~ISubPanel() = default;
  virtual std::string Title() = 0;
  virtual void DrawGUI() = 0;
};

class EnvironmentPanel final : public IDebugPanel {
 public:
  EnvironmentPanel();
  std::string Title() override { return "开发环境"; }
  int32_t Priority() override { return 10; }
  int32_t Height() override { return 320; }
  bool InterceptTouchEvent() override { return intercept_; }
  void SetInterceptTouchEvent(bool on) { intercept_ = on; }
  void OnInitialized() override;
  void OnEnable() override {}
  void OnDraw() override;
  void OnDisable() override {}
  void OnDestroy() override {}

  // The lines of each tab as drawn, without the heading (for checks and for the drawing).
  static std::vector<std::string> ScreenLines();
  static std::string QualityLine(int level, int count, const std::string& name);
  size_t Selected() const { return _selected; }
  void Select(size_t index) { _selected = index; }

 private:
  bool intercept_ = false;
  std::vector<std::unique_ptr<ISubPanel>> _subPanels;
  std::vector<std::string> _titles;
  size_t _selected = 0;
};

}  // namespace debug
