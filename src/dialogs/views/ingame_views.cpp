// The in-game panels' templates: the pause menus, the settings with the language list, the rating prompt, the
// theme picker and the small notices; the advertisement wait window and the loading scene's consent menu.
#include <algorithm>
#include <optional>
#include <tuple>

#include "data/game_instance.h"
#include "dialogs/ingame_dialogs.h"
#include "dialogs/small_dialogs.h"
#include "dialogs/views/parts.h"
#include "dialogs/views/views.h"
#include "engine/anim/animator.h"
#include "engine/render/text.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shape_graphic.h"
#include "kit/dialog.h"
#include "kit/kit.h"
#include "shell/load_module.h"

namespace dialogs::views {

using engine::Node;
using engine::Vec2;

namespace {

// The zen switch's track: green while its knob stands on the right (on), slate while on the left (off). The dialog
// moves only the knob, so the track follows the knob's side.
class ZenTrackLook : public engine::Component {
 public:
  engine::Ref<Node> knob;
  std::optional<bool> shown;

 protected:
  void Update() override {
    if (!knob) return;
    const bool on = knob->position.x > 0;
    if (shown == on) return;
    shown = on;
    kit::Slab(GetNode(), on ? kit::Leaf : kit::Slate, {.radius = 40, .lip = 6, .gloss = 0.2f, .shadow = false});
  }
};

// A settings row: an icon and a word at the start of the row, a switch at its end.
engine::Toggle& SwitchRow(Node& parent, std::string_view icon, std::string_view key, float y, float width = 640) {
  Node& row = kit::Place(parent, std::string(key) + " row", {0.5f, 0.5f}, {width, 110}, {0, y});
  row.Add<kit::ReadingOrder>();
  kit::Figure(kit::Place(row, "icon", {0, 0.5f}, {90, 90}, {0, 0}), std::string(icon),
              {.size = 56, .on = kit::On::Dark});
  // The rows' words share one size, that of the longest.
  kit::ShareSize(row,
                 kit::Text(kit::Place(row, "word", {0, 0.5f}, {width - 300, 90}, {110, 0}), key,
                           {.size = kit::type::Heading * 0.85f, .on = kit::On::Cream, .align = engine::HAlign::Left}),
                 "switch word");
  auto& toggle = parts::Switch(row, {170, 92});
  Node& t = toggle.GetNode();
  t.anchorMin = t.anchorMax = t.pivot = {1, 0.5f};
  t.position = {0, 0};
  return toggle;
}

// A row of buttons side by side on a dialog's body, `y` above its centre: the first as the player reads stands at the
// reading side.
Node& ButtonRow(Node& body, Vec2 size, float y) {
  Node& row = kit::Place(body, "actions", {0.5f, 0.5f}, size, {0, y});
  row.Add<kit::ReadingOrder>();
  return row;
}

void BuildPause(Node& root, bool newLook) {
  auto& dialog = root.Add<PauseDialog>();
  parts::Panel(root);
  dialog.Mask = parts::Dim(root, 0);
  Node& body = parts::Body(root, {800, 1060}, {0, -20});
  dialog.Container = body;
  parts::TitleRibbon(body, "Paused", newLook ? kit::Teal : kit::Coral, 900);
  kit::CloseButton(body).OnClick.Add(&dialog, &PauseDialog::OnResumeClose);
  Node& switches = kit::Place(body, "switches", {0.5f, 0.5f}, {680, 360}, {0, 270});
  kit::Inset(switches);
  dialog.musicToggle = SwitchRow(switches, "🎵", "Music", 110);
  dialog.soundToggle = SwitchRow(switches, "🔊", "Sound", 0);
  dialog.VibrateToggle = SwitchRow(switches, "📳", "Vibration", -110);
  dialog.musicToggle->OnValueChanged.Add(&dialog, &PauseDialog::OnChangeMuisc);
  dialog.soundToggle->OnValueChanged.Add(&dialog, &PauseDialog::OnChangeSound);
  dialog.VibrateToggle->OnValueChanged.Add(&dialog, &PauseDialog::OnChangeVibrate);
  // The buttons span the switches' width. Restart and Home stand their icons over their words in every language:
  // beside them the longest ("Recommencer") would shrink past reading. They are taller than the others, so that
  // under an icon in proportion to them their words keep the size of Resume's where their width allows.
  parts::ButtonAt(body, "Resume", kit::Leaf, {0, -10}, {.size = {680, 150}})
      .OnClick.Add(&dialog, &PauseDialog::OnResumeClick);
  Node& actions = ButtonRow(body, {680, 180}, -210);
  parts::ButtonAt(actions, "Restart", kit::Teal, {-175, 0}, {.size = {330, 180}, .icon = "🔄", .iconAbove = true})
      .OnClick.Add(&dialog, &PauseDialog::OnRestartClick);
  parts::ButtonAt(actions, "Home", kit::Teal, {175, 0}, {.size = {330, 180}, .icon = "🏠", .iconAbove = true})
      .OnClick.Add(&dialog, &PauseDialog::OnHomeClick);
  auto& theme = parts::ButtonAt(body, "Themes", kit::Sky, {0, -400}, {.size = {680, 130}, .icon = "🖼️"});
  theme.OnClick.Add(&dialog, &PauseDialog::OnThemeClick);
  dialog.ThemeButton = theme.GetNode();
}

void BuildNewPause(Node& root) {
  auto& dialog = root.Add<NewPauseDialog>();
  parts::Panel(root);
  dialog.Mask = parts::Dim(root, 0);
  Node& body = parts::Body(root, {800, 1140}, {0, -20});
  dialog.Container = body;
  parts::TitleRibbon(body, "Paused", kit::Teal, 900);
  dialog.btn_close = kit::CloseButton(body);
  dialog.text_progress = kit::Figure(kit::Place(body, "progress", {0.5f, 0.5f}, {640, 70}, {0, 420}), "",
                                     {.size = kit::type::Body, .on = kit::On::Cream});
  Node& switches = kit::Place(body, "switches", {0.5f, 0.5f}, {680, 360}, {0, 200});
  kit::Inset(switches);
  dialog.tgl_music = SwitchRow(switches, "🎵", "Music", 110);
  dialog.tgl_sound = SwitchRow(switches, "🔊", "Sound", 0);
  dialog.tgl_vibration = SwitchRow(switches, "📳", "Vibration", -110);
  for (auto* on : {&dialog.img_music_on, &dialog.img_sound_on, &dialog.img_vibration_on}) *on = switches;
  dialog.btn_continue = parts::ButtonAt(body, "Resume", kit::Leaf, {0, -60}, {.size = {560, 140}});
  dialog.btn_ad = parts::ButtonAt(body, "Time +60s", kit::Sky, {0, -210}, {.size = {560, 120}, .icon = "ui/play_ad"});
  Node& actions = ButtonRow(body, {560, 130}, -360);
  dialog.btn_restart = parts::ButtonAt(actions, "Restart", kit::Teal, {-190, 0}, {.size = {180, 130}, .icon = "🔄"});
  dialog.btn_home = parts::ButtonAt(actions, "Home", kit::Teal, {0, 0}, {.size = {180, 130}, .icon = "🏠"});
  dialog.btn_theme = parts::ButtonAt(actions, "Themes", kit::Teal, {190, 0}, {.size = {180, 130}, .icon = "🖼️"});
  dialog.btn_help = kit::IconButton(body, "❓", kit::Sky, {110, 110});
  dialog.btn_help->GetNode().anchorMin = dialog.btn_help->GetNode().anchorMax = {0, 1};
  dialog.btn_help->GetNode().position = {30, -30};
}

// The language list: two columns of every language over a full-screen layer that closes it, each row read from the
// side the player's language starts at.
void LanguageList(engine::Dropdown& dropdown, Node& dialogRoot) {
  engine::Ref<Node> root(dialogRoot);
  dropdown.openLayer = [root](engine::Dropdown& self) -> Node& {
    Node& layer = kit::Fill(root ? *root.Get() : self.GetNode(), "LanguageList");
    auto& shade = layer.Add<engine::Image>();
    shade.color = kit::Backdrop;
    auto& close = layer.Add<engine::Button>();
    close.OnClick.Add(&self, [&self] { self.Hide(); });
    return layer;
  };
  dropdown.buildList = [](engine::Dropdown& self, Node& layer) {
    const int n = int(self.options.size());
    const int rows = (n + 1) / 2;
    // The list covers the dialog it opens over, as wide as its widest part (the ribbon) and a margin where the
    // screen has room, so that none of the dialog shows behind the list's corners.
    float width = 900;
    if (const Node* root = layer.Parent())
      if (const auto* fit = root->Get<kit::FitToCanvas>())
        width = std::clamp(fit->width + 40, width,
                           std::max(width, root->LocalRect().Width() - 2 * kit::FitToCanvas::kMargin));
    Node& card = kit::Place(layer, "card", {0.5f, 0.5f}, {width, 110.f * float(rows) + 80});
    kit::Card(card);
    card.Add<kit::ReadingOrder>();
    for (int i = 0; i < n; ++i) {
      const float x = (i % 2 ? 1.f : -1.f) * 210;
      const float y = (float(rows) - 1) * 55 - float(i / 2) * 110;
      auto& option = kit::Button(card, self.options[size_t(i)], i == self.Value() ? kit::Leaf : kit::Paper,
                                 {.size = {400, 96}, .textSize = kit::type::Body});
      option.GetNode().position = {x, y};
      // Each name is written in its own language, and set by that language's rules.
      auto* label = option.GetNode().Find("content/label")->Get<engine::Label>();
      if (label) label->language = data::LanguageTag(data::Language(i));
      if (label && i != self.Value()) {
        label->color = kit::Ink;
        label->outline = 0;
        label->shadowColor = {0, 0, 0, 0};
      }
      option.OnClick.Add(&self, [&self, i] { self.Choose(i); });
    }
  };
}

// A switch with its icon and word above it, one of three across a row.
engine::Toggle& SwitchCell(Node& row, std::string_view icon, std::string_view key, float x) {
  Node& cell = kit::Place(row, std::string(key) + " cell", {0.5f, 0.5f}, {220, 150}, {x, 0});
  cell.Add<kit::ReadingOrder>();
  // The icon at the cell's leading edge and the word in the rest, side by side without touching.
  kit::Figure(kit::Place(cell, "icon", {0.5f, 1}, {56, 60}, {-82, -8}), std::string(icon),
              {.size = 40, .on = kit::On::Dark});
  // The three words share one size, that of the longest.
  kit::ShareSize(cell,
                 kit::Text(kit::Place(cell, "word", {0.5f, 1}, {162, 60}, {33, -8}), key,
                           {.size = kit::type::Body, .on = kit::On::Cream, .align = engine::HAlign::Left}),
                 "switch word");
  auto& toggle = parts::Switch(cell, {160, 80});
  toggle.GetNode().position = {0, -30};
  return toggle;
}

// The settings: the card's rows from its top, and below them the links, the mini-game entrance and the consent
// options, whose places the dialog moves in the new look by whether the consent options are offered.
void BuildSetting(Node& root, bool newLook) {
  auto& dialog = root.Add<SettingDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& container = kit::Place(root, "Container", {0.5f, 0.5f}, {860, 1400}, {0, 0});
  dialog.Container = container;
  Node& bg = kit::Place(container, "DialogBg", {0.5f, 1}, {860, 1002}, {0, -746});
  bg.pivot = {0.5f, 0.5f};
  kit::Card(bg);
  dialog.DialogBg = bg;
  parts::TitleRibbon(bg, "Settings", newLook ? kit::Teal : kit::Coral, 960);
  kit::CloseButton(bg).OnClick.Add(&dialog, &SettingDialog::OnCloseClick);
  auto atTop = [&bg](Node& n, float y) {
    n.SetParent(&bg);
    n.anchorMin = n.anchorMax = {0.5f, 1};
    n.pivot = {0.5f, 0.5f};
    n.position = {0, y};
  };

  Node& frame = kit::Place(bg, "Frame", {0.5f, 1}, {720, 600}, {0, 0});
  frame.pivot = {0.5f, 1};
  dialog.mFrame = frame;
  auto& column = frame.Add<engine::ColumnLayout>();
  column.spacing = 5;
  // The rows end above the mini games' place, the zen row included; moved up for the consent options they still
  // clear the ribbon.
  column.padding = {0, 0, 175, 0};
  column.stretchCross = true;
  dialog.LayoutGroup = frame;
  auto row = [&frame](std::string name, float height) -> Node& {
    Node& n = frame.AddChild(std::move(name));
    n.size = {720, height};
    n.Add<engine::LayoutElement>().preferredHeight = height;
    return n;
  };
  Node& switches = row("switches", 150);
  kit::Inset(switches);
  switches.Add<kit::ReadingOrder>();  // music first as the player reads
  dialog.musicToggle = SwitchCell(switches, "🎵", "Music", -235);
  dialog.soundToggle = SwitchCell(switches, "🔊", "Sound", 0);
  dialog.VibrateToggle = SwitchCell(switches, "📳", "Vibration", 235);
  dialog.musicToggle->OnValueChanged.Add(&dialog, &SettingDialog::OnChangeMuisc);
  dialog.soundToggle->OnValueChanged.Add(&dialog, &SettingDialog::OnChangeSound);
  dialog.VibrateToggle->OnValueChanged.Add(&dialog, &SettingDialog::OnChangeVibrate);

  Node& language = row("Language row", 85);
  language.Add<kit::ReadingOrder>();
  kit::Text(kit::Place(language, "word", {0, 0.5f}, {300, 80}, {20, 0}), "Language",
            {.size = kit::type::Heading * 0.8f, .on = kit::On::Cream, .align = engine::HAlign::Left});
  Node& pick = kit::Place(language, "LanguageDropdown", {1, 0.5f}, {380, 82}, {-10, 0});
  pick.pivot = {1, 0.5f};
  kit::Slab(pick, kit::Paper, {.radius = 30, .lip = 8});
  auto& dropdown = pick.Add<engine::Dropdown>();
  dialog.LanguageDropdown = dropdown;
  const auto& names = SettingDialog::LanguageNames();
  auto& chosen = kit::Figure(kit::Place(pick, "value", {0.5f, 0.5f}, {280, 76}, {-30, 4}),
                             std::string(names[size_t(data::GameInstance::Instance().UserLanguage.Value())]),
                             {.size = kit::type::Body, .on = kit::On::Cream});
  chosen.language = data::LanguageTag(data::GameInstance::Instance().UserLanguage.Value());
  dropdown.OnValueChanged.Add(&dropdown, [&chosen, &names](int i) {
    if (i < 0 || i >= int(names.size())) return;
    chosen.SetText(std::string(names[size_t(i)]));
    chosen.language = data::LanguageTag(data::Language(i));
  });
  Node& arrow = kit::Place(pick, "arrow", {1, 0.5f}, {60, 60}, {-20, 4});
  arrow.pivot = {0.5f, 0.5f};
  kit::Figure(arrow, "▼", {.size = 40, .on = kit::On::Cream});
  dialog.LanguageDropdownArrow = arrow;
  LanguageList(dropdown, root);

  Node& zen = row("ZenModeSettings", 85);
  dialog.ZenModeSettings = zen;
  zen.Add<kit::ReadingOrder>();
  kit::Text(kit::Place(zen, "word", {0, 0.5f}, {420, 80}, {20, 0}), "Zen Mode",
            {.size = kit::type::Heading * 0.8f, .on = kit::On::Cream, .align = engine::HAlign::Left});
  Node& track = kit::Place(zen, "ZenModeSwitch", {1, 0.5f}, {170, 80}, {-20, 0});
  track.pivot = {1, 0.5f};
  kit::Slab(track, kit::Leaf, {.radius = 40, .lip = 6, .gloss = 0.2f, .shadow = false});
  dialog.ZenModeSwitch = track.Add<engine::Button>();
  Node& knob = kit::Place(track, "knob", {0.5f, 0.5f}, {72, 72}, {-43, 3});
  auto& face = knob.Add<engine::ShapeGraphic>();
  face.style.face = kit::White;
  face.style.radius = 36;
  face.raycastTarget = false;
  dialog.ZenModeBlock = knob;
  track.Add<ZenTrackLook>().knob = knob;

  // The links: contact, the rules and the restore above the policy and the terms. The dialog moves this block
  // (and the mini games above it) down when the privacy options are shown; it keeps between the mini games and the
  // card's foot in both places. The restore's two words go on two lines rather than shrinking.
  Node& tos = kit::Place(bg, "TOS", {0.5f, 1}, {760, 230}, {0, -673});
  atTop(tos, -673);
  tos.Add<kit::ReadingOrder>();
  dialog.TOSRect = tos;
  const kit::ButtonStyle small{.size = {246, 112}, .textSize = kit::type::Small};
  const auto link = [&tos, &small](std::string_view key, float x) -> engine::Button& {
    return parts::ButtonAt(tos, key, kit::Teal, {x, 18}, small);
  };
  auto& contact = link("Contact Us", -254);
  contact.OnClick.Add(&dialog, &SettingDialog::OnContactUs);
  auto& rules = link("How to Play", 0);
  rules.OnClick.Add(&dialog, &SettingDialog::OnHowToPlay);
  auto& restore = link("Restore Purchases", 254);
  restore.OnClick.Add(&dialog, &SettingDialog::OnQuitClick);
  // Long words (a restore in most languages) may take two lines.
  for (engine::Button* button : {&contact, &rules, &restore})
    if (Node* words = button->GetNode().FindDeep("label"))
      if (auto* label = words->GetInChildren<engine::Label>()) label->wrap = true;
  auto& policy = kit::TextButton(tos, "Privacy Policy", {360, 110});
  policy.GetNode().position = {-190, -100};
  policy.OnClick.Add(&dialog, &SettingDialog::OnPrivacy);
  auto& terms = kit::TextButton(tos, "Terms of Service", {360, 110});
  terms.GetNode().position = {190, -100};
  terms.OnClick.Add(&dialog, &SettingDialog::OnTOS);
  // So may the two links' ("Política de / privacidad"): their box is two lines tall, and one line shrank them to 0.6.
  for (engine::Button* button : {&policy, &terms})
    if (auto* label = button->GetNode().GetInChildren<engine::Label>()) {
      label->wrap = true;
      label->wrapBelow = kit::kButtonWrapShare;
    }

  auto& games = kit::Button(bg, "Mini Games", kit::Sun, {.size = {700, 92}, .icon = "🎮"});
  atTop(games.GetNode(), -542);
  games.OnClick.Add(&dialog, &SettingDialog::OnClickMiniGame);
  dialog.miniGameEntrance = games.GetNode();
  // The new layout moves the rows up to show it, and it takes their place over the mini games; the older one keeps
  // everything in place and has it at the foot of its card.
  auto& privacy = kit::Button(bg, "Privacy Options", kit::Sky, {.size = {700, 100}});
  atTop(privacy.GetNode(), newLook ? -530 : -900);
  privacy.OnClick.Add(&dialog, &SettingDialog::OnclickPrivicySettings);
  dialog.showPrivacyOptions = privacy.GetNode();
}

void BuildScoreGuide(Node& root) {
  auto& dialog = root.Add<ScoreGuideDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {820, 860});
  dialog.Container = body;
  parts::TitleRibbon(body, "Enjoying Tanglet?", kit::Coral, 920);
  Node& picture = parts::PictureAt(body, "ContentImage", "ui/trophy", {200, 200}, {0, 232});
  dialog.ContentImage = *picture.Get<engine::Image>();
  dialog.ContentSprites = {"ui/star_empty", "ui/star_slot", "ui/star_gold", "ui/trophy", "ui/gift_box"};
  // Room for two lines at the card's size, clear above the stars: the request is longer than one line in several
  // languages.
  parts::Words(body, "Tap a star to rate the game.", {660, 120}, {0, 74});
  // The first star stands where the player starts reading.
  Node& stars = kit::Place(body, "stars", {0.5f, 0.5f}, {640, 120}, {0, -60});
  stars.Add<kit::ReadingOrder>();
  for (int i = 0; i < 5; ++i) {
    const Vec2 at{-260.f + 130.f * float(i), 0};
    Node& slot = kit::Place(stars, "slot" + std::to_string(i), {0.5f, 0.5f}, {120, 120}, at);
    kit::Picture(slot, "ui/star_empty").raycastTarget = true;  // the star takes the tap for its button
    auto& tap = slot.Add<engine::Button>();
    tap.OnClick.Add(&dialog, [&dialog, i] { dialog.OnPointEnterScoreStar(i + 1); });
    Node& lit = kit::Fill(slot, "lit");
    dialog.StarImages.push_back(engine::Ref<engine::Image>(kit::Picture(lit, "ui/star_gold")));
  }
  auto& submit = parts::ButtonAt(body, "Submit", kit::Leaf, {0, -220}, {.size = {480, 140}});
  submit.OnClick.Add(&dialog, &ScoreGuideDialog::OnSubmitClick);
  dialog.SubmitButton = submit;
  dialog.SubmitButtonText = {engine::Ref<Node>(submit.GetNode().Find("content")), engine::Ref<Node>()};
  Node& inactive = kit::Place(submit.GetNode(), "inactive", {0.5f, 0.5f}, {400, 100}, {0, 6});
  kit::Text(inactive, "Submit", {.size = kit::type::Button, .on = kit::On::Colour});
  dialog.SubmitButtonText[1] = inactive;
  kit::TextButton(body, "Later").GetNode().position = {0, -360};
  body.Find("Later")->Get<engine::Button>()->OnClick.Add(&dialog, &ScoreGuideDialog::OnNextTimeRatingClick);
}

// A scrolling grid of `columns` cells filling `page`; the grid is the list's parent.
Node& ScrollGrid(Node& page, Vec2 cell, int columns) {
  page.Add<engine::RectMask>();  // the cards scroll under the page's edge
  auto& scroll = page.Add<engine::ScrollView>();
  Node& grid = kit::Place(page, "grid", {0.5f, 1}, {page.size.x, 10});
  grid.pivot = {0.5f, 1};
  auto& layout = grid.Add<engine::GridLayout>();
  layout.cellSize = cell;
  layout.spacing = {20, 24};
  layout.columns = columns;
  layout.padding.top = 20;
  grid.Add<kit::ReadingOrder>();
  grid.Add<engine::ContentSizeFitter>();
  scroll.content = grid;
  return grid;
}

void BuildTheme(Node& root) {
  auto& dialog = root.Add<ThemePanel>();
  auto card = kit::Dialog(root, dialog, {.title = "Themes", .width = 960, .close = true});
  card.close->OnClick.Add(&dialog, &ThemePanel::OnCloseClick);
  // The tab switch: a teal knob slides under the words of the page that is shown (on: the picture sets, right, in
  // the order of the home's theme page), on a dark pill, so that the white words read on both.
  Node& tabs = card.Row(120, "tabs");
  Node& pill = kit::Place(tabs, "TitleToggle", {0.5f, 0.5f}, {560, 100});
  kit::Slab(pill, kit::Tone{kit::NightBlue.WithAlpha(0.7f), kit::Ink.WithAlpha(0.7f)}, {.radius = 50, .lip = 6});
  dialog.TitleToggle = pill.Add<engine::Toggle>();
  // The themes come first as the player reads: at the right in a language read from the right, where the knob
  // slides the other way.
  const bool fromRight = engine::IsRightToLeft(engine::TextLanguage());
  const float themes = fromRight ? 138 : -138;
  Node& knob = kit::Place(pill, "knob", {0.5f, 0.5f}, {270, 84}, {themes, 2});
  kit::Slab(knob, kit::Teal, {.radius = 42, .lip = 4, .shadow = false}).raycastTarget = false;
  // Each word centred on its half, so that a long word shrinks inside its half instead of running into the other.
  for (auto [name, key, x] : {std::tuple{"themes", "Themes", 0.25f}, std::tuple{"tiles", "Tiles", 0.75f}}) {
    Node& word = kit::Place(pill, name, {fromRight ? 1 - x : x, 0.5f}, {260, 80});
    word.pivot = {0.5f, 0.5f};
    kit::Text(word, key, {.size = kit::type::Body, .on = kit::On::Colour});
  }
  auto& title = pill.Add<engine::Animator>();
  title.unscaledTime = true;
  auto slide = [](std::string name, float x) {
    auto clip = std::make_shared<engine::Clip>();
    clip->name = std::move(name);
    clip->tracks.push_back({"knob", "position", {{0, Vec2{-x, 2}, engine::Interp::Smooth}, {0.2f, Vec2{x, 2}}}});
    return clip;
  };
  // At rest first, so that the trigger the opening sets is taken by its slide and does not linger to undo the
  // first switch.
  title.AddState("Rest");
  title.AddState("Right", slide("Right", themes));
  title.AddState("Left", slide("Left", -themes));
  title.AddTransition({.to = "Left", .conditions = {{"Left"}}});
  title.AddTransition({.to = "Right", .conditions = {{"Right"}}});
  dialog.TitleAnimator = title;
  // The pages are tall enough that the card and its ribbon cover the pause page it opens over, title and close
  // button and all, on every screen shape (both scale alike).
  Node& pages = card.Row(880, "pages");
  dialog.ThemePage = kit::Fill(pages, "ThemePage");
  dialog.TilesPage = kit::Fill(pages, "TilesPage");
  kit::Inset(*dialog.ThemePage);
  kit::Inset(*dialog.TilesPage);
  dialog.ThemeComponent.ThemeButtonParent = ScrollGrid(*dialog.ThemePage, {250, 350}, 3);
  dialog.TilesComponent.TilesButtonParent = ScrollGrid(*dialog.TilesPage, {340, 280}, 2);
}

template <class D>
void Notice(Node& root, std::string_view title, std::string_view text, std::string_view picture,
            std::string_view button, void (D::*onButton)()) {
  auto& dialog = root.Add<D>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {800, 700});
  dialog.Container = body;
  parts::TitleRibbon(body, title, kit::Coral, 900);
  parts::PictureAt(body, "picture", picture, {200, 200}, {0, 160});
  parts::Words(body, text, {660, 200}, {0, -30});
  parts::ButtonAt(body, button, kit::Leaf, {0, -220}, {.size = {460, 140}}).OnClick.Add(&dialog, onButton);
}

void BuildHelp(Node& root) {
  auto& dialog = root.Add<HelpDialog>();
  auto card = kit::Dialog(root, dialog, {.title = "How to Play", .close = true});
  dialog.btnClose = card.close;
  for (const char* line :
       {"Tap two matching tiles to connect them.",
        "The joining line may turn at most twice and must not cross other tiles.",
        "The line may run around the outside of the board.", "Clear every tile before the time runs out to win."})
    card.Text(line, {}, 110);
}

void BuildQuit(Node& root) {
  auto& dialog = root.Add<QuitDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.55f);
  Node& body = parts::Body(root, {780, 560});
  dialog.Container = body;
  parts::TitleRibbon(body, "Quit", kit::Coral, 880);
  kit::CloseButton(body).OnClick.Add(&dialog, &QuitDialog::OnCloseClick);
  parts::Words(body, "Do you want to quit?", {640, 150}, {0, 90}, kit::type::Heading);
  parts::ButtonAt(body, "Yes", kit::Coral, {-170, -120}, {.size = {300, 140}})
      .OnClick.Add(&dialog, &QuitDialog::OnYesClick);
  parts::ButtonAt(body, "No", kit::Leaf, {170, -120}, {.size = {300, 140}})
      .OnClick.Add(&dialog, &QuitDialog::OnNoClick);
}

void BuildAdFailed(Node& root) {
  Notice<AdFailedDialog>(root, "Rewarded ad", "No ad available right now. Please try again later.", "ui/clock", "OK",
                         &AdFailedDialog::OnOkClick);
}

void BuildReEnterAdLoad(Node& root) {
  auto& dialog = root.Add<ReEnterAdLoadDialog>();
  auto card = kit::Dialog(root, dialog, {.title = "Loading ad..."});
  card.Text("Your reward is on its way.");
}

// The loading scene's consent window: the terms, the links and the agree button; its clips end by telling it.
void BuildConsentMenu(Node& root) {
  auto& menu = root.Add<MenuDialog>();
  parts::Panel(root);
  parts::Dim(root, 0.5f);
  Node& content = parts::Body(root, {860, 760});
  menu.m_pasueContent = content;
  parts::TitleRibbon(content, "Your privacy", kit::Sky, 960);
  parts::PictureAt(content, "logo", "logo/tanglet", {560, 133}, {0, 220});
  Node& words = kit::Place(content, "consent_text", {0.5f, 0.5f}, {720, 260}, {0, 10});
  auto& text = kit::Text(words,
                         "Welcome to Tanglet! Before you play, please read our <link=0>Terms of Service</link> and "
                         "<link=1>Privacy Policy</link>. Tap Agree to accept them.",
                         {.size = kit::type::Body, .on = kit::On::Cream, .wrap = true});
  text.raycastTarget = true;
  auto& links = words.Add<engine::Button>();
  links.pressScale = 1;
  engine::Ref<engine::Label> label(text);
  // A tap on the text opens the page of the link under the pointer, if any.
  links.OnClick.Add(&menu, [label] {
    if (!label) return;
    if (auto* loading = shell::LoadingController::GetLoadingController())
      loading->OnConsentTextClick(label->LinkAt(engine::EventSystem::Instance().PointerPosition()));
  });
  parts::ButtonAt(content, "Agree", kit::Leaf, {0, -240}, {.size = {480, 150}}).OnClick.Add(&menu, [] {
    if (auto* loading = shell::LoadingController::GetLoadingController()) loading->OnAgree();
  });
  auto& animator = root.Add<engine::Animator>();
  animator.unscaledTime = true;
  auto enter = std::make_shared<engine::Clip>();
  enter->name = "Enter";
  enter->tracks.push_back({"", "alpha", {{0, 0.f}, {0.3f, 1.f}}});
  enter->tracks.push_back({"Container", "scale", {{0, Vec2{0.8f, 0.8f}, engine::Interp::Smooth}, {0.3f, Vec2{1, 1}}}});
  enter->events.push_back({0.3f, "OnShowComplete"});
  auto exit = std::make_shared<engine::Clip>();
  exit->name = "Exit";
  exit->tracks.push_back({"", "alpha", {{0, 1.f}, {0.25f, 0.f}}});
  exit->events.push_back({0.25f, "OnHiddenComplete"});
  animator.AddState("Hidden");
  animator.AddState("Enter", enter);
  animator.AddState("Shown");
  animator.AddState("Exit", exit);
  animator.AddState("Gone");
  animator.AddTransition({.to = "Enter", .conditions = {{"Enter"}}});
  animator.AddTransition({.from = "Enter", .to = "Shown", .exitTime = 1});
  animator.AddTransition({.to = "Exit", .conditions = {{"Exit"}}});
  animator.AddTransition({.from = "Exit", .to = "Gone", .exitTime = 1});
  animator.On("OnShowComplete", &menu, [&menu] { menu.OnShowComplete(); });
  animator.On("OnHiddenComplete", &menu, [&menu] { menu.OnHiddenComplete(); });
  menu.Animator = animator;
}

}  // namespace

Node& AddAdLoadWindow(Node& canvas) {
  Node& root = kit::Fill(canvas, "AdLoadWindow");
  auto& window = root.Add<AdLoadDialog>();
  auto& shade = root.Add<engine::Image>();  // takes every tap while up
  shade.color = kit::Backdrop;
  Node& card = kit::Place(root, "card", {0.5f, 0.5f}, {720, 520});
  kit::Card(card);
  Node& icon = kit::Place(card, "spinner", {0.5f, 0.5f}, {170, 170}, {0, 90});
  kit::Picture(icon, "ui/sunburst").color = kit::Sky.face;
  kit::Picture(kit::Fill(icon, "hub", 40), "ui/clock");
  window.LoadIcon = icon;
  Node& content = kit::Place(card, "failure", {0.5f, 0.5f}, {620, 200}, {0, 80});
  kit::Text(content, "No ad available right now. Please try again later.",
            {.size = kit::type::Body, .on = kit::On::Cream, .wrap = true});
  window.mContent = content;
  // The waiting words lie where the OK button comes: the failure notice covers them with it. They take the card's
  // width, as the notice does: "Завантаження реклами..." is half as long again as "Loading ad...".
  kit::Text(kit::Place(card, "waiting", {0.5f, 0.5f}, {620, 80}, {0, -150}), "Loading ad...",
            {.size = kit::type::Body, .on = kit::On::Cream});
  auto& ok = kit::Button(card, "OK", kit::Leaf, {.size = {360, 140}});
  ok.GetNode().position = {0, -150};
  ok.OnClick.Add(&window, &AdLoadDialog::OnOkClick);
  window.mOkButton = ok.GetNode();
  return root;
}

void RegisterInGameViews() {
  auto& assets = engine::Assets::Instance();
  assets.RegisterTemplate("Panel/Pause", [](Node& root) { BuildPause(root, false); });
  assets.RegisterTemplate("Panel/PauseB", [](Node& root) { BuildPause(root, true); });
  assets.RegisterTemplate("Panel/Pause_new", BuildNewPause);
  assets.RegisterTemplate("Panel/Setting", [](Node& root) { BuildSetting(root, false); });
  assets.RegisterTemplate("Panel/SettingB", [](Node& root) { BuildSetting(root, true); });
  assets.RegisterTemplate("Panel/ScoreGuide", BuildScoreGuide);
  assets.RegisterTemplate("Panel/Theme", BuildTheme);
  assets.RegisterTemplate("Panel/ZenMode", [](Node& root) {
    Notice<ZenModeDialog>(root, "Zen Mode", "Zen mode is on! Pairs that need more turns can be matched too.",
                          "ui/lotus", "OK", &ZenModeDialog::OnClose);
  });
  assets.RegisterTemplate("Panel/MapInfo", [](Node& root) {
    Notice<MapInfoDialog>(root, "New chapter unlocked!", "A new chapter is waiting for you on the map.",
                          "map/flag_complete", "Go to map", &MapInfoDialog::OnOkClick);
  });
  assets.RegisterTemplate("Panel/HelpDialog", BuildHelp);
  assets.RegisterTemplate("Panel/Quit", BuildQuit);
  assets.RegisterTemplate("Panel/AdFailed", BuildAdFailed);
  assets.RegisterTemplate("Panel/ReEnterAdLoad", BuildReEnterAdLoad);
  assets.RegisterTemplate(std::string(kAdLoadWindow), [](Node& root) {
    root.anchorMin = {0, 0};
    root.anchorMax = {1, 1};
    root.size = {0, 0};
    AddAdLoadWindow(root);
  });
  assets.RegisterTemplate(std::string(shell::LoadingController::kConsentMenuAddress), BuildConsentMenu);
}

}  // namespace dialogs::views
