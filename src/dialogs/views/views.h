// The dialogs' templates: reward item views and counter columns, the result, failure and in-game panels, the
// milestone pop-ups, the advertisement wait window and the consent menu. RegisterViews, which the app calls once a
// run, registers them by address; the scenes that offer rewarded advertisements add the wait window themselves.
#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace dialogs {

class UnlimitedButton;
class UnlimitedGameTime;

void RegisterViews();

namespace views {

inline constexpr std::string_view kAdLoadWindow = "Dialogs/AdLoadWindow";

// The advertisement wait window, over everything on `canvas` (it blocks every tap while it is up).
engine::Node& AddAdLoadWindow(engine::Node& canvas);
// The game screen's removal entry (a clock button with its draining ring) and the untimed clock's label.
void BuildUnlimitedEntry(engine::Node& entry, UnlimitedButton& button);
void BuildUnlimitedClock(engine::Node& clock, UnlimitedGameTime& time);

}  // namespace views
}  // namespace dialogs
