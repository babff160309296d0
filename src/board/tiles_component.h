// The picture-set list of the theme screens: TilesComponent fills and orders the list, TilesButton is one set's
// button. Its look follows the set's state (owned and switched on or off; locked by level, stars or coins); the
// template is built in tiles/views/tiles_views.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/statemachine/state_machine.h"
#include "engine/core/object.h"
#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
class Toggle;
}  // namespace engine
namespace experiments {
struct TileLockData;
}
namespace shell {
class IntEventChannelSO;
}

namespace board {

class TileFactory;

// What a button shows: the state its machine is in.
enum class TileButtonState { Init, Owned, LevelLock, StarLock, GoldLock };

// A picture-set button's state machine. It does not start by itself: InitStateMachine binds it to a set and enters
// its table's initial state, after which it follows the table every frame. The table (tiles_component.cpp) picks
// the set's look from its data: a held set follows its toggle, a locked one shows how it is won until it is held.
class TileButtonStateMachine : public base::statemachine::StateMachine {
 public:
  // ID = id; the initial state becomes the current one and is entered. The table is made on the first call.
  void InitStateMachine(int32_t id, TileFactory& factory);
  TileButtonState Current() const;
  // Set by the switch-on and switch-off actions when they first run; until then they are silent.
  bool IsInit = false;

 protected:
  void Awake() override {}
  void OnStart() override {}

 private:
  struct Table;
  Table* table_ = nullptr;  // owned by the machine's runtime objects
};

class TilesButton : public engine::Component {
 public:
  static constexpr std::string_view kTooFewTip = "Tiles cannot be less than three sets";
  // Raised with a set's id when the set was won elsewhere (the milestone screen).
  static constexpr std::string_view kRefreshChannel = "Channel/RefreshTileChannelSO";

  // Index, unlock level, star cost and catalogue from the row; the toggle takes the set's stored switch without
  // firing; the previews load a frame later; then the state starts.
  void Init(std::shared_ptr<experiments::TileLockData> row, int32_t unlockLevel, TileFactory& factory);
  // Switching on stores the switch (a locked set refuses); switching off refuses while fewer than four sets are
  // allowed or owned, and shows the tip.
  void OnToggleChange(bool on);
  // For its own id: the toggle (firing) takes the set's stored switch.
  void RefreshSelf(int32_t id);
  // Opens the purchase dialog (PanelType::BuyThings) when a picture-set price row has this set's index.
  void ClickBuyButton();
  void PurchaseCallback();
  void UpdateUI();
  // The dialog click sound.
  void PlayAudio();
  // "tiles_click" on or off with the set index, and the turn-off event when an unlocked set is switched off.
  void SendAnalysis(bool on);
  // Starts the button's state machine for that set.
  void InitStateMachine(int32_t id);
  TileButtonState State() const;

  shell::IntEventChannelSO* RefreshChannel = nullptr;
  int32_t Index = 0;  // the set id
  bool Initialized = false;
  int32_t UnlockLevel = 0;
  int32_t UnlockStar = 0;
  engine::Ref<engine::Toggle> Toggle;
  engine::Ref<engine::Button> NeedBuyButton;
  engine::Ref<engine::Label> PriceText;
  engine::Ref<engine::Image> GoldImage;  // the coin beside the price
  engine::Ref<engine::Node> FlashObject;
  engine::Ref<engine::Node> UnlockTextPannelObject;
  engine::Ref<engine::Node> UnlockMSPannelObject;
  engine::Ref<engine::Label> UnlockText;
  engine::Ref<engine::Label> UnlockStarText;
  engine::Ref<engine::Node> LockMaskImage;  // the veil over the previews of a set that is off or locked
  engine::Ref<engine::Node> LockImage;
  engine::Ref<engine::Node> OnOffImage;  // the switch's track: shown for owned sets
  engine::Ref<engine::Label> NameText;
  std::vector<engine::Ref<engine::Label>> TileImages;  // previews: a picture is its emoji text
  engine::Ref<TileButtonStateMachine> _stateMachine;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task<> ShowPreviews();

  std::shared_ptr<experiments::TileLockData> row_;
  TileFactory* factory_ = nullptr;
  engine::Lifetime refresh_;
};

class TilesComponent {
 public:
  static constexpr std::string_view kButtonTemplate = "Tiles/Button";

  // Fills the list once (template "Tiles/Button", asynchronously; nothing while a fill runs), then sets the
  // grid's bottom padding to 350.
  void UpdateTilesButton();
  engine::Task<> Fill();
  // Moves that set's button to the set's place in the unlock order; logs "TileButton is null!!" when missing.
  void RefreshTileList(int32_t id);
  void CheckAll() {}
  // Releases the catalogue's pictures and empties the button list.
  void Dispose();

  engine::Ref<engine::Node> TilesButtonParent;
  TileFactory* factory = nullptr;
  std::vector<engine::Ref<TilesButton>> TilesButtonList;
  bool IsLoading = false;
  int32_t fills = 0;  // fills started, for the list's owner and its tests

 private:
  engine::Task<> RunUpdate();
  engine::Lifetime lifetime_;
};

}  // namespace board
