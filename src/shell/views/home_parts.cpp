// The home screen's templates: the bottom bars of both looks, the play buttons, the side-button columns, the coin
// columns, the theme list's entry and tab toggle, and the chapter map's level button.
#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/text_multilingual.h"
#include "dialogs/amount_column.h"
#include "engine/anim/animator.h"
#include "engine/render/space.h"
#include "engine/render/text.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/experiment_switches.h"
#include "kit/kit.h"
#include "progression/milestone_views.h"
#include "shell/home_controller.h"
#include "shell/map.h"
#include "shell/theme_component.h"
#include "shell/views/home_views.h"

namespace shell::views {

namespace {
using engine::Node;
using engine::Vec2;

// The tabs in bar order, with their icon and caption.
struct Tab {
  BottomButtonType type;
  const char* icon;
  const char* caption;
  engine::Ref<HomeButton> HomeBottom::* slot;
};
constexpr Tab kTabs[] = {
    {BottomButtonType::mSHop, "🛍️", "Shop", &HomeBottom::mshopButton},
    {BottomButtonType::mEvent, "🎉", "Events", &HomeBottom::meventButton},
    {BottomButtonType::mHome, "🏠", "Home", &HomeBottom::mhomeButton},
    {BottomButtonType::mMilleSton, "🏆", "Milestones", &HomeBottom::millstoneButton},
    {BottomButtonType::mTheme, "🖼️", "Themes", &HomeBottom::mthemeButton},
};

engine::Label& Icon(Node& parent, std::string_view icon, float size, Vec2 anchor = {0.5f, 0.5f}, Vec2 offset = {}) {
  Node& n = kit::Place(parent, "icon", anchor, {size, size}, offset);
  auto& label = kit::Figure(n, std::string(icon), {.size = size * 0.8f, .on = kit::On::Dark});
  label.outline = 0;
  label.shadowColor = {0, 0, 0, 0};
  return label;
}

constexpr float kHighlightMargin = 14;  // between the chosen tab's edges and its sliding pill

// A raised slab behind the chosen tab (group A), or the sliding pill of group B.
Node& TabButton(Node& bar, const Tab& tab, float width, float x, bool newLook) {
  Node& slot = kit::Place(bar, std::string("tab_") + tab.caption, {0, 0.5f}, {width, kButtonHeight}, {x, 0});
  slot.pivot = {0, 0.5f};
  auto& hit = slot.Add<engine::Image>();
  hit.color = {1, 1, 1, 0};
  auto& button = slot.Add<engine::Button>();
  button.pressScale = 0.95f;
  // The milestones' tab counts the stages waiting to be claimed on a red dot of its own.
  HomeButton* made = nullptr;
  if (tab.type == BottomButtonType::mMilleSton) {
    auto& milestones = slot.Add<progression::MileStoneBottomButton>();
    Node& dot = kit::Badge(slot, 1);  // made with a number so that it holds its label
    dot.SetActive(false);
    milestones.countRedPoint = &dot;
    milestones.countText = dot.GetInChildren<engine::Label>(true);
    made = &milestones;
  } else {
    made = &slot.Add<HomeButton>();
  }
  HomeButton& home = *made;
  home.Button = &button;
  home.newLook = newLook;
  home.mbuttontype = tab.type;
  Node& face = kit::Fill(slot, "face");
  home.face = &face;
  Icon(face, tab.icon, 86, {0.5f, 0.62f});
  // Low enough that the marks above a line (Thai, Vietnamese, accented capitals) keep clear of the raised icon.
  Node& caption = kit::Place(face, "caption", {0.5f, 0}, {width + 40, 48}, {0, -16});
  kit::Text(caption, tab.caption, {.size = kit::type::Small, .on = kit::On::Colour});
  caption.SetActive(false);
  home.textObject = &caption;
  if (newLook) {
    // The separators: the left one shows only beside the chosen tab (HomeButton::ForceSelect), and the bar hides
    // the last tab's right one (BottomBtnVisable::SetButtonSize), so that none stands at the screen's edge.
    auto& left = kit::Place(slot, "line_left", {0, 0.5f}, {4, 80}).Add<engine::Image>();
    left.color = kit::White.WithAlpha(0.35f);
    left.raycastTarget = false;
    left.SetEnabled(false);
    auto& right = kit::Place(slot, "line_right", {1, 0.5f}, {4, 80}).Add<engine::Image>();
    right.color = kit::White.WithAlpha(0.35f);
    right.raycastTarget = false;
    home.mLeftLine = left;
    home.mRightLine = right;
  }
  return slot;
}
}  // namespace

void BuildBottomBar(Node& root, bool newLook) {
  root.anchorMin = {0, 0};
  root.anchorMax = {1, 0};
  root.pivot = {0.5f, 0};
  root.size = {0, kBarHeight};
  root.position = {0, 0};
  root.sortOrder = 5;
  auto& bottom = root.Add<HomeBottom>();
  bottom.mCanvas = &root;
  auto& shape = root.Add<engine::ShapeGraphic>();
  const kit::Tone tone = newLook ? kit::Tone{kit::NightBlue, kit::Ink} : kit::Teal;
  shape.style = kit::Slab(root, tone, {.radius = 0, .lip = 0, .gloss = 0.12f, .shadow = true}).style;
  shape.style.faceBottom = tone.lip;
  Node& row = kit::Fill(root, "buttons");
  row.size = {0, -(kBarHeight - kButtonHeight) + 10};
  row.position = {0, 14};
  const float width = 1080.f / 5;
  if (newLook) {
    auto& layout = row.Add<BottomBtnVisable>();
    bottom.mButtonParent = layout;
    layout.bottombgrt = &row;
    Node& highlight = kit::Place(row, "highlight", {0, 0.5f}, {width, kButtonHeight - 8});
    // The highlight spans its tab; its slab keeps a margin inside it, so that the first and the last tab's stand
    // clear of the screen's edges as the middle ones do of their neighbours.
    Node& face = kit::Fill(highlight, "face");
    face.size.x = -2 * kHighlightMargin;
    kit::Slab(face, kit::Teal, {.radius = 40, .lip = 8, .gloss = 0.3f}).raycastTarget = false;
    layout.mSelectImage = &highlight;
    for (size_t i = 0; i < std::size(kTabs); ++i) {
      Node& slot = TabButton(row, kTabs[i], width, width * static_cast<float>(i), true);
      auto* button = slot.Get<HomeButton>();
      bottom.*kTabs[i].slot = button;
      switch (kTabs[i].type) {
        case BottomButtonType::mSHop: layout.mShopButton = button; break;
        case BottomButtonType::mEvent: layout.mEventButton = button; break;
        case BottomButtonType::mHome: layout.mHomeButton = button; break;
        case BottomButtonType::mMilleSton: layout.mMilesButton = button; break;
        case BottomButtonType::mTheme: layout.mThemeButton = button; break;
      }
    }
  } else {
    // The classic bar leaves out the tabs whose feature the player does not have (no events in local experiment
    // 26's A, no milestones in experiment 20's A, no themes in experiment 2's B), and the others share its width.
    auto shown = [](BottomButtonType type) {
      switch (type) {
        case BottomButtonType::mEvent: return !experiments::LocalExp26::Instance().IsExpA();
        case BottomButtonType::mMilleSton: return !experiments::Exp20MileStone::Instance().IsExpA();
        case BottomButtonType::mTheme: return !experiments::Exp2Manager::Instance().IsExpB();
        default: return true;
      }
    };
    const auto count = std::count_if(std::begin(kTabs), std::end(kTabs), [&](const Tab& t) { return shown(t.type); });
    const float share = 1080.f / static_cast<float>(std::max<std::ptrdiff_t>(count, 1));
    float x = 0;
    for (size_t i = 0; i < std::size(kTabs); ++i) {
      Node& slot = TabButton(row, kTabs[i], share, x, false);
      if (shown(kTabs[i].type)) {
        x += share;
      } else {
        slot.SetActive(false);
      }
      // The chosen tab stands on a raised slab of its own.
      Node& raised = kit::Fill(slot, "raised", 6);
      raised.SetSiblingIndex(0);
      raised.size.y += 40;
      raised.position.y = 20;
      kit::Slab(raised, kit::Tone{engine::Lerp(kit::Teal.face, kit::White, 0.18f), kit::Teal.lip},
                {.radius = 36, .lip = 0, .gloss = 0.3f})
          .raycastTarget = false;
      raised.SetActive(false);
      auto* home = slot.Get<HomeButton>();
      auto& animator = slot.Add<engine::Animator>();
      auto normal = std::make_shared<engine::Clip>();
      normal->name = "Normal";
      normal->tracks.push_back({"raised", "active", {{0, false}}});
      animator.AddState("Normal", normal, true);
      auto chosen = std::make_shared<engine::Clip>();
      chosen->name = "Chosen";
      chosen->tracks.push_back({"raised", "active", {{0, true}}});
      animator.AddState("Chosen", chosen, true);
      animator.AddTransition({.to = "Chosen", .conditions = {{"ForceSelect", engine::AnimatorCondition::Op::If}}});
      animator.AddTransition({.to = "Normal", .conditions = {{"ForceSelect", engine::AnimatorCondition::Op::IfNot}}});
      home->animator = animator;
      bottom.*kTabs[i].slot = home;
    }
  }
}

void BuildStartButton(Node& root, bool newLook) {
  root.anchorMin = root.anchorMax = root.pivot = {0.5f, 0.5f};
  root.size = {640, 190};
  // "Level 25": the level the button starts, in the player's language.
  const std::string level = std::to_string(data::GameInstance::Instance().NormalMaxLevel());
  auto& button = kit::Button(root, "Level", newLook ? kit::Tone{kit::Leaf.face, kit::Teal.lip} : kit::Leaf,
                             {.size = {640, 190}, .textSize = kit::type::Hero});
  button.GetNode().SetName("startbutton");
  if (engine::Node* words = button.GetNode().FindDeep("label"))
    if (auto* label = words->GetInChildren<engine::Label>()) {
      // A number follows the word, so the text is set here rather than kept by its key.
      if (auto* binding = label->GetNode().Get<data::TextMultilingual<engine::Label>>()) binding->Destroy();
      label->SetText(data::MultilingualExtension::ToMultilingual("Level") + " " + level);
    }
}

// From one side button's top to the next one's: a button, its caption and a gap.
constexpr float kSidePitch = 196;
// The side columns stand this far in from the screen's edges; their captions' words keep to it too.
constexpr float kSideMargin = 24;

namespace {
// A caption wider than its button ("Без рекламы") keeps the screen's margin: centred under its button where its
// words leave that room, moved inward by as much as they would reach into it where not. The screen's edges are
// those of the page the caption stands on, the nearest part as wide as the canvas, so that a page sliding in or
// out moves the caption with it.
class KeepsTheScreensMargin final : public engine::Component {
 protected:
  void Update() override {
    Node& node = GetNode();
    if (!home_) home_ = node.position.x;
    node.position.x = *home_;
    const auto* label = node.Get<engine::Label>();
    const Node* page = node.Parent();
    const Node* root = &node;
    while (root->Parent()) root = root->Parent();
    const float canvas = engine::ScreenRect(*root).Width();
    while (page && engine::ScreenRect(*page).Width() < canvas - 1) page = page->Parent();
    if (!label || label->Text().empty() || !page || node.LocalRect().Width() <= 0) return;
    const engine::Rect edges = engine::ScreenRect(*page);
    const engine::Rect box = engine::ScreenRect(node);
    const float perUnit = box.Width() / node.LocalRect().Width();
    const float half = label->Layout()->Size().x * perUnit / 2, margin = kSideMargin * perUnit;
    float shift = 0;
    if (box.Center().x - half < edges.min.x + margin)
      shift = edges.min.x + margin - (box.Center().x - half);
    else if (box.Center().x + half > edges.max.x - margin)
      shift = edges.max.x - margin - (box.Center().x + half);
    node.position.x += shift / perUnit;
  }

 private:
  std::optional<float> home_;  // where the caption hangs centred
};
}  // namespace

void HangCaption(Node& caption, Node& button, int lines) {
  constexpr float kLine = 44, kBelowLip = 4;
  caption.SetParent(&button);
  caption.anchorMin = caption.anchorMax = {0.5f, 0};
  caption.pivot = {0.5f, 1};
  caption.size = {kSideCaptionWidth, kLine * float(lines)};
  caption.position = {0, -kBelowLip};
  if (auto* label = caption.Get<engine::Label>()) {
    label->raycastTarget = true;
    label->wrap = false;
    label->wrapBelow = 0;
    label->minSize = std::min(label->size, kit::type::Small * 0.5f);
  }
  caption.GetOrAdd<KeepsTheScreensMargin>();
}

void BuildSideColumn(Node& root, bool left, bool newLook) {
  root.anchorMin = root.anchorMax = root.pivot = {left ? 0.f : 1.f, 0.5f};
  root.size = {170, 720};
  root.position = {left ? kSideMargin : -kSideMargin, 0};
  struct Side {
    const char* icon;
    const char* caption;
    kit::Tone tone;
  };
  // The spin button shows the lucky wheel's own face, the wheel its dialog turns.
  const Side lefts[] = {{"ui/coin", "Free", kit::Sky},
                        {"shop/wheel_face_8", "Spin", kit::Sky},
                        {"🚫", "No Ads", kit::Sky},
                        {"🎁", "Rewards", kit::Sun}};
  const Side rights[] = {{"🎁", "Offer", kit::Coral}};
  std::vector<IconButton> made;
  const auto& rows = left ? std::span<const Side>(lefts) : std::span<const Side>(rights);
  float y = 0;
  for (const Side& side : rows) {
    Node& slot = kit::Place(root, side.caption, {0.5f, 1}, {150, 170}, {0, y});
    slot.pivot = {0.5f, 1};
    const Vec2 size = newLook ? Vec2{136, 136} : Vec2{140, 128};
    engine::Button& button = kit::IconButton(slot, side.icon, side.tone, size);
    button.GetNode().anchorMin = button.GetNode().anchorMax = {0.5f, 1};
    button.GetNode().pivot = {0.5f, 1};
    button.GetNode().position = {0, 0};
    // The captions of a column share one size.
    auto& caption = kit::TextChild(button.GetNode(), side.caption, {.size = kit::type::Small, .on = kit::On::Colour},
                                   {kSideCaptionWidth, 44});
    HangCaption(caption.GetNode(), button.GetNode());
    kit::ShareSize(slot, caption, "side caption");
    Node& badge = kit::Badge(button.GetNode());
    badge.SetActive(false);
    made.push_back({&button, &badge});
    y -= kSidePitch;
  }
  if (left) {
    auto& view = root.Add<LeftButtonView>();
    view.mFreeGoldButton = made[0];
    view.mHappyDrawButton = made[1];
    view.mRemoveAdButton = made[2];
    view.mGetRewardButton = made[3];
  } else {
    root.Add<RightButtonView>().mOnceButton = made[0];
  }
}

void BuildGoldColumn(Node& root, bool /*newLook: both looks show the one coin*/) {
  root.anchorMin = root.anchorMax = root.pivot = {0, 0.5f};
  root.size = {300, 96};
  auto& column = root.Add<dialogs::AmountColumn>();
  root.Add<engine::CanvasGroup>();
  kit::Counter pill = kit::CounterPill(root, "ui/coin", true, {300, 96});
  pill.root->anchorMin = pill.root->anchorMax = pill.root->pivot = {0, 0.5f};
  column.countText = pill.value;
  column.addButton = pill.plus;
  if (auto* icon = pill.root->FindDeep("icon"))
    if (auto* image = icon->Get<engine::Image>()) column.icon = image;
}

void BuildThemeButton(Node& root) {
  root.anchorMin = root.anchorMax = root.pivot = {0.5f, 0.5f};
  root.size = {300, 420};
  auto& entry = root.Add<ThemeButton>();
  auto& frame = root.Add<engine::Image>();
  frame.SetSprite("ui/theme_frame");
  frame.mode = engine::Image::Mode::Sliced;
  entry.border = frame;
  entry.normalBorder = "ui/theme_frame";
  entry.selectBorder = "ui/theme_frame_selected";
  auto& button = root.Add<engine::Button>();
  button.pressScale = 0.96f;
  entry.button = button;
  Node& picture = kit::Fill(root, "picture", 16);
  picture.Add<engine::RectMask>();  // the shine stays on the picture
  auto& content = picture.Add<engine::Image>();
  content.preserveAspect = false;
  content.raycastTarget = false;
  entry.contentImage = content;
  Node& flash = kit::Place(picture, "flash", {0.5f, 0.5f}, {80, 700});
  flash.rotation = -30;
  auto& shine = flash.Add<engine::Image>();
  shine.color = kit::White.WithAlpha(0.35f);
  shine.raycastTarget = false;
  flash.position.y = 900;
  entry.FlashObject = &flash;
  Node& using_ = kit::Place(root, "using", {0.5f, 0}, {240, 70}, {0, 24});
  kit::Slab(using_, kit::Leaf, {.radius = 35, .lip = 6}).raycastTarget = false;
  kit::Text(kit::Fill(using_, "words", 6), "In use", {.size = kit::type::Small, .on = kit::On::Colour});
  using_.SetActive(false);
  entry.usingText = &using_;

  Node& lock = kit::Fill(root, "lock", 16);
  auto& veil = lock.Add<engine::Image>();
  veil.color = kit::NightBlue.WithAlpha(0.55f);
  veil.raycastTarget = false;
  // The padlock stands above the level pill, clear of it.
  Node& padlock = kit::Place(lock, "padlock", {0.5f, 0.62f}, {120, 120});
  padlock.pivot = {0.5f, 0.5f};
  kit::Picture(padlock, "ui/lock");
  lock.SetActive(false);
  entry.lockMask = &lock;
  Node& unlockLevel = kit::Place(lock, "level", {0.5f, 0.3f}, {220, 70});
  kit::Slab(unlockLevel, kit::Sun, {.radius = 35, .lip = 6}).raycastTarget = false;
  entry.UnlockLevelText =
      kit::Figure(kit::Fill(unlockLevel, "words", 6), "LV 1", {.size = kit::type::Small, .on = kit::On::Colour});
  unlockLevel.SetActive(false);
  entry.UnlockLevelPanel = &unlockLevel;

  engine::Button& buy =
      kit::Button(root, "", kit::Sky, {.size = {240, 96}, .textSize = kit::type::Small, .icon = "ui/coin"});
  Node& buyNode = buy.GetNode();
  buyNode.anchorMin = buyNode.anchorMax = {0.5f, 0};
  buyNode.position = {0, 70};
  if (auto* words = buyNode.FindDeep("label"))
    if (auto* label = words->GetInChildren<engine::Label>()) entry.purchaseText = label;
  if (auto* icon = buyNode.FindDeep("icon"))
    if (auto* image = icon->Get<engine::Image>()) entry.GoldImage = image;
  buy.OnClick.Add(&entry, &ThemeButton::ClickBuyButton);
  buyNode.SetActive(false);
  entry.needBuyButton = buy;
  engine::Button& ad =
      kit::Button(root, "Watch ad", kit::Leaf, {.size = {240, 96}, .textSize = kit::type::Small, .icon = "ui/play_ad"});
  ad.GetNode().anchorMin = ad.GetNode().anchorMax = {0.5f, 0};
  ad.GetNode().position = {0, 70};
  ad.OnClick.Add(&entry, &ThemeButton::ClickAdButton);
  ad.GetNode().SetActive(false);
  entry.needAdButton = ad;

  Node& live = kit::Place(root, "live", {1, 1}, {90, 50}, {-20, -20});
  kit::Slab(live, kit::Coral, {.radius = 25, .lip = 4}).raycastTarget = false;
  kit::Text(kit::Fill(live, "words", 4), "LIVE", {.size = kit::type::Small, .on = kit::On::Colour});
  auto& liveMark = live.Add<engine::Image>();
  liveMark.color = {1, 1, 1, 0};
  live.SetActive(false);
  entry.LiveSymbol = liveMark;
  auto& event = kit::Place(root, "event", {0, 1}, {70, 70}, {20, -20}).Add<engine::Image>();
  event.SetSprite("ui/clock");
  event.SetEnabled(false);
  entry.activitySymbol = event;
  entry.clock = event;
  Node& con = kit::Fill(root, "content_marks");
  entry.con = &con;
  auto& text = kit::Figure(kit::Place(root, "timer", {0.5f, 1}, {200, 44}, {0, -30}), "",
                           {.size = kit::type::Small, .on = kit::On::Colour});
  entry.text = text;
  auto& mask = kit::Fill(root, "bg_mask", 16).Add<engine::Image>();
  mask.color = {0, 0, 0, 0};
  mask.raycastTarget = false;
  entry.bgMask = mask;
}

void BuildTitleToggle(Node& root) {
  root.anchorMin = {0.5f, 1};
  root.anchorMax = {0.5f, 1};
  root.pivot = {0.5f, 0.5f};
  root.size = {720, 100};
  root.position = {0, -192};  // its top under the counters of the top bar (as ThemeView::UseLayout places it)
  kit::Slab(root, kit::Tone{kit::NightBlue.WithAlpha(0.7f), kit::Ink.WithAlpha(0.7f)}, {.radius = 60, .lip = 6});
  auto& toggle = root.Add<engine::Toggle>();
  // The themes come first as the player reads: at the right in a language read from the right, where the knob
  // slides the other way.
  const bool fromRight = engine::IsRightToLeft(engine::TextLanguage());
  const auto side = [&](float x) { return fromRight ? root.size.x - x : x; };
  const float themes = side(182), tiles = side(538);
  Node& knob = kit::Place(root, "knob", {0, 0.5f}, {356, 90}, {themes, 0});
  knob.pivot = {0.5f, 0.5f};
  kit::Slab(knob, kit::Teal, {.radius = 52, .lip = 8}).raycastTarget = false;
  // Each word centred on its half, where the knob rests under it.
  for (auto [key, x] : {std::pair{"Themes", 0.25f}, std::pair{"Tiles", 0.75f}}) {
    kit::TextChild(root, key, {.size = kit::type::Body, .on = kit::On::Colour}, {340, 100},
                   {fromRight ? 1 - x : x, 0.5f})
        .GetNode()
        .pivot = {0.5f, 0.5f};
  }
  auto left = std::make_shared<engine::Clip>();
  left->name = "Left";
  left->tracks.push_back({"knob", "position.x", {{0, themes, engine::Interp::Smooth}, {0.18f, tiles}}});
  auto right = std::make_shared<engine::Clip>();
  right->name = "Right";
  right->tracks.push_back({"knob", "position.x", {{0, tiles, engine::Interp::Smooth}, {0.18f, themes}}});
  auto& animator = root.Add<engine::Animator>();
  animator.AddState("Themes");
  animator.AddState("Left", left, false);
  animator.AddState("Right", right, false);
  animator.AddTransition({.to = "Left", .conditions = {{"Left"}}});
  animator.AddTransition({.to = "Right", .conditions = {{"Right"}}});
  (void)toggle;
}

void BuildLevelButton(Node& root) {
  root.anchorMin = root.anchorMax = root.pivot = {0.5f, 0.5f};
  root.size = {180, 200};
  auto& entry = root.Add<LevelButton>();
  auto& face = kit::Place(root, "face", {0.5f, 1}, {160, 164}).Add<engine::Image>();
  face.GetNode().pivot = {0.5f, 1};
  face.SetSprite("trip/level_button_unlocked");
  entry.levelIcon.targetImage = face;
  entry.levelIcon.trueSprite = "trip/level_button_unlocked";
  entry.levelIcon.falseSprite = "trip/level_button_locked";
  entry.levelText = kit::Figure(kit::Place(face.GetNode(), "number", {0.5f, 0.55f}, {140, 90}), "1",
                                {.size = kit::type::Heading, .on = kit::On::Colour});
  auto& button = root.Add<engine::Button>();
  entry.Button = button;
  auto& hit = root.Add<engine::Image>();
  hit.color = {1, 1, 1, 0};
  // The stars and their slots on a layer of their own, as wide as the entry, so that a level won with fewer than
  // three lights them from the side reading starts at.
  Node& stars = kit::Place(root, "stars", {0.5f, 0.5f}, root.size);
  stars.Add<kit::ReadingOrder>();
  for (int i = 0; i < 3; ++i) {
    auto& star =
        kit::Place(stars, "star" + std::to_string(i), {0.5f, 0}, {52, 52}, {(i - 1) * 52.f, 8 + (i == 1 ? 8.f : 0.f)})
            .Add<engine::Image>();
    star.SetSprite("ui/star_gold");
    star.raycastTarget = false;
    auto& slot =
        kit::Place(stars, "slot" + std::to_string(i), {0.5f, 0}, {52, 52}, {(i - 1) * 52.f, 8 + (i == 1 ? 8.f : 0.f)})
            .Add<engine::Image>();
    slot.SetSprite("ui/star_slot");
    slot.raycastTarget = false;
    slot.GetNode().SetSiblingIndex(star.GetNode().SiblingIndex());
    entry.stars.push_back(star);
  }
}

}  // namespace shell::views
