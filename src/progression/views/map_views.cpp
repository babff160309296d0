// The world trip's looks: the map scene, its rows (four road shapes and the city title), level buttons, landmarks,
// the three dialogs, the curtain and the home screen's entrance. The road of a row runs from one side at its bottom
// to the other at its top; rows alternate sides, so the road winds up the map without a break.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>

#include "data/base_data.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/text_multilingual.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shape_graphic.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "progression/views/views.h"
#include "progression/worldtrip/map.h"
#include "progression/worldtrip/map_dialogs.h"
#include "shell/change_scene_complete.h"
#include "shell/new_themes_panel.h"
#include "shell/views/home_views.h"

namespace progression {

using engine::Node;
using engine::Vec2;

// ---- pictures ------------------------------------------------------------------------------------------------------

std::string TripPicture(std::string_view address) {
  static engine::RunLocal<std::map<std::string, std::string, std::less<>>> table;
  if (table->empty()) {
    auto& app = engine::Application::Current();
    auto text = app.Environment().Read(app.Options().assetDir / "settings/world_trip_pictures.csv");
    if (!text) engine::LogError("WorldTrip", "settings/world_trip_pictures.csv is missing");
    for (const auto& row : data::TextAssetExtension::GetDatas(text ? *text : std::string()))
      if (row.size() >= 2) (*table)[row[0]] = row[1];
  }
  auto it = table->find(address);
  return it == table->end() ? std::string() : it->second;
}

namespace {

// A label whose text the code formats itself ("Level 12"): the kit's translation binding is taken off it, and the
// code translates the pattern before it fills it in.
engine::Label& Untranslated(engine::Label& label) {
  if (auto* binding = label.GetNode().Get<data::TextMultilingual<engine::Label>>()) binding->Destroy();
  return label;
}

// Where a row's road passes, from its start (param 0) to its end (param 1), with the node slots among them; x in
// units from the row's centre (the side flipped for odd rows), y as a share of the row's height.
struct RoadPoint {
  float x, y, at;
};
constexpr std::array<RoadPoint, 6> kSmallRoad{
    {{-430, 0, 0}, {-280, 0.22f, 0.125f}, {-95, 0.4f, 0.375f}, {95, 0.6f, 0.625f}, {280, 0.78f, 0.875f}, {430, 1, 1}}};
constexpr std::array<RoadPoint, 9> kBigRoad{{{-430, 0, 0},
                                             {-120, 0.05f, 0.2f},
                                             {300, 0.14f, 0.4f},
                                             {120, 0.3f, 0.5f},
                                             {-280, 0.42f, 0.55f},
                                             {-95, 0.58f, 0.68f},
                                             {95, 0.72f, 0.84f},
                                             {280, 0.86f, 0.96f},
                                             {430, 1, 1}}};
constexpr std::array<RoadPoint, 2> kTitleRoad{{{-430, 0, 0}, {430, 1, 1}}};

// A landmark's frame, and how far its name plate hangs below it. Two landmarks can stand one above the other in
// neighbouring small rows: frame and plate stay short of the nearest such pair, so that a plate keeps clear
// of the frame under it.
constexpr Vec2 kLandmark{194, 208};
constexpr float kPlateBelow = 16;

template <size_t N>
void Road(Node& root, PathView* view, const std::array<RoadPoint, N>& road, float side, std::array<int, 4> slots) {
  // Dots about every 46 units along the road, each knowing how far along it lies.
  constexpr float kStep = 46;
  auto at = [&](const RoadPoint& p) { return Vec2{p.x * side, p.y}; };
  for (size_t i = 0; i + 1 < N; ++i) {
    const Vec2 a = at(road[i]), b = at(road[i + 1]);
    // Heights are shares until placed: measure with a typical row of 300 units.
    const float length = std::hypot(b.x - a.x, (b.y - a.y) * 300);
    const int count = std::max(1, int(length / kStep));
    for (int k = 0; k < count; ++k) {
      const float t = float(k) / float(count);
      Node& dot = kit::Place(root, "dot", {0.5f, a.y + (b.y - a.y) * t}, {34, 38}, {a.x + (b.x - a.x) * t, 0});
      auto& image = dot.Add<engine::Image>();
      image.SetSprite("trip/path_dot");
      image.raycastTarget = false;
      if (view) {
        view->dots.push_back(&image);
        view->dotAt.push_back(road[i].at + (road[i + 1].at - road[i].at) * t);
      }
    }
  }
  if (!view) return;
  for (int s = 0; s < 4; ++s) {
    const RoadPoint& p = road[size_t(slots[size_t(s)])];
    Node& anchor = kit::Place(root, "slot" + std::to_string(s), {0.5f, p.y}, {150, 154}, {p.x * side, 0});
    view->TransformList.push_back(&anchor);
    Node& landmark =
        kit::Place(root, "landmark" + std::to_string(s), {0.5f, p.y}, {kLandmark.x, kLandmark.y}, {p.x * side, 30});
    view->LandmarkList.push_back(&landmark);
  }
}

void BuildPath(Node& root, PathShape shape) {
  auto& view = root.Add<PathView>();
  view.shape = shape;
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  const float side = shape == PathShape::One || shape == PathShape::Two ? 1.f : -1.f;
  if (shape == PathShape::One || shape == PathShape::Three)
    Road(root, &view, kBigRoad, side, {4, 5, 6, 7});
  else
    Road(root, &view, kSmallRoad, side, {1, 2, 3, 4});
}

void BuildButton(Node& root) {
  auto& view = root.Add<WorldTripButtonView>();
  root.anchorMin = root.anchorMax = {0.5f, 0.5f};
  root.size = {150, 154};
  auto& button = root.Add<engine::Button>();
  auto& face = root.Add<engine::Image>();
  face.SetSprite("trip/level_button_locked");
  view._btn = &button;
  view._button = &face;
  view._sprites = {"trip/level_button_locked", "trip/level_button_unlocked", "trip/level_button_current"};
  Node& number = kit::Place(root, "level", {0.5f, 0.5f}, {120, 70}, {0, 8});
  view.level = &kit::Figure(number, "1", {.size = 44, .on = kit::On::Colour});
  Node& stars = kit::Place(root, "stars", {0.5f, 0}, {150, 44}, {0, -6});
  stars.Add<kit::ReadingOrder>();  // a level won with fewer than three lights them from the reading side
  view._starContainer = &stars;
  for (int i = 0; i < 3; ++i) {
    Node& star =
        kit::Place(stars, "star" + std::to_string(i), {0.5f, 0.5f}, {44, 44}, {float(i - 1) * 44, i == 1 ? 6.f : 0});
    auto& image = star.Add<engine::Image>();
    image.SetSprite("ui/star_gold");
    image.raycastTarget = false;
    view._stars.push_back(&image);
  }
  view._catBubbleHandler = &kit::Place(root, "bubble", {0.5f, 1}, {10, 10}, {-10, 56});
}

// A landmark's name plate: as wide as its name needs at size, within the room that the level buttons beside it and
// the screen's edges leave at its height. It stays centred under the frame where the room allows, and leans to the
// side with more room where not (the slot after a landmark is its own, so one side is always open); a name too long
// even for that takes two lines at size, and the plate grows down to hold them.
class NamePlate final : public engine::Component {
 public:
  static constexpr Vec2 kLeast{220, 64};  // the plate as built: hardly wider than the frame
  static constexpr float kWords = 14;     // the words' room short of each rounded end
  static constexpr float kClear = 8;      // from a level button or the screen's margin
  static constexpr float kMargin = 16;    // the screen's margin
  engine::Ref<engine::Label> words;

 protected:
  void Update() override {
    engine::Label* label = words.Alive();
    Node& plate = GetNode();
    Node* landmark = plate.Parent();
    if (!label || !landmark || !landmark->Parent() || label->Text().empty()) return;
    // The room, in the landmark's units from its middle, at the plate's height on the screen.
    const engine::Rect frame = engine::ScreenRect(*landmark);
    const float perUnit = frame.Width() / std::max(1.f, landmark->LocalRect().Width());
    const Node* root = landmark;
    while (root->Parent()) root = root->Parent();
    const engine::Rect screen = engine::ScreenRect(*root);
    const float middle = frame.Center().x;
    float left = middle - (screen.min.x + kMargin * perUnit), right = screen.max.x - kMargin * perUnit - middle;
    // The plate's band: from its top, over the frame's foot, to the foot of a second line.
    const float top = frame.max.y - (kLeast.y - kPlateBelow) * perUnit;
    const float bottom = frame.max.y + (kPlateBelow + kLeast.y) * perUnit;
    if (const Node* row = landmark->Parent()->Parent())
      for (const auto* button : row->GetAllInChildren<WorldTripButtonView>()) {
        const engine::Rect at = engine::ScreenRect(button->GetNode());
        if (!button->GetNode().ActiveInHierarchy() || !button->Visible() || at.max.y < top || at.min.y > bottom)
          continue;
        if (at.Center().x < middle)
          left = std::min(left, middle - at.max.x);
        else
          right = std::min(right, at.min.x - middle);
      }
    left = std::max(kLeast.x / 2, left / perUnit - kClear);
    right = std::max(kLeast.x / 2, right / perUnit - kClear);
    const std::string now = label->Text() + "|" + label->language + "|" + std::to_string(int(left)) + "|" +
                            std::to_string(int(right)) + "|" + engine::TextLanguage();
    if (now == laidOut_) return;
    laidOut_ = now;
    // The name's width with all the room, then the plate about it.
    plate.size = {left + right, kLeast.y};
    plate.position.x = (right - left) / 2;
    const Vec2 laid = label->OwnLayout()->Size();
    const float width = std::clamp(laid.x + 2 * kWords, kLeast.x, left + right);
    const float half = width / 2;
    plate.size.x = width;
    plate.position.x = half <= std::min(left, right) ? 0 : (left < right ? half - left : right - half);
    // Two lines: the plate grows down from under the frame.
    const float height = std::max(kLeast.y, label->OwnLayout()->Size().y + 12);
    plate.size.y = height;
    plate.position.y = home_ - (height - kLeast.y) / 2;
  }
  void OnStart() override { home_ = GetNode().position.y; }

 private:
  float home_ = 0;
  std::string laidOut_;  // the words, language and room the plate was last fitted to
};

void BuildLandmark(Node& root) {
  auto& view = root.Add<WorldTripLandmarkView>();
  root.anchorMin = root.anchorMax = {0.5f, 0.5f};
  root.size = kLandmark;
  auto& bg = root.Add<engine::Image>();
  bg.SetSprite("trip/landmark_bg_locked");
  bg.raycastTarget = false;
  view._bg = &bg;
  view._bgSprites = {"trip/landmark_bg_locked", "trip/landmark_bg_unlocked"};
  Node& picture = kit::Place(root, "picture", {0.5f, 1}, {180, 180}, {0, -8});
  auto& image = picture.Add<engine::Image>();
  image.raycastTarget = false;
  image.preserveAspect = true;
  view._content = &image;
  // The plate is built hardly wider than the landmark, and widens within its room for its name (NamePlate).
  Node& name = kit::Place(root, "name", {0.5f, 0}, NamePlate::kLeast, {0, -kPlateBelow});
  auto& plate = kit::Slab(name, kit::Sun, {.radius = 22, .lip = 5, .gloss = 0.3f});
  plate.raycastTarget = false;
  Node& words = kit::Fill(name, "text");
  words.size = {-2 * NamePlate::kWords, -12};
  words.position.y = 2;  // on the face, above its lip
  view._name = &kit::Figure(words, "", {.size = kit::type::Small, .on = kit::On::Colour});
  // A name that would shrink on one line takes two at near its size (the plate grows for them).
  view._name->wrapBelow = kit::kButtonWrapShare;
  view._name->lineSpacing = 0.9f;
  name.Add<NamePlate>().words = engine::Ref<engine::Label>(view._name);
  // The plates along the map show their names at one size: that of the name that needs the smallest.
  kit::ShareSize(root, *view._name, "landmark name").everywhere = true;
}

void BuildCityTitle(Node& root) {
  auto& view = root.Add<CityTitleItemView>();
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  Road(root, nullptr, kTitleRoad, 1, {0, 0, 0, 0});
  Node& plate = kit::Place(root, "plate", {0.5f, 0.5f}, {760, 400});
  Node& glow = kit::Place(plate, "glow", {0.5f, 0.5f}, {900, 520});
  kit::Glow(glow, 700, true);
  glow.SetActive(false);
  view._skeleton = &glow;
  Node& bottom = kit::Place(plate, "bottom", {0.5f, 0}, {740, 170}, {0, 10});
  view._bottomBg = &bottom.Add<engine::Image>();
  view._lockBottom = "trip/city_plate_bottom_locked";
  view._unlockBottom = "trip/city_plate_bottom_unlocked";
  Node& picture = kit::Place(plate, "picture", {0.5f, 0.5f}, {250, 250}, {0, 30});
  view._content = &picture.Add<engine::Image>();
  view._content->preserveAspect = true;
  Node& top = kit::Place(plate, "top", {0.5f, 1}, {740, 146}, {0, 0});
  view._topBg = &top.Add<engine::Image>();
  view._lockTop = "trip/city_plate_top_locked";
  view._unlockTop = "trip/city_plate_top_unlocked";
  auto texts = [&](std::string name, bool locked) -> Node& {  // filled by the presenter
    Node& group = kit::Fill(top, std::move(name));
    auto& stage = kit::Figure(kit::Place(group, "stage", {0.5f, 1}, {600, 50}, {0, -22}), "Stage 1",
                              {.size = kit::type::Small, .on = locked ? kit::On::Dark : kit::On::Colour});
    auto& city = kit::Figure(kit::Place(group, "name", {0.5f, 0}, {620, 62}, {0, 26}), "",
                             {.size = kit::type::Heading, .on = locked ? kit::On::Dark : kit::On::Colour});
    (locked ? view._stateLock : view._state) = &stage;
    (locked ? view._stateNameLock : view._stateName) = &city;
    return group;
  };
  view.UnlockText = &texts("unlocked", false);
  view.LockText = &texts("locked", true);
  Node& progress = kit::Place(bottom, "progress", {0.5f, 0.5f}, {560, 44}, {0, -20});
  view._progressHandler = &progress;
  kit::Bar bar = kit::ProgressBar(progress, kit::Leaf, {560, 44}, true);
  view._progressFill = bar.fill;
  view._progressText = bar.caption;
  Node& done = kit::Place(plate, "complete", {1, 0.5f}, {120, 120}, {-70, 40});
  kit::Figure(done, "🏅", {.size = 80});
  view._pieceHandler = &done;
  Node& lock = kit::Place(plate, "lock", {0.5f, 0.5f}, {110, 110}, {0, 30});
  kit::Figure(lock, "🔒", {.size = 80});
  view._lockImg = &lock;
  view.SetUnlockState(CityItemState::Lock);
}

void BuildContentRow(Node& root) { root.Add<WorldTripContentController>(); }

void BuildListView(Node& root) {
  auto& view = root.Add<WorldTripListView>();
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  root.Add<engine::RectMask>();
  auto& surface = root.Add<engine::Image>();  // a drag that starts between the map's pieces moves it too
  surface.color = {1, 1, 1, 0};
  auto& scroll = root.Add<engine::ScrollView>();
  Node& content = root.AddChild("Content");
  content.anchorMin = {0, 1};
  content.anchorMax = {1, 1};
  content.pivot = {0.5f, 1};
  content.size = {0, 0};
  scroll.content = &content;
  view.scroll = &scroll;
  view.list = &root.Add<engine::RecyclingList>();
}

void BuildDialogFrame(Node& root, TripDialogView& view, const std::string& title, kit::DialogCard& card) {
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  auto& dim = root.Add<engine::ShapeGraphic>();  // catches taps behind the dialog
  dim.style.face = kit::Ink.WithAlpha(0.55f);
  dim.style.shadowColor = {0, 0, 0, 0};
  card = kit::Dialog(kit::Fill(root, "frame"), view, {.title = title, .close = true});
  view.animator = card.animator;
}

void BuildLandmarkReward(Node& root) {
  auto& view = root.Add<LandmarkRewardView>();
  kit::DialogCard card;
  BuildDialogFrame(root, view, "New landmark!", card);
  Node& picture = card.Row(420, "picture");
  kit::Glow(kit::Place(picture, "glow", {0.5f, 0.5f}, {440, 440}), 440, true);
  view.contentImage =
      &kit::Picture(kit::Place(picture, "image", {0.5f, 0.5f}, {380, 380}), "trip/landmark_bg_unlocked");
  view.nameText = &kit::Figure(card.Row(90, "name"), "", {.size = kit::type::Heading});
  auto& go = card.Button("Continue", kit::Leaf);
  go.OnClick.Add(&view, &TripDialogView::CloseView);
  if (card.close) card.close->OnClick.Add(&view, &TripDialogView::CloseView);
}

void BuildCityComplete(Node& root) {
  auto& view = root.Add<CityCompleteDialogView>();
  kit::DialogCard card;
  BuildDialogFrame(root, view, "City complete!", card);
  Node& picture = card.Row(330, "picture");
  view.contentImage = &kit::Picture(kit::Place(picture, "image", {0.5f, 0.5f}, {320, 320}), "trip/city_harbour");
  view.chapterName = &kit::Figure(card.Row(80, "name"), "", {.size = kit::type::Heading});
  Node& slots = card.Row(200, "landmarks");
  for (int i = 0; i < 4; ++i) {
    Node& slot = kit::Place(slots, "landmark" + std::to_string(i), {0.5f, 0.5f}, {170, 180}, {float(i) * 190 - 285, 0});
    kit::Picture(slot, "trip/landmark_bg_unlocked").raycastTarget = false;
    auto& image = kit::Place(slot, "image", {0.5f, 0.5f}, {150, 150}, {0, 6}).Add<engine::Image>();
    image.preserveAspect = true;
    image.raycastTarget = false;
    slot.SetActive(false);
    view._landmarks.push_back(&slot);
    view._contents.push_back(&image);
  }
  Node& stars = card.Row(90, "stars");
  kit::Picture(kit::Place(stars, "star", {0.5f, 0.5f}, {80, 80}, {-110, 0}), "ui/star_gold");
  view.progressText =
      &kit::Figure(kit::Place(stars, "count", {0.5f, 0.5f}, {220, 80}, {40, 0}), "0/0", {.size = kit::type::Heading});
  auto& go = card.Button("Continue", kit::Leaf);
  go.OnClick.Add(&view, &TripDialogView::CloseView);
  if (card.close) card.close->OnClick.Add(&view, &TripDialogView::CloseView);
}

void BuildLevelInfo(Node& root) {
  auto& view = root.Add<WorldTripLevelInfoView>();
  kit::DialogCard card;
  BuildDialogFrame(root, view, "Level {0}", card);
  view.levelText = &Untranslated(*card.title);
  Node& stars = card.Row(170, "stars");
  stars.Add<kit::ReadingOrder>();
  for (int i = 0; i < 3; ++i) {
    auto& image =
        kit::Place(stars, "star" + std::to_string(i), {0.5f, 0.5f}, {130, 130}, {float(i - 1) * 150, i == 1 ? 20.f : 0})
            .Add<engine::Image>();
    image.SetSprite("ui/star_empty");
    view.stars.push_back(&image);
  }
  view.playButton = &card.Button("Play", kit::Leaf, {.size = {480, 150}});
  view.closeButton = card.close;
}

void BuildCurtain(Node& root) {
  auto& panel = root.Add<ChangeScenePanel>();
  // The panel's own node is the canvas: only a root canvas lays out in screen units, and a canvas under a plain
  // node would be drawn in the world, a thousand times too large and beneath every dialog.
  root.Add<engine::Canvas>().sortOrder = 100;
  Node& cover = kit::Fill(root, "cover");
  auto& sky = cover.Add<engine::ShapeGraphic>();
  sky.style.face = kit::Sky.face;
  sky.style.shadowColor = {0, 0, 0, 0};
  cover.Add<engine::CanvasGroup>();
  kit::Scenery(kit::Fill(cover, "art"), "backgrounds/home");
  Node& plane = kit::Place(cover, "plane", {0.5f, 0.5f}, {260, 260}, {0, 120});
  kit::Figure(plane, "✈️", {.size = 200});
  kit::Figure(kit::Place(cover, "text", {0.5f, 0.5f}, {800, 120}, {0, -80}), "Loading...",
              {.size = kit::type::Title, .on = kit::On::Colour});
  panel.cover = &cover;
  panel.spinner = &plane;
}

void BuildEntrance(Node& root, bool full) {
  WorldTripEntrance* trip = full ? &root.Add<WorldTripEntrance>() : nullptr;
  WorldTripEntanceUnlimit& entrance = trip ? *trip : root.Add<WorldTripEntanceUnlimit>();
  root.size = {420, 520};
  kit::Card(root);
  auto& button = root.Add<engine::Button>();
  entrance.button = &button;
  Node& picture = kit::Place(root, "picture", {0.5f, 1}, {360, 300}, {0, -30});
  auto& image = picture.Add<engine::Image>();
  image.preserveAspect = true;
  image.SetSprite(full ? "trip/city_harbour" : "trip/city_starlight");
  if (trip) {
    trip->contentImage = &image;
    trip->landmarkName =
        &kit::Figure(kit::Place(root, "name", {0.5f, 0}, {380, 60}, {0, 120}), "", {.size = kit::type::Body});
    Node& bar = kit::Place(root, "bar", {0.5f, 0}, {340, 40}, {0, 60});
    kit::Bar progress = kit::ProgressBar(bar, kit::Leaf, {340, 40}, true);
    trip->fill = progress.fill;
    trip->progressText = progress.caption;
  } else {
    kit::Text(kit::Place(root, "name", {0.5f, 0}, {380, 80}, {0, 90}), "World Trip", {.size = kit::type::Heading});
  }
}

}  // namespace

void BuildWorldTripScene() {
  Node& back = kit::CanvasRoot("MapBackdrop", -10);
  auto& sky = kit::Fill(back, "sky").Add<engine::ShapeGraphic>();
  sky.style.face = engine::Color::Hex(0x8FD3F4);
  sky.style.shadowColor = {0, 0, 0, 0};
  auto& background = kit::Fill(back, "background").Add<engine::Image>();
  background.SetSprite("backgrounds/home");
  background.raycastTarget = false;

  Node& ui = kit::CanvasRoot("WorldTripCanvas", 0);
  Node& models = engine::Node::Create("WorldTripDataController");
  auto& data = models.Add<WorldTripDataController>();
  models.Add<PresenterController>();
  Node& pools = engine::Node::Create("ObjectPools");
  pools.Add<WorldTripPoolController>();

  Node& map = kit::Place(ui, "LevelMap", {0.5f, 0.5f}, {0, 0});
  map.anchorMin = {0, 0};
  map.anchorMax = {1, 1};
  // From under the title ribbon (which reaches 230 down) to the bottom bar's foot.
  map.size = {0, -490};
  map.position = {0, -5};
  Node& controllerNode = ui.AddChild("WorldTripController");
  auto& controller = controllerNode.Add<WorldTripController>();
  controller.levelMapTransform = &map;
  controller.dataController = &data;
  controller.BackgroundBg = &background;

  Node& animationNode = ui.AddChild("AnimationController");
  auto& animation = animationNode.Add<AnimationController>();
  animation._controller = &controller;

  // The bubble on the current level.
  Node& bubbleRoot = ui.AddChild("BubbleRoot");
  Node& bubbleNode = kit::Place(bubbleRoot, "CatBubble", {0.5f, 0.5f}, {120, 92});
  bubbleNode.sortOrder = 5;
  auto& bubble = bubbleNode.Add<CatBubble>();
  bubble.Root = &bubbleRoot;
  bubbleNode.Add<engine::CanvasGroup>().blocksRaycasts = false;
  kit::Slab(bubbleNode, kit::Paper, {.radius = 40, .lip = 6, .gloss = 0.2f}).raycastTarget = false;
  kit::Figure(kit::Fill(bubbleNode, "cat", 6), "🐱", {.size = 56});
  animation._catBubble = &bubble;

  // The top: a ribbon title and the stars gathered, on a band as the bottom bar's, that the map scrolls under; the
  // band reaches down to where the map starts, so that a row leaving the map goes under its edge.
  kit::TopBand(ui, 250);
  Node& top = kit::Place(ui, "Top", {0.5f, 1}, {1080, 170}, {0, -85});
  Node& ribbon = kit::Place(top, "title", {0.5f, 0.5f}, {720, 120}, {0, 0});
  kit::Slab(ribbon, kit::Coral, {.radius = 30});
  kit::SlabWords(ribbon, "text", "World Trip");

  // The bottom bar: home and the highest level's play button.
  Node& bottom = kit::Place(ui, "Bottom", {0.5f, 0}, {1080, 240}, {0, 120});
  auto& bar = bottom.Add<engine::ShapeGraphic>();
  bar.style.face = kit::Teal.lip.WithAlpha(0.85f);
  bar.style.radius = 0;
  auto& bottomBar = bottom.Add<WorldTripBottom>();
  auto& home =
      kit::IconButton(kit::Place(bottom, "home", {0, 0.5f}, {150, 150}, {120, 0}), "🏠", kit::Teal, {150, 150});
  home.OnClick.Add(&bottomBar, &WorldTripBottom::ToHome);
  Node& levelSlot = kit::Place(bottom, "LevelButton", {0.5f, 0.5f}, {560, 170}, {60, 0});
  auto& play = kit::Button(levelSlot, "Level {0}", kit::Leaf, {.size = {560, 170}, .textSize = kit::type::Hero});
  if (auto* label = play.GetNode().GetInChildren<engine::Label>()) bottomBar.levelText = &Untranslated(*label);
  play.OnClick.Add(&bottomBar, &WorldTripBottom::ToGame);

  Node& dialogs = kit::CanvasRoot("Dialog", 20);
  bottomBar.dialogParent = &dialogs;

  // The cover that keeps taps off the map while an animation plays.
  Node& coverCanvas = kit::CanvasRoot("CoverCanvas", 15);
  Node& cover = kit::Fill(coverCanvas, "CoverPanel");
  auto& blocker = cover.Add<engine::Image>();
  blocker.color = {1, 1, 1, 0};
  cover.SetActive(false);
  animation.CoverPanel = &cover;

  Node& sequenceNode = ui.AddChild("WorldTripDialogController");
  auto& sequence = sequenceNode.Add<WorldTripDialogController>();
  sequence._controller = &controller;
  sequence._dataController = &data;
  sequence._animationController = &animation;
  sequence._catBubble = &bubble;
  sequence._dialogTrans = &dialogs;
  sequence.LevelButton = &levelSlot;
  sequence._startTrans = levelSlot.position;
  sequence._endTrans = levelSlot.position - Vec2{0, 320};
  animation._dialogController = &sequence;

  // The new background that a finished city gives, announced last; its buttons start the next level.
  Node& themeCanvas = kit::CanvasRoot("ThemeCanvas", 25);
  shell::NewThemesPanel& themes = shell::views::BuildNewThemesPanel(themeCanvas);
  auto& themeDialog = themes.GetNode().Add<WorldTripDialog>();
  themes.OnHidden.Add(&themeDialog, [&animation, &themeDialog] {
    animation.SetIsPlayingNewThemeAnim(false);
    themeDialog.SendAnalysis();
  });
  sequence.newThemesPanel = &themes.GetNode();

  ui.Add<shell::ChangeSceneComplete>().channel = std::string(kSceneReadyChannel);
}

void RegisterMapViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(PathView::kOne), [](Node& root) { BuildPath(root, PathShape::One); });
  assets.RegisterTemplate(std::string(PathView::kTwo), [](Node& root) { BuildPath(root, PathShape::Two); });
  assets.RegisterTemplate(std::string(PathView::kThree), [](Node& root) { BuildPath(root, PathShape::Three); });
  assets.RegisterTemplate(std::string(PathView::kFour), [](Node& root) { BuildPath(root, PathShape::Four); });
  assets.RegisterTemplate(std::string(WorldTripButtonView::kAddress), BuildButton);
  assets.RegisterTemplate(std::string(WorldTripLandmarkView::kAddress), BuildLandmark);
  assets.RegisterTemplate(std::string(CityTitleItemView::kAddress), BuildCityTitle);
  assets.RegisterTemplate("WorldTripContentRow", BuildContentRow);
  assets.RegisterTemplate(std::string(WorldTripListView::kAddress), BuildListView);
  assets.RegisterTemplate(std::string(LandmarkRewardView::kAddress), BuildLandmarkReward);
  assets.RegisterTemplate(std::string(CityCompleteDialogView::kAddress), BuildCityComplete);
  assets.RegisterTemplate(std::string(WorldTripLevelInfoView::kAddress), BuildLevelInfo);
  assets.RegisterTemplate("WorldTrip/ChangeScenePanel", BuildCurtain);
  assets.RegisterTemplate("WorldTrip/Entrance", [](Node& root) { BuildEntrance(root, true); });
  assets.RegisterTemplate("WorldTrip/EntranceUnlimit", [](Node& root) { BuildEntrance(root, false); });
  engine::Scenes::Instance().Register(std::string(kWorldTripScene), [](engine::Scene&) { BuildWorldTripScene(); });
}

}  // namespace progression
