// The looks of the waiting dialog (a cream card with the state picture and one line, a close button at its corner
// and a quiet refresh button) and of the simulated store's sheet (a card across the bottom, marked as a test).
#include "purchasing/views/views.h"

#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "purchasing/iap_waiting_panel.h"
#include "purchasing/module/debug_store.h"
#include "purchasing/module/purchasing_samples.h"
#include "purchasing/module/purchasing_setting.h"
#include "purchasing/purchase_data.h"

namespace purchasing {

namespace views {

using engine::Node;

void BuildIAPWaitingPanel(Node& root) {
  engine::BuildScope scope;
  auto& panel = root.Add<IAPWaitingPanel>();
  auto card = kit::Dialog(root, panel, {.width = 760, .close = true});
  panel.closeBtn = card.close;
  card.close->GetNode().SetActive(false);
  Node& picture = card.Row(280, "state");
  Node& image = kit::Place(picture, "stateImg", {0.5f, 0.5f}, {240, 240});
  auto& stateImg = image.Add<engine::Image>();
  stateImg.preserveAspect = true;
  panel.stateImg = &stateImg;
  Node& line = card.Row(130, "stateText");
  panel.stateText = &kit::Figure(line, std::string(IAPWaitingPanel::WaitingTextForStart),
                                 {.size = kit::type::Heading, .on = kit::On::Cream, .wrap = true});
  // Refresh sits at the card's top left, opposite the close button.
  auto& refresh = kit::IconButton(*card.card, "🔄", kit::Teal, {120, 120});
  Node& r = refresh.GetNode();
  r.Add<engine::LayoutElement>().ignore = true;
  r.anchorMin = r.anchorMax = {0, 1};
  r.pivot = {0.5f, 0.5f};
  r.position = {20, -20};
  r.SetActive(false);
  panel.refreshBtn = &refresh;
}

void BuildDebugStorePanel(Node& root) {
  engine::BuildScope scope;
  auto& canvas = root.Add<engine::Canvas>();
  canvas.sortOrder = kDebugStoreOrder;
  root.Add<engine::CanvasGroup>();
  auto& panel = root.Add<DebugStorePanel>();
  panel.CanvasScaler = &canvas;
  auto& shade = kit::Fill(root, "Shade").Add<engine::Image>();
  shade.color = kit::Backdrop;

  // Offsets are of the corner or edge named by each anchor (the pivot sits there).
  Node& sheet = kit::Place(root, "Sheet", {0.5f, 0}, {1080, 1100});
  sheet.anchorMin = {0, 0};
  sheet.anchorMax = {1, 0};
  sheet.size = {0, 1100};
  kit::Card(kit::Fill(sheet, "Card", 16));
  // The item's picture leads its name and words, and the card's coin its text, from the side the player reads from.
  sheet.Add<kit::ReadingOrder>();

  kit::TextChild(sheet, "Simulated store: a test, no money is charged", {.size = kit::type::Small}, {960, 60},
                 {0.5f, 1}, {0, -60});
  Node& icon = kit::Place(sheet, "ProductIcon", {0, 1}, {180, 180}, {120, -150});
  panel.ProductIcon = &kit::Picture(icon, "ui/gift_box");
  Node& title = kit::Place(sheet, "Title", {0, 1}, {640, 90}, {340, -160});
  panel.TitleText = &kit::Figure(title, "", {.size = kit::type::Heading, .align = engine::HAlign::Left});
  Node& description = kit::Place(sheet, "Description", {0, 1}, {640, 100}, {340, -250});
  panel.DescriptionText =
      &kit::Figure(description, "", {.size = kit::type::Small, .align = engine::HAlign::Left, .wrap = true});
  Node& price = kit::Place(sheet, "Price", {0.5f, 1}, {900, 90}, {0, -370});
  panel.PriceText = &kit::Figure(price, "", {.size = kit::type::Title});

  Node& card = kit::Place(sheet, "TestCard", {0.5f, 1}, {900, 130}, {0, -480});
  kit::Inset(kit::Fill(card, "Strip"));
  card.Add<kit::ReadingOrder>();
  Node& payIcon = kit::Place(card, "PayIcon", {0, 0.5f}, {96, 96}, {30, 0});
  panel.PayIcon = &kit::Picture(payIcon, "ui/coin");
  Node& cardText = kit::Place(card, "CardText", {0, 0.5f}, {480, 100}, {150, 0});
  panel.TextCardText = &kit::Figure(cardText, "", {.size = kit::type::Small, .align = engine::HAlign::Left});
  auto& change = kit::Button(kit::Place(card, "Change", {1, 0.5f}, {240, 110}, {-15, 0}), "Change", kit::Teal,
                             {.size = {240, 110}, .textSize = kit::type::Small});
  panel.PayMethodButton = &change;

  auto& buy =
      kit::Button(kit::Place(sheet, "Buy", {0.5f, 0}, {620, 150}, {0, 300}), "Buy", kit::Leaf, {.size = {620, 150}});
  panel.BuyButton = &buy;
  panel.BuyText = buy.GetNode().GetInChildren<engine::Label>();
  auto& close = kit::Button(kit::Place(sheet, "Close", {0.5f, 0}, {420, 130}, {0, 130}), "Close", kit::Coral,
                            {.size = {420, 130}});
  panel.CloseButton = &close;

  // The chooser of the test card's behaviour, over the sheet.
  Node& chooser = kit::Place(sheet, "PayMethod", {0.5f, 0.5f}, {900, 560});
  kit::Card(chooser);
  kit::TextChild(chooser, "The test card", {.size = kit::type::Heading}, {800, 90}, {0.5f, 1}, {0, -80});
  panel.ApproveButton = &kit::Button(kit::Place(chooser, "Approve", {0.5f, 0.5f}, {640, 140}, {0, 10}),
                                     "Always approves", kit::Leaf, {.size = {640, 140}});
  panel.DeclineButton = &kit::Button(kit::Place(chooser, "Decline", {0.5f, 0.5f}, {640, 140}, {0, -160}),
                                     "Always declines", kit::Coral, {.size = {640, 140}});
  chooser.SetActive(false);
  panel.UpdatePayMethodPanel = &chooser;
}

void BuildPurchasingSamples(Node& root) {
  engine::BuildScope scope;
  root.Add<engine::Canvas>();
  auto& samples = root.Add<PurchasingSamples>();
  Node& card = kit::Place(root, "Card", {0.5f, 0.5f}, {760, 1060});
  kit::Card(card);
  kit::TextChild(card, "Purchasing samples", {.size = kit::type::Heading}, {680, 90}, {0.5f, 1}, {0, -40});
  const std::pair<const char*, engine::Ref<engine::Button>*> rows[] = {
      {"Init", &samples.ButtonInit},
      {"Query products", &samples.ButtonQueryProduct},
      {"Query subscriptions", &samples.ButtonQueryPurchase},
      {"Purchase", &samples.ButtonPurchase},
      {"Confirm", &samples.ButtonConsume}};
  float top = -170;
  for (const auto& [key, ref] : rows) {
    *ref = &kit::Button(kit::Place(card, key, {0.5f, 1}, {600, 140}, {0, top}), key,
                        ref == &samples.ButtonPurchase ? kit::Leaf : kit::Teal, {.size = {600, 140}});
    top -= 170;
  }
}

}  // namespace views

void RegisterViews() {
  PurchaseDatas::Register();
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate(std::string(views::kWaitingPanel), views::BuildIAPWaitingPanel);
  assets.RegisterTemplate(std::string(views::kSamples), views::BuildPurchasingSamples);
  const auto* setting = services::framework::SerializeSetting::LoadSetting<setting::PurchasingSetting>();
  assets.RegisterTemplate(setting ? setting->DebugStorePanel : std::string("Purchasing/DebugStorePanel"),
                          views::BuildDebugStorePanel);
}

}  // namespace purchasing
