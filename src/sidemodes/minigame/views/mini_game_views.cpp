// The mini games' scenes and dialogs, composed from the kit: the entrance lobby with its energy pill and the two
// game cards, the two game scenes with their top bars and board layers, the reward and quit dialogs, and the board's
// separator shelf and path end piece.
#include <algorithm>

#include "base/object_pool_manager.h"
#include "dialogs/views/parts.h"
#include "engine/anim/animator.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/slider.h"
#include "kit/kit.h"
#include "shell/scene_controller.h"
#include "shell/views/views.h"
#include "sidemodes/minigame/mini_game_config.h"
#include "sidemodes/minigame/mini_game_destroy.h"
#include "sidemodes/minigame/mini_game_dialogs.h"
#include "sidemodes/minigame/mini_game_scenes.h"
#include "sidemodes/minigame/views/views.h"

namespace sidemodes {

using engine::Node;
using engine::Vec2;
namespace parts = dialogs::views::parts;

namespace {

constexpr float kHighHeelDrop = -235;

// A node of no size centred in its parent: the board's layers.
Node& Layer(Node& parent, std::string name) {
  Node& node = kit::Place(parent, std::move(name), {0.5f, 0.5f}, {0, 0});
  node.pivot = {0.5f, 0.5f};
  return node;
}

// The room's picture, drawn for a 1080 x 1920 screen and scaled up to cover a taller or wider one.
engine::Image& Backdrop(Node& canvas, std::string_view art) {
  const Vec2 drawn{1080, 1920};
  const auto* space = canvas.Get<engine::Canvas>();
  const Vec2 area = space ? space->Size() : drawn;
  const float cover = std::max({1.f, area.x / drawn.x, area.y / drawn.y});
  Node& node = kit::Place(canvas, "background", {0.5f, 0.5f}, drawn * cover);
  auto& image = node.Add<engine::Image>();
  image.SetSprite(std::string(art));
  image.raycastTarget = false;
  return image;
}

engine::ClipPtr ShakeClip() {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = "PlaneShake";
  clip->tracks.push_back(
      {"", "position.x", {{0, 0.f}, {0.05f, -16.f}, {0.12f, 14.f}, {0.19f, -9.f}, {0.26f, 5.f}, {0.33f, 0.f}}});
  return clip;
}

// A ribbon with the screen's title at the top.
void TitleBar(Node& parent, std::string_view title, kit::Tone tone) {
  Node& ribbon = kit::Place(parent, "title", {0.5f, 1}, {560, 130}, {0, -110});
  ribbon.pivot = {0.5f, 0.5f};
  kit::Slab(ribbon, tone, {.radius = 40, .lip = 12}).raycastTarget = false;
  kit::SlabWords(ribbon, "words", title);
}

// --- the entrance ------------------------------------------------------------------------------------------------

void GameCard(Node& parent, MiniGameEntrance& entrance, std::string name, float y, std::string_view picture,
              std::string_view title, std::string_view line, kit::Tone tone, void (MiniGameEntrance::*open)()) {
  Node& card = kit::Place(parent, std::move(name), {0.5f, 0.5f}, {900, 520}, {0, y});
  card.pivot = {0.5f, 0.5f};
  kit::Card(card);
  card.Add<kit::ReadingOrder>();  // the game's picture first as the player reads, its words and button after it
  Node& ribbon = kit::Place(card, "ribbon", {0.5f, 1}, {560, 110}, {0, -8});
  ribbon.pivot = {0.5f, 0.5f};
  kit::Slab(ribbon, tone, {.radius = 36, .lip = 10}).raycastTarget = false;
  // A long name widens the ribbon, within the card.
  kit::SlabWords(ribbon, "words", title, {.size = kit::type::Heading, .ends = 44, .lip = 10, .most = {800, 0}});
  Node& art = kit::Place(card, "picture", {0, 0.5f}, {300, 300}, {190, -10});
  art.pivot = {0.5f, 0.5f};
  kit::Glow(art, 340).SetSiblingIndex(0);
  kit::Picture(art, picture);
  kit::Text(kit::Place(card, "line", {1, 0.5f}, {500, 170}, {-40, 50}), line,
            {.size = kit::type::Body, .on = kit::On::Cream, .wrap = true});
  auto& play = kit::Button(card, "Play", kit::Leaf, {.size = {400, 140}, .icon = "sidemodes/minigame/energy"});
  Node& button = play.GetNode();
  button.anchorMin = button.anchorMax = {1, 0.5f};
  button.position = {-270, -130};
  play.OnClick.Add(&entrance, open);
}

void BuildEntranceScene() {
  Node& back = kit::CanvasRoot("Backdrop", -10);
  Backdrop(back, "sidemodes/minigame/lobby");
  Node& canvas = kit::CanvasRoot("EntranceCanvas", 0);
  auto& entrance = canvas.Add<MiniGameEntrance>();
  entrance.DialogParent = shell::views::PanelCanvas();
  entrance.PopupParent = shell::views::PopupCanvas();
  Node& content = kit::Fill(canvas, "Content");
  entrance.ContentTransform = content;

  TitleBar(content, "Mini Games", kit::Coral);
  kit::CloseButton(kit::Place(content, "close", {0, 1}, {110, 110}, {-10, -50}))
      .OnClick.Add(&entrance, &MiniGameEntrance::CloseMiniGameEntrance);

  // The energy pill: a tap tells when it refills.
  Node& energy = kit::Place(content, "energy", {0.5f, 1}, {340, 110}, {0, -290});
  energy.pivot = {0.5f, 0.5f};
  auto counter = kit::CounterPill(energy, "sidemodes/minigame/energy", false, {340, 110});
  entrance.HPText = *counter.value;
  auto& tap = energy.Add<engine::Button>();
  tap.OnClick.Add(&entrance, &MiniGameEntrance::ClickHp);
  // Ink on the pale sky behind it: white on the light orange read faintly.
  kit::Text(kit::Place(content, "refill", {0.5f, 1}, {800, 60}, {0, -365}), "Each game uses 1 energy.",
            {.size = kit::type::Small, .on = kit::On::Cream});

  GameCard(content, entrance, "IqGame", 190, "sidemodes/minigame/iq", "IQ Game", "Match pairs fast to keep your IQ up!",
           kit::Sky, &MiniGameEntrance::OpenIqGame);
  GameCard(content, entrance, "HighHeelGame", -410, "sidemodes/minigame/heel", "High Heels",
           "Clear the shoe shelves before the time runs out!", kit::Coral, &MiniGameEntrance::OpenHighHeelGame);

  // The tile pool lives across scenes, on a root of its own.
  Node& pools = Node::Create("MiniGameObjectPoolManager");
  pools.Add<MiniGameObjectPoolManager>();
  engine::Assets::Instance().Instantiate(shell::views::kCurtain);
}

// --- the game scenes ---------------------------------------------------------------------------------------------

// The parts both games share; `top` receives the kind's own figures.
Node& BuildGameParts(Node& canvas, BaseMiniGame& game, std::string_view title, kit::Tone tone) {
  game.CanvasScaler = canvas.Get<engine::Canvas>();
  game.CanvasAdaptation.Scaler = game.CanvasScaler;
  game.DialogParent = shell::views::PanelCanvas();
  game.PopupParent = shell::views::PopupCanvas();

  Node& board = kit::Fill(canvas, "Board");
  board.position = {0, -110};
  auto& shake = board.Add<engine::Animator>();
  shake.AddState("Idle");
  shake.AddState("PlaneShake", ShakeClip(), false);
  shake.AddTransition({.from = "PlaneShake", .to = "Idle", .exitTime = 1});
  game.ShakeAnimation = shake;
  game.CubeContainer = Layer(board, "Cube");
  game.HintContainer = Layer(board, "Hint");
  game.LineContainer = Layer(board, "Line");
  game.EffectContainer = Layer(board, "Effect");

  // Across the whole width, whatever the screen's shape.
  Node& top = kit::Place(canvas, "Top", {0.5f, 1}, {0, 300}, {0, 0});
  top.anchorMin = {0, 1};
  top.anchorMax = {1, 1};
  top.pivot = {0.5f, 1};
  // One row, as the level's top bar: where the language is read from the right, the quit button stands at the right
  // and the clock at the left.
  top.Add<kit::ReadingOrder>();
  game.TopTransform = top;
  Node& band = kit::Fill(top, "band", 0);
  kit::Slab(band, kit::Paper, {.radius = 0, .lip = 14, .gloss = 0.2f}).raycastTarget = false;
  auto& close = kit::CloseButton(kit::Place(top, "close", {0, 1}, {130, 130}, {95, -95}));
  close.OnClick.Add(&game, &BaseMiniGame::CloseGame);
  game.Close = close;
  // Its start keeps clear of the close button; a long name ("Sepatu Hak Tinggi") widens it towards the other end,
  // over the clock's pill, which stands lower, so that the name keeps its size.
  Node& ribbon = kit::Place(top, "title", {0.5f, 1}, {520, 110}, {-260, -95});
  ribbon.pivot = {0, 0.5f};
  kit::Slab(ribbon, tone, {.radius = 36, .lip = 10}).raycastTarget = false;
  kit::SlabWords(ribbon, "words", title, {.size = kit::type::Heading, .ends = 44, .lip = 10, .most = {740, 0}});
  // Low in the band at the right, so that the stopwatch over the pill's left end keeps clear of the title's corner.
  auto time = kit::CounterPill(kit::Place(top, "time", {1, 0}, {250, 100}, {-30, 32}), "ui/clock", false, {250, 100});
  time.value->SetText("0:00");
  game.TimeText = *time.value;
  return top;
}

void BuildIqScene() {
  Node& back = kit::CanvasRoot("Backdrop", -10);
  Node& canvas = kit::CanvasRoot("GameCanvas", 0);
  auto& pools = canvas.Add<base::ObjectPoolManager>();
  pools.destroyParticleTemplate = "Board/DestroyParticle";
  pools.snowDestroyParticleTemplate = "Board/SnowParticle";
  auto& game = canvas.Add<IQMiniGame>();
  game.BackgroundImage = Backdrop(back, "sidemodes/minigame/iq_room");
  Node& top = BuildGameParts(canvas, game, "IQ Game", kit::Sky);

  Node& figure = kit::Place(top, "iq", {0, 0}, {280, 104}, {170, 80});
  figure.pivot = {0.5f, 0.5f};
  figure.Add<kit::ReadingOrder>();  // the brain leads its score, as a counter's picture does
  kit::Slab(figure, kit::Sky, {.radius = 40, .lip = 8}).raycastTarget = false;
  kit::Picture(kit::Place(figure, "brain", {0, 0.5f}, {96, 96}, {16, 0}), "sidemodes/minigame/iq");
  game.IqValueText = kit::Figure(kit::Place(figure, "value", {1, 0.5f}, {150, 80}, {-20, 0}), "150",
                                 {.size = 48, .on = kit::On::Colour});
  auto bar = kit::ProgressBar(top, kit::Sun, {370, 50}, false);
  bar.root->anchorMin = bar.root->anchorMax = {0.5f, 0};
  bar.root->position = {-10, 80};
  bar.Set(0.5f);  // the fill shows; the slider moves it from here on
  auto& slider = bar.root->Add<engine::Slider>();
  slider.fill = *bar.fill;
  slider.interactable = false;
  slider.SetValue(0.5f, false);
  game.SliderProgress = slider;

  engine::Assets::Instance().Instantiate(shell::views::kCurtain);
}

void BuildHighHeelScene() {
  Node& back = kit::CanvasRoot("Backdrop", -10);
  Node& canvas = kit::CanvasRoot("GameCanvas", 0);
  auto& pools = canvas.Add<base::ObjectPoolManager>();
  pools.destroyParticleTemplate = "Board/DestroyParticle";
  pools.snowDestroyParticleTemplate = "Board/SnowParticle";
  // The shelves and centres must exist before the game's creation hook reads them.
  // The high-heel rows stand further apart at the top (ItemBase's offset): the board sits lower.
  Node& board = kit::Fill(canvas, "Shelves");
  board.position = {0, kHighHeelDrop};
  Node& shelves = Layer(board, "Separators");
  std::vector<engine::Ref<Node>> separators;
  for (int32_t i = 0; i < 8; ++i) {
    Node* shelf = engine::Assets::Instance().Instantiate("MiniGame/Separator", &shelves);
    if (!shelf) continue;
    shelf->SetActive(false);
    separators.emplace_back(*shelf);
  }
  // The shoe boxes the removed pictures fly into stand in the margins beside the board.
  Node& left = kit::Place(canvas, "centre", {0, 0.5f}, {96, 96}, {6, -100});
  kit::Picture(left, "sidemodes/minigame/shoe_box");
  Node& right = kit::Place(canvas, "centre2", {1, 0.5f}, {96, 96}, {-6, -100});
  kit::Picture(right, "sidemodes/minigame/shoe_box");
  auto& game = canvas.Add<HighHeelMiniGame>();
  game.separatorList = std::move(separators);
  game.centerObject = left;
  game.centerObject2 = right;
  game.bgSprites = {"sidemodes/minigame/boutique_rose", "sidemodes/minigame/boutique_mint",
                    "sidemodes/minigame/boutique_gold"};
  game.gameBg = Backdrop(back, game.bgSprites[2]);
  game.BackgroundImage = game.gameBg;
  BuildGameParts(canvas, game, "High Heels", kit::Coral);
  if (auto* cubes = canvas.Find("Board")) cubes->position = {0, kHighHeelDrop};
  engine::Assets::Instance().Instantiate(shell::views::kCurtain);
}

// --- dialogs -----------------------------------------------------------------------------------------------------

void BuildRewardPanel(Node& root) {
  auto& panel = root.Add<MiniGameRewardPanel>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {820, 760});
  panel.Container = body;
  parts::TitleRibbon(body, "Results", kit::Sun, 900);
  Node& items = kit::Place(body, "items", {0.5f, 0.5f}, {600, 260}, {0, 100});
  items.pivot = {0.5f, 0.5f};
  kit::Glow(items, 420, true).SetSiblingIndex(0);
  panel.itemParent = items;
  Node& get = kit::Place(body, "get", {0.5f, 0.5f}, {680, 110}, {0, -90});
  kit::Text(get, "You earned coins!", {.size = kit::type::Heading, .on = kit::On::Cream});
  panel.GetText = get;
  Node& leave = kit::Place(body, "leave", {0.5f, 0.5f}, {680, 110}, {0, -90});
  kit::Text(leave, "No coins this time. Try again!", {.size = kit::type::Body, .on = kit::On::Cream, .wrap = true});
  leave.SetActive(false);
  panel.LeaveText = leave;
  parts::ButtonAt(body, "Collect", kit::Leaf, {0, -250}, {.size = {460, 150}})
      .OnClick.Add(&panel, &MiniGameRewardPanel::OnGetClick);
}

void BuildQuitDialog(Node& root) {
  auto& dialog = root.Add<MiniGameQuitDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {840, 600});
  dialog.Container = body;
  parts::TitleRibbon(body, "Quit", kit::Coral, 940);
  parts::Words(body, "Leave the mini game? You won't get a reward.", {640, 200}, {0, 80}, kit::type::Body);
  // The pair spans the card less its margins: "Продолжить" holds on one line near the size of its kind.
  // The first button of the two as the player reads is Leave, as the pause's pair puts its first first.
  Node& actions = kit::Place(body, "actions", {0.5f, 0.5f}, {760, 140}, {0, -140});
  actions.Add<kit::ReadingOrder>();
  parts::ButtonAt(actions, "Leave", kit::Coral, {-195, 0}, {.size = {370, 140}})
      .OnClick.Add(&dialog, &MiniGameQuitDialog::OnYesClick);
  parts::ButtonAt(actions, "Continue", kit::Leaf, {195, 0}, {.size = {370, 140}})
      .OnClick.Add(&dialog, &MiniGameQuitDialog::OnNoClick);
}

// --- board pieces ------------------------------------------------------------------------------------------------

void BuildSeparator(Node& root) {
  root.size = {720, 100};
  root.pivot = {0.5f, 0.5f};
  Node& plank = kit::Place(root, "content", {0.5f, 0}, {720, 34}, {0, 22});
  plank.pivot = {0.5f, 0.5f};
  auto& image = kit::Picture(plank, "sidemodes/minigame/shelf");
  image.preserveAspect = false;
  image.raycastTarget = false;
}

void BuildEndPoint(Node& root) {
  root.size = {56, 56};
  auto& spark = kit::Picture(kit::Fill(root, "content"), "sidemodes/minigame/path_end");
  spark.color = kit::White.WithAlpha(0);
  spark.raycastTarget = false;
}

}  // namespace

void RegisterMiniGameViews() {
  RegisterMiniGameData();
  auto& scenes = engine::Scenes::Instance();
  using Scene = shell::SceneController::Scene;
  scenes.Register(std::string(shell::SceneController::SceneName(Scene::MiniGameEntrance)),
                  [](engine::Scene&) { BuildEntranceScene(); });
  scenes.Register(std::string(shell::SceneController::SceneName(Scene::IQMiniGame)),
                  [](engine::Scene&) { BuildIqScene(); });
  scenes.Register(std::string(shell::SceneController::SceneName(Scene::HighHeelMiniGame)),
                  [](engine::Scene&) { BuildHighHeelScene(); });
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate("Panel/MiniGameReward", BuildRewardPanel);
  assets.RegisterTemplate("Panel/MiniGameQuit", BuildQuitDialog);
  assets.RegisterTemplate("MiniGame/Separator", BuildSeparator);
  assets.RegisterTemplate("MiniGame/EndPoint", BuildEndPoint);
}

}  // namespace sidemodes
