// The pieces the dialogs' templates share: a panel root, its dimming mask and cream body, a ribbon title that hangs
// over the body's top edge, twinkles, the turning rays of a banner, and the claim blocker.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "kit/kit.h"

namespace engine {
class Graphic;
class Image;
class Label;
class Node;
class ParticleEmitter;
class SkeletonView;
class Toggle;
}  // namespace engine

namespace dialogs::views::parts {

// The panel's root stretched over the canvas, transparent until it enters.
engine::Node& Panel(engine::Node& root);
// A dark layer over everything behind the panel.
engine::Graphic& Dim(engine::Node& root, float alpha);
// The cream card: the panel's moving body ("Container").
engine::Node& Body(engine::Node& root, engine::Vec2 size, engine::Vec2 at = {});
struct Ribbon {
  engine::Node* root = nullptr;
  engine::Label* title = nullptr;
};
// A ribbon across the body's top edge; `translate` false: the title is set by the dialog.
Ribbon TitleRibbon(engine::Node& body, std::string_view key, kit::Tone tone = kit::Coral, float width = 900,
                   bool translate = true);
// Slow sparkles over a box, on real time (a dialog's idle glitter).
engine::ParticleEmitter& Twinkles(engine::Node& parent, engine::Vec2 size);
// The clips "danru" (in), "xunhuan" (a slow turn, looping) and "danchu" (out) on `node`.
engine::SkeletonView& Banner(engine::Node& node, float turnSeconds = 24);
// The kit's switch, whose look also follows a value set without notice (a dialog shows the stored switches so).
engine::Toggle& Switch(engine::Node& parent, engine::Vec2 size);
// A full-screen image that takes every tap (the claim blocker), hidden.
engine::Node& TapBlocker(engine::Node& root);
// The body's card arrives with its contents: its face (and the `riders`, parts that stand on it from the start)
// shows as far as `lead`, the first content that scales in from nothing, has grown; once in full it stays until the
// panel shows again. The ribbon, stars and banners over the card keep their own entry.
void ArriveWith(engine::Node& body, engine::Node& lead, std::vector<engine::Node*> riders = {});

}  // namespace dialogs::views::parts

namespace dialogs {
class AmountColumn;
}
namespace dialogs::views::parts {
// A counter column built into `node` (the coin pill of a dialog), transparent until shown.
AmountColumn& CounterColumn(engine::Node& node, bool newLook);
// A filled bar: a sand track with a gold fill drawn by fill amount, and a caption over it.
struct FillBar {
  engine::Node* root = nullptr;
  engine::Image* fill = nullptr;
  engine::Label* caption = nullptr;
};
FillBar Bar(engine::Node& parent, std::string name, engine::Vec2 size, engine::Vec2 at);
// A small text over a row of buttons or a picture (ink on cream, wrapped). Words of one size in one body are one
// text: they share the size that the tightest of them fits at.
engine::Label& Words(engine::Node& parent, std::string_view key, engine::Vec2 size, engine::Vec2 at,
                     float textSize = kit::type::Body);
// A slab button placed at `at` in `parent`.
engine::Button& ButtonAt(engine::Node& parent, std::string_view key, kit::Tone tone, engine::Vec2 at,
                         kit::ButtonStyle style = {});
// A picture of our art placed at `at`.
engine::Node& PictureAt(engine::Node& parent, std::string name, std::string_view address, engine::Vec2 size,
                        engine::Vec2 at);
}  // namespace dialogs::views::parts
