// Templates of the picture-set screen, built from kit: a cream card a set with its name, four previews, its
// switch and, while locked, what wins it (a level, stars or a coin price); the tab that lists them in a grid.
#include "board/tiles/views/tiles_views.h"

#include "data/localisation.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "kit/kit.h"
#include "shell/event_channels.h"

namespace board {
namespace {

using engine::Node;

constexpr engine::Vec2 kButtonSize{390, 370};  // two a row fill the list's 804 units with their gap
constexpr int kPreviews = 4;

void BuildTilesButton(Node& root) {
  root.size = kButtonSize;
  auto& button = root.Add<TilesButton>();
  kit::Card(root);
  // From the top: the name (the lock sits in the corner beside it), the previews, then the switch or what wins
  // the set. Places are edges: a node anchored at the bottom stands on its offset.
  // Its box reaches down to the previews and holds two lines at the name's size: the names of one grid share one
  // size (kit::OneSize), so one long name on one small line ("Bakkerij en ontbijt") would take all the others down.
  auto& name =
      kit::TextChild(root, "", {.size = kit::type::Body, .on = kit::On::Cream}, {250, 116}, {0.5f, 1}, {0, -14});
  // A long name takes the two lines its box has before it shrinks far: the grid's other names would follow it down.
  name.wrapBelow = 0.9f;
  kit::ShareSize(root, name, "name");
  button.NameText = name;
  Node& previews = kit::Place(root, "Previews", {0.5f, 0.5f}, {350, 96}, {0, 4});
  kit::Inset(previews);
  for (int k = 0; k < kPreviews; ++k) {
    Node& cell = kit::Place(previews, "Preview" + std::to_string(k), {0.125f + 0.25f * k, 0.5f}, {84, 84});
    cell.pivot = {0.5f, 0.5f};  // centred on its quarter, so the four stand evenly
    button.TileImages.emplace_back(&kit::Figure(cell, "", {.size = 64}));
  }
  // The veil dims the previews of a set that is switched off or still locked.
  Node& veil = kit::Fill(previews, "Veil");
  kit::Inset(veil, engine::Color::Hex(0x4A3B36, 0.45f));
  button.LockMaskImage = &veil;

  // The switch: a teal slab for an owned set; its label says which way it stands.
  Node& track = kit::Place(root, "Switch", {0.5f, 0}, {220, 96}, {0, 26});
  kit::Slab(track, kit::Teal);
  auto& toggle = track.Add<engine::Toggle>();
  // In capitals, as "ON" and "OFF" are; off at first, as the toggle starts, so that the first value it is given
  // shows.
  const auto word = [](bool on) { return data::MultilingualExtension::ToMultilingualUpper(on ? "On" : "Off"); };
  auto& state = kit::Figure(kit::Fill(track, "State"), word(false), {.size = kit::type::Body, .on = kit::On::Colour});
  toggle.OnValueShown.Add(&toggle, [label = engine::Ref<engine::Label>(&state), word](bool on) {
    if (label) label->SetText(word(on));
  });
  button.Toggle = &toggle;
  button.OnOffImage = &track;

  // The lock in the corner and what wins the set.
  Node& lock = kit::Place(root, "Lock", {1, 1}, {56, 56}, {-10, -12});
  kit::Figure(lock, "🔒", {.size = 40});
  button.LockImage = &lock;
  Node& level = kit::Place(root, "LevelLock", {0.5f, 0}, {260, 96}, {0, 26});
  kit::Slab(level, kit::Slate);
  button.UnlockText = &kit::Figure(level, "Lv", {.size = kit::type::Body, .on = kit::On::Colour});
  button.UnlockTextPannelObject = &level;
  Node& stars = kit::Place(root, "StarLock", {0.5f, 0}, {260, 96}, {0, 26});
  kit::Slab(stars, kit::Sun);
  button.UnlockStarText = &kit::Figure(stars, "", {.size = kit::type::Body, .on = kit::On::Colour});
  button.UnlockMSPannelObject = &stars;
  // The price is a figure that the coin-locked state writes: a translated word would be put back over it.
  auto& buy = kit::Button(root, "", kit::Sky, {.size = {260, 110}, .icon = "ui/coin"});
  buy.GetNode().SetName("Price");
  // The coin beside the price: the coin-locked state gives it the new look's picture in that look.
  if (Node* coin = buy.GetNode().FindDeep("icon")) button.GoldImage = coin->Get<engine::Image>();
  buy.GetNode().anchorMin = buy.GetNode().anchorMax = {0.5f, 0};
  buy.GetNode().position = {0, 74};
  buy.OnClick.Add(&button, &TilesButton::ClickBuyButton);
  button.NeedBuyButton = &buy;
  if (Node* words = buy.GetNode().FindDeep("label")) button.PriceText = words->Get<engine::Label>();
  button._stateMachine = &root.Add<TileButtonStateMachine>();
  auto& assets = engine::Assets::Instance();
  if (assets.Has(TilesButton::kRefreshChannel))
    button.RefreshChannel = assets.Load<shell::IntEventChannelSO>(TilesButton::kRefreshChannel);
}

void BuildTilesList(Node& root) {
  auto& tab = root.Add<TilesTab>();
  auto card = kit::Dialog(root, tab, {.title = "Picture sets", .width = 900});
  Node& viewport = card.Row(1380, "Viewport");
  viewport.Add<engine::RectMask>();  // the cards scroll under the card's edge
  auto& scroll = viewport.Add<engine::ScrollView>();
  Node& content = kit::Place(viewport, "Content", {0.5f, 1}, {800, 1380});
  content.pivot = {0.5f, 1};
  auto& grid = content.Add<engine::GridLayout>();
  grid.cellSize = kButtonSize;
  grid.spacing = {20, 24};
  grid.columns = 2;
  content.Add<kit::ReadingOrder>();
  content.Add<engine::ContentSizeFitter>();
  scroll.content = &content;
  tab.list.TilesButtonParent = &content;
  tab.list.factory = &tab.factory;
}

}  // namespace

void TilesTab::OnStart() { list.UpdateTilesButton(); }

void RegisterTileViews() {
  auto& assets = engine::Assets::Instance();
  if (!assets.Has(TilesButton::kRefreshChannel))
    assets.RegisterData<shell::IntEventChannelSO>(std::string(TilesButton::kRefreshChannel),
                                                  [] { return std::make_unique<shell::IntEventChannelSO>(); });
  assets.RegisterTemplate(std::string(TilesComponent::kButtonTemplate), BuildTilesButton);
  assets.RegisterTemplate("Tiles/List", BuildTilesList);
}

}  // namespace board
