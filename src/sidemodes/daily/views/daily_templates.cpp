// The daily puzzle's templates: the plant, the calendar cell, the daily screen, the plant reward, the help dialog
// and the handbook with its pages, cards and dots. RegisterDailyViews registers them by address.
#include <string>

#include "engine/render/shape.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/shape_graphic.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "shell/panel_type.h"
#include "sidemodes/daily/daily_views.h"
#include "sidemodes/daily/views/views.h"

namespace sidemodes {

namespace {

using engine::Node;
using engine::Vec2;

void Stretch(Node& node) {
  node.anchorMin = {0, 0};
  node.anchorMax = {1, 1};
  node.size = {0, 0};
  node.position = {0, 0};
}

engine::Image& FittedImage(Node& parent, std::string name, std::string_view address) {
  auto& image = kit::Fill(parent, std::move(name)).Add<engine::Image>();
  image.preserveAspect = true;
  image.raycastTarget = false;
  if (!address.empty()) image.SetSprite(std::string(address));
  return image;
}

// A surface that takes drags without showing: what a paging view's viewport needs to be hit.
void DragSurface(Node& node) {
  auto& shape = node.Add<engine::ShapeGraphic>();
  shape.style.face = kit::White.WithAlpha(0.01f);
  shape.style.shadowColor = {0, 0, 0, 0};
}

void BuildPlantItem(Node& root) {
  root.size = {240, 300};
  auto& view = root.Add<PlantItemView>();
  view.ViewRect = root;
  view.flowerpot = FittedImage(root, "flowerpot", "sidemodes/plant_empty");
  view.flower = FittedImage(root, "flower", "");
}

void BuildCalendarItem(Node& root) {
  root.size = {128, 70};
  auto& cell = root.Add<CalendarItemView>();
  Node& complete = kit::Place(root, "Complete", {0.5f, 0.5f}, {66, 66});
  auto& won = complete.Add<engine::ShapeGraphic>();
  won.style.face = kit::Leaf.face;
  won.style.radius = 33;
  won.style.lipColor = kit::Leaf.lip;
  won.style.lip = 5;
  won.style.shadowColor = {0, 0, 0, 0};
  won.raycastTarget = false;
  Node& current = kit::Place(root, "Current", {0.5f, 0.5f}, {72, 72});
  auto& ring = current.Add<engine::ShapeGraphic>();
  ring.style.face = {0, 0, 0, 0};
  ring.style.radius = 36;
  ring.style.outline = 7;
  ring.style.outlineColor = kit::Coral.face;
  ring.style.shadowColor = {0, 0, 0, 0};
  ring.raycastTarget = false;
  cell.Complete = complete;
  cell.Current = current;
  cell.Content = kit::Figure(kit::Fill(root, "Content"), "", {.size = kit::type::Small});
}

void BuildProgressStage(Node& parent, DailyProgressView& bar, int index, float x) {
  Node& marker = kit::Place(parent, "Node" + std::to_string(index), {0, 0.5f}, {150, 200}, {x, 35});
  marker.pivot = {0.5f, 0.5f};  // its position is its centre, where the rider stops
  auto& stage = marker.Add<DailyProgressStage>();
  stage.viewRect = marker;
  Node& ring = kit::Place(marker, "ring", {0.5f, 1}, {124, 124});
  kit::Slab(ring, kit::Paper, {.radius = 62, .lip = 6}).raycastTarget = false;
  Node& star = kit::Place(ring, "star", {0.5f, 0.5f}, {190, 190});
  kit::Glow(star, 190, true);
  stage.starEffect = star;
  if (auto* plant = engine::Assets::Instance().Instantiate<PlantItemView>(kPlantItemAddress, &ring)) {
    plant->GetNode().size = {92, 115};
    stage.stage = plant;
  }
  Node& days = kit::Place(marker, "days", {0.5f, 0}, {180, 50}, {0, 20});
  stage.dateText = kit::Figure(days, "", {.size = kit::type::Small});
  (index == 1 ? bar.Node1 : index == 2 ? bar.Node2 : index == 3 ? bar.Node3 : bar.Node4) = stage;
}

void BuildProgress(Node& parent, DailyPuzzleView& screen) {
  Node& root = kit::Place(parent, "DailyProgress", {0.5f, 0.5f}, {940, 300}, {0, 150});
  // The plants and their track in reading order: the first day's plant where the player starts reading.
  root.Add<kit::ReadingOrder>();
  auto& bar = root.Add<DailyProgressView>();
  screen.DailyProgress = bar;
  // The track runs under the four markers, from the first to the last; the rider shows the days won.
  Node& track = kit::Place(root, "track", {0, 0.5f}, {720, 40}, {110, -88});
  bar.fillArea = kit::ProgressBar(track, kit::Leaf, {720, 40}, false).fill;
  const float xs[] = {110, 350, 590, 830};
  for (int i = 1; i <= 4; ++i) BuildProgressStage(root, bar, i, xs[i - 1]);
  Node& rider = kit::Place(root, "ProgressNode", {0, 0.5f}, {76, 76}, {110, -88});
  rider.pivot = {0.5f, 0.5f};
  kit::Slab(rider, kit::Sun, {.radius = 38, .lip = 6}).raycastTarget = false;
  bar.ProgressNode = rider;
  bar.ProgressNodeText =
      kit::Figure(kit::Fill(rider, "count", 8), "0", {.size = kit::type::Small, .on = kit::On::Colour});
}

void BuildCalendar(Node& parent, DailyPuzzleView& screen) {
  // No wider than a dialog, so that a tall screen shows its rounded sides.
  Node& card = kit::Place(parent, "Calendar", {0.5f, 0.5f}, {940, 660}, {0, -310});
  kit::Card(card);
  auto& calendar = card.Add<CalendarView>();
  screen.Calendar = calendar;
  Node& header = kit::Place(card, "header", {0.5f, 1}, {560, 84}, {0, 0});
  kit::Slab(header, kit::Teal, {.radius = 30, .lip = 6}).raycastTarget = false;
  calendar.YearBarText =
      kit::Figure(kit::Fill(header, "YearBarText", 8), "", {.size = kit::type::Body, .on = kit::On::Colour});
  Node& grid = kit::Place(card, "grid", {0.5f, 1}, {900, 520}, {0, -104});
  grid.pivot = {0.5f, 1};
  auto& layout = grid.Add<engine::GridLayout>();
  layout.cellSize = {124, 70};
  layout.spacing = {4, 4};
  layout.columns = 7;
  calendar.Parent = grid;
}

void BuildDailyPuzzle(Node& root) {
  Stretch(root);
  auto& screen = root.Add<DailyPuzzleView>();
  screen.page = true;
  screen.canvasGroup = root.Add<engine::CanvasGroup>();
  screen.Rect = root;
  auto& sky = root.Add<engine::ShapeGraphic>();
  sky.style.face = engine::Color::Hex(0x9BD8F2);
  sky.style.faceBottom = engine::Color::Hex(0xE8F6E0);
  sky.style.radius = 0;
  sky.style.shadowColor = {0, 0, 0, 0};
  kit::Scenery(kit::Fill(root, "landscape"), "backgrounds/home");

  // The slab spans the room between the back and help buttons, and its words all of it but the rounded ends: a
  // long title ("Ежедневная головоломка") keeps a readable size, on two lines where one would be small, for which
  // the slab grows taller about the buttons' middle.
  // The buttons keep their size and their distance from the edges, so on a screen narrower in units than the
  // reference (a tall one) the slab is what gives way.
  constexpr float kButton = 130, kEdge = 100;
  Node& title = kit::Place(root, "title", {0.5f, 1}, {0, kButton}, {0, -110 - kButton / 2});
  title.anchorMin = {0, 1};
  title.anchorMax = {1, 1};
  title.pivot = {0.5f, 0.5f};
  title.size.x = -2 * (kEdge + kButton);
  kit::Slab(title, kit::Coral, {.radius = 34});
  kit::SlabWords(title, "text", "Daily Puzzle", {.ends = 40, .most = {0, 170}});
  screen.BackIcon =
      kit::IconButton(kit::Place(root, "back", {0, 1}, {kButton, kButton}, {kEdge, -110}), "⬅️", kit::Teal);
  screen.HelpIcon =
      kit::IconButton(kit::Place(root, "help", {1, 1}, {kButton, kButton}, {-kEdge, -110}), "❓", kit::Teal);

  // The month's plant on a round lawn, the kettle beside it while it grows, the handbook at the right.
  Node& stage = kit::Place(root, "plant", {0.5f, 0.5f}, {560, 420}, {0, 500});
  Node& lawn = kit::Place(stage, "lawn", {0.5f, 0}, {500, 110});
  auto& grass = lawn.Add<engine::ShapeGraphic>();
  grass.style.face = engine::Color::Hex(0x8ED46A);
  grass.style.radius = 60;
  grass.style.lipColor = kit::Leaf.lip;
  grass.style.lip = 10;
  grass.raycastTarget = false;
  kit::Glow(kit::Place(stage, "glow", {0.5f, 0.5f}, {440, 440}, {0, 30}), 440);
  if (auto* plant = engine::Assets::Instance().Instantiate<PlantItemView>(kPlantItemAddress, &stage)) {
    plant->GetNode().size = {300, 375};
    plant->GetNode().position = {0, 20};
    screen.MainPlantItem = plant;
  }
  Node& kettle = kit::Place(root, "Kettle", {0.5f, 0.5f}, {250, 210}, {-290, 580});
  kettle.rotation = -18;
  kit::Picture(kettle, "sidemodes/kettle").raycastTarget = false;
  screen.Kettle = kettle;
  Node& book = kit::Place(root, "handbook", {1, 0.5f}, {170, 190}, {-100, 480});
  auto& handbook = kit::IconButton(book, "📖", kit::Sun, {140, 140});
  handbook.GetNode().position = {0, 20};
  // Outlined, as under the home's side buttons: the label stands on the sky and its clouds. It hangs under the
  // button as their captions do, and a tap on it is the button's.
  kit::TextChild(handbook.GetNode(), "Handbook", {.size = kit::type::Small, .on = kit::On::Colour}, {200, 46},
                 {0.5f, 0}, {0, -45})
      .raycastTarget = true;
  screen.HandbookIcon = handbook;
  Node& dot = kit::Badge(handbook.GetNode());
  screen.HandbookRemind = dot;

  BuildProgress(root, screen);
  BuildCalendar(root, screen);

  Node& none = kit::Place(root, "NoPlantText", {0.5f, 0.5f}, {860, 300}, {0, 120});
  kit::Card(none);
  kit::Text(kit::Fill(none, "text", 40), "No plant this month", {.size = kit::type::Body, .wrap = true});
  screen.NoPlantText = none;

  Node& actions = kit::Place(root, "actions", {0.5f, 0}, {600, 170}, {0, 130});
  screen.PlayButton = kit::Button(actions, "Play", kit::Leaf, {.size = {560, 160}, .textSize = kit::type::Hero});
  auto& finished = kit::Button(actions, "Done for today", kit::Slate, {.size = {560, 160}});
  finished.GetNode().SetName("FinishedButton");
  screen.FinishedButton = finished;
  auto& back = kit::Button(actions, "Home", kit::Teal, {.size = {480, 150}});
  back.GetNode().SetName("BackButton");
  screen.BackButton = back;
}

void BuildPlantReward(Node& root) {
  Stretch(root);
  auto& panel = root.Add<PlantRewardPanel>();
  panel.canvasGroup = root.Add<engine::CanvasGroup>();
  Node& mask = kit::Fill(root, "Mask");
  auto& shade = mask.Add<engine::ShapeGraphic>();
  shade.style.face = kit::Ink.WithAlpha(0.86f);
  shade.style.radius = 0;
  shade.style.shadowColor = {0, 0, 0, 0};
  panel.Mask = mask;
  Node& ring = kit::Place(root, "LightingRing", {0.5f, 0.5f}, {760, 760}, {0, 160});
  kit::Glow(ring, 760, true);
  panel.LightingRing = ring;
  Node& ribbon = kit::Place(root, "ribbon", {0.5f, 0.5f}, {760, 130}, {0, 640});
  kit::Slab(ribbon, kit::Coral, {.radius = 34});
  // The ribbon widens for a long title, within the screen's width.
  kit::SlabWords(ribbon, "text", "Your plant grew!", {.most = {1000, 0}});
  Node& item = kit::Place(root, "ItemParent", {0.5f, 0.5f}, {440, 550}, {0, 160});
  panel.ItemParent = item;
  Node& note = kit::Place(root, "note", {0.5f, 0.5f}, {820, 100}, {0, -220});
  kit::Slab(note, {kit::NightBlue, kit::Ink}, {.radius = 50, .lip = 6}).raycastTarget = false;
  kit::Text(kit::Fill(note, "text", 12), "It is kept in your handbook.",
            {.size = kit::type::Body, .on = kit::On::Dark});
  auto& claim = kit::Button(kit::Place(root, "claim", {0.5f, 0.5f}, {560, 170}, {0, -440}), "Claim", kit::Leaf,
                            {.size = {520, 160}});
  claim.GetNode().SetActive(false);
  panel.ClaimButton = claim;
}

void BuildDailyHelp(Node& root) {
  auto& dialog = root.Add<DailyHelpDialog>();
  // The daily screen dims behind the card, which would otherwise stand on its calendar.
  auto& shade = root.Add<engine::ShapeGraphic>();
  shade.style.face = kit::Backdrop;
  shade.style.radius = 0;
  shade.style.shadowColor = {0, 0, 0, 0};
  auto card = kit::Dialog(root, dialog, {.title = "How to Play", .close = true});
  dialog.canvasGroup = card.group;
  dialog.Container = card.card;
  card.Text("Win a daily puzzle each day to grow this month's plant.", {.wrap = true}, 150);
  Node& row = card.Row(240, "stages");
  row.Add<kit::ReadingOrder>();  // the plant grows the way the player reads, as the month's milestones do
  const char* stages[] = {"sidemodes/plant_tulip_1", "sidemodes/plant_tulip_2", "sidemodes/plant_tulip_3",
                          "sidemodes/plant_tulip_4"};
  const char* days[] = {"1", "3", "10", "25"};
  for (int i = 0; i < 4; ++i) {
    Node& cell = kit::Place(row, "stage" + std::to_string(i), {0.5f, 0.5f}, {170, 240}, {float(i) * 190 - 285, 0});
    kit::Picture(kit::Place(cell, "plant", {0.5f, 1}, {150, 180}), stages[i]).raycastTarget = false;
    kit::Figure(kit::Place(cell, "days", {0.5f, 0}, {170, 50}, {0, 25}), days[i], {.size = kit::type::Body});
  }
  // Each paragraph has room for the lines that the longest translation needs (three for this one in German, two for
  // the last in Russian): shrunk to fewer, it would take the other paragraphs, which share its size, down with it.
  card.Text("It grows at 1, 3, 10 and 25 won days and goes into your handbook.", {.wrap = true}, 180);
  card.Text("A new plant comes every month.", {.wrap = true});
  card.Button("OK", kit::Leaf).OnClick.Add(&dialog, &DailyHelpDialog::OnClose);
  if (card.close) card.close->OnClick.Add(&dialog, &DailyHelpDialog::OnClose);
}

void BuildItemDot(Node& root) {
  root.size = {30, 30};
  auto& dot = root.Add<ItemDot>();
  Node& on = kit::Fill(root, "active");
  auto& lit = on.Add<engine::ShapeGraphic>();
  lit.style.face = kit::Coral.face;
  lit.style.radius = 15;
  lit.style.shadowColor = {0, 0, 0, 0};
  lit.raycastTarget = false;
  Node& off = kit::Fill(root, "inactive");
  auto& dim = off.Add<engine::ShapeGraphic>();
  dim.style.face = kit::CreamLip;
  dim.style.radius = 15;
  dim.style.shadowColor = {0, 0, 0, 0};
  dim.raycastTarget = false;
  dot.active = on;
  dot.inactive = off;
}

void BuildBookItem(Node& root) {
  root.size = {420, 540};
  kit::Slab(root, kit::Paper, {.radius = 36, .lip = 10});
  Node& viewport = kit::Place(root, "viewport", {0.5f, 0.5f}, {380, 330}, {0, 10});
  viewport.Add<engine::RectMask>();
  DragSurface(viewport);
  Node& content = kit::Place(viewport, "content", {0.5f, 0.5f}, {380, 330});
  auto& card = root.Add<BookItemView>();
  card.ViewportRect = viewport;
  card.ContentRect = content;
  card.DragType = DragType::ABSOLUTE;
  card.duration = 0.3f;
  Node& title = kit::Place(root, "title", {0.5f, 1}, {380, 70}, {0, -24});
  kit::Slab(title, kit::Leaf, {.radius = 26, .lip = 5}).raycastTarget = false;
  card.TitleText = kit::Figure(kit::Fill(title, "TitleText", 6), "", {.size = kit::type::Small, .on = kit::On::Colour});
  card.DateText =
      kit::Figure(kit::Place(root, "DateText", {0.5f, 0}, {380, 50}, {0, 76}), "", {.size = kit::type::Small});
  Node& dots = kit::Place(root, "dots", {0.5f, 0}, {200, 34}, {0, 34});
  auto& row = dots.Add<engine::RowLayout>();
  row.spacing = 12;
  row.mainAlign = engine::Align::Center;
  card.DotParent = dots;
}

void BuildBookPage(Node& root) {
  root.size = {900, 1100};
  auto& page = root.Add<BookPageView>();
  page.Rect = root;
  page.CanvasGroup = root.Add<engine::CanvasGroup>();
  const Vec2 at[] = {{-225, 280}, {225, 280}, {-225, -280}, {225, -280}};
  for (const Vec2& p : at) {
    if (auto* item = engine::Assets::Instance().Instantiate<BookItemView>(kBookItemAddress, &root)) {
      item->GetNode().position = p;
      page.BookItems.push_back(item);
    }
  }
  page.ItemCount = 4;
}

void BuildBook(Node& root) {
  Stretch(root);
  auto& shade = root.Add<engine::ShapeGraphic>();
  shade.style.face = kit::Backdrop;
  shade.style.radius = 0;
  shade.style.shadowColor = {0, 0, 0, 0};
  // As wide as a dialog: on a tall screen a wider card would leave the screen, and its close button with it.
  // Low enough that its ribbon keeps clear of the daily page's title, dimmed behind it.
  Node& card = kit::Place(root, "card", {0.5f, 0.5f}, {920, 1400}, {0, -80});
  kit::Card(card);
  Node& ribbon = kit::Place(card, "ribbon", {0.5f, 1}, {640, 130}, {0, 40});
  kit::Slab(ribbon, kit::Coral, {.radius = 34});
  kit::SlabWords(ribbon, "text", "Handbook");
  Node& viewport = kit::Place(card, "viewport", {0.5f, 0.5f}, {880, 1160}, {0, -40});
  viewport.Add<engine::RectMask>();
  DragSurface(viewport);
  Node& content = kit::Place(viewport, "content", {0.5f, 0.5f}, {880, 1160});
  auto& book = root.Add<BookView>();
  book.CanvasGroup = root.Add<engine::CanvasGroup>();
  book.ViewportRect = viewport;
  book.ContentRect = content;
  book.DragType = DragType::ABSOLUTE;
  book.duration = 0.35f;
  book.Left = kit::IconButton(kit::Place(root, "left", {0, 0.5f}, {120, 120}, {70, -20}), "◀️", kit::Teal, {110, 110});
  book.Right =
      kit::IconButton(kit::Place(root, "right", {1, 0.5f}, {120, 120}, {-70, -20}), "▶️", kit::Teal, {110, 110});
  book.Close = kit::CloseButton(kit::Place(card, "close", {1, 1}, {120, 120}, {-20, -20}));
  // An empty book shows the page it will fill: its four places, each an empty pot on a faded card, and the words
  // under them.
  Node& none = kit::Place(card, "NoCollect", {0.5f, 0.5f}, {880, 1160}, {0, -40});
  for (int i = 0; i < 4; ++i) {
    const Vec2 at{i % 2 ? 205.f : -205.f, i < 2 ? 290.f : -160.f};
    Node& place = kit::Place(none, "place" + std::to_string(i), {0.5f, 0.5f}, {370, 420}, at);
    place.Add<engine::CanvasGroup>().alpha = 0.6f;
    kit::Slab(place, kit::Paper, {.radius = 36, .lip = 10}).raycastTarget = false;
    kit::Picture(kit::Place(place, "pot", {0.5f, 0.5f}, {300, 375}, {0, 30}), "sidemodes/plant_empty").raycastTarget =
        false;
  }
  kit::TextChild(none, "No plants collected yet", {.size = kit::type::Body, .wrap = true}, {800, 140}, {0.5f, 0},
                 {0, 40});
  none.SetActive(false);
  book.NoCollect = none;
}

}  // namespace

void RegisterDailyViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(kPlantItemAddress), BuildPlantItem);
  assets.RegisterTemplate(std::string(kCalendarItemAddress), BuildCalendarItem);
  assets.RegisterTemplate(std::string(kItemDotAddress), BuildItemDot);
  assets.RegisterTemplate(std::string(kBookItemAddress), BuildBookItem);
  assets.RegisterTemplate(std::string(kBookPageAddress), BuildBookPage);
  assets.RegisterTemplate(std::string(kBookAddress), BuildBook);
  auto panel = [](shell::PanelType type) { return "Panel/" + std::string(shell::PanelTypeName(type)); };
  assets.RegisterTemplate(panel(shell::PanelType::DailyPuzzle), BuildDailyPuzzle);
  assets.RegisterTemplate(panel(shell::PanelType::PlantReward), BuildPlantReward);
  assets.RegisterTemplate(panel(shell::PanelType::DailyHelp), BuildDailyHelp);
}

}  // namespace sidemodes
