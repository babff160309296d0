// The looks of what the desktop's stand-ins show (device/desktop keeps their behaviour and knows no kit).
#pragma once

namespace engine {
class Node;
}

namespace app {

void RegisterDesktopViews();
// The simulated store's purchase sheet: a card over the game, marked as a test that charges nothing.
void BuildStoreSheet(engine::Node& root);
// The simulated consent SDK's form: agree or decline, marked as simulated.
void BuildConsentForm(engine::Node& root);

}  // namespace app
