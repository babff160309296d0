// The framework panel's state changes over its canvas group.
#include "services/framework/base_panel.h"

#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "services/framework/utilities.h"

namespace services {

namespace {
// Switches a panel between its states by way of its node's canvas group. Enter, Exit, Pause and
// Resume each test the current state against a bit mask of permitted origins and hand the verdict
// to StateWrapper, which runs the virtual handler, stores the new state and then raises the event.
// The handlers here touch only the canvas group.
constexpr uint8_t Bits(std::initializer_list<PanelState> states) {
  uint8_t bits = 0;
  for (auto s : states) bits |= uint8_t(s);
  return bits;
}
constexpr uint8_t kEnterFrom = Bits({PanelState::None, PanelState::Exit});
// Pause is left out, so a paused panel has to resume before it can exit: 4 & (1 | 8) is 0.
constexpr uint8_t kExitFrom = Bits({PanelState::None, PanelState::Enter, PanelState::Resume});
constexpr uint8_t kPauseFrom = Bits({PanelState::None, PanelState::Enter, PanelState::Resume});
constexpr uint8_t kResumeFrom = Bits({PanelState::None, PanelState::Pause});
// None is bit 0 as a state; it is allowed when its own flag is set.
bool Allowed(PanelState state, uint8_t from, bool noneAllowed) {
  return state == PanelState::None ? noneAllowed : (uint8_t(state) & from) != 0;
}
}  // namespace

engine::CanvasGroup& BasePanel::Group() {
  if (!group_) group_ = &GetNode().GetOrAdd<engine::CanvasGroup>();
  return *group_;
}

// Hides without touching state_, which stays None, so the first Enter is still allowed.
void BasePanel::Awake() { LayoutExtension::SetActive(Group(), false); }

bool BasePanel::CanEnter() const { return Allowed(state_, kEnterFrom, true); }
bool BasePanel::CanExit() const { return Allowed(state_, kExitFrom, true); }
bool BasePanel::CanPause() const { return Allowed(state_, kPauseFrom, true); }
bool BasePanel::CanResume() const { return Allowed(state_, kResumeFrom, true); }

bool BasePanel::Enter() { return StateWrapper(&BasePanel::OnEnter, CanEnter(), PanelState::Enter, OnEnterEvent); }
bool BasePanel::Exit() { return StateWrapper(&BasePanel::OnExit, CanExit(), PanelState::Exit, OnExitEvent); }
bool BasePanel::Pause() { return StateWrapper(&BasePanel::OnPause, CanPause(), PanelState::Pause, OnPauseEvent); }
bool BasePanel::Resume() { return StateWrapper(&BasePanel::OnResume, CanResume(), PanelState::Resume, OnResumeEvent); }

bool BasePanel::StateWrapper(void (BasePanel::*handler)(), bool allowed, PanelState target, engine::Event<>& event) {
  if (!allowed) return false;
  if (target == PanelState::Enter || target == PanelState::Resume) GetNode().SetAsLastSibling();
  (this->*handler)();
  // Stored before the event, so a listener sees the new state and can start the next change from
  // it.
  state_ = target;
  event.Raise();
  return true;
}

void BasePanel::OnEnter() { LayoutExtension::SetActive(Group(), true); }
void BasePanel::OnExit() { LayoutExtension::SetActive(Group(), false); }
// The panel stays visible; it only stops catching pointer input.
void BasePanel::OnPause() { Group().blocksRaycasts = false; }
void BasePanel::OnResume() { Group().blocksRaycasts = true; }

}  // namespace services
