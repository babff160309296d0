// The shop folder's registration: every dialog by its panel kind ("Panel/" and the kind's name) and the offer rows
// by the addresses the store tab builds.
#include <string>

#include "engine/scene/assets.h"
#include "shell/panel_type.h"
#include "shop/views/views.h"

namespace shop {

// Hands over builders only: no node is made here. Each builder gets the root node it must fill,
// and most are small lambdas that fix the look's flag, because the table takes builders with the
// root as their one argument.
void RegisterViews() {
  auto& assets = engine::Assets::Instance();
  using shell::PanelType;
  // The address is made from PanelTypeName at run time, so a change to a kind's name there moves
  // its template to another address.
  const auto panel = [&assets](PanelType kind, engine::Assets::TemplateBuilder builder) {
    assets.RegisterTemplate("Panel/" + std::string(shell::PanelTypeName(kind)), std::move(builder));
  };
  using engine::Node;
  panel(PanelType::Reward, [](Node& root) { views::BuildRewardPanel(root, false); });
  panel(PanelType::RewardB, [](Node& root) { views::BuildRewardPanel(root, true); });
  panel(PanelType::NoAdReward, views::BuildNoAdRewardPanel);
  panel(PanelType::Chest, [](Node& root) { views::BuildChestPanel(root, false); });
  panel(PanelType::ChestB, [](Node& root) { views::BuildChestPanel(root, true); });
  // The flag here picks the cup, not a B look of the same box: false gives the wooden chest with
  // two rows for five or six rewards, true the trophy with its dimming mask and slot glows.
  panel(PanelType::NoAdChest_MSBox, [](Node& root) { views::BuildNoAdChestPanel(root, false); });
  panel(PanelType::NoAdChestPanel_MileStoneCupB, [](Node& root) { views::BuildNoAdChestPanel(root, true); });
  panel(PanelType::DailyBonus, [](Node& root) { views::BuildDailyBonus(root, false); });
  panel(PanelType::DailyBonusB, [](Node& root) { views::BuildDailyBonus(root, true); });
  // Both kinds share one builder, dialog and offer component; the flag changes only the ribbon's
  // colour.
  panel(PanelType::AdReward, [](Node& root) { views::BuildToolOffer(root, false); });
  panel(PanelType::AdRewardB, [](Node& root) { views::BuildToolOffer(root, true); });
  panel(PanelType::FreeGold, [](Node& root) { views::BuildFreeGold(root, false); });
  panel(PanelType::FreeGoldB, [](Node& root) { views::BuildFreeGold(root, true); });
  panel(PanelType::HappyDraw, [](Node& root) { views::BuildHappyDraw(root, false); });
  panel(PanelType::HappyDrawB, [](Node& root) { views::BuildHappyDraw(root, true); });
  panel(PanelType::Shop, [](Node& root) { views::BuildShopPanel(root, false); });
  panel(PanelType::ShopB, [](Node& root) { views::BuildShopPanel(root, true); });
  // StarterBundleB carries the dialog that shows the bundle's amounts; the other three the plain one.
  panel(PanelType::StarterBundle, [](Node& root) { views::BuildIAPDialog(root, true, false); });
  panel(PanelType::StarterBundleB, [](Node& root) { views::BuildIAPDialog(root, true, true); });
  // The first flag tells the bundle from the ad removal, the second marks the B kind. The dialog
  // with amounts needs both, so RemoveAdsB passes true and still gets the plain one.
  panel(PanelType::RemoveAds, [](Node& root) { views::BuildIAPDialog(root, false, false); });
  panel(PanelType::RemoveAdsB, [](Node& root) { views::BuildIAPDialog(root, false, true); });
  panel(PanelType::BuyThings, views::BuildBuyThings);
  panel(PanelType::ActivityChest_B, views::BuildActivityChest);

  // Kind 2 gives "Shop/SingleShop/2" and "Shop/SingleShop/2B".
  for (int kind : {2, 3, 5}) {
    const std::string address = "Shop/SingleShop/" + std::to_string(kind);
    // The kind is captured by value: a reference to the loop's variable would dangle once its pass
    // is over.
    assets.RegisterTemplate(address, [kind](Node& root) { views::BuildSingleShopItem(root, kind, false); });
    assets.RegisterTemplate(address + "B", [kind](Node& root) { views::BuildSingleShopItem(root, kind, true); });
  }
  // These rows take a letter instead of a flag, since kind 1 has a third look; the address without
  // a suffix is look A.
  for (int kind : {1, 4}) {
    const std::string address = "Shop/PortfolioShop/" + std::to_string(kind);
    assets.RegisterTemplate(address, [kind](Node& root) { views::BuildPortfolioShopItem(root, kind, 'A'); });
    assets.RegisterTemplate(address + "B", [kind](Node& root) { views::BuildPortfolioShopItem(root, kind, 'B'); });
  }
  assets.RegisterTemplate("Shop/PortfolioShop/1C", [](Node& root) { views::BuildPortfolioShopItem(root, 1, 'C'); });
  assets.RegisterTemplate("Shop/Gold/1", [](Node& root) { views::BuildGoldShopItem(root, false); });
  assets.RegisterTemplate("Shop/Gold/1B", [](Node& root) { views::BuildGoldShopItem(root, true); });
  // An already registered popup keeps its place; the registrations above make no such check.
  if (!assets.Has(views::kItemAmountPopup))
    assets.RegisterTemplate(std::string(views::kItemAmountPopup), views::BuildItemAmountPopup);
}

}  // namespace shop
