// The board's looks: the tile with its parts, the overlays a tile takes from the pool manager, the cover and the
// obstacle attachments, the removal bursts and animations, the cover break and the path pieces. Everything is our
// own art (assets/art/board) and the kit's palette; pictures are emoji labels.
#include "board/views/board_views.h"

#include <cstdlib>

#include "board/cube_click_listener.h"
#include "board/tile_destroy.h"
#include "engine/anim/animator.h"
#include "engine/anim/particles.h"
#include "engine/anim/skeleton_view.h"
#include "engine/anim/tween.h"
#include "engine/render/svg.h"
#include "engine/render/text.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_graphic.h"
#include "engine/ui/shape_graphic.h"
#include "kit/kit.h"
#include "kit/palette.h"

namespace board {
namespace views {

using engine::Color;
using engine::Node;
using engine::Vec2;

namespace {

// The tile face's art is 160 x 176: the background is shown 106.4 x 114 units, its picture square on top.
constexpr Vec2 kFaceSize{106.4f, 114};
constexpr Vec2 kFaceAt{0, -7.5f};
constexpr Vec2 kPictureAt{0, -3};
constexpr float kPicture = 72;  // units of the picture square
// The type of emoji pictures: the colour font's one face, whose own weight asks for no bold made by smearing its
// pictures.
constexpr std::string_view kPictureFamily = "Noto Color Emoji";
constexpr int kPictureWeight = 400;
constexpr float kPictureSize = 60;

Node& Centered(Node& parent, std::string name, Vec2 size, Vec2 at = {}) {
  return kit::Place(parent, std::move(name), {0.5f, 0.5f}, size, at);
}

engine::Image& Art(Node& node, std::string_view address, bool raycast = false) {
  auto& image = kit::Picture(node, address);
  image.raycastTarget = raycast;
  return image;
}

// Starts the bursts below its node each time the node is shown (pooled effects are shown again and again).
class BurstOnShow : public engine::Component {
 protected:
  void OnEnable() override {
    for (auto* emitter : GetNode().GetAllInChildren<engine::ParticleEmitter>()) emitter->Play(false);
  }
};

// A flash that swells and fades each time its node is shown: from `from` to `to` times its size in `seconds`.
class SwellOnShow : public engine::Component {
 public:
  float from = 0.4f, to = 1.6f, seconds = 0.45f;

 protected:
  void OnEnable() override {
    engine::Node& node = GetNode();
    node.scale = {from, from};
    engine::Ref<engine::CanvasGroup> group(node.Get<engine::CanvasGroup>());
    if (group) group->alpha = 1;
    engine::tween::Scale(node, to, seconds).Ease(engine::Ease::OutQuad);
    engine::tween::To(
        engine::Owner(node), [group] { return group ? group->alpha : 0.f; },
        [group](const float& a) {
          if (group) group->alpha = a;
        },
        0.f, seconds)
        .Ease(engine::Ease::InQuad);
  }
};

Node& Swell(Node& parent, std::string name, std::string_view art, Vec2 size, float to) {
  Node& node = Centered(parent, std::move(name), size);
  node.Add<engine::CanvasGroup>();
  Art(node, art);
  node.Add<SwellOnShow>().to = to;
  return node;
}

// A burst of small pictures that plays whenever its node is shown.
engine::ParticleGraphic& Burst(Node& parent, std::string name, std::string_view sprite, engine::EmitterSettings s) {
  Node& node = Centered(parent, std::move(name), {100, 100});
  s.sprite = std::string(sprite);
  node.Add<engine::ParticleEmitter>(s);
  node.Add<BurstOnShow>();
  return node.Add<engine::ParticleGraphic>();
}

engine::EmitterSettings Spray(int count, float speed, float life, Vec2 size, std::vector<engine::ColorKey> colours) {
  engine::EmitterSettings s;
  s.burst = count;
  s.rate = 0;
  s.emitDuration = 0.05f;
  s.lifetimeMin = life * 0.6f;
  s.lifetimeMax = life;
  s.speedMin = speed * 0.4f;
  s.speedMax = speed;
  s.spread = 360;
  s.gravity = {0, -speed * 1.2f};
  s.startScale = 1;
  s.endScale = 0.3f;
  s.startAlpha = 1;
  s.endAlpha = 0;
  s.size = size;
  s.colorOverLife = std::move(colours);
  s.maxParticles = count;
  return s;
}

engine::ClipPtr Clip(std::string name, float length, bool loop, std::vector<engine::Track> tracks) {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->loop = loop;
  clip->tracks = std::move(tracks);
  return clip;
}

// --- the tile --------------------------------------------------------------------------------------------------------

void BuildItem(Node& root) {
  root.size = {kTileSize, kTileSize};
  root.Add<CubeClickListener>();
  Centered(root, "hintParent", {kTileSize, kTileSize});
  Node& holder = Centered(root, "item", {kTileSize, kTileSize});
  holder.Add<engine::CanvasGroup>();
  auto& animator = holder.Add<engine::Animator>();
  animator.AddState("Idle");
  // The hint wobble: a small rock and a breath, over and over.
  animator.AddState("CubeHint",
                    Clip("CubeHint", 0.9f, true,
                         {{"", "rotation", {{0, 0.f}, {0.15f, 7.f}, {0.45f, -7.f}, {0.6f, 0.f}, {0.9f, 0.f}}},
                          {"",
                           "scale",
                           {{0, Vec2{1, 1}, engine::Interp::Smooth},
                            {0.3f, Vec2{1.07f, 1.07f}, engine::Interp::Smooth},
                            {0.6f, Vec2{1, 1}}}}}));

  Node& bg = Centered(holder, "bg", kFaceSize, kFaceAt);
  Art(bg, "board/tile", true);  // the tile takes its taps here
  Node& fore = Centered(holder, "fore", {kPicture, kPicture}, kPictureAt);
  auto& picture = fore.Add<engine::Image>();
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  picture.SetEnabled(false);
  auto& emoji = fore.Add<engine::Label>();
  emoji.SetFamily(std::string(kPictureFamily));
  emoji.weight = kPictureWeight;
  emoji.size = kPictureSize;
  emoji.raycastTarget = false;
  emoji.SetEnabled(false);

  Node& flash = Centered(holder, "Flash", {kFaceSize.x - 10, kFaceSize.y - 14}, kFaceAt);
  flash.Add<engine::RectMask>();
  Node& strip = Centered(flash, "Image", {26, 170});
  strip.rotation = -24;
  auto& shine = strip.Add<engine::Image>();
  shine.color = kit::White.WithAlpha(0.55f);
  shine.raycastTarget = false;
  strip.position.x = -100;

  Node& snow = Centered(holder, "snowcover", kFaceSize, kFaceAt);
  Art(snow, "board/snow_cover");
  snow.SetActive(false);

  Centered(root, "RocketParent", {kTileSize, kTileSize});
}

// --- overlays of the pool manager ------------------------------------------------------------------------------------

void BuildSelect(Node& root) {
  root.size = {0, 0};
  Node& face = Centered(root, "face", kFaceSize, kFaceAt - Vec2{0, 1.5f});
  Art(face, "board/tile_selected");
}

void BuildHint(Node& root) {
  // A warm halo behind the tile: its glowing rim shows around the face.
  root.size = {170, 170};
  auto& halo = root.Add<engine::ShapeGraphic>();
  halo.raycastTarget = false;
  halo.style.face = kit::Sun.face.WithAlpha(0.85f);
  halo.style.faceBottom = kit::Sun.lip.WithAlpha(0.8f);
  halo.style.radius = 40;
  halo.style.shadowColor = kit::Sun.face.WithAlpha(0.8f);
  halo.style.shadowBlur = 18;
  halo.style.shadowOffset = {0, 0};
}

void BuildLandmine(Node& root) {
  // The bomb on the tile's lower left corner with its countdown ring, both inside the tile: the row below is drawn
  // after this one and would hide what hangs over its edge.
  root.size = {kTileSize, kTileSize};
  Node& corner = Centered(root, "corner", {46, 46}, {-24, -20});
  Node& ring = kit::Fill(corner, "fill", -5);
  auto& fill = Art(ring, "board/bomb_timer_ring");
  fill.mode = engine::Image::Mode::Filled;
  fill.fillMethod = engine::FillMethod::Radial;
  fill.color = kit::Coral.face;
  Art(kit::Fill(corner, "bomb", 3), "board/bomb");
  // The seconds left on a small coral pill beside it.
  Node& badge = Centered(root, "badge", {34, 22}, {10, -36});
  kit::Slab(badge, kit::Coral, {.radius = 11, .lip = 3, .gloss = 0.2f, .shadow = false});
  auto& count = kit::Figure(kit::Fill(badge, "count"), "", {.size = 16, .on = kit::On::Colour});
  count.raycastTarget = false;
}

void BuildLandmineParticle(Node& root) {
  // The explosion: a flash that swells over the neighbouring cells, sparks and smoke.
  root.size = {kTileSize, kTileSize};
  Swell(root, "flash", "board/burst", {180, 180}, 1.9f);
  Burst(root, "sparks", "board/burst",
        Spray(18, 420, 0.7f, {34, 34}, {{0, kit::Sun.face}, {0.6f, kit::Coral.face}, {1, kit::Coral.lip}}));
  Burst(root, "smoke", "board/puff", Spray(8, 160, 0.9f, {60, 60}, {{0, kit::White}, {1, kit::Cream}}));
}

void BuildMagicMask(Node& root) {
  root.size = {168, 168};
  Art(kit::Fill(root, "glow"), "board/magic_glow");
}

void BuildMagicParticle(Node& root) {
  root.size = {kTileSize, kTileSize};
  Burst(root, "stars", "board/sparkle",
        Spray(16, 300, 0.9f, {30, 30}, {{0, kit::White}, {0.5f, Color::Hex(0xB58CFF)}, {1, Color::Hex(0x7B4FE0)}}));
}

void BuildRocket(Node& root) {
  // The rocket that leaves a rocket tile, its flame flickering behind it (the exhaust turns with the rocket).
  root.size = {58, 96};
  auto s = Spray(0, 260, 0.16f, {26, 26}, {{0, kit::White}, {0.3f, kit::Sun.face}, {1, kit::Coral.face}});
  s.rate = 60;
  s.loop = true;
  s.emitDuration = 1;
  s.angle = -90;
  s.spread = 28;
  s.gravity = {};
  s.maxParticles = 24;
  s.playOnAwake = true;
  Node& exhaust = Centered(root, "exhaust", {40, 40}, {0, -44});
  s.sprite = "board/puff";
  exhaust.Add<engine::ParticleEmitter>(s);
  exhaust.Add<engine::ParticleGraphic>();
  Art(kit::Fill(root, "body"), "board/rocket");
}

void BuildRocketParticle(Node& root) {
  // A small glint that keeps twinkling while the rocket tile rests.
  root.size = {40, 40};
  auto s = Spray(0, 40, 0.6f, {18, 18}, {{0, kit::Sun.face}, {1, kit::White}});
  s.rate = 6;
  s.loop = true;
  s.emitDuration = 1;
  s.gravity = {0, 30};
  s.maxParticles = 12;
  Burst(root, "glints", "board/sparkle", s);
}

void BuildRocketHitParticle(Node& root) {
  root.size = {kTileSize, kTileSize};
  Swell(root, "flash", "board/burst", {150, 150}, 1.4f);
  Burst(root, "sparks", "board/burst", Spray(14, 360, 0.6f, {28, 28}, {{0, kit::Sun.face}, {1, kit::Coral.face}}));
}

// --- attachments -----------------------------------------------------------------------------------------------------

void BuildVine(Node& root) {
  // The tile grows the cover's size from nothing to 150 x 150; the vines then lie on the tile's face.
  root.position = kFaceAt;
  Node& vines = root.AddChild("vines");
  const Vec2 margin{(1 - kFaceSize.x / 150) / 2, (1 - kFaceSize.y / 150) / 2};
  vines.anchorMin = margin;
  vines.anchorMax = Vec2{1, 1} - margin;
  vines.size = {0, 0};
  Art(vines, "board/vine_cover").preserveAspect = false;
}

void BuildObstacle(Node& root, std::string_view art) {
  root.size = kFaceSize;
  root.position = kFaceAt;
  Art(kit::Fill(root, "block"), art);
}

// --- removal effects -------------------------------------------------------------------------------------------------

void BuildDestroyParticle(Node& root) {
  root.size = {kTileSize, kTileSize};
  Burst(root, "sparkles", "board/sparkle",
        Spray(10, 320, 0.55f, {30, 30}, {{0, kit::White}, {0.5f, kit::Sun.face}, {1, kit::Sun.lip}}));
  Burst(root, "puffs", "board/puff", Spray(5, 120, 0.45f, {46, 46}, {{0, kit::White}, {1, kit::Cream}}));
}

void BuildSnowParticle(Node& root) {
  root.size = {kTileSize, kTileSize};
  Burst(root, "lumps", "board/snow_bit", Spray(12, 260, 0.7f, {26, 26}, {{0, kit::White}, {1, kit::White}}));
}

void BuildVineBreak(Node& root) {
  root.size = {kTileSize, kTileSize};
  Burst(root, "leaves", "board/leaf_bit", Spray(12, 300, 0.8f, {30, 30}, {{0, kit::Leaf.face}, {1, kit::Leaf.lip}}));
  Node& vines = Centered(root, "vines", {150, 150});
  Art(vines, "board/vine_cover");
  root.Add<engine::Animator>();
  auto& skeleton = root.Add<engine::SkeletonView>();
  skeleton.AddAnimation(Clip("break", 0.5f, false,
                             {{"vines", "scale", {{0, Vec2{1, 1}}, {0.5f, Vec2{1.35f, 1.35f}}}},
                              {"vines", "alpha", {{0, 1.f}, {0.5f, 0.f}}}}));
}

void BuildIceBreak(Node& root) {
  root.size = {kTileSize, kTileSize};
  Burst(root, "shards", "board/ice_bit", Spray(12, 320, 0.7f, {28, 28}, {{0, kit::White}, {1, kit::Sky.face}}));
  Node& ice = Centered(root, "ice", {150, 150});
  Art(ice, "board/ice_cover");
  root.Add<engine::Animator>();
  auto& skeleton = root.Add<engine::SkeletonView>();
  skeleton.AddAnimation(Clip(
      "break", 0.45f, false,
      {{"ice", "scale", {{0, Vec2{1, 1}}, {0.45f, Vec2{1.3f, 1.3f}}}}, {"ice", "alpha", {{0, 1.f}, {0.45f, 0.f}}}}));
}

// A picture set's removal animation: a glow that bursts, then lingers (fading, or staying for a flight).
void BuildRemoval(Node& root, std::string_view sprite, Color tint, bool flies) {
  root.size = {kTileSize, kTileSize};
  Node& glow = Centered(root, "glow", {120, 120});
  Art(glow, sprite).color = tint;
  Burst(root, "bits", "board/sparkle", Spray(8, 260, 0.5f, {24, 24}, {{0, kit::White}, {1, tint}}));
  root.Add<engine::Animator>();
  auto& skeleton = root.Add<engine::SkeletonView>();
  skeleton.AddAnimation(
      Clip("burst", 0.3f, false,
           {{"glow", "scale", {{0, Vec2{0.3f, 0.3f}, engine::Interp::Smooth}, {0.3f, Vec2{1.1f, 1.1f}}}},
            {"glow", "alpha", {{0, 0.f}, {0.12f, 1.f}}}}));
  if (flies) {
    skeleton.AddAnimation(
        Clip("fly", 0.8f, true,
             {{"glow", "scale", {{0, Vec2{1.1f, 1.1f}}, {0.4f, Vec2{0.8f, 0.8f}}, {0.8f, Vec2{1.1f, 1.1f}}}},
              {"glow", "alpha", {{0, 1.f}, {0.8f, 1.f}}}}));
  } else {
    skeleton.AddAnimation(Clip("fade", 5, true,
                               {{"glow", "scale", {{0, Vec2{1.1f, 1.1f}}, {0.5f, Vec2{1.4f, 1.4f}}}},
                                {"glow", "alpha", {{0, 1.f}, {0.5f, 0.f}, {5, 0.f}}}}));
  }
}

// --- path pieces -----------------------------------------------------------------------------------------------------

void BuildLine(Node& root) {
  // The level screen stretches the piece along x between two cells.
  root.size = {100, 15};
  Node& content = kit::Fill(root, "content", 0);
  content.size = {0, 14};  // the glow is taller than the line's core
  auto& glow = Art(content, "board/path_glow");
  glow.preserveAspect = false;
  glow.color = kit::Sun.face.WithAlpha(0);
}

void BuildPoint(Node& root) {
  root.size = {46, 46};
  auto& spark = Art(kit::Fill(root, "content"), "board/path_spark");
  spark.color = kit::White.WithAlpha(0);
}

void BuildBoard(Node& root) {
  // The board's layers on the level screen: a background that takes stray taps, the tiles, the effects over
  // them, and the highlight layer for lifted tiles.
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  Node& background = kit::Fill(root, "background");
  auto& catcher = background.Add<engine::Image>();
  catcher.color = Color{0, 0, 0, 0};
  background.Add<CubeContainerClickListener>();
  Centered(root, "cubes", {0, 0});
  Centered(root, "effects", {0, 0});
  Centered(root, "highlight", {0, 0});
}

uint32_t ParseCodePoint(std::string_view text, bool& ok) {
  ok = !text.empty() && text.size() <= 6;
  uint32_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (digit < 0) ok = false;
    value = value * 16 + static_cast<uint32_t>(std::max(digit, 0));
  }
  ok = ok && value <= 0x10FFFF && value >= 0x20;
  return value;
}

std::string Utf8(uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

}  // namespace

void ShowPicture(engine::Node& fore, std::string_view picture) {
  auto* image = fore.Get<engine::Image>();
  auto* label = fore.Get<engine::Label>();
  std::string_view address = picture;
  if (address.starts_with("art/")) address.remove_prefix(4);
  if (address.ends_with(".svg")) address.remove_suffix(4);
  const bool art = !address.empty() && address.find('/') != std::string_view::npos &&
                   engine::Art::Instance().Find(address) != nullptr;
  if (image) {
    image->SetEnabled(art);
    image->SetSprite(art ? std::string(address) : std::string());
  }
  if (!label) return;
  label->SetEnabled(!art && !picture.empty());
  if (art) return;
  // A code point or a sequence of them ("1F34E", "1F1EF-1F1F5"), else the text itself.
  std::string text;
  bool all = true;
  size_t begin = 0;
  while (begin <= picture.size() && all) {
    size_t end = picture.find_first_of("- ", begin);
    if (end == std::string_view::npos) end = picture.size();
    bool ok = false;
    const uint32_t cp = ParseCodePoint(picture.substr(begin, end - begin), ok);
    if (!ok) all = false;
    text += Utf8(cp);
    begin = end + 1;
  }
  label->SetText(all ? text : std::string(picture));
}

void WarmPictureFont() {
  engine::TextStyle style;
  style.family = kPictureFamily;
  style.weight = kPictureWeight;
  style.size = kPictureSize;
  engine::TextLayout::Make("\U0001F34E", style, {kPicture, kPicture});  // an apple
}

}  // namespace views

void RegisterViews() {
  using namespace views;
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(kItem), BuildItem);
  assets.RegisterTemplate("MiniGame/Item", BuildItem);  // the mini games' tiles look the same
  assets.RegisterTemplate(std::string(kBoard), BuildBoard);
  assets.RegisterTemplate(std::string(kLine), BuildLine);
  assets.RegisterTemplate(std::string(kPoint), BuildPoint);
  assets.RegisterTemplate(std::string(kDestroyParticle), BuildDestroyParticle);
  assets.RegisterTemplate(std::string(kSnowParticle), BuildSnowParticle);
  assets.RegisterTemplate("ParticleEffect/panelSelect", BuildSelect);
  assets.RegisterTemplate("ParticleEffect/hint", BuildHint);
  assets.RegisterTemplate("ParticleEffect/landmine", BuildLandmine);
  assets.RegisterTemplate("ParticleEffect/LandmineParticle", BuildLandmineParticle);
  assets.RegisterTemplate("ParticleEffect/MagicMask", BuildMagicMask);
  assets.RegisterTemplate("ParticleEffect/MagicParticle", BuildMagicParticle);
  assets.RegisterTemplate("ParticleEffect/Rocket", BuildRocket);
  assets.RegisterTemplate("ParticleEffect/RocketParticle", BuildRocketParticle);
  assets.RegisterTemplate("ParticleEffect/RocketHitParticle", BuildRocketHitParticle);
  assets.RegisterTemplate("Game/Attachment/Vine", BuildVine);
  assets.RegisterTemplate("Game/Attachment/Stone", [](Node& root) { BuildObstacle(root, "board/stone_cell"); });
  assets.RegisterTemplate("Game/Attachment/Wood", [](Node& root) { BuildObstacle(root, "board/wood_cell"); });
  assets.RegisterTemplate("TileDestroy/Vine", BuildVineBreak);
  assets.RegisterTemplate("TileDestroy/Ice", BuildIceBreak);
  // The picture sets' removal animations, named like their sounds.
  struct Removal {
    const char* address;
    const char* sprite;
    Color tint;
    bool flies;
  };
  const Removal removals[] = {
      {"TileDestroy/Pop", "board/puff", kit::White, false},
      {"TileDestroy/Sparkle", "board/sparkle", kit::Sun.face, false},
      {"TileDestroy/Leaf", "board/leaf_bit", kit::Leaf.face, false},
      {"TileDestroy/Chime", "board/sparkle", kit::Sky.face, false},
      {"TileDestroy/Drop", "board/snow_bit", kit::Sky.face, false},
      {"TileDestroy/SwishLeft", "board/sparkle", kit::Teal.face, true},
      {"TileDestroy/SwishRight", "board/sparkle", kit::Teal.face, true},
      {"TileDestroy/FlyCurve", "board/path_spark", kit::Sun.face, true},
      {"TileDestroy/FlyCenter", "board/path_spark", kit::Coral.face, true},
  };
  for (const auto& r : removals)
    assets.RegisterTemplate(r.address, [r](Node& root) { BuildRemoval(root, r.sprite, r.tint, r.flies); });
}

}  // namespace board
