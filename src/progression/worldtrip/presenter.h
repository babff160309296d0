// The world trip's small model-view-presenter base: a presenter owns its model and drives one view component,
// loaded by the view's type name from the templates; the scene's PresenterController keeps the live presenters.
// The map pieces (map_pieces.h) and the map's dialogs (map_dialogs.h) derive from it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"

namespace progression {

class PresenterController;
class PresenterBase;

class IView {
 public:
  virtual ~IView() = default;
  virtual bool Interactable() const = 0;
  virtual void SetInteractable(bool value) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool value) = 0;
  virtual void SetPresenter(PresenterBase* presenter) = 0;
  virtual engine::Node& GetSceneObject() = 0;
};

// The root of every world-trip view: its presenter and its node's canvas group.
class WorldTripBaseView : public engine::Component {
 public:
  PresenterBase* Presenter = nullptr;
  engine::Ref<engine::CanvasGroup> CanvasGroup;
};

class ViewBase : public WorldTripBaseView, public IView {
 public:
  bool Interactable() const override;
  // Also whether the view catches touches.
  void SetInteractable(bool value) override;
  // Opaque enough to be seen: alpha above 0.9.
  bool Visible() const override;
  void SetVisible(bool value) override;
  void SetPresenter(PresenterBase* presenter) override;
  engine::Node& GetSceneObject() override { return GetNode(); }

 protected:
  void OnDestroy() override;
};

class PresenterBase {
 public:
  PresenterBase();
  virtual ~PresenterBase();
  PresenterBase(const PresenterBase&) = delete;
  PresenterBase& operator=(const PresenterBase&) = delete;

  // Every presenter made in the run reports here; a map scene's controller listens while it lives.
  static engine::Event<PresenterBase*>& OnCreated();
  static engine::Event<PresenterBase*>& OnDisposed();

  void SetView(ViewBase* view, std::shared_ptr<void> data);
  void SetController(PresenterController* controller) { Controller = controller; }
  PresenterController* GetController() const { return Controller; }
  virtual void HideView();
  // Hides the view and parks it under `parent`.
  virtual void HideView(engine::Node& parent);
  void ShowView();
  virtual void UpdateView() = 0;
  // Releases the view (an instance by address is released, any other node destroyed) and leaves the controller.
  void DisposeView();
  ViewBase* GetView() const { return View.Get(); }
  // The view left with its node (destroyed with its scene): forget it.
  void ViewGone() { View.Reset(); }

 protected:
  virtual void OnOpened() = 0;

  engine::Ref<ViewBase> View;
  std::shared_ptr<void> Data;
  PresenterController* Controller = nullptr;
  bool disposed_ = false;
};

// T: the view type; U: the model type. The view comes from the template named after T (T::kAddress).
template <class T, class U>
class Presenter : public PresenterBase {
 public:
  std::function<void(U&)> OnViewUpdate;
  std::function<T*()> OnLoadView;

  U* Model() const { return static_cast<U*>(Data.get()); }
  T* ViewOf() const { return static_cast<T*>(View.Get()); }

  void UpdateView() override {
    if (OnViewUpdate && Model()) OnViewUpdate(*Model());
  }

  T* OpenView(engine::Node* parent, bool autoShow);
  T* OpenView(U data, engine::Node* parent) {
    T* view = OpenView(parent, false);
    if (!view) return nullptr;
    SetView(view, std::make_shared<U>(std::move(data)));
    ShowView();
    return view;
  }

 protected:
  void SetData(U data) { Data = std::make_shared<U>(std::move(data)); }
  T* LoadView(engine::Node* parent);
};

// The live presenters of the map scene.
class PresenterController : public engine::Component {
 public:
  void AddPresenter(PresenterBase* presenter);
  void RemovePresenter(PresenterBase* presenter);
  const std::vector<PresenterBase*>& Presenters() const { return presenters_; }
  static PresenterController* Current();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<PresenterBase*> presenters_;
  bool made_ = false;
  engine::Lifetime listening_;
};

// Instances a view template by address under `parent`; nullptr when the address is unknown.
engine::Node* InstantiateView(const std::string& address, engine::Node* parent);

template <class T, class U>
T* Presenter<T, U>::LoadView(engine::Node* parent) {
  if (OnLoadView) return OnLoadView();
  if constexpr (requires { T::kAddress; }) {
    engine::Node* node = InstantiateView(std::string(T::kAddress), parent);
    return node ? node->Get<T>() : nullptr;
  } else {
    return nullptr;
  }
}

template <class T, class U>
T* Presenter<T, U>::OpenView(engine::Node* parent, bool autoShow) {
  if (!parent && Controller) parent = &Controller->GetNode();
  T* view = ViewOf();
  if (!view) view = LoadView(parent);
  if (!view) return nullptr;
  SetView(view, Data);
  if (autoShow) ShowView();
  return view;
}

}  // namespace progression
