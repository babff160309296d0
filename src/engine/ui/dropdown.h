// A drop-down: a chosen option among several; a tap opens its list (built by the look's own builder), a tap on an
// option chooses it and closes the list, a tap elsewhere or the back key closes it unchanged.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer.h"

namespace engine {

class Node;

class Dropdown : public Component, public PointerClickHandler, public BackHandler {
 public:
  Event<int> OnValueChanged;
  std::vector<std::string> options;
  bool interactable = true;
  // Builds the open list under `listRoot`; each option's row must call Choose(i) when tapped.
  std::function<void(Dropdown& self, Node& listRoot)> buildList;
  // Where the open list goes (a full-screen blocker over everything, made by the look's builder).
  std::function<Node&(Dropdown& self)> openLayer;

  int Value() const { return value_; }
  void SetValue(int index, bool notify = true);
  bool IsExpanded() const { return bool(layer_); }
  void Show();
  void Hide();
  void Choose(int index);

  void OnPointerClick(PointerEventData& e) override;
  void OnBack(PointerEventData& e) override;

 protected:
  void OnDisable() override { Hide(); }

 private:
  int value_ = 0;
  Ref<Node> layer_;
};

// A one-line text field: a tap focuses it, typed text arrives from the device, Enter or a tap elsewhere ends the
// edit and raises OnEndEdit.
class TextField : public Component, public PointerClickHandler {
 public:
  Event<const std::string&> OnValueChanged;
  Event<const std::string&> OnEndEdit;
  size_t characterLimit = 0;  // 0: none

  const std::string& Text() const { return text_; }
  void SetText(std::string text, bool notify = true);
  bool Focused() const;
  void Focus();
  void EndEdit();

  // Fed by the device layer to the focused field.
  static TextField* FocusedField();
  void Type(const std::string& utf8);
  void Backspace();

  void OnPointerClick(PointerEventData&) override { Focus(); }

 protected:
  void OnDisable() override;

 private:
  std::string text_;
};

}  // namespace engine
