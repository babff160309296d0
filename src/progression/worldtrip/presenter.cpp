// The world trip's presenter base: binding, showing, hiding and releasing views, and the scene's list of presenters.
#include "progression/worldtrip/presenter.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/assets.h"

namespace progression {

namespace {
// Ties each presenter to one view component and keeps the scene's list of live presenters in step
// through two run-wide events. A presenter's constructor raises the first, on which a listening
// controller lists it and hands it a back pointer; DisposeView raises the second, which takes it
// off again. SetView binds a view and leaves it hidden, and ShowView fills it before revealing it.
// View and presenter point at each other, so whichever goes first clears the other's pointer.
engine::RunLocal<engine::Event<PresenterBase*>> created;
engine::RunLocal<engine::Event<PresenterBase*>> disposed;
engine::RunLocal<engine::Ref<PresenterController>> current;
}  // namespace

engine::Node* InstantiateView(const std::string& address, engine::Node* parent) {
  return engine::Assets::Instance().Instantiate(address, parent);
}

// ---- views ---------------------------------------------------------------------------------------------------------

bool ViewBase::Interactable() const { return CanvasGroup && CanvasGroup->interactable; }
void ViewBase::SetInteractable(bool value) {
  if (!CanvasGroup) return;
  CanvasGroup->blocksRaycasts = value;
  CanvasGroup->interactable = value;
}
bool ViewBase::Visible() const { return CanvasGroup && CanvasGroup->alpha > 0.9f; }
void ViewBase::SetVisible(bool value) {
  if (CanvasGroup) CanvasGroup->alpha = value ? 1.f : 0.f;
}
// The canvas group is fetched only here; until then the view reads as hidden and not interactable,
// and both setters do nothing.
void ViewBase::SetPresenter(PresenterBase* presenter) {
  Presenter = presenter;
  CanvasGroup = &GetNode().GetOrAdd<engine::CanvasGroup>();
}
void ViewBase::OnDestroy() {
  // The presenter may have been bound to another view since; this one's end must not clear that
  // newer binding.
  if (Presenter && Presenter->GetView() == this) Presenter->ViewGone();
}

// ---- presenters ----------------------------------------------------------------------------------------------------

engine::Event<PresenterBase*>& PresenterBase::OnCreated() { return *created; }
engine::Event<PresenterBase*>& PresenterBase::OnDisposed() { return *disposed; }

// Runs before the derived part is built, so a listener may keep the pointer but must not call the
// virtual methods yet.
PresenterBase::PresenterBase() { created->Raise(this); }

PresenterBase::~PresenterBase() {
  if (ViewBase* view = View.Get(); view && view->Presenter == this) view->Presenter = nullptr;
  // The raw Controller pointer is compared with the current one before use, so a controller that
  // was replaced or destroyed is not touched.
  if (!disposed_ && Controller && current.Exists() && current->Get() == Controller) Controller->RemovePresenter(this);
}

void PresenterBase::SetView(ViewBase* view, std::shared_ptr<void> data) {
  Data = std::move(data);
  View = engine::Ref<ViewBase>(view);
  if (!view) return;
  view->SetPresenter(this);
  HideView();
}

void PresenterBase::HideView() {
  if (!View) return;
  View->SetInteractable(false);
  View->SetVisible(false);
}

void PresenterBase::HideView(engine::Node& parent) {
  HideView();
  if (View) View->GetNode().SetParent(&parent, false);
}

void PresenterBase::ShowView() {
  // Filled while still hidden, so the old content is not seen. OnOpened below runs even without a
  // view.
  UpdateView();
  if (View) {
    View->SetVisible(true);
    View->SetInteractable(true);
  }
  OnOpened();
}

void PresenterBase::DisposeView() {
  if (View) {
    engine::Node& node = View->GetNode();
    // Cleared before the node goes, so that the view's OnDestroy does not call back into this
    // presenter.
    View->Presenter = nullptr;
    if (!engine::Assets::Instance().ReleaseInstance(node)) node.Destroy();
  }
  View.Reset();
  disposed_ = true;
  disposed->Raise(this);
}

// ---- the scene's list ----------------------------------------------------------------------------------------------

PresenterController* PresenterController::Current() { return current.Exists() ? current->Get() : nullptr; }

void PresenterController::Awake() {
  // The newest map scene's controller takes the presenters made from now on; one of an unloaded scene takes none.
  *current = engine::Ref<PresenterController>(this);
  PresenterBase::OnCreated().Add(listening_, [this](PresenterBase* p) { AddPresenter(p); });
  PresenterBase::OnDisposed().Add(listening_, [this](PresenterBase* p) { RemovePresenter(p); });
}

void PresenterController::OnDestroy() {
  listening_.EndAll();
  // A newer controller may have taken the place already; then it stays.
  if (current->Get() == this) current->Reset();
}

void PresenterController::AddPresenter(PresenterBase* presenter) {
  made_ = true;
  presenters_.push_back(presenter);
  presenter->SetController(this);
}

void PresenterController::RemovePresenter(PresenterBase* presenter) {
  auto it = std::find(presenters_.begin(), presenters_.end(), presenter);
  if (!made_ || it == presenters_.end()) {
    engine::LogError("WorldTrip", "Presenter is not exist");
    return;
  }
  presenters_.erase(it);
}

}  // namespace progression
