/*
 * Holds the behaviour of the drop-down and of the text field. A drop-down counts as open while
 * layer_ refers to a node, so showing, hiding and the back key all go by that reference. Text
 * fields share one focus reference per run, and typing and deleting both pass through SetText,
 * which ignores unchanged text and raises the change event.
 */
#include "engine/ui/dropdown.h"

#include "engine/core/run_local.h"
#include "engine/scene/node.h"
#include "engine/ui/event_system.h"

namespace engine {

void Dropdown::SetValue(int index, bool notify) {
  if (options.empty()) return;
  // With three options, 9 becomes 2 and -1 becomes 0.
  index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  if (index == value_) return;
  value_ = index;
  if (notify) OnValueChanged.Raise(index);
}

void Dropdown::Show() {
  if (IsExpanded() || !interactable || !openLayer || !buildList) return;
  Node& layer = openLayer(*this);
  layer_ = layer;
  buildList(*this, layer);
}

void Dropdown::Hide() {
  if (Node* layer = layer_.Get()) layer->Destroy();
  layer_.Reset();
}

void Dropdown::Choose(int index) {
  // The list is closed first, so handlers of the value change find the drop-down collapsed and may
  // open it again.
  Hide();
  SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData&) {
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
}

void Dropdown::OnBack(PointerEventData& e) {
  if (!IsExpanded()) return;
  Hide();
  e.used = true;
}

namespace {
struct FocusState {
  Ref<TextField> focused;
};
RunLocal<FocusState> focusState;

size_t Utf8Length(const std::string& s) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts as one.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
}  // namespace

TextField* TextField::FocusedField() { return focusState->focused.Alive(); }
bool TextField::Focused() const { return FocusedField() == this; }

void TextField::SetText(std::string text, bool notify) {
  if (text == text_) return;
  text_ = std::move(text);
  if (notify) OnValueChanged.Raise(text_);
}

void TextField::Focus() {
  if (TextField* other = FocusedField(); other && other != this) other->EndEdit();
  focusState->focused = Ref<TextField>(this);
}

void TextField::EndEdit() {
  if (!Focused()) return;
  // Focus is released before the event, so a handler can focus a field without having that undone
  // here.
  focusState->focused.Reset();
  OnEndEdit.Raise(text_);
}

void TextField::Type(const std::string& utf8) {
  if (utf8 == "\n" || utf8 == "\r") {
    EndEdit();
    return;
  }
  std::string next = text_ + utf8;
  // Input that would pass the limit is refused whole, not trimmed to fit.
  if (characterLimit > 0 && Utf8Length(next) > characterLimit) return;
  SetText(std::move(next));
}

void TextField::Backspace() {
  if (text_.empty()) return;
  // Steps back over continuation bytes to the start of the last code point: in "aé" the cut goes
  // from 2 to 1 and leaves "a".
  size_t cut = text_.size() - 1;
  while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
  SetText(text_.substr(0, cut));
}

void TextField::OnDisable() { EndEdit(); }

}  // namespace engine
