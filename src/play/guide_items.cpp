/*
 * Sets up, places and fades the tip bubble and the red and green path markers, and starts the
 * bottom bar and the bobbing pointer. An item's Init or Show writes its text and places its
 * picture; the fades after that change only alpha. The red items share their fades through
 * RedItem, which reaches a subclass's graphics by Picture and Companion, while GuideTip and
 * GreenPoint have their own. A hide that runs its fade ends in ReleaseNode, so the item must not
 * be used after that. Destruction stops fades still running on the item's graphics.
 */
#include "play/guide_items.h"

#include <cstdlib>

#include "base/addressed_resource.h"
#include "board/item_base.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "play/fade.h"

namespace play {

namespace {
engine::Vec2 CellCentre(const board::Position& p) { return {float(p.PositionX()), float(p.PositionY())}; }

// The tween of a picture and its companion fading together; the item is released at the end of a hide.
engine::tween::Tween FadeItem(engine::Component& item, engine::Graphic* picture, engine::Graphic* companion, float to,
                              float duration, bool release) {
  // The companion's fade runs beside the picture's and is not returned, so a caller that chains to
  // the result follows the picture alone.
  if (companion) FadeAlpha(*companion, to, duration);
  // Without a picture there is no fade to wait for: a hide releases the item at once, and the
  // caller gets an empty tween.
  if (!picture) {
    if (release) ReleaseNode(item.GetNode());
    return {};
  }
  auto tween = FadeAlpha(*picture, to, duration);
  if (release) {
    // The callback tests the node again when the fade ends, because the item may have been
    // destroyed in the meantime.
    engine::Ref<engine::Node> node(&item.GetNode());
    tween.OnComplete(node, [node] {
      if (node) ReleaseNode(*node);
    });
  }
  return tween;
}
}  // namespace

void ReleaseNode(engine::Node& node) { base::ComponentExtension::Release(node); }

// The three steps run one after another, so a stay of 2 takes 0.35 + 2 + 0.35 = 2.7 s before
// `done` is called. The graphic owns both the sequence and the callback.
engine::tween::Sequence ShowMoment(engine::Graphic& graphic, float stay, std::function<void()> done) {
  engine::Ref<engine::Graphic> g(graphic);
  return engine::tween::Sequence(g)
      .Append(FadeAlpha(graphic, 1, 0.35f))
      .AppendInterval(stay)
      .Append(FadeAlpha(graphic, 0, 0.35f))
      .AppendCallback(g, std::move(done));
}

// --- GuideTip ---------------------------------------------------------------------------------------------------

void GuideTip::OnStart() {
  if (group) group->alpha = 0;
  if (ContentText) ContentText->align = engine::HAlign::Center;
  if (background && !back_B.empty()) background->SetSprite(back_B);
  // Arabic overrides the centring above and starts the text at the top right.
  if (ContentText && data::GameInstance::Instance().UserLanguage.Value() == data::Language::Arabic) {
    ContentText->align = engine::HAlign::Right;
    ContentText->valign = engine::VAlign::Top;
  }
}

void GuideTip::OnDestroy() {
  if (group) engine::tween::Kill(group);
}

// The layout becomes a height in the parent: 0 gives y 1 (top), 1 gives 0.5, 2 gives 0 (bottom).
// Anchor and pivot get the same point, so position 0, 0 puts the bubble's own edge on the parent's
// edge instead of letting half of it stick out. Alpha goes to 0 first, so a bubble already visible
// fades in again with its new text.
void GuideTip::Show(std::string_view content, int32_t layout) {
  if (group) group->alpha = 0;
  if (ContentText) ContentText->SetText(data::MultilingualExtension::ToMultilingual(content));
  engine::Node& self = GetNode();
  const float y = layout == 0 ? 1.f : (layout == 1 ? 0.5f : 0.f);
  if (layout >= 0 && layout <= 2) {
    self.anchorMin = self.anchorMax = self.pivot = {0.5f, y};
    self.position = {0, 0};
  }
  if (group) FadeAlpha(*group, 1, 0.3f);
}

void GuideTip::Hide() {
  if (!group) return;
  engine::Ref<engine::Node> node(&GetNode());
  FadeAlpha(*group, 0, 0.35f).Delay(1).OnComplete(node, [node] {
    if (node) ReleaseNode(*node);
  });
}

// Fades from the present alpha, without the reset to 0 that the other Show does, and leaves text
// and place alone.
engine::tween::Tween GuideTip::Show(float duration) {
  if (!group) return {};
  return FadeAlpha(*group, 1, duration);
}

// With no group to fade, the bubble is released at once and the returned tween is empty.
engine::tween::Tween GuideTip::Hide(float duration) {
  engine::Ref<engine::Node> node(&GetNode());
  if (!group) {
    ReleaseNode(GetNode());
    return {};
  }
  return FadeAlpha(*group, 0, duration).OnComplete(node, [node] {
    if (node) ReleaseNode(*node);
  });
}

// --- red items --------------------------------------------------------------------------------------------------

engine::tween::Tween RedItem::Show(float duration) {
  return FadeItem(*this, Picture(), Companion(), 1, duration, false);
}

engine::tween::Tween RedItem::Hide(float duration) {
  return FadeItem(*this, Picture(), Companion(), 0, duration, true);
}

void RedItem::ShowMoment(float duration) {
  engine::Ref<engine::Node> node(&GetNode());
  auto release = [node] {
    if (node) ReleaseNode(*node);
  };
  // The companion gets an empty callback because the picture's sequence, which takes equally long,
  // releases the item for both. Without a picture the release comes at once.
  if (engine::Graphic* companion = Companion()) play::ShowMoment(*companion, duration, [] {});
  if (engine::Graphic* picture = Picture())
    play::ShowMoment(*picture, duration, release);
  else
    release();
}

// The fades run on the graphics and not on the item's node, so picture and companion are each
// stopped by their own owner.
void RedItem::OnDestroy() {
  if (engine::Graphic* picture = Picture()) engine::tween::Kill(engine::Owner(picture));
  if (engine::Graphic* companion = Companion()) engine::tween::Kill(engine::Owner(companion));
}

// Equal X makes the line vertical, equal Y horizontal. With centres at y 100 and y 300 in one
// column, the line is centred at y 200 and is 200 long. Two equal cells count as vertical and give
// length 0.
void RedLine::Init(const board::Position& start, const board::Position& end, int32_t, int32_t) {
  const engine::Vec2 a = CellCentre(start), b = CellCentre(end);
  engine::Vec2 centre;
  float length = 0;
  if (start.X == end.X) {
    SetDirection(Direction::Vertical);
    centre = {a.x, float((start.PositionY() + end.PositionY()) / 2)};
    length = std::abs(a.y - b.y);
  } else if (start.Y == end.Y) {
    SetDirection(Direction::Horizontal);
    centre = {float((start.PositionX() + end.PositionX()) / 2), a.y};
    length = std::abs(a.x - b.x);
  } else {
    engine::LogWarning("Guide", "线段只能是水平或垂直的");
    return;
  }
  if (!LineImage) return;
  engine::Node& image = LineImage->GetNode();
  image.anchorMin = image.anchorMax = image.pivot = {0.5f, 0.5f};
  image.position = centre;
  // The length is the width in both directions: a vertical line is the same horizontal picture
  // turned by 90 degrees in SetDirection. The centred pivot set above keeps it on its centre when
  // turned.
  image.size = {length, 64};
}

void RedLine::SetDirection(Direction direction) {
  direction_ = direction;
  if (LineImage) LineImage->GetNode().rotation = direction == Direction::Vertical ? 90.f : 0.f;
}

engine::Graphic* RedLine::Picture() const { return LineImage.Get(); }

// One picture serves all four corners. It is drawn for DownRight, and each further enumerator adds
// 90 degrees, so UpLeft, value 2, is turned by 180.
void RedTurnLine::Init(Direction direction, const board::Position& position) {
  if (!LineImage) return;
  float degrees = 0;
  switch (direction) {
    case Direction::DownRight: degrees = 0; break;
    case Direction::RightUp: degrees = 90; break;
    case Direction::UpLeft: degrees = 180; break;
    case Direction::LeftDown: degrees = 270; break;
  }
  engine::Node& image = LineImage->GetNode();
  image.rotation = degrees;
  image.anchorMin = image.anchorMax = image.pivot = {0.5f, 0.5f};
  image.position = CellCentre(position);
}

engine::Graphic* RedTurnLine::Picture() const { return LineImage.Get(); }

void RedPoint::Init(int32_t number, const board::Position& position) {
  if (NumberText) NumberText->SetText(std::to_string(number));
  if (!PointImage) return;
  engine::Node& image = PointImage->GetNode();
  image.anchorMin = image.anchorMax = image.pivot = {0.5f, 0.5f};
  image.position = CellCentre(position);
}

engine::Graphic* RedPoint::Picture() const { return PointImage.Get(); }
engine::Graphic* RedPoint::Companion() const { return NumberText.Get(); }

void RedBgPoint::Init(const board::Position& position) {
  if (!PointImage) return;
  engine::Node& image = PointImage->GetNode();
  image.anchorMin = image.anchorMax = image.pivot = {0.5f, 0.5f};
  image.position = CellCentre(position) - engine::Vec2{0, 5};
}

engine::Graphic* RedBgPoint::Picture() const { return PointImage.Get(); }

// --- GreenPoint -------------------------------------------------------------------------------------------------

void GreenPoint::Init(int32_t number, const board::Position&) {
  if (NumberText) NumberText->SetText(std::to_string(number));
}

// Number and point fade together, but the returned tween is the point's; without a point image it
// is empty, though the number still fades.
engine::tween::Tween GreenPoint::Show(float duration) {
  if (NumberText) FadeAlpha(*NumberText, 1, duration);
  if (!PointImage) return {};
  return FadeAlpha(*PointImage, 1, duration);
}

engine::tween::Tween GreenPoint::Hide(float duration) {
  if (NumberText) FadeAlpha(*NumberText, 0, duration);
  engine::Ref<engine::Node> node(&GetNode());
  // The release hangs on the point's fade, so without that image the marker is released
  // immediately.
  if (!PointImage) {
    ReleaseNode(GetNode());
    return {};
  }
  return FadeAlpha(*PointImage, 0, duration).OnComplete(node, [node] {
    if (node) ReleaseNode(*node);
  });
}

void GreenPoint::OnDestroy() {
  if (NumberText) engine::tween::Kill(NumberText);
  if (PointImage) engine::tween::Kill(PointImage);
}

// --- small views ------------------------------------------------------------------------------------------------

void GameBottom::OnStart() {
  if (rocketButton) rocketButton->SetActive(false);
  if (nextButton) nextButton->SetActive(false);
  if (view) view->SetEnabled(false);
}

void HandMoveController::OnStart() {
  // Each loop is one way and takes 0.3 s, so a full bob lasts 0.6 s.
  engine::tween::MoveY(&GetNode(), 240, 0.3f).Loops(-1, engine::tween::LoopType::Yoyo).Unscaled();
}

// The bob has no end of its own, so it has to be stopped with the object.
void HandMoveController::OnDestroy() { engine::tween::Kill(&GetNode()); }

}  // namespace play
