// Purchasing's templates: the waiting dialog of the panel stack, the simulated store's purchase panel and the
// module's sample screen; and the
// one call that registers them with the price table. The app calls RegisterViews once a run.
#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace purchasing {

void RegisterViews();

namespace views {
inline constexpr std::string_view kWaitingPanel = "Panel/IAPWaitingPanel";
inline constexpr std::string_view kSamples = "Purchasing/Samples";
inline constexpr int kDebugStoreOrder = 950;  // over every panel: the store's sheet covers the game

void BuildIAPWaitingPanel(engine::Node& root);
void BuildDebugStorePanel(engine::Node& root);
// The module's sample screen: its five buttons in a column on a cream card.
void BuildPurchasingSamples(engine::Node& root);
}  // namespace views

}  // namespace purchasing
