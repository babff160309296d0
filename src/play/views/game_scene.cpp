// The play scene "Game": the backdrop, the board's layers (tiles, paths, effects, the mask, lifted tiles, stars,
// tips), the top and bottom bars, the combo display, the booster effects, the tutorial's pieces and the canvases
// of the panel stack, all wired into the level controller. Also RegisterViews, which registers it and every template.
#include "board/cube_click_listener.h"
#include "dialogs/views/views.h"
#include "engine/anim/animator.h"
#include "engine/anim/particles.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/particle_graphic.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "play/combo_controller.h"
#include "play/game_controller.h"
#include "play/tool_functions.h"
#include "play/views/views.h"
#include "progression/world_trip.h"
#include "services/game_analysis_handler.h"
#include "shell/change_scene_complete.h"
#include "shell/views/views.h"

namespace play {

using engine::Node;
using engine::Vec2;

namespace views {

namespace {
// A layer of the board's space: centred on the board, with no size of its own.
Node& Layer(Node& board, std::string_view name) { return Centred(board, name, 0, 0); }

engine::ClipPtr ShakeClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "PlaneShake";
  clip->tracks.push_back(
      {"", "position.x", {{0, 0.f}, {0.05f, -16.f}, {0.12f, 14.f}, {0.19f, -9.f}, {0.26f, 5.f}, {0.33f, 0.f}}});
  return clip;
}

// A rocket's hit: a flash that swells and fades, and sparks thrown out around it. It plays from its start each time
// it is shown and leaves nothing behind.
void BuildRocketHit(Node& hit) {
  engine::EmitterSettings flash;
  flash.burst = 1;
  flash.maxParticles = 1;
  flash.sprite = "board/burst";
  flash.size = {220, 220};
  flash.speedMin = flash.speedMax = 0;
  flash.lifetimeMin = flash.lifetimeMax = 0.4f;
  flash.startScale = 0.5f, flash.endScale = 1.4f;
  Node& core = kit::Fill(hit, "flash");
  core.Add<engine::ParticleEmitter>(flash);
  core.Add<engine::ParticleGraphic>();
  engine::EmitterSettings sparks;
  sparks.burst = 14;
  sparks.maxParticles = 14;
  sparks.sprite = "board/sparkle";
  sparks.size = {48, 48};
  sparks.speedMin = 160, sparks.speedMax = 460;
  sparks.lifetimeMin = 0.35f, sparks.lifetimeMax = 0.7f;
  sparks.startScale = 1.2f, sparks.endScale = 0.2f;
  Node& thrown = kit::Fill(hit, "sparks");
  thrown.Add<engine::ParticleEmitter>(sparks);
  thrown.Add<engine::ParticleGraphic>();
}

// The booster effects: rockets that rise from the bottom bar and others that dive from above the screen.
void BuildRockets(Node& canvas, GameController& game) {
  Node& layer = kit::Fill(canvas, "Rockets");
  game.VFXContainer = layer;
  auto& rockets = layer.Add<RocketFunction>();
  for (int i = 0; i < 4; ++i) {
    const float x = -180.f + 120.f * float(i);
    Node& big = kit::Place(layer, "big" + std::to_string(i), {0.5f, 0}, {110, 180}, {x, 150});
    big.pivot = {0.5f, 0.5f};
    kit::Picture(big, "board/rocket");
    rockets.bigRockets.push_back(big);
    Node& small = kit::Place(layer, "rocket" + std::to_string(i), {0.5f, 1}, {80, 130}, {x, 260});
    small.pivot = {0.5f, 0.5f};
    kit::Picture(small, "board/rocket");
    small.SetActive(false);
    rockets.rockets.push_back(small);
    Node& hit = kit::Place(layer, "hit" + std::to_string(i), {0.5f, 0.5f}, {220, 220});
    BuildRocketHit(hit);
    hit.SetActive(false);
    rockets.rocketHitParticles.push_back(hit);
  }
  // The show clip starts the slots a moment after the rockets appear; the hide clip has nothing to do.
  auto show = std::make_shared<engine::Clip>();
  show->name = "Show";
  show->length = 0.15f;
  show->events.push_back({0.1f, "RandomLaunch"});
  auto& animator = layer.Add<engine::Animator>();
  animator.AddState("Idle");
  animator.AddState("Show", show, false);
  animator.AddState("Shown");
  animator.AddTransition({.to = "Show", .conditions = {{RocketFunction::ShowRocekt}}});
  animator.AddTransition({.from = "Show", .to = "Shown", .exitTime = 1});
  animator.AddTransition({.to = "Idle", .conditions = {{RocketFunction::HideRocekt}}});
  rockets.Animator = animator;
  animator.On("RandomLaunch", &rockets, [&rockets] { rockets.RandomLaunch(); });

  Node& find = kit::Fill(canvas, "Find");
  auto& finder = find.Add<FindFunction>();
  for (const char* name : {"start", "end"}) {
    Node& particle = kit::Place(find, name, {0.5f, 0.5f}, {160, 160});
    kit::Picture(particle, "board/sparkle");
    (std::string_view(name) == "start" ? finder.startParticle : finder.endParticle) = particle;
  }
  game.FindFunction = finder;
  game.RocketFunction = rockets;
  game.BombFunction = canvas.Add<BombFunction>();
}
}  // namespace

// The counter stands in the top bar, under the pause button and left of the star bar, and its banners rise over the
// bar beside it: neither covers the board, which fills what the bars leave (on a 9:16 screen, from 227 down).
// Both trade sides with the bar where the language is read from the right.
void BuildComboDisplay(Node& canvas, GameController& game) {
  Node& parent = kit::Fill(canvas, "Combo");
  parent.Add<kit::ReadingOrder>();
  Node& display = kit::Place(parent, "ComboDisplay", {0, 1}, {210, 76}, {20, -148});
  auto& combo = display.Add<ComboController>();
  combo.m_group = display.Add<engine::CanvasGroup>();
  combo.m_group->blocksRaycasts = false;
  Node& bg = kit::Fill(display, "bg");
  auto& shape = kit::Slab(bg, kit::Sun, {.radius = 30, .lip = 6, .gloss = 0.4f});
  shape.raycastTarget = false;
  shape.color.a = 0;
  combo.m_bg = bg.Add<CombobgController>();
  combo.m_bgImage = shape;
  Node& counter = kit::Fill(display, "counter");
  counter.size = {0, -22};
  counter.position = {0, 10};
  combo.combparent = counter;
  combo.m_count = kit::Figure(counter, "X2", {.size = 56, .on = kit::On::Colour});
  combo.m_count->color = kit::Sun.face;
  combo.m_count->gradientBottom = kit::Coral.face;
  Node& window = kit::Place(display, "window", {0.5f, 0}, {170, 16}, {0, 5});
  window.Add<kit::ReadingOrder>();  // its bar fills from the side reading starts at
  auto& track = window.Add<engine::ShapeGraphic>();
  track.style.face = kit::NightBlue.WithAlpha(0.7f);
  track.style.radius = 8;
  track.style.shadowColor = {0, 0, 0, 0};
  track.raycastTarget = false;
  auto& fill = kit::Fill(window, "fill", 2).Add<engine::Image>();
  fill.SetSprite("play/star_bar_fill");
  fill.mode = engine::Image::Mode::Filled;
  fill.raycastTarget = false;
  combo.m_progress = fill;
  combo.m_combos = {"Good!", "Great!", "Excellent!", "Unbelievable!"};
  for (kit::Tone tone : {kit::Leaf, kit::Sky, kit::Sun, kit::Coral})
    combo.m_comboBgs.push_back(kit::Slab(bg, tone, {.radius = 30, .lip = 6, .gloss = 0.4f}).style);
  shape.style = combo.m_comboBgs[2];
  combo.comboTemplate = "Play/Combo";
  game.ComboController = combo;
  // Beside the counter, not over it: a banner rises from the counter's height over the star bar and fades on its way
  // up, its lowest edge (at the pop's largest) above the board.
  game.ComboContiner = kit::Place(parent, "ComboBanners", {0, 1}, {0, 0}, {430, -172});
}

void BuildGameScene(engine::Scene&) {
  const bool newLook = experiments::Exp35Manager::Instance().IsExpB();

  Node& back = kit::CanvasRoot("Backdrop", -10);
  Node& ui = kit::CanvasRoot("GameCanvas", 0);
  Node& dialogs = shell::views::DialogCanvasRoot("DialogCanvas", 10);
  // Behind an open dialog the level dims, as the home does: the panel stack shows the backdrop while a panel is open.
  // It takes no taps: what a dialog leaves uncovered reaches the board as before, and a kind left on the stack without
  // a panel holds up no player.
  shell::views::PanelBackdrop(dialogs).raycastTarget = false;
  Node& popups = shell::views::DialogCanvasRoot("PopupCanvas", 20);
  dialogs::views::AddAdLoadWindow(kit::CanvasRoot("AdLoadCanvas", 30));
  auto& game = ui.Add<GameController>();
  game.CanvasAdaptation.Scaler = ui.Get<engine::Canvas>();
  game.DialogParent = dialogs;
  game.PopupParent = popups;
  ui.Add<shell::ChangeSceneComplete>().channel = "Channel/SceneReady";
  ui.Add<progression::WorldTripListener>();
  auto& worldTrip = ui.Add<services::GameAnalysisHandler>();
  worldTrip.sceneFromReference = "Variable/WorldTripSceneFrom";
  worldTrip.sceneLevelReference = "Variable/WorldTripSceneLevel";

  auto& backdrop = kit::Fill(back, "background").Add<engine::Image>();
  backdrop.SetSprite("backgrounds/play");
  backdrop.raycastTarget = false;
  game.BackgroundImage = backdrop;
  auto& slide = kit::Fill(back, "slide").Add<engine::Image>();
  slide.color.a = 0;
  slide.raycastTarget = false;
  game.SlideBackgroundImage = slide;

  // The board area: a tap on its background (between tiles) puts lifted tiles back.
  Node& board = kit::Fill(ui, "Board");
  auto& hit = board.Add<engine::Image>();
  hit.color = {1, 1, 1, 0};
  board.Add<board::CubeContainerClickListener>();
  auto& shake = board.Add<engine::Animator>();
  shake.AddState("Idle");
  shake.AddState("PlaneShake", ShakeClip(), false);
  shake.AddTransition({.from = "PlaneShake", .to = "Idle", .exitTime = 1});
  game.ShakeAnimation = shake;
  game.CubeContiner = Layer(board, "Cube");
  game.HintContiner = Layer(board, "Hint");
  game.LineContiner = Layer(board, "Line");
  game.EffectContiner = Layer(board, "Effect");
  auto& mask = kit::Fill(board, "Mask", -400).Add<engine::Image>();
  mask.color = {0, 0, 0, 0};
  mask.SetEnabled(false);
  game.gameMask = mask;
  game.HighLightContiner = Layer(board, "HighLight");
  game.GuideObjContainer = Layer(board, "GuideObj");
  game.StarContiner = Layer(board, "Star");
  // Tips sit between the two bars: at the top they cover the board's first row least, at the bottom its last.
  Node& tips = kit::Fill(board, "Tip", 0);
  tips.size = {-80, -480};
  game.TipContiner = tips;

  BuildTopBar(ui, game);
  BuildBottomBar(ui, game, newLook);
  // Both bars wait for the first build: the first tutorial keeps them hidden, any other level shows them.
  game.Top->SetActive(false);
  game.Bottom->SetActive(false);
  BuildComboDisplay(ui, game);
  BuildRockets(ui, game);

  // The first tutorial: its content stands for the tutorial until the first build; the skip control and the
  // completion banner come later.
  game.ContentGuide = kit::Fill(ui, "TutorialContent");
  game.ContentMask = kit::Fill(ui, "TutorialMask");
  Node& skip = kit::Place(ui, "GuideSkip", {1, 1}, {260, 140}, {-24, -40});
  skip.SetActive(false);
  game.GuideSkipContainer = skip;
  Node& banner = kit::Place(ui, "GuideLevelComplete", {0.5f, 0.5f}, {760, 170});
  banner.Add<engine::CanvasGroup>().alpha = 0;
  kit::Slab(banner, kit::Coral, {.radius = 48, .lip = 14, .gloss = 0.4f}).raycastTarget = false;
  // Three stars rise out of the ribbon's top edge, the middle one largest.
  const struct {
    float x, y, size, turn;
  } stars[] = {{-190, 96, 120, 14}, {190, 96, 120, -14}, {0, 120, 160, 0}};
  for (const auto& star : stars) {
    Node& n = kit::Place(banner, "star", {0.5f, 0.5f}, {star.size, star.size}, {star.x, star.y});
    n.pivot = {0.5f, 0.5f};
    n.rotation = star.turn;
    kit::Picture(n, "ui/star_gold");
  }
  kit::Text(kit::Fill(banner, "words", 16), "Well done!", {.size = kit::type::Title, .on = kit::On::Colour});
  banner.SetActive(false);
  game.GuideLevelComplete = banner;
  Node& debug = kit::Fill(ui, "DebugView");
  debug.SetActive(false);
  game.DebugViewContainer = debug;
}

}  // namespace views

void RegisterViews() {
  engine::Scenes::Instance().Register("Game", views::BuildGameScene);
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate("General/GameTime", [](Node& root) { views::BuildGameTime(root, false); });
  assets.RegisterTemplate("General/GameTimeB", [](Node& root) { views::BuildGameTime(root, true); });
  for (const char* star : {"Play/Star", "Play/TimeStar", "Play/NewStar"})
    assets.RegisterTemplate(star, views::BuildStar);
  assets.RegisterTemplate("Play/StarHit", [](Node& root) {
    root.size = {160, 160};
    kit::Picture(root, "board/sparkle");
  });
  assets.RegisterTemplate("Play/Combo", views::BuildComboBanner);
  assets.RegisterTemplate("Board/Line", views::BuildPathPiece);
  assets.RegisterTemplate("Board/Point", views::BuildPathPoint);
  assets.RegisterTemplate("Guide/Line", views::BuildGuidePiece);
  assets.RegisterTemplate("Guide/Point", views::BuildGuidePoint);
  assets.RegisterTemplate("Guide/Reflection", views::BuildGuideTurn);
  assets.RegisterTemplate("Guide/Hand", views::BuildHand);
  assets.RegisterTemplate("Guide/GuideTip", views::BuildGuideTip);
  assets.RegisterTemplate("Guide/GuideSkip", views::BuildGuideSkip);
  assets.RegisterTemplate("Guide/RedLine", views::BuildRedLine);
  assets.RegisterTemplate("Guide/RedTurnLine", views::BuildRedTurnLine);
  assets.RegisterTemplate("Guide/RedPoint", views::BuildRedPoint);
  assets.RegisterTemplate("Guide/RedBgPoint", views::BuildRedBgPoint);
  assets.RegisterTemplate("Guide/ErrorPoint", views::BuildErrorPoint);
  assets.RegisterTemplate("Panel/ChallengeInfo", views::BuildChallengeInfo);
}

}  // namespace play
