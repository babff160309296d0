// What the experiment behaviours ask of folders whose answer is not offered yet. Each body in outside.cpp stands in
// for a call to the owning folder, which replaces it once that folder offers it.
#pragma once

namespace experiments::outside {

// The level just won was a replay of a completed level (the level controller's isRePlayCompletedLevel).
bool IsReplayOfCompletedLevel();

}  // namespace experiments::outside
