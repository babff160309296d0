// Purchasing's templates: the waiting dialog of the panel stack and the simulated store's purchase panel; and the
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
inline constexpr int kDebugStoreOrder = 950;  // over every panel: the store's sheet covers the game

void BuildIAPWaitingPanel(engine::Node& root);
void BuildDebugStorePanel(engine::Node& root);
}  // namespace views

}  // namespace purchasing
