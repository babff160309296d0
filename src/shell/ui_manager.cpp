// The panel stack and its overlays. Panels load on the next frame, so every load is numbered: a pop or a release
// of everything that comes first discards it, and the instance that still arrives is released at once instead of
// entering outside the stack.
#include "shell/ui_manager.h"

#include <algorithm>
#include <iterator>

#include "base/addressed_resource.h"
#include "board/time_controller.h"
#include "data/game_asset.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "dialogs/amount_column.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "experiments/experiment_switches.h"
#include "shell/breadcrumb.h"
#include "shell/scene_controller.h"

namespace shell {

namespace {
std::string Address(PanelType type) { return "Panel/" + std::string(PanelTypeName(type)); }

engine::Task<> DestroyAfter(engine::Ref<engine::Node> node, float seconds) {
  co_await engine::RealSeconds(seconds);
  if (node) node->Destroy();
  Breadcrumb("EndSystemRelease");
}

// Moves a node's pivot up by `units` world units, whatever the canvas's scale.
void RaiseByWorldUnits(engine::Node& node, float units) {
  const auto* canvas = node.Root().Get<engine::Canvas>();
  if (!canvas) return;
  const engine::Vec2 at = node.RootPosition();
  const engine::Vec2 world = engine::CanvasToWorld(*canvas, at) + engine::Vec2{0, units};
  node.SetRootPosition(engine::WorldToCanvas(*canvas, world));
}
}  // namespace

UIManager::UIManager() {
  board::TimeController::SetHold(this, [this] { return !panelStack_.empty() && OnPlayScene(); });
}

UIManager::~UIManager() { board::TimeController::SetHold(this, {}); }

UIManager& UIManager::Instance() {
  static engine::RunLocal<UIManager> instance;
  return *instance;
}

BasePanel* UIManager::Panel(PanelType panelType) const {
  auto it = panelDict_.find(panelType);
  return it == panelDict_.end() ? nullptr : it->second.Alive();
}

bool UIManager::OnPlayScene() {
  using Scene = SceneController::Scene;
  switch (SceneController::Instance().CurrentScene) {
    case Scene::Game:
    case Scene::ChristmasGame:
    case Scene::IQMiniGame:
    case Scene::HighHeelMiniGame: return true;
    default: return false;
  }
}

engine::Image* UIManager::Backdrop() const {
  engine::Node* canvas = PanelCanvas.Alive();
  engine::Node* backdrop = canvas ? canvas->Find(kBackdrop) : nullptr;
  return backdrop ? backdrop->Get<engine::Image>() : nullptr;
}

void UIManager::SetBackdrop(bool shown) {
  if (auto* backdrop = Backdrop()) backdrop->SetEnabled(shown);
}

void UIManager::PlaceBackdrop() {
  engine::Image* image = Backdrop();
  if (!image) return;
  engine::Node& backdrop = image->GetNode();
  if (panelStack_.size() < 2) {
    // One panel (or none): beneath all the canvas holds, as a lesson open under the dialog has always had it.
    backdrop.SetAsFirstSibling();
    return;
  }
  BasePanel* top = Panel(panelStack_.back());
  if (!top || top->GetNode().Parent() != backdrop.Parent()) {
    // The top is still loading: it arrives as the last child, over the backdrop.
    backdrop.SetAsLastSibling();
    return;
  }
  size_t at = top->GetNode().SiblingIndex();
  if (backdrop.SiblingIndex() < at) --at;  // the top moves down one when the backdrop leaves from below it
  backdrop.SetSiblingIndex(at);
}

void UIManager::Push(PanelType panelType, BasePanel::Callback begin, BasePanel::Callback end) {
  if (!PanelCanvas) {
    engine::LogWarning("Panel", "no panel canvas to push {} onto", PanelTypeName(panelType));
    return;
  }
  Push(panelType, *PanelCanvas, std::move(begin), std::move(end));
}

void UIManager::Push(PanelType panelType, engine::Node& canvas, BasePanel::Callback begin, BasePanel::Callback end) {
  if (!Panel(panelType) && !engine::Assets::Instance().Has(Address(panelType))) {
    // A kind with no template would stay stacked for good: the backdrop on, swipes and the clock held.
    engine::LogWarning("Panel", "no template for the panel {}; it is not pushed", PanelTypeName(panelType));
    return;
  }
  if (!panelStack_.empty()) {
    if (panelStack_.back() == panelType) return;
    if (std::find(panelStack_.begin(), panelStack_.end(), panelType) != panelStack_.end()) {
      // A kind has one instance: a second place on the stack would enter it again over the panels above its first
      // place, and the pops that followed would close the wrong ones and leave it open for good.
      engine::LogWarning("Panel", "{} is already open below the top; it is not pushed again", PanelTypeName(panelType));
      return;
    }
    if (BasePanel* below = Panel(panelStack_.back())) {
      below->Pause();
    } else {
      engine::LogWarning("Panel", "UIManager 试图暂停一个还未加载的面板");
    }
  } else {
    if (OnPlayScene()) board::TimeController::PauseTime("push panel " + std::string(PanelTypeName(panelType)));
    SetBackdrop(true);
  }
  panelStack_.push_back(panelType);

  if (BasePanel* cached = Panel(panelType)) {
    cached->Enter(std::move(begin), std::move(end));
    PlaceBackdrop();
    return;
  }
  PlaceBackdrop();
  const uint64_t load = ++lastLoad_;
  loading_[panelType] = load;
  InitializePanel(panelType, &canvas)
      .OnCompleted(lifetime_, [panelType, load, begin = std::move(begin),
                               end = std::move(end)](const engine::Ref<engine::Node>& node) {
        UIManager::Instance().OnPanelLoaded(panelType, load, node, begin, end);
      });
}

engine::AssetLoad<engine::Ref<engine::Node>> UIManager::InitializePanel(PanelType panelType, engine::Node* parent) {
  return engine::Assets::Instance().InstantiateAsync(Address(panelType), parent);
}

void UIManager::OnPanelLoaded(PanelType panelType, uint64_t load, engine::Ref<engine::Node> node,
                              BasePanel::Callback begin, BasePanel::Callback end) {
  auto it = loading_.find(panelType);
  const bool wanted = it != loading_.end() && it->second == load;
  if (wanted) loading_.erase(it);
  if (!node) return;
  if (!wanted) {
    // Popped or released while it loaded: it has no place on the stack any more.
    base::ComponentExtension::Release(*node);
    return;
  }
  auto* panel = node->Get<BasePanel>();
  if (!panel) return;  // the kind stays stacked; nothing more happens
  panelDict_[panelType] = panel;
  panel->Enter(std::move(begin), std::move(end));
  // Pushed over while it loaded (the push above it found nothing to pause): it arrives under the later panels and
  // takes no input until they have gone, like any panel below the top.
  const auto at = std::find(panelStack_.begin(), panelStack_.end(), panelType);
  if (at != panelStack_.end() && std::next(at) != panelStack_.end()) {
    for (auto above = std::next(at); above != panelStack_.end(); ++above) {
      BasePanel* later = Panel(*above);
      if (!later || later->GetNode().Parent() != node->Parent()) continue;
      const size_t under = later->GetNode().SiblingIndex();
      if (node->SiblingIndex() > under) node->SetSiblingIndex(under);
    }
    panel->Pause();
  }
  PlaceBackdrop();
}

bool UIManager::Pop(BasePanel::Callback begin, BasePanel::Callback end, bool release, float delay) {
  if (panelStack_.empty()) return false;
  const PanelType popped = panelStack_.back();
  panelStack_.pop_back();
  BasePanel* panel = Panel(popped);
  if (!panel) {
    // Still loading (or never a panel): the load is dropped, and what its exit would have resumed resumes now.
    loading_.erase(popped);
    ResumeBelow(popped);
    return false;
  }
  panel->Exit(std::move(begin), [popped, release, delay, end = std::move(end)](BasePanel& exited) {
    auto& manager = UIManager::Instance();
    if (release) {
      auto it = manager.panelDict_.find(popped);
      if (it != manager.panelDict_.end() && it->second.Get() == &exited) manager.panelDict_.erase(it);
    }
    manager.ResumeBelow(popped);
    if (end) end(exited);
    Breadcrumb("PopEndAction");
    if (!release) return;
    Breadcrumb("StartPopRelease");
    if (engine::Assets::Instance().ReleaseInstance(exited.GetNode())) {
      Breadcrumb("EndPopRelease");
      return;
    }
    Breadcrumb("StartSystemRelease");
    engine::Start(manager.lifetime_, DestroyAfter(&exited.GetNode(), delay));
  });
  return true;
}

void UIManager::ResumeBelow(PanelType popped) {
  if (!panelStack_.empty()) {
    PlaceBackdrop();
    if (BasePanel* top = Panel(panelStack_.back())) top->Resume();
    return;
  }
  // A lesson of the level still open under the panel keeps the level still.
  if (OnPlayScene() && !board::TimeController::IsHeld())
    board::TimeController::ResumeTime("pop panel " + std::string(PanelTypeName(popped)));
  SetBackdrop(false);
  PlaceBackdrop();
}

bool UIManager::PopAll(BasePanel::Callback begin, BasePanel::Callback end, bool release, float delay) {
  if (panelStack_.empty()) {
    Breadcrumb("PopAllFalse");
    return false;
  }
  while (panelStack_.size() > 1) Pop({}, {}, release, delay);
  Pop(std::move(begin), std::move(end), release, delay);
  Breadcrumb("PopAll_true");
  return true;
}

void UIManager::ReleasePanel(PanelType panelType) {
  auto it = panelDict_.find(panelType);
  if (it == panelDict_.end()) return;
  engine::Ref<BasePanel> panel = it->second;
  panelDict_.erase(it);
  if (BasePanel* p = panel.Alive()) base::ComponentExtension::Release(p->GetNode());
}

void UIManager::ReleaseAll() {
  // The instances belong to the scene being left and go with it; loads still under way are dropped.
  panelStack_.clear();
  panelDict_.clear();
  loading_.clear();
  board::TimeController::ResumeTime("release all");
}

PanelType UIManager::GetPeekType() const {
  if (panelStack_.empty()) throw std::logic_error("the panel stack is empty");
  return panelStack_.back();
}

bool UIManager::IsPanelStackNotEmpty() const { return !panelStack_.empty(); }
bool UIManager::PanelAny() const { return !panelStack_.empty(); }

std::function<void()> UIManager::Popup(data::PopupType popupType, std::function<void(engine::Node&)> action) {
  if (!PopupCanvas) {
    engine::LogWarning("Panel", "no pop-up canvas for {}", data::GameAsset::GetPath(popupType));
    return [] {};
  }
  return Popup(popupType, *PopupCanvas, std::move(action));
}

std::function<void()> UIManager::Popup(data::PopupType popupType, engine::Node& canvas,
                                       std::function<void(engine::Node&)> action) {
  // The release may come before the instance does: then the instance goes as it arrives.
  struct Held {
    engine::Ref<engine::Node> node;
    bool released = false;
  };
  auto held = std::make_shared<Held>();
  engine::Assets::Instance()
      .InstantiateAsync(data::GameAsset::GetPath(popupType), &canvas)
      .OnCompleted(lifetime_, [held, action = std::move(action)](const engine::Ref<engine::Node>& node) {
        if (!node) return;
        held->node = node;
        if (held->released) {
          engine::Assets::Instance().ReleaseInstance(*node);
          return;
        }
        if (action) action(*node);
      });
  return [held] {
    held->released = true;
    if (engine::Node* node = held->node.Alive()) engine::Assets::Instance().ReleaseInstance(*node);
  };
}

void UIManager::ShowTextTip(bool success, std::string_view content, engine::Node* parent, bool isNeedOffset) {
  engine::Node* under = parent ? parent : PopupCanvas.Alive();
  if (!under) return;
  const std::string address = std::string("Popup/TextTip") + (success ? "Success" : "Fail");
  engine::Assets::Instance()
      .InstantiateAsync(address, under)
      .OnCompleted(lifetime_, [text = std::string(content), isNeedOffset](const engine::Ref<engine::Node>& node) {
        if (!node) return;
        auto* animator = node->Get<engine::Animator>();
        if (!animator) return;
        if (auto* label = node->GetInChildren<engine::Label>(true))
          label->SetText(data::MultilingualExtension::ToMultilingual(text));
        node->SetAsLastSibling();
        if (isNeedOffset && data::GameInstance::Instance().CurrentLevel() > 6) RaiseByWorldUnits(*node, 1);
        animator->SetTrigger("Enter");
      });
}

void UIManager::ShowPurchaseEnd(bool success) {
  engine::Node* canvas = PopupCanvas.Alive();
  if (!canvas) return;
  const std::string address = std::string("Shop/Purchase") + (success ? "Success" : "Fail");
  engine::Assets::Instance()
      .InstantiateAsync(address, canvas)
      .OnCompleted(lifetime_, [](const engine::Ref<engine::Node>& node) {
        if (!node) return;
        auto* animator = node->Get<engine::Animator>();
        if (!animator) return;
        node->SetAsLastSibling();
        animator->SetTrigger("Enter");
      });
}

void UIManager::ShowAmoutColumn(dialogs::ItemType itemType, engine::Node& parent,
                                std::function<void(dialogs::AmountColumn&)> action) {
  const std::string_view address =
      experiments::Exp35Manager::Instance().IsExpA() ? "Item/AmoutColumn" : "Item/AmoutColumnB";
  engine::Assets::Instance()
      .InstantiateAsync(address, &parent)
      .OnCompleted(lifetime_, [itemType, action = std::move(action)](const engine::Ref<engine::Node>& node) {
        auto* column = node ? node->Get<dialogs::AmountColumn>() : nullptr;
        if (!column) return;  // not a column: left as it is
        column->Init(itemType);
        column->Enter({}, [action](BasePanel& entered) {
          if (action) action(static_cast<dialogs::AmountColumn&>(entered));
        });
      });
}

}  // namespace shell
