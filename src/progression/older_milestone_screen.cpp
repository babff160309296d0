// The older milestone screen, built in group A of the milestone screen experiment: its rows (reward and description
// trading places on even stages, a block texture a stage, three band fills), its final prize button, the dialog that
// carries it over a paused game, the victory's floating widget that opens that dialog, and the announcement that
// grants a won theme or picture set.
#include <fmt/format.h>

#include <algorithm>

#include "board/tile_factory.h"
#include "board/views/board_views.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "dialogs/victory_dialogs.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/assets.h"
#include "engine/ui/image.h"
#include "experiments/experiment_switches.h"
#include "progression/milestone_claims.h"
#include "progression/milestone_views.h"
#include "progression/star_store.h"
#include "progression/views/views.h"
#include "services/analysis_util.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/theme_factory.h"
#include "shell/ui_manager.h"
#include "shop/shop_dialogs.h"

namespace progression {

namespace {

// Fills the rows of the older milestone list and carries a claim from the tap to the grant.
// UpdateItem draws a row from its table entry, the star amount and the record's flags.
// OnShowRewardDialog picks the panel for a claimable stage; for a theme or picture set the claim
// is recorded in the push callback, and the panel grants the prize as its entry begins, from what
// Init stored. Other rewards are handed to their panels as a list. The dialog and the floating
// widget are tied by the close channel, which the dialog raises on its way back.
MileStoneSaveManager& Record() { return MileStoneSaveManager::Instance(); }
int32_t Level() { return data::PlayerConfig::GetLevel(); }

void Show(const engine::Ref<engine::Node>& node, bool on) {
  if (node) node->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& part, bool on) {
  if (part) part->GetNode().SetActive(on);
}

shell::ThemeFactory* Themes() {
  auto& assets = engine::Assets::Instance();
  return assets.Has(shell::ThemeFactory::kAddress) ? assets.Load<shell::ThemeFactory>(shell::ThemeFactory::kAddress)
                                                   : nullptr;
}

// A row with fewer parts than fills gets an empty Ref, which Show and the checks in UpdateItem
// pass over.
template <class T>
engine::Ref<T> Pick(const std::vector<engine::Ref<T>>& parts, size_t k) {
  return k < parts.size() ? parts[k] : engine::Ref<T>();
}

// A booster's row shows the booster's art of the home's look, the "B" picture in the new look, as the tool bar does.
void ShowBooster(const engine::Ref<engine::Node>& icon, std::string address) {
  if (!icon) return;
  if (experiments::Exp35Manager::Instance().IsExpB()) address += 'B';
  if (auto* image = icon->Get<engine::Image>()) image->SetSprite(address);
  icon->SetActive(true);
}

std::string Translated(std::string_view text) { return data::MultilingualExtension::ToMultilingual(text); }
std::string Counted(std::string_view text, int32_t amount) {
  // The translation becomes part of the format string, so a brace in it counts as format syntax.
  // With "Gold x" left untranslated, 50 gives "Gold x 50".
  return fmt::format(fmt::runtime(Translated(text) + " {0}"), amount);
}

}  // namespace

// ---- rows ----------------------------------------------------------------------------------------------------------

const MileStoneItemData* MileStoneItem::GetMileStoneItemData() const { return Factory().Get(id); }

void MileStoneItem::Reset() {
  for (auto& slider : Sliders) Show(slider, false);
  for (auto& bubble : Bubbles) Show(bubble, false);
  for (auto& text : CenterTexts) Show(text, false);
  for (auto& text : StarCounts) Show(text, false);
  if (HideBlock) {
    Show(BlockGO, true);
    HideBlock = false;
  }
  // A second swap puts the two back. Without the positionChanged guard, a reused row's layout
  // would depend on how often it was filled, not on its stage.
  if (positionChanged && RewardGO && Description) {
    std::swap(RewardGO->position, Description->GetNode().position);
    positionChanged = false;
  }
  currentState = CollectState::None;
  currentStage = false;
}

void MileStoneItem::ShowReward(const MileStoneItemData& row) {
  for (const auto* part : {&GoldImage, &ShuffleImage, &ChangeImage, &FindImage, &ThemeGO, &TilesGO}) Show(*part, false);
  Show(RewardImage, false);
  std::string text;
  using Kind = MileStoneItemData::BonusShowType;
  switch (row.Type) {
    case Kind::Box:
      if (RewardImage) {
        RewardImage->SetSprite("ui/gift_box");
        RewardImage->GetNode().scale = {1, 1};
        Show(RewardImage, true);
      }
      text = Translated("lucky box");
      break;
    case Kind::Theme: {
      Show(ThemeGO, true);
      auto cached = themeCache_.find(id);
      // The cache goes by stage and keeps an empty result as well, so a theme without a picture
      // isn't loaded again until Dispose clears it.
      if (cached == themeCache_.end()) {
        shell::ThemeFactory* themes = Themes();
        cached = themeCache_.emplace(id, themes ? themes->LoadSmallImg(row.BonusAmount) : std::string()).first;
      }
      if (ThemeImage && !cached->second.empty()) ThemeImage->SetSprite(cached->second);
      shell::ThemeFactory* themes = Themes();
      text = fmt::format(fmt::runtime(Translated("{0} Theme")),
                         themes ? themes->GetThemeName(row.BonusAmount) : std::string());
      break;
    }
    case Kind::Tile: {
      Show(TilesGO, true);
      board::TileFactory tiles;
      auto cached = tileCache_.find(id);
      if (cached == tileCache_.end()) cached = tileCache_.emplace(id, tiles.LoadImg(row.BonusAmount)).first;
      // A set's pictures are art or emoji, as on the board.
      for (size_t i = 0; i < tileSprites.size() && i < cached->second.size(); ++i)
        if (tileSprites[i]) board::views::ShowPicture(tileSprites[i]->GetNode(), cached->second[i]);
      text = fmt::format(fmt::runtime(Translated("{0} Tile")), Translated(tiles.GetTileName(row.BonusAmount)));
      break;
    }
    case Kind::Gold:
      Show(GoldImage, true);
      text = Counted("Gold x", row.BonusAmount);
      break;
    case Kind::Shuffle:
      ShowBooster(ShuffleImage, "Function/Shuffle");
      text = Counted("Shuffle x", row.BonusAmount);
      break;
    case Kind::Rocket:
      ShowBooster(ChangeImage, "Function/Change");
      text = Counted("Rocket x", row.BonusAmount);
      break;
    case Kind::Hint:
      ShowBooster(FindImage, "Function/Find");
      text = Counted("Hint x", row.BonusAmount);
      break;
    default: break;
  }
  // Runs for the kinds without a case too, which clears the text a previous stage left.
  if (Description) Description->SetText(text);
}

void MileStoneItem::UpdateItem(const MileStoneItemData& row) {
  id = row.Stage;
  // Has to come before the swap and the currentStage choice below, since it undoes the first and
  // clears the second.
  Reset();
  if (auto* machine = GetNode().Get<MileStoneStateMachine>()) machine->ID = id;
  const int32_t a = StarAmount().CurrentAmount();

  ShowReward(row);
  if (id == 0) {
    Show(BlockGO, false);
    HideBlock = true;
  }
  // The choice repeats every four stages, and the second remainder keeps a shorter list in range:
  // stage 7 gives 3, which with three textures becomes 0.
  if (BlockTexture && !textureList.empty()) BlockTexture->SetSprite(textureList[size_t(id % 4) % textureList.size()]);
  // Even stages put the reward where the description was, and the description where the reward was.
  if (id % 2 == 0 && RewardGO && Description) {
    std::swap(RewardGO->position, Description->GetNode().position);
    positionChanged = true;
  }

  const CollectState state = Record().GetMIUnlockState(id);
  if (Has(state, CollectState::Unlock) && Has(state, CollectState::Collect)) {
    currentState = state;
  } else if (a >= row.NeedStars) {
    currentState = CollectState::Unlock;
    // Joins Unlock to the stored flags in memory; nothing is saved here.
    Record().SetMIUnlockState(id, CollectState::Unlock);
  }

  // Stage 0 uses fill 2, stage 98 fill 0 and the others fill 1; the text, star count and bubble
  // are taken at the same index.
  sliderIndex_ = id == 0 ? 2 : id == 98 ? 0 : 1;
  const size_t k = size_t(sliderIndex_);
  _slider = Pick(Sliders, k);
  CenterText = Pick(CenterTexts, k);
  StarCount = Pick(StarCounts, k);
  Bubble = Pick(Bubbles, k);
  Show(_slider, true);
  Show(CenterText, true);
  if (CenterText) CenterText->SetText(std::to_string(row.NeedStars));

  float value = 0;
  // The tests run from the band's end downwards, which keeps the divisions below away from a zero
  // width. For Start 100 and NeedStars 150, 125 stars give 25 / 50 * 0.5 = 0.25. Where NeedStars
  // equals Start the band isn't halved: for 0 to 100, 40 stars give 0.4.
  if (a >= row.End) {
    value = 1;
    // A row whose threshold is the band's end stays current once that is reached; other rows give
    // the bubble up there.
    currentStage = row.End == row.NeedStars;
  } else if (a < row.NeedStars) {
    if (a > row.Start) {
      currentStage = true;
      value = float(a - row.Start) / float(row.NeedStars - row.Start) * 0.5f;
    }
  } else if (row.NeedStars == row.Start) {
    currentStage = a >= row.Start;
    value = float(a - row.Start) / float(row.End - row.Start);
  } else {
    currentStage = a >= row.Start;
    value = 0.5f + float(a - row.NeedStars) / float(row.End - row.NeedStars);
  }
  sliderValue_ = std::clamp(value, 0.f, 1.f);
  if (_slider) _slider->anchorMax.y = sliderValue_;

  if (Bubble && DialogBubbleType.size() > 1) Bubble->SetSprite(DialogBubbleType[a < 10000 ? 0 : 1]);
  if (StarCount) StarCount->SetText("⭐ " + std::to_string(std::min(a, kFinalStars)));
  Show(Bubble, currentStage);
  Show(StarCount, currentStage);
}

void MileStoneItem::Dispose() {
  themeCache_.clear();
  tileCache_.clear();
}

// ---- the final prize -----------------------------------------------------------------------------------------------

void MileStoneFinalButton::OnStart() {
  if (collect) collect->OnClick.Add(this, &MileStoneFinalButton::Collect);
  if (StarAmount().CurrentAmount() < kFinalStars) {
    // Joining None changes no flag; it just makes sure that stage 99 has an entry.
    Record().SetMIUnlockState(kFinalStage, CollectState::None);
    return;
  }
  Show(Circle, true);
  if (Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect)) {
    if (collect) collect->SetInteractable(false);
  } else {
    shake_ = true;
  }
}

void MileStoneFinalButton::Collect() {
  // The callback may run after the button is gone, so it holds a Ref and checks it instead of
  // using this.
  engine::Ref<MileStoneFinalButton> self(this);
  PushFinalPrize([self] {
    if (!self) return;
    self->shake_ = false;
    if (self->collect) self->collect->SetInteractable(false);
  });
}

// ---- the screen ----------------------------------------------------------------------------------------------------

void MileStoneView::FillRow(engine::Node& row, const MileStoneItemData& data) {
  if (auto* item = row.Get<MileStoneItem>()) item->UpdateItem(data);
}

void MileStoneView::UpdateButtons() {
  if (!scrollList) return;
  // An answer of -1 or 1 turns on one of the two flags; with another answer both are false.
  const int state = scrollList->ShowBtnState();
  ShowButtons(state == -1, state == 1);
}

void MileStoneView::OnShowRewardDialog(int32_t id) {
  const MileStoneItemData* row = Factory().Get(id);
  // Only a stage waiting for its claim opens its reward.
  if (!row || !Claimable(id)) return;
  // The push callbacks get their own copy of this list, or of the row further down, so they don't
  // depend on the table pointer when they run.
  auto list = row->RewardList();
  auto& panels = shell::UIManager::Instance();
  using Kind = MileStoneItemData::BonusShowType;
  if (row->IsBox()) {
    panels.Push(shell::PanelType::NoAdChest_MSBox, [id, list](shell::BasePanel& panel) { InitBox(panel, id, list); });
  } else if (row->Type == Kind::Theme || row->Type == Kind::Tile) {
    // The announcement grants it; the claim is recorded as the announcement opens.
    engine::Ref<MileStoneView> self(this);
    const MileStoneItemData copy = *row;
    panels.Push(row->Type == Kind::Theme ? shell::PanelType::NewMileStoneTheme : shell::PanelType::NewMileStoneTile,
                [self, copy](shell::BasePanel& panel) {
                  if (self) {
                    // The claim is recorded before Init hands the panel its numbers; the grant
                    // follows in OnEnterBegin.
                    self->OnUpdateMileStoneState(copy.Stage);
                    self->SendAnalysis(copy.Stage);
                  }
                  if (auto* announcement = dynamic_cast<NewMileStoneTTPanel*>(&panel)) announcement->Init(copy);
                });
  } else {
    panels.Push(shell::PanelType::NoAdReward, [id, list](shell::BasePanel& panel) mutable {
      if (auto* reward = dynamic_cast<shop::NoAdRewardPanel*>(&panel)) reward->Init("mileStone", id, list);
    });
  }
}

void MileStoneView::OnUpdateMileStoneState(int32_t id) {
  // Kept at once, with what it paid (counted already): a process that ends before the next pause must not pay this
  // stage again, nor lose its pay.
  Record().SaveCollected(id);
  // The final prize isn't one of the listed stages, so claiming it doesn't lower the count.
  if (id != kFinalStage) LowerCount();
  // Comes after the save, so that the rows drawn again read the Collect flag.
  if (MileStoneList* list = List()) list->Refresh();
}

void MileStoneView::SendAnalysis(int32_t id) {
  if (const MileStoneItemData* row = Factory().Get(id)) SendClaim(*row);
}

// ---- the dialog ----------------------------------------------------------------------------------------------------

void MileStoneDialog::OnStart() {
  StandardPanel::OnStart();
  if (background) CoverPage(*background);
  std::string state;
  const int32_t amount = StarAmount().CurrentAmount();
  // Below the opening level GetUnlockCount isn't called, so no stage is marked unlocked from here.
  if (Level() < kMileStoneOpenLevel)
    state = "lock";
  else
    state = Factory().GetUnlockCount() > 0 ? "claim" : "progress";
  // Tested last, so it overrides the three states above.
  if (Has(Record().GetMIUnlockState(kFinalStage), CollectState::Collect) || amount == kFinalStars) state = "pass";
  services::AnalysisUtil::Instance().Send_milestone_pv(state, amount, Level());
}

void MileStoneDialog::OnEnterEnd() {
  BasePanel::OnEnterEnd();
  auto& app = engine::Application::Current();
  // A scale close to 0 means the game beneath is paused; it goes back to 1 once the dialog has
  // come in, while a scale of 0.1 or more is left alone.
  if (app.Time().timeScale < 0.1f) app.SetTimeScale(1);
}

void MileStoneDialog::OnBack() {
  auto& assets = engine::Assets::Instance();
  // The floating widget listens on this channel and destroys its own node, so leaving the dialog
  // removes the widget as well.
  if (assets.Has(kMileStoneCloseChannel)) assets.Load<shell::VoidEventChannelSO>(kMileStoneCloseChannel)->RaiseEvent();
  shell::UIManager::Instance().Pop();
  services::AnalysisUtil::Instance().Send_milestone_back();
}

// ---- the floating widget -------------------------------------------------------------------------------------------

namespace {
shell::VoidEventChannelSO* VoidChannel(std::string_view address) {
  auto& assets = engine::Assets::Instance();
  return assets.Has(address) ? assets.Load<shell::VoidEventChannelSO>(address) : nullptr;
}
}  // namespace

// LoadMilestonePanel does nothing while this is false, so a tap during the entry opens no dialog.
void MileStoneFloatPanel::Awake() { enabled_ = false; }
void MileStoneFloatPanel::OnStart() {
  ComeIn(*this, [this] { SetEvent(); });  // armed once it has come in
}
void MileStoneFloatPanel::OnEnable() {
  if (auto* close = VoidChannel(kMileStoneCloseChannel))
    close->OnEventRaised.Add(listening_, [this] { GetNode().Destroy(); });
  if (auto* cancel = VoidChannel(dialogs::channels::kCancel))
    cancel->OnEventRaised.Add(listening_, [this] { CancelEvent(); });
}
// Ends both subscriptions made in OnEnable; otherwise enabling the widget again would add a second
// set of handlers.
void MileStoneFloatPanel::OnDisable() { listening_.EndAll(); }
void MileStoneFloatPanel::LoadMilestonePanel() {
  if (enabled_) shell::UIManager::Instance().Push(shell::PanelType::MilestoneDialog);
}

// ---- the theme and picture-set announcement ------------------------------------------------------------------------

void NewMileStoneTTPanel::Init(const MileStoneItemData& row) {
  // Both numbers are kept for later steps: OnEnterBegin grants by dataIndex, so Init has to run
  // before the panel's entry begins.
  msIndex = row.Stage;
  dataIndex = row.BonusAmount;
  if (isTheme && ThemeImg) {
    if (shell::ThemeFactory* themes = Themes()) ThemeImg->SetSprite(themes->LoadSmallImg(dataIndex));
  }
  if (isTile) {
    board::TileFactory tiles;
    const auto pictures = tiles.LoadImg(dataIndex);
    // The shorter of the two lists sets how many are drawn, so a small set leaves the remaining
    // images as they are.
    for (size_t i = 0; i < TileImgs.size() && i < pictures.size(); ++i)
      if (TileImgs[i]) board::views::ShowPicture(TileImgs[i]->GetNode(), pictures[i]);
  }
}

void NewMileStoneTTPanel::Awake() {
  BasePanel::Awake();
  if (CloseBtn) CloseBtn->OnClick.Add(this, [] { shell::UIManager::Instance().Pop(); });
  if (LeftBtn) LeftBtn->OnClick.Add(this, &NewMileStoneTTPanel::OnCheck);
  // RightBtn applies a theme, so a panel for a picture set gives it no handler here.
  if (isTheme && RightBtn) RightBtn->OnClick.Add(this, &NewMileStoneTTPanel::OnUse);
}

void NewMileStoneTTPanel::OnEnterBegin() {
  BasePanel::OnEnterBegin();  // the begin callback: Init has run
  // The grant is made on entry and not by a button, so the prize stays with the player whichever
  // way the panel is left.
  if (isTile) GrantMileStoneTile(dataIndex);
  if (isTheme) data::PlayerConfig::AddBackground(dataIndex);
}

void NewMileStoneTTPanel::OnEnterEnd() {
  BasePanel::OnEnterEnd();
  Show(VFX, true);
}

void NewMileStoneTTPanel::OnCheck() {
  shell::UIManager::Instance().Pop();
  // Without a home controller the tap just closes the panel.
  if (auto* home = shell::HomeController::Instance()) home->ToThemeView();
}

// Applies the theme granted in OnEnterBegin and leaves the panel open.
void NewMileStoneTTPanel::OnUse() { data::GameInstance::Instance().SetCurrentBackground(dataIndex); }

}  // namespace progression
