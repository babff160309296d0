// The reward item view "Item/Generic" and the counter columns "Item/AmoutColumn" and "Item/AmoutColumnB": a
// picture with its count, a soft light ring behind it and a sparkle when it lands; a dark pill with the counter's
// icon and value, and a green plus in the new look.
#include "dialogs/amount_column.h"
#include "dialogs/generic_item.h"
#include "dialogs/views/parts.h"
#include "dialogs/views/views.h"
#include "engine/anim/particles.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_graphic.h"
#include "kit/kit.h"

namespace dialogs::views {

using engine::Node;

namespace {
// A sparkle emitter that plays when told: a soft loop for the light ring, a burst for a landing.
engine::ParticleEmitter& Sparkles(Node& parent, std::string name, bool loop, float size) {
  Node& n = kit::Place(parent, std::move(name), {0.5f, 0.5f}, {size, size});
  engine::EmitterSettings s;
  s.sprite = loop ? "ui/light_ring" : "board/sparkle";
  s.unscaledTime = true;
  if (loop) {
    s.loop = true;
    s.rate = 1.2f;
    s.emitDuration = 1;
    s.speedMin = s.speedMax = 0;
    s.lifetimeMin = s.lifetimeMax = 2.4f;
    s.size = {size, size};
    s.startScale = 0.85f, s.endScale = 1.1f;
    s.startAlpha = 0.9f, s.endAlpha = 0;
    s.maxParticles = 4;
  } else {
    s.burst = 10;
    s.emitDuration = 0.1f;
    s.size = {40, 40};
    s.speedMin = 120, s.speedMax = 320;
    s.lifetimeMin = 0.3f, s.lifetimeMax = 0.6f;
    s.startScale = 1.1f, s.endScale = 0.2f;
    s.maxParticles = 10;
  }
  auto& emitter = n.Add<engine::ParticleEmitter>(s);
  n.Add<engine::ParticleGraphic>().raycastTarget = false;
  return emitter;
}

void BuildGenericItem(Node& root) {
  root.size = {200, 220};
  auto& item = root.Add<GenericItem>();
  item.canvasGroup = root.Add<engine::CanvasGroup>();
  item.canvasGroup->blocksRaycasts = false;
  item.lightRing = Sparkles(root, "ring", true, 240);
  item.lightRing->GetNode().SetActive(false);
  Node& icon = kit::Place(root, "icon", {0.5f, 0.5f}, {150, 150}, {0, 14});
  auto& picture = icon.Add<engine::Image>();
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  picture.SetEnabled(false);
  item.iconImage = picture;
  Node& amount = kit::Place(root, "amount", {0.5f, 0}, {200, 64}, {0, 0});
  // The amount stands on the dialog's cream card, under its disc.
  item.amountText = kit::Figure(amount, "X0", {.size = kit::type::Body, .on = kit::On::Cream});
  item.StarHitParticle = Sparkles(root, "hit", false, 160);
}

void BuildAmountColumn(Node& root, bool newLook) {
  root.size = {300, 96};
  parts::CounterColumn(root, newLook);
}
}  // namespace

AmountColumn& parts::CounterColumn(Node& root, bool newLook) {
  auto& column = root.Add<AmountColumn>();
  column.canvasGroup = root.Add<engine::CanvasGroup>();
  kit::Counter pill = kit::CounterPill(root, "ui/coin", newLook, {300, 96});
  pill.root->anchorMin = {0, 0};
  pill.root->anchorMax = {1, 1};
  pill.root->size = {0, 0};
  // The icon's picture is the column's own (by kind); the pill's default one makes way.
  Node* iconNode = pill.root->Find("icon");
  auto* icon = iconNode ? iconNode->Get<engine::Image>() : nullptr;
  if (icon) {
    icon->SetSprite({});
    icon->SetEnabled(false);  // until its picture has come
    column.icon = *icon;
  }
  column.countText = *pill.value;
  if (pill.plus) column.addButton = *pill.plus;
  return column;
}

void RegisterItemViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(GenericItem::kAddress), BuildGenericItem);
  assets.RegisterTemplate("Item/AmoutColumn", [](Node& root) { BuildAmountColumn(root, false); });
  assets.RegisterTemplate("Item/AmoutColumnB", [](Node& root) { BuildAmountColumn(root, true); });
}

}  // namespace dialogs::views
