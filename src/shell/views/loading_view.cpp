// The loading scene: the application-lifetime parts first (the connector, the sound, the screen adaptation), then
// the loading screen itself: the layered landscape with drifting clouds, the logo whose letter blocks drop in and
// then bob, and the bar with its percentage. Its curtain starts open and closes when the first scene is ready.
#include <cmath>
#include <memory>
#include <numbers>

#include "engine/anim/animator.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "kit/kit.h"
#include "shell/adaptation.h"
#include "shell/global_connector.h"
#include "shell/load_module.h"
#include "shell/views/views.h"

namespace shell::views {

namespace {
using engine::Vec2;

// The letter blocks of logo/tanglet.svg: centre in the logo's picture (1140 x 270, y down) and tilt in degrees.
struct Block {
  std::string_view art;
  Vec2 centre;
  float tilt;
};
constexpr Block kBlocks[] = {
    {"logo/block_1_t", {95, 140}, -7},   {"logo/block_2_a", {253, 124}, 5},  {"logo/block_3_n", {411, 138}, -4},
    {"logo/block_4_g", {569, 120}, 6},   {"logo/block_5_l", {727, 136}, -5}, {"logo/block_6_e", {885, 126}, 4},
    {"logo/block_7_t", {1043, 140}, -6},
};
constexpr Vec2 kLogoPicture{1140, 270};
constexpr float kLogoScale = 0.82f;  // of the picture's size on the canvas
constexpr Vec2 kBlockSize{180, 190};
constexpr float kDropHeight = 900;  // canvas units above its place a block starts from
constexpr float kStagger = 0.08f;   // seconds between blocks
constexpr float kDrop = 0.42f;      // seconds of one block's fall
constexpr float kBobSeconds = 2.4f;
constexpr float kBob = 7;  // canvas units

// Where a block rests in the logo node (y up, origin at its centre). A block picture's own centre sits 7 pixels
// above the middle of its 190 pixels.
Vec2 RestingPlace(const Block& b) {
  return Vec2{b.centre.x - kLogoPicture.x / 2, kLogoPicture.y / 2 - b.centre.y - 7} * kLogoScale;
}

std::string BlockName(size_t i) { return "block" + std::to_string(i + 1); }

// Each block falls from above in turn, overshoots a little and settles at its tilt.
engine::ClipPtr DropClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Drop";
  for (size_t i = 0; i < std::size(kBlocks); ++i) {
    const Vec2 rest = RestingPlace(kBlocks[i]);
    const float t0 = static_cast<float>(i) * kStagger;
    clip->tracks.push_back({BlockName(i),
                            "position",
                            {{t0, rest + Vec2{0, kDropHeight}},
                             {t0 + kDrop * 0.7f, rest + Vec2{0, -22}, engine::Interp::Smooth},
                             {t0 + kDrop, rest}}});
    clip->tracks.push_back({BlockName(i), "rotation", {{t0, kBlocks[i].tilt * 3}, {t0 + kDrop, kBlocks[i].tilt}}});
  }
  return clip;
}

// A slow wave along the word, looping.
engine::ClipPtr BobClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Bob";
  clip->loop = true;
  clip->length = kBobSeconds;
  constexpr int kSteps = 8;
  for (size_t i = 0; i < std::size(kBlocks); ++i) {
    const Vec2 rest = RestingPlace(kBlocks[i]);
    engine::Track track{BlockName(i), "position", {}};
    for (int s = 0; s <= kSteps; ++s) {
      const float t = kBobSeconds * static_cast<float>(s) / kSteps;
      const float phase = 2 * std::numbers::pi_v<float> * (t / kBobSeconds - static_cast<float>(i) / 7.f);
      track.keys.push_back({t, rest + Vec2{0, kBob * std::sin(phase)}, engine::Interp::Smooth});
    }
    clip->tracks.push_back(std::move(track));
  }
  return clip;
}

void Logo(engine::Node& canvas) {
  engine::Node& logo = kit::Place(canvas, "logo", {0.5f, 1}, kLogoPicture * kLogoScale, {0, -330});
  logo.pivot = {0.5f, 0.5f};
  for (size_t i = 0; i < std::size(kBlocks); ++i) {
    engine::Node& block = kit::Place(logo, BlockName(i), {0.5f, 0.5f}, kBlockSize * kLogoScale);
    block.position = RestingPlace(kBlocks[i]) + Vec2{0, kDropHeight};
    kit::Picture(block, kBlocks[i].art);
  }
  auto& animator = logo.Add<engine::Animator>();
  animator.AddState("Drop", DropClip());
  animator.AddState("Bob", BobClip());
  animator.AddTransition({.from = "Drop", .to = "Bob", .exitTime = 1});
}

// A cloud crossing the sky at its own height and pace, from off one side to off the other.
void Cloud(engine::Node& sky, std::string name, float y, float width, float seconds, float startShare) {
  engine::Node& cloud = kit::Place(sky, std::move(name), {0.5f, 0.5f}, {width, width / 2}, {0, y});
  kit::Picture(cloud, "map/cloud").color = engine::Color{1, 1, 1, 0.92f};
  const float from = -540 - width;
  const float to = 540 + width;
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "Drift";
  clip->loop = true;
  const float split = seconds * (1 - startShare);  // where the loop's wrap falls
  clip->tracks.push_back({"",
                          "position.x",
                          {{0, from + (to - from) * startShare},
                           {split, to, engine::Interp::Step},
                           {split + 0.001f, from},
                           {seconds, from + (to - from) * startShare}}});
  auto& animator = cloud.Add<engine::Animator>();
  animator.AddState("Drift", clip);
}

void Bar(engine::Node& canvas) {
  engine::Node& footer = kit::Place(canvas, "footer", {0.5f, 0}, {820, 260}, {0, 170});
  kit::TextChild(footer, "Loading...", {.size = kit::type::Heading, .on = kit::On::Colour}, {760, 90}, {0.5f, 1},
                 {0, -10});
  kit::Bar bar = kit::ProgressBar(footer, kit::Leaf, {760, 64});
  bar.root->SetName("loading-progress");
  bar.root->anchorMin = bar.root->anchorMax = bar.root->pivot = {0.5f, 0};
  bar.root->position = {0, 40};
  bar.caption->SetText("0%");
}
}  // namespace

void BuildLoadingScene() {
  // The application-lifetime parts come first, so that their hooks run before the loading controller's.
  engine::Node::Create("GlobalConnector").Add<GlobalConnector>();
  engine::Assets::Instance().Instantiate(kAudioController);
  engine::Node::Create("AdaptationUtil").Add<AdaptationUtil>();

  engine::Node& canvas = kit::CanvasRoot("Canvas");
  engine::Node& background = kit::Place(canvas, "background", {0.5f, 0.5f}, {1080, 1920});
  auto& picture = background.Add<engine::Image>();
  picture.SetSprite("backgrounds/home");
  picture.raycastTarget = false;
  engine::Node& sky = kit::Fill(canvas, "sky");
  Cloud(sky, "cloud_high", 700, 300, 70, 0.15f);
  Cloud(sky, "cloud_low", 380, 220, 52, 0.7f);
  Logo(canvas);
  Bar(canvas);

  auto& controller = canvas.Add<LoadingController>();
  controller.background = &background;

  engine::Assets::Instance().Instantiate(kCurtainOpen);
}

}  // namespace shell::views
