// The two home scenes: "Home" (the chapter-map home) and "WorldTripHome" (the same home with the world-trip
// entrance in place of the map entry). Behind the interface stand the theme's layered picture with its top band and
// the fireworks and petals of two themes; over it the top bar, the five swiping views, the bottom bar, the chapter
// map overlay, the new-theme announcement and the panel stack's canvases. Both curtains start open.
#include <memory>

#include "board/tile_factory.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "debug/views/views.h"
#include "dialogs/unlimited_time.h"
#include "dialogs/views/views.h"
#include "engine/anim/animator.h"
#include "engine/anim/particles.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/particle_graphic.h"
#include "engine/ui/scroll_view.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "progression/milestone_views.h"
#include "progression/world_trip.h"
#include "progression/worldtrip/map_dialogs.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/map.h"
#include "shell/new_themes_panel.h"
#include "shell/scene_controller.h"
#include "shell/theme_factory.h"
#include "shell/views/home_views.h"
#include "shell/views/views.h"
#include "shop/consumables.h"
#include "shop/shop_dialogs.h"
#include "shop/views/views.h"
#include "sidemodes/activity.h"
#include "sidemodes/activity/views/activity_views.h"
#include "sidemodes/daily/daily_views.h"

namespace shell::views {

namespace {
using engine::Node;
using engine::Vec2;

// Both the last position key of a slide and its "OnMoveEnd" event use this time, so changing it
// keeps the two together.
constexpr float kSlide = 0.28f;  // seconds of a view's slide
// It has to exceed the 1080 units of the pictures' width: a view resting at 1200 to either side
// then shows no edge, where 1000 would leave an 80-unit strip of a full-width view in sight.
constexpr float kOff = 1200;     // canvas units: a view out of sight to a side

// The chapters' islands and names, in chapter order (the names are translated).
struct IslandLook {
  const char* art;
  const char* name;
};
// The position in this table is the chapter index. BuildMap names and places its islands by it,
// and BuildHomeView picks the current chapter's picture with it, so new chapters go at the end.
// Each further entry also lengthens the map's scrolling content by one step.
constexpr IslandLook kIslands[] = {
    {"map/island_meadow", "Green Meadows"}, {"map/island_blossom", "Blossom Pond"}, {"map/island_tropic", "Palm Cove"},
    {"map/island_autumn", "Maple Woods"},   {"map/island_desert", "Sunny Dunes"},   {"map/island_snow", "Frost Peaks"},
    {"map/island_harbour", "Harbour Town"}, {"map/island_castle", "Castle Hill"},   {"map/island_canyon", "Red Canyon"},
    {"map/island_lantern", "Lantern Bay"},
};

engine::ClipPtr Move(std::string name, float from, float to) {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = name;
  clip->tracks.push_back({"", "position.x", {{0, from, engine::Interp::Smooth}, {kSlide, to}}});
  // The event sits on the time of the last key, so it fires when the view has arrived and not
  // while it is still moving.
  clip->events.push_back({kSlide, "OnMoveEnd"});
  return clip;
}

// A swiping view: shown at 0, out of sight at either side; "Left" and "Right" move it out of or into sight.
template <class V>
V& MakeView(Node& node, int32_t index, bool shown) {
  // A hidden view waits at 2400, twice the slide distance. Its first slide in does not start from
  // there: the first key of the clip puts it at -1200 or 1200 before it moves.
  node.position.x = shown ? 0 : kOff * 2;
  auto& view = node.template Add<V>();
  view.viewIndex = index;
  view.defaultView = shown;
  auto& animator = node.template Add<engine::Animator>();
  auto still = [](std::string n, float x) {
    auto clip = std::make_shared<engine::Clip>();
    clip->name = n;
    clip->tracks.push_back({"", "position.x", {{0, x}}});
    return clip;
  };
  // The two resting states swap places so that the one matching the starting position is added
  // first. "Shown" holds x at 0 with a single key, while "Hidden" has no clip: nothing pulls the
  // view back from where its last slide left it.
  animator.AddState(shown ? "Shown" : "Hidden", shown ? still("Shown", 0) : nullptr);
  animator.AddState(shown ? "Hidden" : "Shown", shown ? nullptr : still("Shown", 0));
  animator.AddState("OutLeft", Move("OutLeft", 0, -kOff), false);
  animator.AddState("OutRight", Move("OutRight", 0, kOff), false);
  animator.AddState("InLeft", Move("InLeft", -kOff, 0), false);
  animator.AddState("InRight", Move("InRight", kOff, 0), false);
  // A trigger names the side, not the direction of travel: "Left" sends a shown view out to the
  // left, but brings a hidden one in from the left. For a swipe in which both move the same way
  // the two views need opposite triggers: "Left" for the one leaving (0 to -1200) and "Right" for
  // the one arriving (1200 to 0).
  animator.AddTransition({.from = "Shown", .to = "OutLeft", .conditions = {{"Left"}}});
  animator.AddTransition({.from = "Shown", .to = "OutRight", .conditions = {{"Right"}}});
  animator.AddTransition({.from = "Hidden", .to = "InLeft", .conditions = {{"Left"}}});
  animator.AddTransition({.from = "Hidden", .to = "InRight", .conditions = {{"Right"}}});
  // The four slides end in a resting state by themselves when the clip has run. None of them has a
  // transition on "Left" or "Right", so a view cannot turn round in mid-slide; it must come to
  // rest first.
  animator.AddTransition({.from = "OutLeft", .to = "Hidden", .exitTime = 1});
  animator.AddTransition({.from = "OutRight", .to = "Hidden", .exitTime = 1});
  animator.AddTransition({.from = "InLeft", .to = "Shown", .exitTime = 1});
  animator.AddTransition({.from = "InRight", .to = "Shown", .exitTime = 1});
  view.animator = animator;
  // All four slide clips carry this event, so the handler runs after a slide out as well as after
  // a slide in, and the view has to tell the two apart itself.
  animator.On("OnMoveEnd", &view, [&view] { view.OnMoveEnd(); });
  return view;
}

// The view indices in use are 0 for the shop, 1 for the events, 2 for the home view, 3 for the
// milestones and 4 for the themes. Only index 2 is built as shown. The shop does not come through
// here, because its template supplies a node of its own.
template <class V>
V& View(Node& content, std::string name, int32_t index, bool shown) {
  return MakeView<V>(kit::Fill(content, std::move(name)), index, shown);
}

// The empty track path addresses the node that carries the animator, where the islands' clips name
// a child such as "veil". An empty event name adds no event, which is how Fader uses it.
engine::ClipPtr Fade(std::string name, float from, float to, float seconds, std::string event = {}) {
  auto clip = std::make_shared<engine::Clip>();
  clip->name = name;
  clip->tracks.push_back({"", "alpha", {{0, from}, {seconds, to}}});
  if (!event.empty()) clip->events.push_back({seconds, event});
  return clip;
}

// Hidden, then "enter" fades it in and "exit" out (trigger names as given).
engine::Animator& Fader(Node& node, std::string enter, std::string exit, float seconds = 0.25f) {
  // The map's root already has a canvas group when it gets here, while the map's top bar and the
  // new-theme panel have none; GetOrAdd serves both without putting a second group on the map.
  // Alpha goes to 0 at once, so nothing flashes up before the first "enter".
  node.GetOrAdd<engine::CanvasGroup>().alpha = 0;
  auto& animator = node.Add<engine::Animator>();
  // Unscaled time lets a fade run to its end even while the game's time is slowed or stopped.
  animator.unscaledTime = true;
  // "Hidden" and "Shown" have no clip. They write no alpha and simply keep the value on which the
  // fade before them ended, 0 or 1.
  animator.AddState("Hidden");
  animator.AddState("Enter", Fade("Enter", 0, 1, seconds), false);
  animator.AddState("Shown");
  animator.AddState("Exit", Fade("Exit", 1, 0, seconds), false);
  // This transition and the "exit" one name no source state, so neither waits for a resting state.
  // An "enter" given halfway through a fade out starts again from the clip's first key, alpha 0,
  // and not from the 0.5 reached by then.
  animator.AddTransition({.to = "Enter", .conditions = {{enter}}});
  animator.AddTransition({.from = "Enter", .to = "Shown", .exitTime = 1});
  animator.AddTransition({.to = "Exit", .conditions = {{exit}}});
  animator.AddTransition({.from = "Exit", .to = "Hidden", .exitTime = 1});
  return animator;
}

// A coral title slab at the top of a view.
void Heading(Node& view, std::string_view key) {
  // With the pivot set to the top edge below, the offset is measured to the ribbon's top: it
  // begins 40 units under the top bar's height, whatever height the ribbon itself has.
  Node& ribbon = kit::Place(view, "title", {0.5f, 1}, {640, 130}, {0, -kTopBarHeight - 40});
  ribbon.pivot = {0.5f, 1};
  kit::Slab(ribbon, kit::Coral, {.radius = 40, .lip = 12}).raycastTarget = false;
  kit::SlabWords(ribbon, "words", key);
}

engine::ParticleEmitter& Effect(Node& parent, std::string name, engine::EmitterSettings settings) {
  Node& node = kit::Place(parent, std::move(name), {0.5f, 1}, {1080, 10}, {0, 40});
  auto& emitter = node.Add<engine::ParticleEmitter>(settings);
  node.Add<engine::ParticleGraphic>();
  // An effect is built switched off, so neither fireworks nor petals run until someone activates
  // the node. The theme in use decides that, not this builder.
  node.SetActive(false);
  return emitter;
}

// The children are created from back to front: picture, slide picture, fade picture, top band,
// then the two effects. A new layer has to be added at the point where it should be drawn.
void Backdrop(HomeController& home) {
  // Order -10 puts this canvas behind the main one, which BuildHomeScene creates at 0.
  Node& back = kit::CanvasRoot("Backdrop", -10);
  const auto& game = data::GameInstance::Instance();
  const std::string art = LoadThemeSprite(ThemeBigAddress(game.CurrentBackground()));
  auto picture = [&](std::string name) -> engine::Image& {
    Node& node = kit::Place(back, std::move(name), {0.5f, 0.5f}, {1080, 1920});
    auto& image = node.Add<engine::Image>();
    // A theme whose picture yields an empty sprite name falls back to the standard home
    // background, so the scene does not open without one.
    image.SetSprite(art.empty() ? "backgrounds/home" : art);
    image.raycastTarget = false;
    return image;
  };
  home.backgroundImage = picture("background");
  auto& slide = picture("slide");
  // The slide and fade pictures lie over the background with the same art but fully transparent.
  // Left opaque, they would cover any new picture given to the background beneath them.
  slide.color.a = 0;
  home.slideBackgroundImage = slide;
  auto& fade = picture("fade");
  fade.color.a = 0;
  home.FadeBackGround = fade;
  Node& top = kit::Place(back, "top", {0.5f, 1}, {1080, 320});
  top.pivot = {0.5f, 1};
  auto& band = top.Add<engine::Image>();
  band.raycastTarget = false;
  // No sprite is set here, so the band stays disabled; the controller reaches it through topImage.
  band.SetEnabled(false);
  home.topImage = band;

  engine::EmitterSettings fireworks;
  fireworks.loop = true;
  // With a steady rate of 0 the particles come from the burst alone. The longest-lived of its 26
  // lasts 1.4 seconds, less than the 1.6 of a round, so one burst has faded before the next.
  fireworks.rate = 0;
  fireworks.burst = 26;
  fireworks.emitDuration = 1.6f;
  fireworks.sprite = "board/sparkle";
  fireworks.size = {40, 40};
  fireworks.speedMin = 160, fireworks.speedMax = 340;
  fireworks.lifetimeMin = 0.9f, fireworks.lifetimeMax = 1.4f;
  fireworks.gravity = {0, -120};
  fireworks.colorOverLife = {{0, kit::Sun.face}, {0.5f, kit::Coral.face}, {1, kit::Sky.face}};
  fireworks.maxParticles = 80;
  auto& fire = Effect(back, "firework", fireworks);
  // Effect places its node 40 units above the top edge, which suits falling petals. The fireworks
  // are moved to 420 below the edge so that they burst within the picture.
  fire.GetNode().position = {0, -420};
  home.firework = fire;
  engine::EmitterSettings petals;
  petals.loop = true;
  // Seven petals a second living up to 12 seconds make at most about 84 at once, just under the
  // cap of 90. A rate of 8 could reach 96 and run into the cap, so rate, lifetime and maxParticles
  // need changing together.
  petals.rate = 7;
  petals.emitDuration = 4;
  petals.sprite = "backgrounds/petal";
  petals.size = {44, 44};
  petals.angle = -100, petals.spread = 50;
  petals.speedMin = 90, petals.speedMax = 160;
  petals.gravity = {-20, -30};
  petals.lifetimeMin = 9, petals.lifetimeMax = 12;
  petals.startAlpha = 0.95f, petals.endAlpha = 0.4f;
  petals.maxParticles = 90;
  home.sukura = Effect(back, "sukura", petals);
}

// The chapter-map overlay with its islands, level list and redirect.
Map& BuildMap(Node& parent) {
  Node& root = kit::Fill(parent, "Map");
  root.sortOrder = 6;  // over the home view's entries (4) and the bottom bar (5)
  auto& map = root.Add<Map>();
  // Transparent graphics can still take taps, and the sea below covers the whole screen. With
  // blocksRaycasts off, the hidden map lets taps through to the home view. The fader animates only
  // alpha, so this flag has to be switched separately, through map.CanvasGroup.
  auto& group = root.Add<engine::CanvasGroup>();
  group.alpha = 0;
  group.blocksRaycasts = false;
  map.CanvasGroup = group;
  map.Animator = Fader(root, "enter", "exit");
  // The text must equal the name of the state that Fader gives its fade-in; renaming one without
  // the other breaks the link.
  auto& redirect = root.Add<MapRedirect>();
  redirect.state = "Enter";
  auto& sea = kit::Fill(root, "sea").Add<engine::Image>();
  sea.SetSprite("map/sea");
  sea.raycastTarget = true;  // the map takes the taps that miss its islands

  Node& viewport = kit::Fill(root, "islands");
  // On a stretched node a negative size is an inset, shared equally between both ends until the
  // position shifts it. Here that leaves kTopBarHeight + 150 free at the top and 40 at the bottom.
  // The 150 is the map top bar's gap of 10 plus its height of 140.
  viewport.size = {0, -(kTopBarHeight + 150 + 40)};
  viewport.position = {0, -(kTopBarHeight + 150 - 40) / 2};
  auto& scroll = viewport.Add<engine::ScrollView>();
  viewport.Add<engine::RectMask>();  // the islands pass under the map's top bar, not over it
  map.mapScrollRect = scroll;
  const float step = 520;
  // Ten islands give 520 * 10 + 300 = 5500 units. The extra 300 keeps room above the first island
  // and below the last.
  const float height = step * static_cast<float>(std::size(kIslands)) + 300;
  Node& content = kit::Place(viewport, "content", {0.5f, 1}, {1080, height});
  content.pivot = {0.5f, 1};
  scroll.content = content;
  for (size_t i = 0; i < std::size(kIslands); ++i) {
    const float x = (i % 2 == 0 ? -170.f : 170.f);
    // Island centres lie at -400 - 520 * i: the first at -400 with its top edge 180 below the
    // content's top, the tenth at -5080 with its lower edge 200 above the content's end. Even
    // indices stand to the left and odd ones to the right, which makes the winding path.
    Node& node = kit::Place(content, "island" + std::to_string(i), {0.5f, 1}, {600, 440},
                            {x, -180 - step * static_cast<float>(i) - 220});
    node.pivot = {0.5f, 0.5f};  // placed by its centre, which the map's redirect brings to the middle
    auto& picture = node.Add<engine::Image>();
    picture.SetSprite(kIslands[i].art);
    node.Add<engine::Button>().pressScale = 0.97f;
    auto& island = node.Add<Island>();
    island.title = kIslands[i].name;
    // The animation clips below find this node by the name "veil", so a new name has to be changed
    // in their tracks too.
    Node& veil = kit::Place(node, "veil", {0.5f, 0.5f}, {520, 300}, {0, 10});
    auto& cloud = veil.Add<engine::Image>();
    cloud.SetSprite("map/cloud");
    cloud.raycastTarget = false;
    Node& ribbon = kit::Place(node, "name", {0.5f, 0}, {420, 86}, {0, -10});
    kit::Slab(ribbon, kit::Paper, {.radius = 43, .lip = 8}).raycastTarget = false;
    // The name at the size of a card's words, which the plate holds; a long one shrinks to fit it.
    island.titleText = kit::Figure(kit::Fill(ribbon, "words", 8), island.title, {.size = kit::type::Body});
    // The flag and its count.
    Node& flagNode = kit::Place(node, "flag", {1, 1}, {150, 183}, {-40, -10});
    flagNode.pivot = {0.5f, 1};
    auto& flagImage = flagNode.Add<engine::Image>();
    flagImage.raycastTarget = false;
    auto& flag = flagNode.Add<Flag>();
    flag.stateImage.targetImage = flagImage;
    // The order runs from empty through progress to complete; these are the flag's three pictures
    // in the order of its progress.
    flag.stateImage.sourceSprites = {"map/flag_empty", "map/flag_progress", "map/flag_complete"};
    Node& count = kit::Place(flagNode, "count", {0.5f, 0}, {200, 60}, {0, -50});
    kit::Slab(count, kit::Tone{kit::NightBlue, kit::Ink}, {.radius = 30, .lip = 4}).raycastTarget = false;
    flag.progressText =
        kit::Figure(kit::Fill(count, "words", 4), "0/0", {.size = kit::type::Small, .on = kit::On::Colour});
    auto jump = std::make_shared<engine::Clip>();
    jump->name = "Jump";
    jump->loop = true;
    jump->length = 0.9f;
    // The hop starts and ends at -10, the height at which the flag is placed, so the loop has no
    // visible seam and starting it causes no jerk.
    jump->tracks.push_back(
        {"", "position.y", {{0, -10.f, engine::Interp::Smooth}, {0.45f, 12.f, engine::Interp::Smooth}, {0.9f, -10.f}}});
    auto& flagAnimator = flagNode.Add<engine::Animator>();
    flagAnimator.AddState("Still");
    flagAnimator.AddState("Jump", jump, true);
    // Unlike the one-shot triggers of the other animators, "jump" is a lasting condition: the flag
    // hops as long as it is true and returns to "Still" once it is false.
    flagAnimator.AddTransition(
        {.from = "Still", .to = "Jump", .conditions = {{"jump", engine::AnimatorCondition::Op::If}}});
    flagAnimator.AddTransition(
        {.from = "Jump", .to = "Still", .conditions = {{"jump", engine::AnimatorCondition::Op::IfNot}}});
    flag.animator = flagAnimator;
    island.flag = flag;
    // Locked under cloud; "unlocked" clears it; "unlock" clears it slowly and ends with its event.
    auto locked = std::make_shared<engine::Clip>();
    // A clip with a single key at 0 is a pose that is held. "Locked" and "Unlocked" both set the
    // cloud's alpha and the island's tint, so either state fully replaces what the other left in
    // those two values.
    locked->name = "Locked";
    locked->tracks.push_back({"veil", "alpha", {{0, 0.9f}}});
    locked->tracks.push_back({"", "color", {{0, engine::Color{0.72f, 0.76f, 0.82f, 1}}}});
    auto open = std::make_shared<engine::Clip>();
    open->name = "Unlocked";
    open->tracks.push_back({"veil", "alpha", {{0, 0.f}}});
    open->tracks.push_back({"", "color", {{0, engine::Color{1, 1, 1, 1}}}});
    // The first keys repeat the "Locked" pose, so the change starts without a jump. The cloud
    // thins out and spreads until 1.1 seconds, the tint clears by 0.9, and the island swells to
    // 1.08 and settles from 0.8 to 1.3. The cloud stays enlarged afterwards, which is not seen at
    // alpha 0, and no transition leads back to "Locked".
    auto unlock = std::make_shared<engine::Clip>();
    unlock->name = "Unlock";
    unlock->tracks.push_back({"veil", "alpha", {{0, 0.9f}, {1.1f, 0.f}}});
    unlock->tracks.push_back({"veil", "scale", {{0, Vec2{1, 1}}, {1.1f, Vec2{1.6f, 1.6f}}}});
    unlock->tracks.push_back(
        {"", "color", {{0, engine::Color{0.72f, 0.76f, 0.82f, 1}}, {0.9f, engine::Color{1, 1, 1, 1}}}});
    unlock->tracks.push_back({"",
                              "scale",
                              {{0.8f, Vec2{1, 1}, engine::Interp::Smooth},
                               {1.0f, Vec2{1.08f, 1.08f}, engine::Interp::Smooth},
                               {1.3f, Vec2{1, 1}}}});
    // The time is that of the last scale key, so OnUnlock runs once the island has settled. If the
    // swelling is made longer, this has to move with it.
    unlock->events.push_back({1.3f, "OnUnlock"});
    auto& animator = node.Add<engine::Animator>();
    animator.AddState("Locked", locked, true);
    animator.AddState("Unlocked", open, true);
    animator.AddState("Unlock", unlock, false);
    // "unlocked" and "unlock" differ by two letters but not in their end: the first goes straight
    // to the open pose for an island opened earlier, the second plays the ceremony and then
    // reaches the same pose by itself.
    animator.AddTransition({.from = "Locked", .to = "Unlocked", .conditions = {{"unlocked"}}});
    animator.AddTransition({.from = "Locked", .to = "Unlock", .conditions = {{"unlock"}}});
    animator.AddTransition({.from = "Unlock", .to = "Unlocked", .exitTime = 1});
    island.Animator = animator;
    animator.On("OnUnlock", &island, [&island] { island.OnUnlock(); });
    // Islands are added in table order, so an island's index in the map's list is its chapter
    // index.
    map.islands.push_back(island);
  }

  // The level list of a chapter.
  Node& info = kit::Fill(root, "ChapterInfo");
  info.sortOrder = 6;
  auto& dim = info.Add<engine::Image>();
  dim.color = kit::Backdrop;
  auto& chapter = info.Add<ChapterInfo>();
  Node& card = kit::Place(info, "card", {0.5f, 0.5f}, {960, 1360}, {0, -40});
  kit::Card(card);
  Node& ribbon = kit::Place(card, "ribbon", {0.5f, 1}, {700, 130}, {0, 50});
  kit::Slab(ribbon, kit::Coral, {.radius = 40, .lip = 12}).raycastTarget = false;
  // The title starts empty and without translation, because the text is supplied later through
  // TitleText and there is no key to look up here.
  chapter.TitleText = kit::SlabWords(ribbon, "words", "", {.translate = false});
  Node& listView = kit::Fill(card, "levels", 40);
  // Subtracting keeps the 40-unit inset from Fill. Together with the shift below, the list ends up
  // 140 under the card's top, clear of the ribbon, and 60 above its bottom.
  listView.size.y -= 120;
  listView.position.y = -40;
  auto& listScroll = listView.Add<engine::ScrollView>();
  Node& grid = kit::Place(listView, "grid", {0.5f, 1}, {880, 1100});
  grid.pivot = {0.5f, 1};
  auto& layout = grid.Add<engine::GridLayout>();
  // Four cells of 180 with three gaps of 12 take 756 of the grid's 880 units; a fifth column would
  // need 948 and no longer fit.
  layout.cellSize = {180, 210};
  layout.spacing = {12, 16};
  layout.columns = 4;
  // The fitter takes the grid's height from its rows, so the 1100 given above is only a starting
  // value and the scrolling range follows the number of levels.
  grid.Add<engine::ContentSizeFitter>();
  grid.Add<kit::ReadingOrder>();  // each row of levels from the side reading starts at
  listScroll.content = grid;
  chapter.levelButtonParent = grid;
  engine::Button& close = kit::CloseButton(card);
  close.OnClick.Add(&chapter, &ChapterInfo::Close);
  map.chapterInfo = chapter;
  return map;
}

// The bar is a child of the home's top bar, whose order 7 lifts it over the map at 6. It therefore
// has a fader of its own: fading the map's group does not touch it, and the two have to be told to
// enter and exit separately.
MapTop& BuildMapTop(Node& top) {
  Node& bar = kit::Place(top, "MapTop", {0.5f, 1}, {1080, 140}, {0, -kTopBarHeight - 10});
  bar.pivot = {0.5f, 1};
  auto& mapTop = bar.Add<MapTop>();
  mapTop.Animator = Fader(bar, "enter", "exit");
  // A negative inset makes the band 6 units larger than the bar on every side.
  kit::Slab(kit::Fill(bar, "band", -6), kit::Tone{kit::NightBlue.WithAlpha(0.55f), kit::Ink.WithAlpha(0.3f)},
            {.radius = 40, .lip = 4, .gloss = 0})
      .raycastTarget = false;
  engine::Button& back = kit::IconButton(bar, "⬅️", kit::Teal, {130, 120});
  back.GetNode().anchorMin = back.GetNode().anchorMax = {0, 0.5f};
  back.GetNode().position = {100, 0};
  back.OnClick.Add(&mapTop, &MapTop::OnBackClick);
  // The stars and the flags in reading order; the back key keeps its place under the home's bar.
  Node& counts = kit::Place(bar, "counts", {0.5f, 0.5f}, {560, 96}, {90, 0});
  counts.Add<kit::ReadingOrder>();
  // Two pills of 260 centred at -150 and 150 fill the 560 units of their holder exactly, with 40
  // between them.
  kit::Counter stars = kit::CounterPill(counts, "ui/star_gold", false, {260, 96});
  stars.root->position = {-150, 0};
  mapTop.starText = stars.value;
  kit::Counter flags = kit::CounterPill(counts, "map/flag_complete", false, {260, 96});
  flags.root->position = {150, 0};
  mapTop.flagText = flags.value;
  return mapTop;
}

HomeTop& BuildTop(Node& canvas, HomeController& home) {
  Node& root = kit::Place(canvas, "HomeTop", {0.5f, 1}, {1080, kTopBarHeight}, {0, -10});
  root.pivot = {0.5f, 1};
  root.sortOrder = 7;  // over the map, which shows its own top bar in it
  auto& top = root.Add<HomeTop>();
  top.Canvas = root;
  // The coin pill's icon stands a quarter of its height out of the pill's left end: the pill sits far enough in
  // for the coin to keep the same margin from the screen's edge as the gear has on the right.
  top.mHomGoldParent = kit::Place(root, "gold", {0, 0.5f}, {300, 96}, {56, 0});
  top.mHomGoldParent->pivot = {0, 0.5f};
  // The coin holder reaches from 56 to 356, so the star panel starting at 392 leaves 36 units
  // between them. Widening the coins means moving this as well.
  Node& panel = kit::Place(root, "panel", {0, 0.5f}, {260, 96}, {392, 0});
  panel.pivot = {0, 0.5f};
  kit::Counter stars = kit::CounterPill(panel, "ui/star_gold", false, {240, 96});
  // Anchors and pivot all go to the left middle, so the pill starts at the panel's left edge
  // instead of being centred in it.
  stars.root->anchorMin = stars.root->anchorMax = stars.root->pivot = {0, 0.5f};
  stars.value->SetText(std::to_string(data::PlayerConfig::Count(data::Counter::NORMAL_STARS).Count()));
  top.topPanel = panel;
  engine::Button& gear = kit::IconButton(root, "ui/gear", kit::Teal, {130, 130});
  gear.GetNode().anchorMin = gear.GetNode().anchorMax = {1, 0.5f};
  gear.GetNode().position = {-96, 0};
  gear.OnClick.Add(&home, &HomeController::OnSettingClick);
  top.setting = gear.GetNode();
  top.mapTop = BuildMapTop(root);
  return top;
}

// worldTrip chooses what the central card opens, and newLook changes only the size of the two side
// buttons. The view's map is not set here: BuildHomeScene assigns it after this returns, so
// nothing in this function may use it.
HomeView& BuildHomeView(Node& content, HomeController& home, bool worldTrip, bool newLook) {
  auto& view = View<HomeView>(content, "HomeView", 2, true);
  Node& node = view.GetNode();
  Node& logo = kit::Place(node, "logo", {0.5f, 1}, {860, 204}, {0, -kTopBarHeight - 60});
  logo.pivot = {0.5f, 1};
  kit::Picture(logo, "logo/tanglet");

  Node& mapCanvas = kit::Fill(node, "MapEntry");
  // The layers of the home screen are ordered by number: level entry 1, map entry 4, safe area 5,
  // chapter map 6, top bar and guide mask 7, guide hand 9. A new layer needs a number that keeps
  // this order.
  mapCanvas.sortOrder = 4;
  view.MapParentCanvas = mapCanvas;
  Node& card = kit::Place(mapCanvas, "card", {0.5f, 0.5f}, {520, 600}, {0, 110});
  kit::Card(card);
  auto& entry = card.Add<engine::Button>();
  entry.pressScale = 0.97f;
  Node& picture = kit::Place(card, "picture", {0.5f, 1}, {460, 340}, {0, -30});
  picture.pivot = {0.5f, 1};
  kit::Inset(picture, kit::Sky.face.WithAlpha(0.35f));
  auto& image = kit::Fill(picture, "art", 6).Add<engine::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  Node& title = kit::Place(card, "title", {0.5f, 0}, {460, 80}, {0, 150});
  Node& level = kit::Place(card, "level", {0.5f, 0}, {300, 70}, {0, 50});
  // The two homes fill different members. Here home.Entrance is set while the view's mapTitle and
  // mapLevel stay unset; in the other branch it is the reverse. Code shared by both scenes has to
  // check before using any of them.
  if (worldTrip) {
    home.Entrance = entry;
    // The highest normal level decides the chapter of the trip, and a negative result means that
    // no chapter is left.
    const int32_t highest = data::GameInstance::Instance().NormalMaxLevel();
    if (progression::WorldTripUtil::GetCurrentChapter(highest) < 0) {
      // Past the last chapter there is no landmark ahead: the plain entrance.
      image.SetSprite("trip/city_starlight");
      kit::Text(title, "World Trip", {.size = kit::type::Heading});
      level.SetActive(false);
      card.Add<progression::WorldTripEntanceUnlimit>().button = entry;
    } else {
      // The chapter's place, the landmark ahead and the levels won towards it, filled in by the world trip's own
      // entrance when the scene starts; its tap opens the map behind the scene-change curtain.
      image.SetSprite("trip/city_departure");
      picture.size = {340, 340};  // the places are square pictures
      auto& trip = card.Add<progression::WorldTripEntrance>();
      trip.button = entry;
      trip.contentImage = image;
      trip.landmarkName = kit::Figure(title, "", {.size = kit::type::Heading});
      // The size has to be set before the next line, which passes level.size on to the progress
      // bar; otherwise the bar would be built for the 300 by 70 plate.
      level.size = {420, 56};
      kit::Bar progress = kit::ProgressBar(level, kit::Leaf, level.size, true);
      trip.fill = progress.fill;
      trip.progressText = progress.caption;
      progress.fill->SetActive(true);  // the entrance sets only the fill's width
    }
  } else {
    kit::Slab(level, kit::Sun, {.radius = 35, .lip = 6}).raycastTarget = false;
    auto& levelText = kit::Figure(kit::Fill(level, "words", 6), "", {.size = kit::type::Small, .on = kit::On::Colour});
    // The clamp keeps the index inside the island table when the chapter number runs past it: with
    // ten islands, chapter index 10 shows the picture of index 9, and -1 that of index 0.
    const int32_t chapter =
        std::clamp(data::GameInstance::Instance().CurrentChapter(), 0, static_cast<int32_t>(std::size(kIslands)) - 1);
    image.SetSprite(kIslands[static_cast<size_t>(chapter)].art);
    view.mapTitle = kit::Figure(title, "", {.size = kit::type::Heading});
    view.mapLevel = levelText;
    entry.OnClick.Add(&view, &HomeView::OnMapClick);
  }

  Node& levelCanvas = kit::Fill(node, "LevelEntry");
  levelCanvas.sortOrder = 1;
  view.LevelParentCanvas = levelCanvas;
  Node& start = kit::Place(levelCanvas, "start", {0.5f, 0}, {640, kPlayHeight}, {0, kPlayBottom});
  // This node and the two side columns are handed to the view as holders. Their contents come from
  // templates that RegisterHomeViews registers under "General/", in an old and a new look.
  view.mStartButtonParent = start;
  // The time-limit removal beside the start button: an advert, and the next level plays untimed. It shows itself
  // once the player has come far enough.
  Node& unlimited = kit::Place(levelCanvas, "unlimited_entry", {1, 0}, {130, 130}, {-40, kBarHeight + 240});
  auto& unlimitedButton = unlimited.Add<dialogs::UnlimitedButton>();
  unlimitedButton.inGame = false;
  dialogs::views::BuildUnlimitedEntry(unlimited, unlimitedButton);
  view.mLeftButtonParent = kit::Place(node, "left", {0, 0.5f}, {200, 760}, {0, 200});
  view.mRightButtonParent = kit::Place(node, "right", {1, 0.5f}, {200, 760}, {0, 200});
  view.mLeftButtonParent->pivot = {0, 0.5f};
  view.mRightButtonParent->pivot = {1, 0.5f};

  // The event entry under the offer on the right.
  Node& eventSlot = kit::Place(*view.mRightButtonParent, "event", {0.5f, 0}, {170, 180}, {-6, 160});
  engine::Button& event = kit::IconButton(eventSlot, "🎪", kit::Sun, newLook ? Vec2{136, 136} : Vec2{140, 128});
  // The button hangs from the slot's top edge. Of the slot's 180 units, a button 128 high leaves
  // 52 for the caption, and the new look's 136 leaves 44.
  event.GetNode().anchorMin = event.GetNode().anchorMax = {0.5f, 1};
  event.GetNode().pivot = {0.5f, 1};
  view.HomeActivityButton = &sidemodes::views::DressHomeActivityButton(eventSlot, event);
  // Its caption is the event's name over its level, each on a line of its own.
  if (engine::Label* words = view.HomeActivityButton->EntranceText.Alive()) {
    HangCaption(words->GetNode(), event.GetNode(), 2);
    // The daily entry below uses the same group name, so both captions are kept at one text size;
    // a different name here would let them drift apart.
    kit::ShareSize(eventSlot, *words, "side caption");
  }

  // The daily puzzle entry under the event's; it shows itself once the daily puzzle is on.
  Node& dailySlot = kit::Place(*view.mRightButtonParent, "daily", {0.5f, 0}, {170, 180}, {-6, -76});
  engine::Button& daily = kit::IconButton(dailySlot, "🪴", kit::Leaf, newLook ? Vec2{136, 136} : Vec2{140, 128});
  daily.GetNode().anchorMin = daily.GetNode().anchorMax = {0.5f, 1};
  daily.GetNode().pivot = {0.5f, 1};
  auto& dailyEntry = dailySlot.Add<sidemodes::HomeDailyPuzzleButton>();
  dailyEntry.button = daily;
  auto& dailyWords = kit::TextChild(daily.GetNode(), "Daily", {.size = kit::type::Small, .on = kit::On::Colour},
                                    {kSideCaptionWidth, 44});
  HangCaption(dailyWords.GetNode(), daily.GetNode());
  kit::ShareSize(dailySlot, dailyWords, "side caption");
  dailyEntry.text = dailyWords;
  dailyEntry.remindIcon = kit::Badge(daily.GetNode());

  Node& guide = kit::Fill(node, "MapGuide");
  // The mask at 7 dims the map entry at 4 and the bar at 5. The hand is a child of the map entry
  // but has order 9 of its own, so it stays bright over the mask.
  guide.sortOrder = 7;
  auto& dim = guide.Add<engine::Image>();
  dim.color = kit::Backdrop;
  guide.SetActive(false);
  view.mapGuideMask = guide;
  Node& hand = kit::Place(mapCanvas, "hand", {0.5f, 0.5f}, {150, 150}, {150, -40});
  kit::Figure(hand, "👆", {.size = 120, .on = kit::On::Dark}).outline = 0;
  hand.sortOrder = 9;
  hand.SetActive(false);
  view.mapGuideHand = hand;
  return view;
}

ThemeView& BuildThemeView(Node& content) {
  auto& view = View<ThemeView>(content, "ThemeView", 4, false);
  Node& node = view.GetNode();
  view.mTopParent = kit::Fill(node, "toggle");
  // Builds one scrolling grid and returns both the area, which is what gets shown or hidden, and
  // the grid, which receives the buttons. Three theme cells of 300 with two gaps of 28 take 956 of
  // the 1040 units, and two tile cells of 400 take 828.
  auto list = [&node](std::string name, engine::Vec2 cell, int columns) -> std::pair<Node*, Node*> {
    Node& area = kit::Fill(node, name);
    area.anchorMin = {0, 0};
    area.anchorMax = {1, 1};
    area.pivot = {0.5f, 1};
    // The area hangs from its top edge, 240 below the view's top. The same 240 is part of the
    // height taken off, so what remains free at the bottom is kBarHeight + 20, and the last row
    // can scroll clear of the bottom bar.
    area.size = {-40, -(240 + kBarHeight + 20)};
    area.position = {0, -240};
    auto& scroll = area.Add<engine::ScrollView>();
    area.Add<engine::RectMask>();
    Node& grid = kit::Place(area, "grid", {0.5f, 1}, {1040, 1400});
    grid.pivot = {0.5f, 1};
    auto& layout = grid.Add<engine::GridLayout>();
    layout.cellSize = cell;
    layout.spacing = {28, 28};
    layout.columns = columns;
    layout.padding.top = 20;
    grid.Add<kit::ReadingOrder>();
    grid.Add<engine::ContentSizeFitter>();
    scroll.content = grid;
    return {&area, &grid};
  };
  auto [themes, themeGrid] = list("Themes", {300, 420}, 3);
  view.ThemeObject = themes;
  view.ThemeScrollTransform = themes;
  view.ThemeComponent.ThemeButtonParent = themeGrid;
  auto [tiles, tileGrid] = list("Tiles", {400, 370}, 2);
  view.TilesObject = tiles;
  view.TilesScrollTransform = tiles;
  view.TilesComponent.TilesButtonParent = tileGrid;
  // Both lists cover the same area, so only one may be active at a time; the view opens on the
  // themes.
  tiles->SetActive(false);
  return view;
}

}  // namespace

// Builds the announcement once and leaves it inactive with order 30, over the other layers of this
// canvas. Using the theme, thanking and closing are three separate handlers on the panel.
NewThemesPanel& BuildNewThemesPanel(Node& canvas) {
  Node& root = kit::Fill(canvas, "NewThemesPanel");
  root.sortOrder = 30;
  auto& panel = root.Add<NewThemesPanel>();
  // Showing the panel takes two steps: activating the root, which is switched off at the end, and
  // the "enter" trigger. Activation alone leaves it at alpha 0.
  panel.Animator = Fader(root, "enter", "exit", 0.3f);
  auto& dim = root.Add<engine::Image>();
  dim.color = kit::Backdrop;
  Node& card = kit::Place(root, "card", {0.5f, 0.5f}, {880, 1180});
  kit::Card(card);
  Node& ribbon = kit::Place(card, "ribbon", {0.5f, 1}, {700, 130}, {0, 50});
  kit::Slab(ribbon, kit::Coral, {.radius = 40, .lip = 12}).raycastTarget = false;
  kit::SlabWords(ribbon, "words", "New Themes");
  Node& frame = kit::Place(card, "picture", {0.5f, 1}, {420, 700}, {0, -120});
  frame.pivot = {0.5f, 1};
  kit::Inset(frame);
  Node& glow = kit::Glow(frame, 640, true);
  // As the first sibling the glow is drawn beneath the frame's other children and does not wash
  // out the picture.
  glow.SetSiblingIndex(0);
  auto& picture = kit::Fill(frame, "art", 10).Add<engine::Image>();
  picture.raycastTarget = false;
  panel.backgroundImage.targetImage = picture;
  // One entry is added for each theme, even when its sprite name comes back empty, so that
  // position i in the list remains theme i.
  for (int32_t i = 0; i < data::GameInstance::TotalTheme; ++i)
    panel.backgroundImage.sourceSprites.push_back(LoadThemeSprite(ThemeSmallAddress(i)));
  engine::Button& use = kit::Button(card, "Use", kit::Leaf, {.size = {520, 150}});
  use.GetNode().anchorMin = use.GetNode().anchorMax = {0.5f, 0};
  use.GetNode().position = {0, 200};
  use.OnClick.Add(&panel, &NewThemesPanel::OnUse);
  engine::Button& thanks = kit::TextButton(card, "Thanks");
  thanks.GetNode().anchorMin = thanks.GetNode().anchorMax = {0.5f, 0};
  thanks.GetNode().position = {0, 80};
  thanks.OnClick.Add(&panel, &NewThemesPanel::OnThanks);
  kit::CloseButton(card).OnClick.Add(&panel, &NewThemesPanel::OnClose);
  root.SetActive(false);
  return panel;
}

void BuildShopView(Node& root, bool newLook) {
  // The node comes from the template system and not from kit::Fill, so it is stretched over its
  // parent here. This is done before MakeView, which then only moves it sideways out of sight.
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  auto& view = MakeView<shop::ShopView>(root, 0, false);
  Heading(root, "Shop");
  shop::views::BuildShopViewContent(root, view, newLook);
}

// The order of the steps matters: the controller exists before the builders that hook their
// buttons to it, and the home view exists before the map that is stored in it.
void BuildHomeScene(bool worldTrip) {
  const bool newLook = experiments::Exp35Manager::Instance().IsExpB();
  Node& canvas = kit::CanvasRoot("Canvas", 0);
  auto& home = canvas.Add<HomeController>();
  home.CanvasAdaptation.Scaler = canvas.Get<engine::Canvas>();
  Backdrop(home);
  home.dialogParent = PanelCanvas();
  home.popupParent = PopupCanvas();
  // The shop, the free coins, the wheel and the daily bonus ask for rewarded advertisements here: they wait, and
  // fail, in the advertisement window.
  dialogs::views::AddAdLoadWindow(kit::CanvasRoot("AdLoadCanvas", kAdLoadCanvasOrder));

  // Only the swiping views go under this node. The map, the top bar, the safe area and the
  // announcement are its siblings on the canvas, so they stay in place when the views slide.
  Node& content = kit::Fill(canvas, "Content");
  home.mContent = content;
  home.homeView = BuildHomeView(content, home, worldTrip, newLook);
  auto& events = View<sidemodes::EventView>(content, "EventView", 1, false);
  Heading(events.GetNode(), "Events");
  sidemodes::views::BuildEventView(events);
  home.eventView = events;
  // The milestone screen that the tab builds carries its own title, with the ribbon ends that come down beside it.
  auto& milestones = View<progression::MileStoneViewContainer>(content, "MileStoneView", 3, false);
  home.mileStoneView = milestones;
  home.themeView = BuildThemeView(content);
  // This needs homeView to be set already. The map belongs to the home view by reference but is
  // parented to the canvas, so it neither slides with the view nor is cut off by it.
  home.homeView->map = BuildMap(canvas);
  home.homeTop = BuildTop(canvas, home);
  Node& safe = kit::Fill(canvas, "SafeArea");
  // Order 5 lies between the home view's entries at 4 and the map at 6: the bar covers the entries
  // and is itself covered by the open map.
  safe.sortOrder = 5;
  home.mSafeArear = safe;
  home.newThemesPanel = BuildNewThemesPanel(canvas);

  // The developer panels of the home view and the chapter map; outside debug mode they remove themselves.
  auto& assets = engine::Assets::Instance();
  // Has is asked first because the panel may not be registered; the scene is then built without
  // it.
  if (assets.Has(debug::kHomeDebugViewAddress))
    assets.Instantiate(debug::kHomeDebugViewAddress, &home.homeView->GetNode());
  if (assets.Has(debug::kDebugMapAddress)) assets.Instantiate(debug::kDebugMapAddress, &home.homeView->map->GetNode());

  // The curtain comes last, when the whole scene stands behind it.
  assets.Instantiate(kCurtainOpen);
}

}  // namespace shell::views

namespace shell::views {

// Nothing is built here; the calls only store builders under names. They have to run before a home
// scene is loaded or one of these addresses is instantiated.
void RegisterHomeViews() {
  auto& assets = engine::Assets::Instance();
  auto& scenes = engine::Scenes::Instance();
  using Scene = SceneController::Scene;
  scenes.Register(std::string(SceneController::SceneName(Scene::Home)), [](engine::Scene&) { BuildHomeScene(false); });
  scenes.Register(std::string(SceneController::SceneName(Scene::WorldTripHome)),
                  [](engine::Scene&) { BuildHomeScene(true); });
  ThemeFactory::Register();
  // Each of these parts exists in two looks under one address, the second with "B" added: the shop
  // is "Shop/Shop" and "Shop/ShopB". The lambdas copy b, because they run long after the loop
  // variable is gone.
  for (bool b : {false, true}) {
    const std::string suffix = b ? "B" : "";
    assets.RegisterTemplate("Bottom/Bottom" + suffix, [b](Node& root) { BuildBottomBar(root, b); });
    assets.RegisterTemplate("General/startbutton" + suffix, [b](Node& root) { BuildStartButton(root, b); });
    // The flag after the root picks the side: true builds the left column and false the right one.
    assets.RegisterTemplate("General/Left" + suffix, [b](Node& root) { BuildSideColumn(root, true, b); });
    assets.RegisterTemplate("General/Right" + suffix, [b](Node& root) { BuildSideColumn(root, false, b); });
    assets.RegisterTemplate("Panel/GoldColumn" + suffix, [b](Node& root) { BuildGoldColumn(root, b); });
    assets.RegisterTemplate("Shop/Shop" + suffix, [b](Node& root) { BuildShopView(root, b); });
  }
  assets.RegisterTemplate("Theme/Button", BuildThemeButton);
  assets.RegisterTemplate("Tiles/TopTile", BuildTitleToggle);
  assets.RegisterTemplate("Map/LevelButton", BuildLevelButton);
  for (const char* kind : {"Time", "Rocket", "Bomb", "Bomb_B", "Countdown"}) {
    // Only "Time" changes its spelling, to "time"; "Bomb_B" and the others are passed on as they
    // are. The address keeps the original spelling in every case. The conversion to std::string
    // makes this a comparison of text and not of pointers.
    const std::string name = std::string(kind) == "Time" ? "time" : kind;
    assets.RegisterTemplate(std::string("Guide/") + kind, [name](Node& root) { BuildGenericGuide(root, name); });
  }
  assets.RegisterTemplate("Guide/Function", BuildFunctionGuide);
  assets.RegisterTemplate("Guide/SlideRocket", BuildSlideRocketGuide);
  // The shell's channels: the scene-change target of the home screens, the picture-set list refresh, scene ready.
  assets.RegisterData<IntEventChannelSO>("Channel/ChangeSceneChannelSO",
                                         [] { return std::make_unique<IntEventChannelSO>(); });
  // This channel has the same type as the scene-change one, so only the address keeps the two
  // apart. Each factory creates an object of its own and hands over its ownership.
  assets.RegisterData<IntEventChannelSO>("Channel/RefreshTileListChannelSO",
                                         [] { return std::make_unique<IntEventChannelSO>(); });
  assets.RegisterData<BoolEventChannelSO>("Channel/SceneReady", [] { return std::make_unique<BoolEventChannelSO>(); });
}

}  // namespace shell::views
