// What level play asks of folders whose part is not here yet: the tool guides of the in-level tutorials (the
// shell's FunctionGuideButton and SlideRocketGuide). Each body in pending.cpp stands in until the owning folder
// offers the call; the caller then calls it directly and the line here goes.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine
namespace shell {
enum class GuideType : int32_t;
}

namespace play {
class FunctionButton;
}

namespace play::pending {

// The tool guide "Guide/Function" carries its guide button (stand-in: no guide carries one yet).
bool HasFunctionGuideButton(engine::Node& guide);
// FunctionGuideButton.Init: the guide points at the button at `buttonPosition` (canvas units) for `type`.
void InitFunctionGuideButton(engine::Node& guide, shell::GuideType type, engine::Vec2 buttonPosition);
// SlideRocketGuide.Init with the bottom bar's canvas, its scroll view, the Rocket button's position and button.
void InitSlideRocketGuide(engine::Node& guide, engine::Node* bottomCanvas, engine::ScrollView* scroll,
                          FunctionButton& rocket);

}  // namespace play::pending
