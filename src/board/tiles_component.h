// The picture-set list of the theme screens: TilesComponent fills and orders the list, TilesButton is one set's
// button, whose look follows a state machine (its conditions and actions are progression's).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class Animator;
class Button;
class Image;
class Label;
class Node;
class Toggle;
}  // namespace engine
namespace experiments {
struct TileLockData;
}

namespace board {

class TileFactory;

class TilesButton : public engine::Component {
 public:
  // Index, unlock level, star cost and catalogue from the row; the toggle takes the set's stored switch without
  // firing; the previews load a frame later; then the state machine starts.
  void Init(std::shared_ptr<experiments::TileLockData> row, int32_t unlockLevel, TileFactory& factory);
  void OnToggleChange(bool on);
  // For its own id: the toggle (firing) takes the set's stored switch.
  void RefreshSelf(int32_t id);
  // Opens the purchase dialog (PanelType::BuyThings) when a picture-set price row has this set's index.
  void ClickBuyButton();
  void PurchaseCallback();
  void UpdateUI();
  // The dialog click sound.
  void PlayAudio();
  // "tiles_click" on or off with the set index, and the turn-off event when a locked set is switched off.
  void SendAnalysis(bool on);

  int32_t Index = 0;  // the set id
  bool Initialized = false;
  int32_t UnlockLevel = 0;
  int32_t UnlockStar = 0;
  engine::Ref<engine::Toggle> Toggle;
  engine::Ref<engine::Animator> Animator;
  engine::Ref<engine::Button> NeedBuyButton;
  engine::Ref<engine::Label> PriceText;
  engine::Ref<engine::Node> FlashObject;
  engine::Ref<engine::Node> UnlockTextPannelObject;
  engine::Ref<engine::Node> UnlockMSPannelObject;
  engine::Ref<engine::Label> UnlockText;
  engine::Ref<engine::Label> UnlockStarText;
  engine::Ref<engine::Image> LockMaskImage;
  engine::Ref<engine::Image> LockImage;
  engine::Ref<engine::Image> OnOffImage;
  engine::Ref<engine::Image> BlockImage;
  engine::Ref<engine::Image> GoldImage;
  std::vector<engine::Ref<engine::Image>> TileImages;
};

class TilesComponent {
 public:
  // Fills the list once (template "Tiles/Button", asynchronously; nothing while a fill runs), then sets the
  // grid's bottom padding to 350.
  void UpdateTilesButton();
  engine::Task<> Fill();
  // Moves that set's button to the set's place in the unlock order; logs "TileButton is null!!" when missing.
  void RefreshTileList(int32_t id);
  void CheckAll();
  // Releases the catalogue's pictures and empties the button list.
  void Dispose();

  engine::Ref<engine::Node> TilesButtonParent;
  TileFactory* factory = nullptr;
  std::vector<engine::Ref<TilesButton>> TilesButtonList;
  bool IsLoading = false;
};

}  // namespace board
