// The builders of the home scenes, their templates and the tutorials' templates (registered by RegisterViews).
#pragma once

#include <string_view>

namespace engine {
class Node;
}

namespace shell {
class NewThemesPanel;
}

namespace shell::views {

inline constexpr float kBarHeight = 200;     // the bottom bar
inline constexpr float kButtonHeight = 132;  // a tab of it
inline constexpr float kTopBarHeight = 150;
// The play button stands this far above the screen's bottom edge, this high; a dialog opened over the home keeps
// clear of it.
inline constexpr float kPlayBottom = kBarHeight + 210;
inline constexpr float kPlayHeight = 190;

// Both home scenes share one builder: the chapter-map home, or the world-trip home with its entrance.
void BuildHomeScene(bool worldTrip);
void BuildBottomBar(engine::Node& root, bool newLook);
void BuildStartButton(engine::Node& root, bool newLook);
void BuildSideColumn(engine::Node& root, bool left, bool newLook);
// A side button's caption hangs under the button, clear of its lip, as wide as the column and `lines` lines high,
// and goes with the button when it is hidden; a tap on it is the button's. Each of its lines stays one line and
// shrinks to the column's width rather than breaking a word.
inline constexpr float kSideCaptionWidth = 192;
void HangCaption(engine::Node& caption, engine::Node& button, int lines = 1);
void BuildGoldColumn(engine::Node& root, bool newLook);
void BuildThemeButton(engine::Node& root);
void BuildTitleToggle(engine::Node& root);
void BuildLevelButton(engine::Node& root);
// The announcement of a new background over a scene's canvas (the home's, the world-trip map's), hidden at first.
NewThemesPanel& BuildNewThemesPanel(engine::Node& canvas);
// The shop view of the home screen, until the shop builds its own.
void BuildShopView(engine::Node& root, bool newLook);

// The tutorials: a mask with a picture and a text, or the tool copy.
void BuildGenericGuide(engine::Node& root, std::string_view kind);
void BuildFunctionGuide(engine::Node& root);
void BuildSlideRocketGuide(engine::Node& root);

void RegisterHomeViews();

}  // namespace shell::views
