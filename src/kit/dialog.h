// The dialog frame: a cream card under a ribbon title, with its enter and exit clips. The frame's animator takes
// the triggers "Enter" and "Exit"; the ends of its clips call the host's OnEnterEnd and OnExitEnd, which is how
// a panel learns that it has appeared or gone.
//
//   void BuildQuitDialog(Node& root) {
//     auto& dialog = root.Add<QuitDialog>();
//     auto card = kit::Dialog(root, dialog, {.title = "Quit"});
//     card.Text("Do you want to quit?");
//     card.Button("Yes", kit::Coral).OnClick.Add(&dialog, &QuitDialog::OnYesClick);
//   }
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "kit/kit.h"

namespace engine {
class Animator;
class CanvasGroup;
}  // namespace engine

namespace kit {

class DialogHost {
 public:
  virtual ~DialogHost() = default;
  virtual void OnEnterEnd() = 0;
  virtual void OnExitEnd() = 0;
};

struct DialogOptions {
  std::string title;  // a translation key; empty: no ribbon
  float width = 860;  // canvas units; with the ribbon's ends 1060 in all
  Tone ribbon = Coral;
  bool close = false;  // a close button at the top right corner
  float enterSeconds = 0.32f;
  float exitSeconds = 0.22f;
};

class DialogCard {
 public:
  Node* root = nullptr;  // the panel's node, stretched over the canvas
  Node* card = nullptr;  // the cream card
  Node* body = nullptr;  // a column under the ribbon: what Text, Button and Row add goes here, top to bottom
  engine::Label* title = nullptr;
  engine::Button* close = nullptr;
  engine::Animator* animator = nullptr;
  engine::CanvasGroup* group = nullptr;

  // A line of text (wrapped, shrunk to fit its height). The body's lines of one size are one text: they share the
  // size that the tightest of them fits at.
  engine::Label& Text(std::string_view key, TextStyle style = {}, float height = 120) const;
  engine::Button& Button(std::string_view key, Tone tone, ButtonStyle style = {}) const;
  engine::Button& TextButton(std::string_view key) const;
  // An empty row of the body, for figures of the dialog's own.
  Node& Row(float height, std::string name = "row") const;
  void Space(float height) const;
};

DialogCard Dialog(Node& root, DialogHost& host, DialogOptions options = {});

// Keeps a dialog within the canvas's width. When the canvas is narrower than the dialog's widest part (its ribbon
// with the folded ends) and a margin either side, the panel's root, stretched over the canvas, is scaled down about
// its centre and grown by the inverse: everything in the dialog shrinks alike and its dimming still covers the
// canvas. Dialog() adds one; a frame of other parts widens it with Reach().
class FitToCanvas final : public engine::Component {
 public:
  static constexpr float kMargin = 8;  // canvas units kept clear at either edge
  float width = 0;                     // canvas units that the dialog's widest part spans

  // At least `span` units wide.
  void Reach(float span) { width = std::max(width, span); }
  // The scale for a canvas `canvasWidth` units wide.
  float ScaleFor(float canvasWidth) const;
  void Fit();

 protected:
  void OnEnable() override { Fit(); }
  void Update() override { Fit(); }
};

}  // namespace kit
