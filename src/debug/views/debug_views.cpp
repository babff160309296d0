// The debug panels' templates: plain developer slabs from the kit, texts as they are (not translated). The play
// scene's panel has a show button at the left edge, a grid of action buttons under it, an input box and the level
// form; the home's has a show button and a column of date buttons; the map's has two buttons.
#include <string>

#include "board/level_manager.h"
#include "board/tile_factory.h"
#include "debug/debug_button.h"
#include "debug/debug_controller.h"
#include "debug/debug_view.h"
#include "debug/home_debug_view.h"
#include "debug/views/views.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "kit/kit.h"

namespace debug {

namespace {

using engine::Node;
using engine::Vec2;

constexpr float kTextSize = 34;
constexpr int kSortOrder = 40;  // over the board, its bars and the home's views

// Shows a field's text, with a caret while it is being edited.
class FieldText : public engine::Component {
 public:
  engine::Ref<engine::TextField> field;
  engine::Ref<engine::Label> label;

 protected:
  void Update() override {
    auto* f = field.Alive();
    auto* l = label.Alive();
    if (f && l) l->SetText(f->Text() + (f->Focused() ? "|" : ""));
  }
};

engine::Label& Words(Node& node, const std::string& text, float size = kTextSize, kit::On on = kit::On::Colour) {
  auto& label = kit::Figure(node, text, {.size = size, .on = on});
  label.shrinkToFit = true;
  label.minSize = 16;
  label.raycastTarget = false;
  return label;
}

// A slab button whose text is its child "Text".
engine::Button& SlabButton(Node& node, const std::string& text, kit::Tone tone) {
  kit::Slab(node, tone, {.radius = 24, .lip = 8, .gloss = 0.3f});
  auto& button = node.Add<engine::Button>();
  Node& words = kit::Fill(node, "Text", 10);
  words.position = {0, 4};
  Words(words, text);
  return button;
}

engine::Button& PlacedButton(Node& parent, const std::string& text, kit::Tone tone, Vec2 anchor, Vec2 size,
                             Vec2 offset) {
  return SlabButton(kit::Place(parent, text, anchor, size, offset), text, tone);
}

// A translucent dark backing for a group of buttons (takes no taps).
void Backing(Node& node) {
  auto& shape = kit::Inset(node, kit::NightBlue.WithAlpha(0.55f));
  shape.raycastTarget = false;
}

engine::TextField& Field(Node& node) {
  kit::Slab(node, kit::Paper, {.radius = 20, .lip = 6, .gloss = 0, .shadow = false});
  auto& field = node.Add<engine::TextField>();
  field.characterLimit = 9;
  auto& text = node.Add<FieldText>();
  text.field = field;
  text.label = Words(kit::Fill(node, "value", 12), "", kTextSize, kit::On::Cream);
  return field;
}

// A choice list: the chosen option's text and an arrow; the open list covers `layerRoot`.
engine::Dropdown& Choice(Node& node, Node& layerRoot, std::vector<std::string> options, int columns) {
  kit::Slab(node, kit::Paper, {.radius = 20, .lip = 6, .gloss = 0, .shadow = false});
  auto& dropdown = node.Add<engine::Dropdown>();
  dropdown.options = std::move(options);
  Node& value = kit::Fill(node, "value", 12);
  value.size.x -= 60;
  value.position.x = -30;
  auto& chosen = Words(value, dropdown.options.empty() ? "" : dropdown.options.front(), kTextSize, kit::On::Cream);
  Words(kit::Place(node, "arrow", {1, 0.5f}, {50, 50}, {-14, 0}), "▼", 30, kit::On::Cream);
  dropdown.OnValueChanged.Add(&dropdown, [&dropdown, &chosen](int i) {
    if (i >= 0 && i < int(dropdown.options.size())) chosen.SetText(dropdown.options[size_t(i)]);
  });
  engine::Ref<Node> root(layerRoot);
  dropdown.openLayer = [root](engine::Dropdown& self) -> Node& {
    Node& layer = kit::Fill(root ? *root.Get() : self.GetNode(), "ChoiceList");
    layer.sortOrder = kSortOrder + 2;  // over the form
    auto& shade = layer.Add<engine::Image>();
    shade.color = kit::Backdrop;
    layer.Add<engine::Button>().OnClick.Add(&self, [&self] { self.Hide(); });
    return layer;
  };
  dropdown.buildList = [columns](engine::Dropdown& self, Node& layer) {
    const int n = int(self.options.size());
    const int rows = (n + columns - 1) / columns;
    const Vec2 cell{columns > 3 ? 170.f : 240.f, 100};
    const float width = cell.x * float(columns) + 12 * float(columns - 1) + 60;
    Node& card = kit::Place(layer, "card", {0.5f, 0.5f}, {width, (cell.y + 12) * float(rows) + 48});
    kit::Card(card);
    Node& grid = kit::Fill(card, "options", 24);
    auto& layout = grid.Add<engine::GridLayout>();
    layout.columns = columns;
    layout.cellSize = cell;
    layout.spacing = {12, 12};
    for (int i = 0; i < n; ++i) {
      Node& option = grid.AddChild(self.options[size_t(i)]);
      SlabButton(option, self.options[size_t(i)], i == self.Value() ? kit::Leaf : kit::Teal)
          .OnClick.Add(&self, [&self, i] { self.Choose(i); });
    }
  };
  return dropdown;
}

// A shade over the whole screen (it takes the taps that miss the card) with a cream card in its middle.
Node& ShadedLayer(Node& root, const std::string& name) {
  Node& layer = kit::Fill(root, name);
  layer.sortOrder = kSortOrder + 1;
  layer.Add<engine::Image>().color = kit::Backdrop;
  return layer;
}
Node& CentreCard(Node& layer, Vec2 size) {
  Node& card = kit::Place(layer, "card", {0.5f, 0.5f}, size, {0, 60});
  kit::Card(card);
  return card;
}

void BuildInputPanel(Node& root, DebugView& view) {
  Node& layer = ShadedLayer(root, "InputPanel");
  Node& card = CentreCard(layer, {780, 470});
  auto& panel = layer.Add<DebugInputPanel>();
  view.debugInputPanel = panel;
  panel._description =
      Words(kit::Place(card, "description", {0.5f, 1}, {680, 90}, {0, -40}), "", kTextSize, kit::On::Cream);
  panel._inputField = Field(kit::Place(card, "field", {0.5f, 1}, {620, 110}, {0, -150}));
  panel._okButton = PlacedButton(card, "OK", kit::Leaf, {0.5f, 0}, {280, 120}, {-160, 40});
  panel._closeButton = PlacedButton(card, "Close", kit::Coral, {0.5f, 0}, {280, 120}, {160, 40});
  layer.SetActive(false);
}

std::vector<std::string> MoveWayNames() {
  std::vector<std::string> names;
  for (int32_t way : board::LevelManager::AllMoveWay) names.push_back("Move " + std::to_string(way));
  return names;
}

// One entry a picture set, indexed by set id.
std::vector<std::string> StyleNames() {
  std::vector<std::string> names;
  int32_t count = 0;
  auto& assets = engine::Assets::Instance();
  if (assets.Has(board::TileCatalogue::kAddress))
    if (const auto* catalogue = assets.Load<board::TileCatalogue>(board::TileCatalogue::kAddress))
      for (const auto& row : catalogue->TileBase) count = std::max(count, row.ID + 1);
  for (int32_t id = 0; id < std::max(count, 1); ++id) names.push_back("Set " + std::to_string(id));
  return names;
}

void BuildLevelForm(Node& root, DebugView& view) {
  Node& layer = ShadedLayer(root, "LevelForm");
  Node& card = CentreCard(layer, {860, 1240});
  view.debugLevelPanel = layer;
  Words(kit::Place(card, "title", {0.5f, 1}, {700, 90}, {0, -30}), "Debug Level", 48, kit::On::Cream);
  const char* captions[] = {"Columns", "Rows", "Time", "Rockets", "Bombs"};
  float y = -140;
  for (size_t i = 0; i < view.debugLevelInput.size(); ++i, y -= 130) {
    Words(kit::Place(card, std::string(captions[i]) + " caption", {0, 1}, {300, 110}, {50, y}), captions[i], kTextSize,
          kit::On::Cream)
        .align = engine::HAlign::Left;
    view.debugLevelInput[i] = Field(kit::Place(card, captions[i], {1, 1}, {420, 110}, {-50, y}));
  }
  Words(kit::Place(card, "Move caption", {0, 1}, {300, 110}, {50, y}), "Move way", kTextSize, kit::On::Cream).align =
      engine::HAlign::Left;
  view.debugLevelMoveWay = Choice(kit::Place(card, "MoveWay", {1, 1}, {420, 110}, {-50, y}), root, MoveWayNames(), 3);
  y -= 130;
  Words(kit::Place(card, "Style caption", {0, 1}, {300, 110}, {50, y}), "Picture set", kTextSize, kit::On::Cream)
      .align = engine::HAlign::Left;
  view.debugLevelStyle = Choice(kit::Place(card, "Style", {1, 1}, {420, 110}, {-50, y}), root, StyleNames(), 5);
  view.debugLevelDecisionButton = PlacedButton(card, "Apply", kit::Leaf, {0.5f, 0}, {320, 130}, {-180, 50});
  PlacedButton(card, "Cancel", kit::Coral, {0.5f, 0}, {320, 130}, {180, 50})
      .OnClick.Add(&view, &DebugView::ToggleLevelForm);
  layer.SetActive(false);
}

void BuildDebugView(Node& root) {
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  root.sortOrder = kSortOrder;
  auto& view = root.Add<DebugView>();
  view.buttonTemplate = std::string(kDebugButtonAddress);
  // In the top bar, between the pause button and the title; the grid opens below it, over the board.
  view.showButton = PlacedButton(root, "Debug", kit::Coral, {0, 1}, {150, 90}, {175, -28});

  Node& column = kit::Place(root, "Buttons", {0, 1}, {520, 540}, {16, -200});
  Backing(column);
  auto& grid = column.Add<engine::GridLayout>();
  grid.columns = 3;
  grid.cellSize = {156, 118};
  grid.spacing = {12, 12};
  grid.padding = {14, 14, 14, 14};
  grid.align = engine::Align::Start;
  view.buttonsParent = column;
  view.debugLevelButton = SlabButton(column.AddChild("Level"), "Level", kit::Sun);
  column.SetActive(false);

  BuildLevelForm(root, view);
  BuildInputPanel(root, view);
}

void BuildDebugButton(Node& root) {
  root.size = {156, 118};
  SlabButton(root, "", kit::Teal);
  root.Add<DebugButton>();
}

void BuildHomeDebugView(Node& root) {
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 1};
  root.size = {0, 0};
  root.sortOrder = 5;  // over the home view's entries (4), under the chapter map (6)
  auto& view = root.Add<HomeDebugView>();
  // At the right edge between the side buttons and the play button; the column opens upwards from it.
  view.showButton = PlacedButton(root, "Debug", kit::Coral, {1, 0.5f}, {150, 110}, {-16, -190});
  Node& column = kit::Place(root, "DateButtons", {1, 0.5f}, {330, 5 * 118 + 4 * 12 + 28}, {-16, -120});
  column.pivot = {1, 0};
  Backing(column);
  auto& layout = column.Add<engine::ColumnLayout>();
  layout.spacing = 12;
  layout.padding = {14, 14, 14, 14};
  layout.stretchCross = true;
  const struct {
    const char* text;
    engine::Ref<engine::Button> HomeDebugView::* button;
  } rows[] = {{"Next Day", &HomeDebugView::nextDay},
              {"Last Day", &HomeDebugView::lastDay},
              {"Next Month", &HomeDebugView::nextMonth},
              {"Last Month", &HomeDebugView::lastMonth},
              {"Add Progress", &HomeDebugView::addProgress}};
  for (const auto& row : rows) {
    Node& node = column.AddChild(row.text);
    node.size = {302, 118};
    view.*row.button = SlabButton(node, row.text, kit::Teal);
  }
  view.panelTransform = column;
  column.SetActive(false);
}

void BuildDebugMap(Node& root) {
  // At the map's lower left corner, over the sea that scrolls by.
  root.anchorMin = root.anchorMax = root.pivot = {0, 0};
  root.size = {360, 150};
  root.position = {16, 40};
  root.sortOrder = kSortOrder;
  Backing(root);
  auto& map = root.Add<DebugMap>();
  const struct {
    const char* text;
    float x;
    engine::Ref<DebugButton> DebugMap::* button;
  } rows[] = {{"Auto", 14, &DebugMap::autoButton}, {"GoTo", 186, &DebugMap::ignoreButton}};
  for (const auto& row : rows) {
    Node& node = kit::Place(root, row.text, {0, 0.5f}, {160, 118}, {row.x, 0});
    SlabButton(node, row.text, kit::Teal);
    map.*row.button = node.Add<DebugButton>();
  }
}

}  // namespace

void RegisterViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(kDebugViewAddress), BuildDebugView);
  assets.RegisterTemplate(std::string(kDebugButtonAddress), BuildDebugButton);
  assets.RegisterTemplate(std::string(kHomeDebugViewAddress), BuildHomeDebugView);
  assets.RegisterTemplate(std::string(kDebugMapAddress), BuildDebugMap);
}

}  // namespace debug
