// The looks of the simulated networks' test ads: marked as simulated, in the game's slabs and type.
#include "mediation/networks/views/views.h"

#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "kit/kit.h"
#include "mediation/networks/simulated.h"

namespace mediation {

namespace views {

using engine::Node;

namespace {
// A slab button with its words on it.
engine::Button& WordButton(Node& parent, std::string name, std::string_view words, kit::Tone tone, engine::Vec2 anchor,
                           engine::Vec2 size, engine::Vec2 offset) {
  Node& node = kit::Place(parent, std::move(name), anchor, size, offset);
  kit::Slab(node, tone);
  auto& button = node.Add<engine::Button>();
  Node& words_ = kit::Fill(node, "label", 18);
  words_.position = {0, 6};
  kit::Text(words_, words, {.size = kit::type::Button, .on = kit::On::Colour});
  return button;
}
}  // namespace

void BuildBannerView(Node& root) {
  engine::BuildScope scope;
  root.Add<engine::Canvas>().sortOrder = 900;  // over the game's screens, under its pop-ups

  // The size and place are set when the banner is made for its load.
  auto& rect = kit::Place(root, "BannerView", {0.5f, 0}, {1080, 131});
  auto& image = rect.Add<engine::Image>();
  rect.Add<engine::Button>().pressScale = 1;
  rect.Add<SimulatedClients::BannerComponent>().image = &image;
  auto& caption = kit::Fill(rect, "Caption", 8);
  kit::Text(caption, "Simulated banner: tap for its page", {.size = kit::type::Small, .on = kit::On::Colour});

  auto& detail = kit::Fill(root, "BannerDetailPage");
  detail.Add<engine::Image>().color = kit::Backdrop;
  auto& card = kit::Place(detail, "Card", {0.5f, 0.5f}, {880, 720});
  kit::Card(card);
  auto& badge = kit::Place(card, "Badge", {0.5f, 1}, {640, 96}, {0, -60});
  kit::Slab(badge, kit::Sun, {.lip = 8});
  kit::SlabWords(badge, "words", "SIMULATED AD", {.size = kit::type::Body, .ends = 64, .lip = 8});
  kit::Text(kit::Place(card, "Title", {0.5f, 1}, {780, 90}, {0, -200}), "The banner's detail page",
            {.size = kit::type::Heading});
  kit::Text(kit::Place(card, "Note", {0.5f, 1}, {780, 140}, {0, -300}),
            "A stand-in of an advertiser's page: nothing was opened", {.size = kit::type::Small, .wrap = true});
  WordButton(detail, "Button", "Close", kit::Teal, {0.5f, 0.5f}, {440, 150}, {0, -230});
  detail.SetActive(false);
}

void SimulatedAdBackdrop(Node& root, const char* noteName, const char* note, float burstY) {
  root.Add<engine::Canvas>().sortOrder = 980;  // a full-screen ad: over everything of the game
  root.Add<engine::CanvasGroup>();
  kit::Fill(root, "Backdrop").Add<engine::Image>().color = kit::NightBlue;
  kit::Picture(kit::Place(root, "Burst", {0.5f, 0.5f}, {1400, 1400}, {0, burstY}), "ui/sunburst").color =
      engine::Color::Hex(0xFFFFFF, 0.10f);
  auto& badge = kit::Place(root, "SimulatedBadge", {0.5f, 1}, {640, 96}, {0, -150});
  kit::Slab(badge, kit::Sun, {.lip = 8});
  kit::SlabWords(badge, "words", "SIMULATED AD", {.size = kit::type::Body, .ends = 64, .lip = 8});
  // The note keeps well in from the screen's edges: a long one takes a second line.
  kit::Text(kit::Place(root, noteName, {0.5f, 1}, {760, 110}, {0, -262}), note,
            {.size = kit::type::Small, .on = kit::On::Dark, .wrap = true});
}

void BuildFullScreenPage(Node& root) {
  engine::BuildScope scope;
  SimulatedAdBackdrop(root, "TestBuild", "A test build's simulated network: nothing was sent", 200);
  auto& page = root.Add<SimulatedClients::FullScreenComponent>();

  auto& card = kit::Place(root, "Card", {0.5f, 0.5f}, {900, 820}, {0, 120});
  kit::Card(card);
  kit::Picture(kit::Place(card, "Art", {0.5f, 1}, {260, 260}, {0, -60}), "ui/play_ad");
  page.adContent = &kit::Figure(kit::Place(card, "Content", {0.5f, 1}, {800, 250}, {0, -340}), "",
                                {.size = kit::type::Body, .wrap = true});
  auto& strip = kit::Place(card, "Description", {0.5f, 0}, {760, 120}, {0, 70});
  kit::Inset(kit::Fill(strip, "Strip"));
  page.adDescription = &kit::Figure(kit::Fill(strip, "Text", 12), "", {.size = kit::type::Body});

  page.triggerClickButton = &WordButton(root, "Click", "Click the ad", kit::Sky, {0.5f, 0}, {440, 150}, {-235, 300});
  page.triggerFailToShowButton =
      &WordButton(root, "FailToShow", "Fail to show", kit::Coral, {0.5f, 0}, {440, 150}, {235, 300});
  // The close button stands at the top right, where the countdown's last line points.
  page.closeButton = &kit::CloseButton(kit::Place(root, "TopRight", {1, 1}, {0, 0}, {-70, -90}));
}

}  // namespace views

void RegisterViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(SimulatedClients::kBannerViewTemplate), views::BuildBannerView);
  assets.RegisterTemplate(std::string(SimulatedClients::kFullScreenPageTemplate), views::BuildFullScreenPage);
}

}  // namespace mediation
