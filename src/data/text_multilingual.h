// TextMultilingual<Label>: the component that keeps a label in the interface language. The label's English text
// is its key; at start the label is bound to the language and to the key, both delivering at once, and a label that
// starts while the language is Arabic has its top-left alignment turned to top-right (once).
//
// Label is the label component on the same node: it offers Text() and SetText(text), and may offer
// IsTopLeftAligned() and AlignTopRight() for the right-to-left turn.
#pragma once

#include <string>

#include "data/game_asset.h"
#include "data/game_instance.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace data {

template <class Label>
class TextMultilingual : public engine::Component {
 public:
  engine::Ref<Label> label;
  engine::Observable<std::string> MultilingualString;  // the English key; empty until set or taken from the label
  bool rightToLeft = false;                            // kept for the scenes; nothing reads it

 protected:
  void Awake() override {
    // What the editor's validation did: the label of this node, and its text as the key when none is set.
    if (!label) label = GetNode().template Get<Label>();
    if (label && MultilingualString.Value().find_first_not_of(" \t\r\n") == std::string::npos)
      MultilingualString.Set(label->Text());
  }

  void OnStart() override {
    auto& game = GameInstance::Instance();
    game.UserLanguage.Subscribe(this, [this](const Language& language) { Show(MultilingualString.Value(), language); });
    MultilingualString.Subscribe(
        this, [this](const std::string& key) { Show(key, GameInstance::Instance().UserLanguage.Value()); });
    if constexpr (requires(Label& l) {
                    l.IsTopLeftAligned();
                    l.AlignTopRight();
                  }) {
      if (label && game.UserLanguage.Value() == Language::Arabic && label->IsTopLeftAligned()) label->AlignTopRight();
    }
  }

 private:
  void Show(const std::string& key, Language language) {
    if (!label) return;
    const auto* asset = GameInstance::Instance().GameAsset;
    label->SetText(asset ? asset->MultilingualTextDatas.GetText(key, language) : key);
  }
};

// The same for a rich-text label.
template <class Label>
using RichTextMultilingual = TextMultilingual<Label>;

}  // namespace data
