// The parts that the in-game debug panels share: a text button (DebugButton), a text input box (DebugInputPanel)
// and the base of the panels with a show button (DebugPanelBase). The panels themselves are in debug_view.h and
// home_debug_view.h; their looks in views/debug_views.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Label;
class Node;
class TextField;
}  // namespace engine

namespace debug {

class DebugButton : public engine::Component {
 public:
  // Sets the text and makes onClick the button's only click listener.
  void Init(const std::string& text, std::function<void()> onClick);
  void SetDescription(const std::string& text);
  const std::string& Description() const;
  engine::Button* Button() const { return _button.Alive(); }

 protected:
  void Awake() override;

 private:
  // Finds the node's button and its label, the child named "Text" (a copy made during another creation hook is
  // used before its own has run).
  void LookUp();
  // Removes every click listener of the button, then adds onClick.
  void ResetOnClick(std::function<void()> onClick);
  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Label> _description;
};

class DebugInputPanel : public engine::Component {
 public:
  // Shows the box under `text`; when the edit ends, editAction gets the typed text and the box closes.
  void Open(const std::string& text, std::function<void(const std::string&)> editAction);
  // Forgets the edit's listeners and hides the box.
  void Close();
  bool IsOpen() const;

  engine::Ref<engine::TextField> _inputField;
  engine::Ref<engine::Label> _description;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _okButton;  // ends the edit, as Enter does

 protected:
  void OnStart() override;
};

// A panel whose column of buttons a show button shows and hides. Each press steps ShowButtonClickTimes; its
// count mod 4 is 1: shown; 3: hidden, and the show button turns invisible (it still takes taps); 0 or 2: hidden,
// with the show button as it was made.
class DebugPanelBase : public engine::Component {
 public:
  void ChangeShow();
  // Stores the show button's colour and wires its press.
  void WireShowButton();
  bool ColumnShown() const;

  engine::Ref<engine::Button> showButton;
  int32_t ShowButtonClickTimes = 0;
  engine::Color ShowButtonColor;

 protected:
  virtual engine::Node* Column() const = 0;
};

// Parses the whole text (spaces around it allowed) as a 32-bit integer.
bool ParseInt(const std::string& text, int32_t& value);

}  // namespace debug
