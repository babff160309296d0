/*
 * Wires the shared parts of the debug panels to the engine's buttons, labels and text field. The
 * components hold references that may be empty, so their methods check them before use. The input
 * box works through the field's end-of-edit event: Open() installs the listeners, finishing the
 * edit fires them, and Close() removes them. The show button steps through a cycle of four states,
 * and ParseInt turns typed text into a number.
 */
#include "debug/debug_button.h"

#include <charconv>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"

namespace debug {

// --- the text button ------------------------------------------------------------------------------------------------

void DebugButton::Awake() { LookUp(); }

void DebugButton::LookUp() {
  // The search is skipped only when both parts are known, so a missing label is looked for again
  // on the next call.
  if (_button && _description) return;
  _button = engine::Ref<engine::Button>(GetNode().Get<engine::Button>());
  if (engine::Node* text = GetNode().Find("Text"))
    _description = engine::Ref<engine::Label>(text->GetInChildren<engine::Label>(true));
}

void DebugButton::Init(const std::string& text, std::function<void()> onClick) {
  LookUp();
  SetDescription(text);
  ResetOnClick(std::move(onClick));
}

void DebugButton::ResetOnClick(std::function<void()> onClick) {
  auto* button = _button.Alive();
  if (!button) return;
  button->OnClick.Clear();
  button->OnClick.Add(this, [onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
}

void DebugButton::SetDescription(const std::string& text) {
  LookUp();
  if (auto* label = _description.Alive()) label->SetText(text);
}

const std::string& DebugButton::Description() const {
  // Gives the returned reference something lasting to refer to when there is no label.
  static const std::string none;
  auto* label = _description.Alive();
  return label ? label->Text() : none;
}

// --- the input box --------------------------------------------------------------------------------------------------

void DebugInputPanel::OnStart() {
  if (auto* close = _closeButton.Alive()) close->OnClick.Add(this, &DebugInputPanel::Close);
  if (auto* ok = _okButton.Alive())
    ok->OnClick.Add(this, [this] {
      auto* field = _inputField.Alive();
      if (!field) return;
      // The action is not called from here: ending the edit runs the listeners that Open()
      // installed.
      field->Focus();
      field->EndEdit();
    });
}

void DebugInputPanel::Open(const std::string& text, std::function<void(const std::string&)> editAction) {
  if (auto* label = _description.Alive()) label->SetText(text);
  auto* field = _inputField.Alive();
  if (!field) return;
  // Listeners left from an earlier Open() would otherwise run along with the new action.
  field->OnEndEdit.Clear();
  field->SetText({});
  field->OnEndEdit.Add(this, [editAction = std::move(editAction)](const std::string& typed) {
    if (editAction) editAction(typed);
  });
  field->OnEndEdit.Add(this, [this](const std::string&) { Close(); });
  GetNode().SetActive(true);
  field->Focus();
}

void DebugInputPanel::Close() {
  // Dropping the listeners first means a box closed by its button does not run the action on a
  // later edit.
  if (auto* field = _inputField.Alive()) field->OnEndEdit.Clear();
  GetNode().SetActive(false);
}

bool DebugInputPanel::IsOpen() const { return GetNode().ActiveInHierarchy(); }

// --- the show button ------------------------------------------------------------------------------------------------

namespace {
engine::Graphic* FaceOf(engine::Button* button) { return button ? button->GetNode().Get<engine::Graphic>() : nullptr; }
engine::Node* LabelOf(engine::Button* button) { return button ? button->GetNode().Find("Text") : nullptr; }
}  // namespace

void DebugPanelBase::WireShowButton() {
  auto* button = showButton.Alive();
  if (!button) return;
  // Must be read before the first press, since ChangeShow() makes the face transparent and
  // restores it from this value.
  if (auto* face = FaceOf(button)) ShowButtonColor = face->color;
  button->OnClick.Add(this, &DebugPanelBase::ChangeShow);
}

void DebugPanelBase::ChangeShow() {
  ++ShowButtonClickTimes;
  const int32_t c = ShowButtonClickTimes % 4;
  engine::Node* column = Column();
  if (column) column->SetActive(c == 1);
  // The button needs no change here: the state before was 0, in which its face and label were
  // already visible.
  if (c == 1) return;
  auto* button = showButton.Alive();
  const bool invisible = c == 3;
  if (auto* face = FaceOf(button)) face->color = invisible ? ShowButtonColor.WithAlpha(0) : ShowButtonColor;
  if (engine::Node* label = LabelOf(button)) label->SetActive(!invisible);
}

bool DebugPanelBase::ColumnShown() const {
  engine::Node* column = Column();
  return column && column->ActiveInHierarchy();
}

bool ParseInt(const std::string& text, int32_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && (*first == ' ' || *first == '\t')) ++first;
  while (last > first && (last[-1] == ' ' || last[-1] == '\t')) --last;
  // std::from_chars does not accept a leading plus, so it is skipped by hand; "+-5" is refused
  // here because the rest would parse as -5.
  if (first < last && *first == '+') {
    ++first;
    if (first < last && *first == '-') return false;
  }
  if (first == last) return false;
  int32_t parsed = 0;
  const auto [end, error] = std::from_chars(first, last, parsed);
  // Rejects trailing characters, as in "12a", and numbers out of range, such as 2147483648;
  // `value` is left untouched on failure.
  if (error != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

}  // namespace debug
