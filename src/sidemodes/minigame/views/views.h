// The mini games' looks: the entrance, the IQ and high-heel scenes, their two dialogs and the mini-game board's
// separator and path end pieces; and their tables. The app calls RegisterMiniGameViews once a run.
#pragma once

namespace sidemodes {

void RegisterMiniGameViews();

}  // namespace sidemodes
