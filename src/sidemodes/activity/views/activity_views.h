// The templates of the events: the Events view's contents, the route pieces and award entries, the badge groups,
// the event dialogs, and the dressing of the home screen's event entry.
#pragma once

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace sidemodes {
class EventView;
class HomeActivityButton;
}  // namespace sidemodes

namespace sidemodes::views {

// Fills the Events view's node (made by the home scene, with its heading) and wires the view.
void BuildEventView(EventView& view);
// The entry button of the home screen: its caption, the tip button and the component that drives them.
HomeActivityButton& DressHomeActivityButton(engine::Node& slot, engine::Button& entrance);
// The templates and the pictures' addresses.
void RegisterActivityViews();

}  // namespace sidemodes::views
