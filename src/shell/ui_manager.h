// UIManager: the one panel stack. Every dialog is pushed by its PanelType and popped from the top; pushing pauses
// the panel below (or, on a play scene with an empty stack, the level clock) and popping resumes it. It also makes
// the small pop-ups, text tips, purchase banners and counter columns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/owner.h"
#include "engine/scene/assets.h"
#include "shell/base_panel.h"
#include "shell/panel_type.h"

namespace data {
enum class PopupType : int32_t;
}
namespace dialogs {
class AmountColumn;
enum class ItemType : int32_t;
}  // namespace dialogs
namespace engine {
class Image;
class Node;
}  // namespace engine

namespace shell {

class UIManager {
 public:
  static UIManager& Instance();
  // While a panel stands over a play scene the stack holds game time paused (see TimeController::SetHold).
  UIManager();
  ~UIManager();
  UIManager(const UIManager&) = delete;
  UIManager& operator=(const UIManager&) = delete;

  // Nothing when that kind is already on top; otherwise the kind's cached panel (or one made from its template
  // under the panel canvas, or under `canvas`) enters with the callbacks: begin gets the panel when it starts to
  // enter, end when it has.
  void Push(PanelType panelType, BasePanel::Callback begin = {}, BasePanel::Callback end = {});
  void Push(PanelType panelType, engine::Node& canvas, BasePanel::Callback begin = {}, BasePanel::Callback end = {});
  // The top panel exits; afterwards the panel below (or the level clock) resumes, end runs, and with `release` the
  // panel is forgotten and its instance released (destroyed after `delay` seconds when not addressed). False when
  // the stack is empty or the panel was never loaded.
  bool Pop(BasePanel::Callback begin = {}, BasePanel::Callback end = {}, bool release = true, float delay = 0);
  bool PopAll(BasePanel::Callback begin = {}, BasePanel::Callback end = {}, bool release = true, float delay = 0);
  void ReleasePanel(PanelType panelType);
  void ReleaseAll();
  // The top kind; the stack must not be empty.
  PanelType GetPeekType() const;
  bool IsPanelStackNotEmpty() const;
  bool PanelAny() const;

  // "Popup/" + the type's name under the pop-up canvas (or `canvas`), asynchronously; `action` gets its node. The
  // answer releases it.
  std::function<void()> Popup(data::PopupType popupType, std::function<void(engine::Node&)> action = {});
  std::function<void()> Popup(data::PopupType popupType, engine::Node& canvas,
                              std::function<void(engine::Node&)> action = {});
  // "Popup/TextTip" + "Success" or "Fail" under `parent` (the pop-up canvas when none) with the translated content;
  // moved up 1 unit when isNeedOffset and the current level is above 6.
  void ShowTextTip(bool success, std::string_view content, engine::Node* parent = nullptr, bool isNeedOffset = false);
  // "Shop/Purchase" + "Success" or "Fail" on the pop-up canvas.
  void ShowPurchaseEnd(bool success);
  // The counter column of a kind under `parent`; `action` gets it once it has entered.
  void ShowAmoutColumn(dialogs::ItemType itemType, engine::Node& parent,
                       std::function<void(dialogs::AmountColumn&)> action = {});

  // Set by the scene controllers when their scene starts. The panel canvas carries the backdrop, a child of this
  // name with an image (see views::PanelBackdrop), that shows while any panel is open. Under one panel it lies
  // beneath everything on the canvas; once panels stack it lies just under the top one, so that the panels below
  // dim with the scene, under the one backdrop.
  static constexpr std::string_view kBackdrop = "PanelBackdrop";
  engine::Ref<engine::Node> PanelCanvas;
  engine::Ref<engine::Node> PopupCanvas;

  // The stack, bottom first; and the loaded instance of each kind.
  const std::vector<PanelType>& PanelStack() const { return panelStack_; }
  BasePanel* Panel(PanelType panelType) const;

  // The kind's template made under `parent`, on the next frame.
  engine::AssetLoad<engine::Ref<engine::Node>> InitializePanel(PanelType panelType, engine::Node* parent);

 private:
  void OnPanelLoaded(PanelType panelType, uint64_t load, engine::Ref<engine::Node> node, BasePanel::Callback begin,
                     BasePanel::Callback end);
  // What follows a panel's exit, or a pop that found its panel still loading: the panel below resumes, or, the
  // stack being empty, the level clock and the backdrop go back.
  void ResumeBelow(PanelType popped);
  engine::Image* Backdrop() const;
  void SetBackdrop(bool shown);
  // Puts the backdrop where the stack wants it now (see PanelCanvas).
  void PlaceBackdrop();
  static bool OnPlayScene();

  std::vector<PanelType> panelStack_;
  std::map<PanelType, engine::Ref<BasePanel>> panelDict_;
  std::map<PanelType, uint64_t> loading_;  // the load each kind still waits for; gone when discarded
  uint64_t lastLoad_ = 0;
  engine::Lifetime lifetime_;
};

}  // namespace shell
