// The shell's views: the loading scene, the scene curtains, the text tips and purchase banners of the panel stack,
// the audio controller's template, and the canvases that other folders' scenes give the panel stack. The app calls
// RegisterViews once a run.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Image;
class Node;
}  // namespace engine

namespace shell {

void RegisterViews();

namespace views {

// Template addresses.
inline constexpr std::string_view kCurtain = "Scene/Curtain";          // closed at first; the scene opens it
inline constexpr std::string_view kCurtainOpen = "Scene/CurtainOpen";  // open at first; the switch closes it
inline constexpr std::string_view kAudioController = "Shell/AudioController";

// Sort orders of the shell's canvases: panels over a scene's own canvases, pop-ups over panels, the advertisement
// wait window over both, the curtain over everything.
inline constexpr int kPanelCanvasOrder = 50;
inline constexpr int kPopupCanvasOrder = 60;
inline constexpr int kAdLoadCanvasOrder = 70;
inline constexpr int kCurtainOrder = 100;

// A scene's panel canvas with the backdrop that shows while the panel stack is not empty; and its pop-up canvas.
// A scene's controller hands both to UIManager when it starts.
engine::Node& PanelCanvas(std::string name = "PanelCanvas");
// A canvas for dialogs or pop-ups over a scene: it scales with the screen's shape as the scene's canvas does, so that
// on a screen taller than 9:16 a dialog keeps the width it has at 9:16 and its rows the room their words need.
engine::Node& DialogCanvasRoot(std::string name, int sortOrder);
// The backdrop of a panel canvas: a child over the whole canvas in the backdrop colour, hidden until a panel opens.
// The stack moves it among the panels so that it lies just under the top one.
engine::Image& PanelBackdrop(engine::Node& canvas);
engine::Node& PopupCanvas(std::string name = "PopupCanvas");

// Template builders (registered by RegisterViews).
void BuildLoadingScene();
void BuildCurtain(engine::Node& root, bool startOpen);
void BuildTextTip(engine::Node& root, bool success);
void BuildPurchaseBanner(engine::Node& root, bool success);
void BuildAudioController(engine::Node& root);

}  // namespace views
}  // namespace shell
