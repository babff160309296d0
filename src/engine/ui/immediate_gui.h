// ImmediateGui: an immediate-mode interface (Dear ImGui) drawn over everything else, for developer tools. It lays
// out in design units that one uniform scale and an offset map to the logical screen, reads the pointer, keys and
// typed text by itself from the event system's raw stream (whether or not the game's own handlers also get them),
// and runs one GUI frame in its Update, raising OnGui in the middle of it for whoever draws windows. Its node is
// a hit target over the whole screen only while `blockInput` is set, so that it swallows the game's taps exactly
// then. Code that draws includes <imgui.h> itself.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/ui/graphic.h"

struct ImGuiContext;

namespace engine {

class ImmediateGui final : public Graphic {
 public:
  ImmediateGui();
  ~ImmediateGui() override;

  // Design units to logical screen pixels: screen = design * scale + offset. Set before the first frame; a later
  // change rebuilds the font at the new scale.
  void SetTransform(float scale, Vec2 offset);
  float Scale() const { return scale_; }
  Vec2 Offset() const { return offset_; }
  // Design-unit size of the default font.
  float fontSize = 14;
  // Characters beyond common Chinese and Latin that the font must carry (the tools' own texts, marks).
  void AddGlyphs(std::string_view utf8);

  // Raised once a frame inside the GUI frame: draw windows here.
  Event<> OnGui;
  // While true the node takes every tap over the whole screen, so none reaches what lies below.
  void SetBlockInput(bool block) { raycastTarget = block; }
  bool BlocksInput() const { return raycastTarget; }

  ImGuiContext* Context() const;
  // Whether a font with Chinese glyphs was found (without one the GUI still works, in its built-in font).
  bool HasFont() const;
  // Whether the built font draws this character itself rather than its stand-in mark (after the first frame).
  bool HasGlyph(uint32_t codePoint) const;
  // What was drawn in the last frame: triangles and draw calls (for checks).
  size_t LastVertexCount() const;
  size_t LastCommandCount() const;

  void Emit(const EmitContext& context, MeshSink& sink) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float scale_ = 1;
  Vec2 offset_;
};

}  // namespace engine
