// The driver's "play LEVELS": wins that many levels as a player would, by taps only. It agrees to the terms, plays
// the tutorial, matches joinable pairs on the board, and answers each dialog that stands between two levels: the
// level-complete dialog and its rating prompt wait or are put off, the victory dialog's plain claim is taken, the
// world trip's new landmark is continued from, a new background's announcement is thanked for, a lost level is
// retried, a simulated advertisement is closed, any other dialog that waits (an offer, the pause menu) is closed by
// its close button or the back key, and back home the play button starts the next level. It fails, naming the
// dialog on top, when nothing moves on for a minute of play.
#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

#include "board/board_probe.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "data/player_config.h"
#include "driver.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "shell/base_panel.h"
#include "shell/new_themes_panel.h"
#include "shell/panel_type.h"
#include "shell/ui_manager.h"
#include "shop/consumables.h"

namespace drive {

namespace {
// The control to tap for a dialog that waits for the player; empty: the dialog goes on by itself.
std::string AnswerFor(shell::PanelType type) {
  using P = shell::PanelType;
  switch (type) {
    case P::VictoryDialog_MileStone_UI_Opt:
    case P::VictoryDialog_MileStone_UI_Opt_B:
    case P::Victory:
    case P::VictoryB: return "Get_";
    case P::Chest:
    case P::ChestB:
    case P::NoAdChest_MSBox:
    case P::NoAdChest_MSCup:
    case P::NoAdChestPanel_MileStoneCupB:
    case P::DailyBonus:
    case P::DailyBonusB: return "Claim";
    case P::Reward:
    case P::RewardB: return "Claim";
    case P::ScoreGuide: return "Later";
    case P::Fail_B: return "Retry";
    case P::ZenMode:
    case P::AdFailed: return "OK";
    case P::MapInfo: return "Go to map";
    case P::Pause:
    case P::PauseB: return "Resume";
    case P::RemoveAds:
    case P::RemoveAdsB: return "✕";  // the offer that every tenth advertisement moment brings: declined
    default: return {};
  }
}

// Taps a dialog's control by its text or name; a button whose words are translated is found by the name of the
// node around them, which no language changes (the topmost such label, at most three levels down).
bool TapControl(harness::GameHarness& game, const std::string& name) {
  if (game.Tap(name)) return true;
  std::optional<harness::Seen> found;
  for (const auto& seen : game.Visible()) {
    if (!seen.label) continue;
    int depth = 0;
    for (const engine::Node* n = seen.node->Parent(); n && depth < 3; n = n->Parent(), ++depth)
      if (n->Name() == name) {
        found = seen;
        break;
      }
  }
  if (!found) return false;
  game.TapAt(found->rect.Center());
  return true;
}

// The announcement of a new background, which is no stacked dialog: it lies over the home or the map until it is
// answered.
bool NewThemesShown() {
  const auto* notice = engine::Scenes::Instance().FindObjectOfType<shell::NewThemesPanel>();
  return notice && notice->IsActiveAndEnabled();
}

bool Shown(shell::PanelType type) {
  const shell::BasePanel* panel = shell::UIManager::Instance().Panel(type);
  return panel && panel->IsActiveAndEnabled();
}

std::optional<shell::PanelType> TopShownPanel() {
  const auto& stack = shell::UIManager::Instance().PanelStack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (Shown(*it)) return *it;
  return std::nullopt;
}

// Back home, the control that starts the next level: a play button, the home's start button or the world-trip
// map's level button (by their names, which no language changes, unlike their "Level N"), else the largest "Level N"
// on screen (the chapter-map home also names the level on its map card, which opens the map).
bool TapStart(harness::GameHarness& game, int32_t level) {
  if (game.Tap("Play") || game.Tap("startbutton") || TapControl(game, "LevelButton")) return true;
  const std::string levelText = "Level " + std::to_string(level);
  std::optional<harness::Seen> best;
  for (const auto& seen : game.Visible()) {
    if (!seen.label || seen.text != levelText) continue;
    if (!best || seen.rect.Width() * seen.rect.Height() > best->rect.Width() * best->rect.Height()) best = seen;
  }
  if (best) {
    game.TapAt(best->rect.Center());
    return true;
  }
  // Another tab of the home (the shop, the themes) is showing: its home tab brings the level button back.
  return game.Tap("🏠");
}
}  // namespace

void Driver::Progress() {
  // A line as each level is won, written out at once: a run killed on purpose can be checked against it.
  out_ << "at level " << data::PlayerConfig::GetLevel() << " with "
       << data::PlayerConfig::Count(data::Counter::Gold).Count() << " coins" << std::endl;
}

void Driver::Play(int levels) {
  // The stored level is the next one to win: 0 on a fresh install, where the tutorial is the first of them.
  const int32_t goal = data::PlayerConfig::GetLevel() + levels;
  float idle = 0;  // seconds of play in which nothing moved on
  int32_t lastLevel = data::PlayerConfig::GetLevel();
  constexpr float kStep = 0.25f;
  size_t turn = 0;
  size_t lesson = 0;
  // How long the dialog on top has waited without an answer of ours; one that goes on by itself does so sooner.
  float waited = 0;
  shell::PanelType waitedOn{};
  int closeTries = 0;
  float unshown = 0;   // seconds that the kind on top of the panel stack has had no panel on screen
  size_t stacked = 0;  // dialogs open at the last step: one fewer is progress too
  while (data::PlayerConfig::GetLevel() < goal) {
    if (!game_.Running()) throw CommandFailed("the game ended during play");
    const int32_t level = data::PlayerConfig::GetLevel();
    if (level != lastLevel) {
      Progress();
      lastLevel = level;
      idle = 0;
    }
    const size_t open = shell::UIManager::Instance().PanelStack().size();
    if (open < stacked) idle = 0;
    stacked = open;
    if (idle > 60) {
      auto& panels = shell::UIManager::Instance();
      const std::string top = panels.IsPanelStackNotEmpty() ? std::string(PanelTypeName(panels.GetPeekType())) : "none";
      throw CommandFailed("play stopped at level " + std::to_string(level) + " (dialog on top: " + top + ")");
    }
    if (game_.Tap("Agree")) {
      game_.Wait(1);
      continue;
    }
    {
      // A simulated advertisement holds the game until it is closed, as a player would. Its badge is known by the
      // node's name: the words on it are in the player's language.
      const auto seen = game_.Visible();
      if (std::any_of(seen.begin(), seen.end(), [](const harness::Seen& s) { return s.text == "SimulatedBadge"; })) {
        if (game_.Tap("Close")) idle = 0;
        game_.Wait(1);
        idle += 1;
        continue;
      }
    }
    if (game_.Tap("OK")) {  // an advertisement that could not be shown
      game_.Wait(kStep);
      continue;
    }
    if (game_.Tap("Continue")) {  // the world trip's new landmark, shown on its map
      game_.Wait(1);
      continue;
    }
    if (NewThemesShown() && game_.TapReachable("Thanks")) {  // a new background announced on the home or map
      game_.Wait(1);
      continue;
    }
    auto& panels = shell::UIManager::Instance();
    // The dialog to answer: the one on top of the stack, given a second to show; then the topmost one shown, for a
    // kind can stay on the stack without a panel (after quick taps on panels that were still loading), holding up
    // no player.
    std::optional<shell::PanelType> dialog;
    if (panels.IsPanelStackNotEmpty()) {
      unshown = Shown(panels.GetPeekType()) ? 0 : unshown + kStep;
      dialog = unshown <= 1 ? std::optional(panels.GetPeekType()) : TopShownPanel();
    }
    if (dialog) {
      const std::string answer = AnswerFor(*dialog);
      if (!answer.empty() && TapControl(game_, answer)) {
        game_.Wait(1);
        idle += 1;
        continue;
      }
      // Any other dialog that waits for the player (an offer, a shop page, the pause menu) is closed by its close
      // button, else by the back key, as a player who wants to play on would.
      const shell::PanelType top = *dialog;
      waited = top == waitedOn ? waited + kStep : 0;
      waitedOn = top;
      if (answer.empty() && waited > 8) {
        // In turn: a resume button, the topmost close button, the back key; a button that a dialog over it covers is
        // not tapped, since the tap would land on that dialog instead.
        const int tries = closeTries++ % 3;
        if (tries == 2 || !game_.TapReachable(tries == 0 ? "Resume" : "✕")) game_.Back();
        waited = 0;
        game_.Wait(1);
        idle += 1;
        continue;
      }
      game_.Wait(kStep);
      idle += kStep;
      continue;
    }
    while (board::Item::InMove()) game_.Frames(1);
    const auto pairs = board::probe::JoinablePairs();
    if (pairs.empty()) {
      // Back home (after the world trip's landmark, say): its play button, then the level card's, start the next
      // level.
      if (!board::ItemManager::Current() && TapStart(game_, level)) {
        game_.Wait(1);
        idle += 1;
        continue;
      }
      game_.Wait(kStep);
      idle += kStep;
      continue;
    }
    // Turn by turn through the pairs: a tutorial takes only the pair it shows.
    const size_t before = board::ItemManager::Current()->ActiveItemList().size();
    const auto& [a, b] = pairs[turn++ % pairs.size()];
    board::probe::TapCell(a.X, a.Y);
    board::probe::TapCell(b.X, b.Y);
    game_.Frames(2);
    idle += 2.f / 60;
    // A tool's lesson holds the board until its tool is tapped where the hand points.
    if (board::ItemManager::Current() && board::ItemManager::Current()->ActiveItemList().size() == before) {
      const auto texts = game_.Texts();
      // Which tool it is the hand shows, not the driver: each held turn tries the next one.
      static constexpr const char* kTools[] = {"FindButton",   "ShuffleButton", "MagicButton",
                                               "ChangeButton", "RocketButton",  "GotoNextButton"};
      if (std::find(texts.begin(), texts.end(), "👇") != texts.end()) {
        game_.Tap(kTools[lesson++ % std::size(kTools)]);
        game_.Wait(1);
      }
    }
  }
  Progress();
  out_ << "played to level " << data::PlayerConfig::GetLevel() << "\n";
}

}  // namespace drive
