// The milestone screens' pieces that other folders reach: the home screen's milestone button and view, the panel
// that grants a milestone's theme or picture set, and the picture-set unlock dialog of the level-complete flow.
#pragma once

#include <cstdint>
#include <functional>

#include "shell/base_panel.h"
#include "shell/home_button.h"

namespace progression {

// The milestone button of the home bottom bar; its start step counts the claimable stages for the red dot.
class MileStoneBottomButton : public shell::HomeButton {
 protected:
  void OnStart() override;
};

// The milestone view of the home screen; it builds the milestone screen of the experiment's variant.
class MileStoneViewContainer : public shell::BaseView {
 public:
  // The claimable rows of the built screen; 0 when none is built.
  int32_t GetActiveItemCount();
  void CustomExitEffect(std::function<void()> action) override;
};

// PanelType::NewMileStoneTheme and NewMileStoneTile.
class NewMileStoneTTPanel : public shell::BasePanel {
 public:
  void OnEnterBegin() override;
  // Pops the top panel and shows the home screen's theme view.
  void OnCheck();
};

// PanelType::UnlockTile.
class UnlockTileDialog : public shell::BasePanel {
 public:
  // Keeps onClose, which runs when the dialog closes, and loads the set's pictures.
  void Init(std::function<void()> onClose, int32_t tileId);
};

}  // namespace progression
