// The stand-ins of pending.h.
#include "play/pending.h"

namespace play::pending {

bool HasFunctionGuideButton(engine::Node&) { return false; }
void InitFunctionGuideButton(engine::Node&, shell::GuideType, engine::Vec2) {}
void InitSlideRocketGuide(engine::Node&, engine::Node*, engine::ScrollView*, FunctionButton&) {}

}  // namespace play::pending
