// The shop folder's templates: the reward and chest dialogs, the daily bonus, the lucky wheel, the free coins, the
// theme purchase, the shop with its offer rows, and the bundle and ad-removal offers, each in both looks (the old
// interface and the new one, which experiment 35 chooses). The app calls RegisterViews once a run.
#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace shop {

class ShopView;

void RegisterViews();

namespace views {

// The item-amount pop-up that the claims fly into, when no other folder has made one.
inline constexpr std::string_view kItemAmountPopup = "Popup/ItemAmout";

void BuildRewardPanel(engine::Node& root, bool variantB);
void BuildNoAdRewardPanel(engine::Node& root);
void BuildChestPanel(engine::Node& root, bool variantB);
void BuildNoAdChestPanel(engine::Node& root, bool cup);
void BuildDailyBonus(engine::Node& root, bool variantB);
void BuildFreeGold(engine::Node& root, bool variantB);
void BuildToolOffer(engine::Node& root, bool variantB);
void BuildBuyThings(engine::Node& root);
void BuildHappyDraw(engine::Node& root, bool variantB);
void BuildShopPanel(engine::Node& root, bool variantB);
// The home screen's shop: the tabs and the two lists under `root`, wired to its ShopView (which the home screen's
// own template makes, with the view's slides).
void BuildShopViewContent(engine::Node& root, ShopView& view, bool variantB);
// The bundle dialog of the new look carries IAPDialogB; every other offer dialog IAPDialog.
void BuildIAPDialog(engine::Node& root, bool starterBundle, bool newLook);
// An offer opened from the home ends clear of the play button behind it rather than across it: its panel's `root`
// rises until the `card`'s bottom edge is above the button, as far as the room under the top bar allows. The `root`
// is not the body that the dialog's motion slides: the two would set one position.
void KeepClearOfThePlayButton(engine::Node& root, engine::Node& card);
void BuildSingleShopItem(engine::Node& root, int kind, bool variantB);
void BuildPortfolioShopItem(engine::Node& root, int kind, char look);
void BuildGoldShopItem(engine::Node& root, bool variantB);
void BuildItemAmountPopup(engine::Node& root);
void BuildActivityChest(engine::Node& root);

}  // namespace views
}  // namespace shop
