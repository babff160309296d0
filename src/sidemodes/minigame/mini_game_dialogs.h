// The mini games' two dialogs: MiniGameRewardPanel shows and pays the gold of a finished game, MiniGameQuitDialog
// asks whether to leave a running one. The game scene pushes both; both end in the entrance scene.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/item_data.h"
#include "dialogs/standard_panel.h"
#include "engine/core/task.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
namespace dialogs {
class GenericItem;
}

namespace sidemodes {

class MiniGameRewardPanel final : public dialogs::StandardPanel {
 public:
  void Init(std::string_view scene, std::span<const dialogs::ItemData> rewards);
  void OnEnterBegin() override;
  void OnEnterEnd() override;
  void OnExitEnd() override;
  void OnGetClick();
  void GetReward(bool adDouble);

  float ImageMaxScale = 1;
  float TextMaxScale = 1;
  bool ShowAmount = true;
  engine::Ref<engine::Node> itemParent;
  engine::Ref<engine::Node> GetText, LeaveText;
  std::vector<engine::Ref<dialogs::GenericItem>> GenericItemList;
  std::function<void()> OnClose;
  std::string Scene;
  int32_t GoldCount() const { return goldCount_; }
  bool Claimed() const { return isClickGet_; }

 private:
  engine::Task<> LoadViews(std::vector<dialogs::ItemData> rewards, float imageScale, float textScale);
  int32_t goldCount_ = 0;
  bool isClickGet_ = false;
};

class MiniGameQuitDialog final : public dialogs::StandardPanel {
 public:
  void OnNoClick();
  void OnYesClick();
  void OnExitEnd() override;

 private:
  bool answered_ = false;
};

}  // namespace sidemodes
