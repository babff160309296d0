// The pause menus, the settings, the rating prompt and the notices (ingame_dialogs.h).
#include "dialogs/ingame_dialogs.h"

#include <fmt/format.h>

#include <cmath>

#include "base/handler.h"
#include "base/logging/log_utils.h"
#include "board/tile_factory.h"
#include "data/game_instance.h"
#include "data/local_storage.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "debug/debug_controller.h"
#include "dialogs/motion.h"
#include "engine/anim/animator.h"
#include "engine/anim/tween.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "experiments/experiment_switches.h"
#include "mediation/game/ad_helper.h"
#include "mediation/halyard_mediation.h"
#include "play/game_controller.h"
#include "purchasing/iap_util.h"
#include "purchasing/iap_waiting_panel.h"
#include "services/analysis/analysis.h"
#include "services/analysis_util.h"
#include "services/feed_back.h"
#include "services/framework/service_locator.h"
#include "services/framework/web_util.h"
#include "shell/audio_controller.h"
#include "shell/home_controller.h"
#include "shell/scene_controller.h"
#include "shell/ui_manager.h"
#include "sidemodes/activity.h"

namespace dialogs {

namespace tween = engine::tween;
using engine::Vec2;

namespace {
shell::UIManager& Panels() { return shell::UIManager::Instance(); }
services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
play::GameController* Game() { return play::GameController::Instance(); }
data::GameInstance& State() { return data::GameInstance::Instance(); }
// Silent when there is no audio controller; callers need no check of their own.
void Click() {
  if (auto* audio = motion::Audio()) audio->PlayDialogClick();
}
void Pop() {
  if (auto* audio = motion::Audio()) audio->PlayDialogPop();
}
// The running game's own level wins; the stored current level stands in when no game controller
// exists. OnRestartClick builds its ad id from this.
int32_t BoardLevel() { return Game() ? Game()->GetRealCurrentLevel() : State().CurrentLevel(); }

// One step of a table of timed moves: at `at` s, over `seconds`.
void At(tween::Sequence& s, float at, const tween::Tween& t) { s.Insert(at, t); }

// The pause menus' drop: the veil darkens, the card fades in and falls past its rest with a squash, then settles.
// `firstFall` is the length of the first fall.
void PauseDrop(tween::Sequence& s, engine::Graphic* mask, engine::CanvasGroup* group,
               const engine::Ref<engine::Node>& container, float firstFall) {
  // The moves overlap on purpose of timing: the second fall starts at 0.14 s and lasts until 0.27
  // s, while the return to 0 already starts at 0.22 s and ends at 0.37 s. The last scale ends at
  // 0.38 s. Changing one start time or length therefore shifts how it blends with its neighbours.
  if (mask) At(s, 0, motion::FadeGraphic(*mask, 0.47f, 0.15f));
  if (group) At(s, 0.03f, motion::Fade(*group, 1, 0.1f));
  // The body may be absent; the veil and the fade are already in the sequence by then and still
  // play.
  if (!container) return;
  At(s, 0.03f, tween::MoveY(container, -28.75f, firstFall));
  At(s, 0.14f, tween::MoveY(container, -52.78f, 0.13f));
  At(s, 0.22f, tween::MoveY(container, 0, 0.15f));
  At(s, 0.03f, tween::Scale(container, Vec2{0.91f, 1.06f}, 0.1f));
  At(s, 0.09f, tween::Scale(container, Vec2{1.02f, 0.96f}, 0.1f));
  At(s, 0.15f, tween::Scale(container, Vec2{0.98f, 1.01f}, 0.13f));
  At(s, 0.23f, tween::Scale(container, Vec2{1, 1}, 0.15f));
}

// Their leaving: the card dips and flies up stretched while the card and the veil fade. `lastRise` is the length of
// the flight up.
void PauseRise(tween::Sequence& s, engine::Graphic* mask, engine::CanvasGroup* group,
               const engine::Ref<engine::Node>& container, float lastRise) {
  // The fades wait until the card is on its way: it dips from 0 s, turns upward at 0.1 s, starts
  // to fade at 0.15 s and is gone at 0.23 s. The veil clears last, at 0.28 s.
  if (mask) At(s, 0.17f, motion::FadeGraphic(*mask, 0, 0.11f));
  if (group) At(s, 0.15f, motion::Fade(*group, 0, 0.08f));
  if (!container) return;
  At(s, 0, tween::MoveY(container, -40, 0.13f));
  At(s, 0.1f, tween::MoveY(container, 300, lastRise));
  At(s, 0, tween::Scale(container, Vec2{1.02f, 0.96f}, 0.13f));
  At(s, 0.1f, tween::Scale(container, Vec2{0.91f, 1.06f}, lastRise));
}

}  // namespace

// --- PauseDialog -----------------------------------------------------------------------------------------------

void PauseDialog::OnStart() {
  if (canvasGroup) canvasGroup->alpha = 1;
  // The veil begins fully clear, so that PauseDrop's fade to 0.47 darkens it from nothing.
  if (Mask) Mask->color = {0, 0, 0, 0};
  // PauseDrop only gives end positions (-28.75, -52.78, then 0), so the height of the fall comes
  // from where the body stands now.
  if (Container) Container->position.y = kRestY;
  // Group B of this experiment gets the menu without its theme button.
  if (experiments::Exp2Manager::Instance().IsExpB()) motion::SetActive(ThemeButton, false);
}

void PauseDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  // A showing answers one resume, restart or home. The page may be opened again while its exit still runs (the
  // idle timer, a return from the background): that is a new showing, whose buttons must answer again.
  leaving_ = false;
  // The toggles are read again from the stored settings at each showing, because the settings
  // dialog writes the same ones.
  if (musicToggle) musicToggle->SetIsOn(shell::AudioController::IsOpenBGM(), false);
  if (soundToggle) soundToggle->SetIsOn(shell::AudioController::IsOpenSE(), false);
  if (VibrateToggle) VibrateToggle->SetIsOn(data::PlayerConfig::Get(data::Flag::VibrateEnable), false);
}

// The callbacks are stored before anything else runs, since OnEnterBegin at the end and OnEnterEnd
// at the sequence's completion belong to this showing. OnEnterBegin runs within this call,
// OnEnterEnd only when the drop has played out.
void PauseMenu::Enter(Callback begin, Callback end) {
  // Last among its siblings, the menu is drawn over the other panels of its parent.
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  tween::Sequence s(this);
  PauseDrop(s, Mask.Alive(), canvasGroup.Alive(), Container, FirstFall());
  DropMore(s);
  // The empty interval adds no length. Unscaled time keeps the drop moving even when the game's
  // time scale is zero, as it may be during a pause.
  s.AppendInterval(0).Unscaled().OnStart(this, [this] { LogEnterStart(); }).OnComplete(this, [this] {
    LogEnterFinish();
    OnEnterEnd();
  });
  OnEnterBegin();
}

// Mirrors Enter: OnExitBegin runs before this returns, OnExitEnd when the card has flown off. Code
// that needs the menu gone must wait for the latter.
void PauseMenu::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  tween::Sequence s(this);
  PauseRise(s, Mask.Alive(), canvasGroup.Alive(), Container, LastRise());
  s.AppendInterval(0).Unscaled().OnStart(this, [this] { LogExitStart(); }).OnComplete(this, [this] {
    LogExitFinish();
    OnExitEnd();
  });
  OnExitBegin();
}

// The sequence belongs to the menu, while tweens made on the veil, the canvas group or the body
// may be registered under those. All four owners are cleared, because the completion callbacks
// hold a plain pointer to this menu and must not run after it is destroyed.
void PauseMenu::OnDestroy() {
  tween::Kill(engine::Owner(this));
  if (Mask) tween::Kill(engine::Owner(*Mask));
  if (canvasGroup) tween::Kill(engine::Owner(*canvasGroup));
  if (Container) tween::Kill(engine::Owner(Container));
}

// Three conditions must hold together: test group B, a live game controller, and that controller's
// own consent. Without a controller the gate is shut, so the caller goes on with no ad.
bool PauseDialog::InterstitialGateOpen() {
  auto* game = Game();
  return data::PausePageTestUtil::Instance().IsGroupB() && game && game->IsCanShowPausePageInterstitialAd();
}

// With the gate shut, `then` runs before this returns; with it open, it is handed to the ad
// wrapper. Callers must put whatever has to follow the ad inside `then`, not after the call.
void PauseDialog::GatedThen(std::string_view placement, std::function<void()> then) {
  if (!InterstitialGateOpen()) {
    then();
    return;
  }
  // The interval restarts before the ad is requested, so a request counts here without waiting to
  // learn whether an ad was shown.
  if (auto* game = Game()) game->ResetPausePageInterstitialAdInterval();
  mediation::AdHelper::InterstitialWrapper(placement, std::move(then), false);
}

void PauseDialog::OnResumeClose() {
  // The exchange sets the flag and returns its old value: the first tap reads false and goes on, a
  // second tap reads true and stops. Resume, restart and home share the flag, so a tap on home
  // after resume is dropped too.
  if (std::exchange(leaving_, true)) return;
  if (auto* game = Game()) game->OnResumeClose();
  GatedThen("game_pause", [] {
    // The controller is looked up again here instead of being captured, since it may have gone
    // while an ad was on screen.
    if (auto* game = Game()) game->ResumeGame();
  });
}

// Resumes just as OnResumeClose does; the two differ in which hook of the controller hears of it
// first.
void PauseDialog::OnResumeClick() {
  if (std::exchange(leaving_, true)) return;
  if (auto* game = Game()) game->OnResumeClick();
  GatedThen("game_pause", [] {
    if (auto* game = Game()) game->ResumeGame();
  });
}

// Unlike resume and home, a restart does not ask InterstitialGateOpen: it requests the
// interstitial for both test groups and restarts the interval each time.
void PauseDialog::OnRestartClick() {
  if (std::exchange(leaving_, true)) return;
  // On level 12 the id is "rid_12". It is sent before the ad is requested.
  mediation::AdHelper::UploadInterClid("rid_" + std::to_string(BoardLevel()));
  if (auto* game = Game()) game->ResetPausePageInterstitialAdInterval();
  mediation::AdHelper::InterstitialWrapper(
      "pause_restart",
      [] {
        if (auto* game = Game()) game->OnRestartClick("restart");
      },
      false);
}

void PauseDialog::OnHomeClick() {
  if (std::exchange(leaving_, true)) return;
  if (auto* game = Game()) game->OnHomeClick();
  GatedThen("back_home", [] {
    // An activity game returns to its event page, and this branch needs no game controller.
    // Otherwise the controller takes the player home, or nothing happens if it is gone.
    if (sidemodes::ActivityGame::Instance().IsActivityGame) {
      sidemodes::ActivityGame::Instance().ToEvent();
    } else if (auto* game = Game()) {
      game->GoHome();
    }
  });
}

// Leaves `leaving_` alone: opening the themes is not an answer to the menu, so resume, restart and
// home still work afterwards.
void PauseDialog::OnThemeClick() {
  if (auto* game = Game()) game->OnThemeClick();
}

// The event carries `!value`, the state before the tap: switching the music on reports false.
// Reporting sits in the callback given to SetBGM, so without an audio controller nothing is
// changed and nothing reported.
void PauseDialog::OnChangeMuisc(bool value) {
  if (auto* audio = motion::Audio())
    audio->SetBGM(value, [value] { Analysis().send_game_stopmenu_btnmusic(State().CurrentLevel(), !value); });
}

void PauseDialog::OnChangeSound(bool value) {
  if (auto* audio = motion::Audio())
    audio->SetSE(value, [value] { Analysis().send_game_stopmenu_btnsound(State().CurrentLevel(), !value); });
}

// Vibration has no controller in between: the flag is written here directly, so the change is
// stored and reported even without audio. As with the sounds, the event carries the former state.
void PauseDialog::OnChangeVibrate(bool value) {
  Click();
  data::PlayerConfig::Set(data::Flag::VibrateEnable, value);
  Analysis().send_game_stopmenu_btnvibrate(State().CurrentLevel(), !value);
}

// --- NewPauseDialog --------------------------------------------------------------------------------------------

void NewPauseDialog::OnStart() {
  if (canvasGroup) canvasGroup->alpha = 1;
  // This body starts lower than the older menu's 278.75, so the same drop covers a shorter way.
  if (Container) Container->position.y = 200;
}

// `progress` is a fraction, 0.45 for 45 percent. Listeners are added here and none removed, so
// call this once for each dialog.
void NewPauseDialog::Init(float progress) {
  // The button is tested first because a layout may lack some of them. The listener copies
  // `method`, as the parameter itself is gone once wire returns.
  auto wire = [this](engine::Ref<engine::Button>& button, void (NewPauseDialog::*method)()) {
    if (button) button->OnClick.Add(this, [this, method] { (this->*method)(); });
  };
  wire(btn_close, &NewPauseDialog::CloseDialog);
  wire(btn_help, &NewPauseDialog::ShowHelp);
  wire(btn_continue, &NewPauseDialog::ContinueGame);
  wire(btn_theme, &NewPauseDialog::ToTheme);
  wire(btn_home, &NewPauseDialog::ToHome);
  wire(btn_restart, &NewPauseDialog::RestartGame);
  wire(btn_ad, &NewPauseDialog::OnGainTimeClick);
  if (tgl_music) tgl_music->OnValueChanged.Add(this, &NewPauseDialog::ToggleMusic);
  if (tgl_sound) tgl_sound->OnValueChanged.Add(this, &NewPauseDialog::ToggleSound);
  if (tgl_vibration) tgl_vibration->OnValueChanged.Add(this, &NewPauseDialog::ToggleVibration);
  if (text_progress) {
    // A progress of exactly 0 hides the sentence instead of saying that 0% is cleared.
    text_progress->SetEnabled(progress != 0);
    if (progress != 0) {
      // The translated sentence with the cleared share in its slot.
      std::string text = data::MultilingualExtension::ToMultilingual("You've cleared {0}%");
      // Rounded down, so 0.999 shows as 99 and 100 appears only when everything is cleared. The
      // slot "{0}" is three characters long, hence the 3; a translation without the slot is shown
      // unchanged.
      if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(int32_t(std::floor(progress * 100))));
      text_progress->SetText(text);
    }
  }
  // The extra-time offer is kept off the first level and appears from level 2.
  if (btn_ad) btn_ad->GetNode().SetActive(State().CurrentLevel() > 1);
  UpdateUI();
}

// The stored settings are the source here, not the toggles. Each pair of pictures gets opposite
// states, so exactly one of the two is switched on. Every toggle handler ends with this call to
// keep picture and setting together.
void NewPauseDialog::UpdateUI() {
  auto show = [](const engine::Ref<engine::Node>& on, const engine::Ref<engine::Node>& off, bool value) {
    motion::SetActive(on, value);
    motion::SetActive(off, !value);
  };
  const bool music = shell::AudioController::IsOpenBGM();
  const bool sound = shell::AudioController::IsOpenSE();
  const bool vibrate = data::PlayerConfig::Get(data::Flag::VibrateEnable);
  if (tgl_music) tgl_music->SetIsOn(music, false);
  if (tgl_sound) tgl_sound->SetIsOn(sound, false);
  if (tgl_vibration) tgl_vibration->SetIsOn(vibrate, false);
  show(img_music_on, img_music_off, music);
  show(img_sound_on, img_sound_off, sound);
  show(img_vibration_on, img_vibration_off, vibrate);
}

// Differs from PauseDialog's gate in that the test group is not asked: a live controller whose
// interval allows an ad is enough.
void NewPauseDialog::GatedThen(std::string_view placement, std::function<void()> then) {
  auto* game = Game();
  if (!game || !game->IsCanShowPausePageInterstitialAd()) {
    then();
    return;
  }
  game->ResetPausePageInterstitialAdInterval();
  mediation::AdHelper::InterstitialWrapper(placement, std::move(then), false);
}

void NewPauseDialog::CloseDialog() {
  if (auto* game = Game()) game->OnResumeClose();
  GatedThen("game_pause", [] {
    if (auto* game = Game()) game->ResumeGame();
  });
}

void NewPauseDialog::ContinueGame() {
  if (auto* game = Game()) game->OnResumeClick();
  GatedThen("game_pause", [] {
    if (auto* game = Game()) game->ResumeGame();
  });
}

void NewPauseDialog::ShowHelp() {
  Click();
  Analysis().send_game_stopmenu_btnhow(State().CurrentLevel());
  // The rules are pushed on top of this menu; the game is not resumed.
  Panels().Push(shell::PanelType::HelpDialog);
}

void NewPauseDialog::ToTheme() {
  if (auto* game = Game()) game->OnThemeClick();
}

void NewPauseDialog::ToHome() {
  if (auto* game = Game()) game->OnHomeClick();
  GatedThen("back_home", [] {
    if (sidemodes::ActivityGame::Instance().IsActivityGame) {
      sidemodes::ActivityGame::Instance().ToEvent();
    } else if (auto* game = Game()) {
      game->GoHome();
    }
  });
}

// The restart goes through the gate here, so it can happen without an interstitial, unlike
// PauseDialog's.
void NewPauseDialog::RestartGame() {
  GatedThen("pause_restart", [] {
    if (auto* game = Game()) game->OnRestartClick("restart");
  });
}

void NewPauseDialog::ToggleMusic(bool value) {
  if (auto* audio = motion::Audio())
    audio->SetBGM(value, [value] { Analysis().send_game_stopmenu_btnmusic(State().CurrentLevel(), !value); });
  // Without an audio controller nothing was stored, and this puts the toggle back to the setting
  // that still holds.
  UpdateUI();
}

void NewPauseDialog::ToggleSound(bool value) {
  if (auto* audio = motion::Audio())
    audio->SetSE(value, [value] { Analysis().send_game_stopmenu_btnsound(State().CurrentLevel(), !value); });
  UpdateUI();
}

void NewPauseDialog::ToggleVibration(bool value) {
  Click();
  data::PlayerConfig::Set(data::Flag::VibrateEnable, value);
  Analysis().send_game_stopmenu_btnvibrate(State().CurrentLevel(), !value);
  UpdateUI();
}

// The tap itself grants nothing: the time is added only in the callback handed to the reward
// wrapper, which looks up the controller at that moment.
void NewPauseDialog::OnGainTimeClick() {
  Analysis().send_game_stopmenu_btntime(State().CurrentLevel());
  Click();
  mediation::AdHelper::RewardWrapper(
      [] {
        if (auto* game = Game()) game->GainTime();
      },
      "add_time");
}

// Adds the ad button's wobble to the menu's own sequence, so both share one clock and the
// completion waits for both. The wobble runs from 0.12 s to 0.39 s, just past the card's last step
// at 0.38 s.
void NewPauseDialog::DropMore(tween::Sequence& s) {
  if (!btn_ad) return;
  engine::Ref<engine::Node> ad(btn_ad->GetNode());
  // Set at once, outside the sequence: the button must already be stretched when its first squash
  // starts.
  ad->scale = {0.89f, 1.03f};
  At(s, 0.12f, tween::Scale(ad, Vec2{1.07f, 0.9f}, 0.1f));
  At(s, 0.17f, tween::Scale(ad, Vec2{0.95f, 1.03f}, 0.11f));
  At(s, 0.24f, tween::Scale(ad, Vec2{1.03f, 0.97f}, 0.11f));
  At(s, 0.31f, tween::Scale(ad, Vec2{1, 1}, 0.08f));
}

// --- SettingDialog ---------------------------------------------------------------------------------------------

const std::array<std::string_view, 18>& SettingDialog::LanguageNames() {
  // The position in this list is the numeric value of data::Language: OnStart selects by it and
  // OnLanguageChange casts it back. Reordering the names would make an option choose another
  // language. Each name is written in its own language, so the list needs no translation.
  static constexpr std::array<std::string_view, 18> names{
      "English",         "Português", "Español",    "Bahasa Indonesia", "русский язык", "Tiếng Việt",
      "Deutsch",         "français",  "ภาษาไทย",    "日本語",           "한국어",       "Türkçe",
      "українська мова", "اَلْعَرَبِيَّةُ",   "Nederlands", "Bahasa Melayu",    "Italiano",     "繁體中文"};
  return names;
}

void SettingDialog::OnStart() {
  Privacy = services::framework::K::Resolve<services::analysis::IPrivacy>();
  if (LanguageDropdown) {
    LanguageDropdown->options.assign(LanguageNames().begin(), LanguageNames().end());
    // The current language is selected before the listener is added, so this first selection does
    // not count as a change by the player.
    LanguageDropdown->SetValue(int(State().UserLanguage.Value()), false);
    LanguageDropdown->OnValueChanged.Add(this, &SettingDialog::OnLanguageChange);
  }
  // Hidden first in every case; only the end of this method may show it again.
  motion::SetActive(miniGameEntrance, false);
  StandardPanel::OnStart();
  auto* column = LayoutGroup ? LayoutGroup->Get<engine::ColumnLayout>() : nullptr;
  if (data::PlayerConfig::IsZenModeSettingOpened()) {
    motion::SetActive(ZenModeSettings, true);
    ZenModeIsOn = data::PlayerConfig::IsZenMode();
    // The switch's knob has two rests, 43 to the right for on and 43 to the left for off.
    // OnZenModeChange slides between the same two values, so change them together.
    if (ZenModeBlock) ZenModeBlock->position.x = ZenModeIsOn ? 43.f : -43.f;
    // The zen mode row takes up room in the column, so the gap between rows drops from 5 to 0
    // while it is shown.
    if (column) column->spacing = 0;
    if (ZenModeSwitch) ZenModeSwitch->OnClick.Add(this, &SettingDialog::OnZenModeChange);
  } else {
    motion::SetActive(ZenModeSettings, false);
    if (column) column->spacing = 5;
  }
  // The consent service may be unreachable (its Java side missing): then no privacy-options entry is offered.
  try {
    ShowPrivacy = mediation::HalyardMediation::Instance().UmpPrivacyOptionsRequired();
  } catch (const std::exception& e) {
    engine::LogWarning("Mediation", "privacy options unknown: {}", e.what());
    ShowPrivacy = false;
  }
  const bool layoutB = experiments::Exp35Manager::Instance().IsExpB();
  // Strictly above 100: the entrance is first offered on level 101.
  const bool miniGames = State().CurrentLevel() > 100;
  motion::SetActive(showPrivacyOptions, ShowPrivacy);
  if (ShowPrivacy) engine::LogInfo("Mediation", "Mediation:PrivacyOptionsRequired ={}", ShowPrivacy);
  // The positions below fit layout B only. In the other layout nothing moves and the mini-game
  // entrance stays hidden, whatever the level.
  if (!layoutB) return;
  if (DialogBg) {
    // Room for the privacy row: the background grows by 100 (902 to 1002) and its position drops
    // by 49. The terms row drops by 136, the mini-game entrance by 105, and the frame rises by 80.
    // These values belong together; changing one alone breaks the alignment.
    DialogBg->size.y = ShowPrivacy ? 1002.f : 902.f;
    DialogBg->position = {0, ShowPrivacy ? -746.f : -697.f};
  }
  if (TOSRect) TOSRect->position.y = ShowPrivacy ? -809.f : -673.f;
  if (mFrame) mFrame->position = {0, ShowPrivacy ? 80.f : 0.f};
  if (miniGames && miniGameEntrance) {
    miniGameEntrance->position.y = ShowPrivacy ? -647.f : -542.f;
    miniGameEntrance->SetActive(true);
  }
}

// The list's state is compared with the last one seen on each update, so the arrow reacts however
// the list was opened or closed, and a turn starts only when the state differs.
void SettingDialog::Update() {
  if (!LanguageDropdown) return;
  const bool open = LanguageDropdown->IsExpanded();
  if (open == DropdownIsExpanded) return;
  DropdownIsExpanded = open;
  if (!LanguageDropdownArrow) return;
  // The elastic turn lasts 1.5 s, longer than a quick open and close. The old turn is stopped so
  // that two do not pull at the arrow together.
  tween::Kill(engine::Owner(LanguageDropdownArrow));
  // 360 degrees rests at the same angle as 0, so the closed arrow looks as it did at first.
  tween::Rotate(LanguageDropdownArrow, open ? 180.f : 360.f, 1.5f).Ease(engine::Ease::OutElastic).Unscaled();
}

void SettingDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  if (musicToggle) musicToggle->SetIsOn(shell::AudioController::IsOpenBGM(), false);
  if (soundToggle) soundToggle->SetIsOn(shell::AudioController::IsOpenSE(), false);
  if (VibrateToggle) VibrateToggle->SetIsOn(data::PlayerConfig::Get(data::Flag::VibrateEnable), false);
}

void SettingDialog::OnCloseClick() {
  Pop();
  Panels().Pop();
}

// Events from this dialog carry the highest normal level, those of the pause menus the current
// level. The value sent is again the state before the tap.
void SettingDialog::OnChangeMuisc(bool value) {
  if (auto* audio = motion::Audio())
    audio->SetBGM(value, [value] { Analysis().send_settings_btnmusic(State().NormalMaxLevel(), !value); });
}

void SettingDialog::OnChangeSound(bool value) {
  if (auto* audio = motion::Audio())
    audio->SetSE(value, [value] { Analysis().send_settings_btnsound(State().NormalMaxLevel(), !value); });
}

void SettingDialog::OnChangeVibrate(bool value) {
  data::PlayerConfig::Set(data::Flag::VibrateEnable, value);
  Click();
  Analysis().send_settings_btnvibrate(State().NormalMaxLevel(), !value);
}

void SettingDialog::OnLanguageChange(int index) {
  // Valid indices run from 0 to 17. Anything else is dropped before the cast, which would
  // otherwise yield a language that does not exist.
  if (index < 0 || index >= int(LanguageNames().size())) return;
  const auto language = data::Language(index);
  base::logging::LogUtils::LanguageLog(fmt::format("language change to {}", data::LanguageName(language)));
  State().UserLanguage.Set(language);
  // Must come before SetUserLanguage: it compares the choice with the language saved so far, and
  // afterwards would compare the new one with itself. Picking the saved language again gives
  // false.
  State().NeedRLT = language != data::PlayerConfig::UserLanguage();
  data::PlayerConfig::SetUserLanguage(language);
}

void SettingDialog::OnZenModeChange() {
  ZenModeIsOn = !ZenModeIsOn;
  data::PlayerConfig::UserSetZenMode();
  // The mode is stored at once; the knob's slide of 0.3 s only shows it.
  data::PlayerConfig::SetZenMode(ZenModeIsOn);
  if (ZenModeBlock) tween::MoveX(ZenModeBlock, ZenModeIsOn ? 43.f : -43.f, 0.3f).Unscaled();
}

// On the home screen its controller handles the request; elsewhere the feedback service is called
// directly with the highest normal level.
void SettingDialog::OnContactUs() {
  if (auto* home = shell::HomeController::Instance()) {
    home->OnContactUs();
  } else {
    services::FeedBack::OnContactUs(State().NormalMaxLevel());
  }
}

// Without a home controller this does nothing, as there is no other route to the rules here.
void SettingDialog::OnHowToPlay() {
  if (auto* home = shell::HomeController::Instance()) home->OnHowToPlay();
}

void SettingDialog::OnPrivacy() {
  // The service was resolved in OnStart and may be null, in which case the link does nothing.
  if (Privacy) Privacy->OpenPrivacyWeb(services::analysis::PrivacyAgreementType::PrivacyPolicy);
}

void SettingDialog::OnTOS() {
  if (Privacy) Privacy->OpenPrivacyWeb(services::analysis::PrivacyAgreementType::TermsOfService);
}

void SettingDialog::OnclickPrivicySettings() { mediation::HalyardMediation::Instance().ShowUmpPrivacyOptionsForm(); }

void SettingDialog::OnClickMiniGame() {
  Click();
  shell::SceneController::Instance().ToMiniGameEntrance("setting");
}

// Despite its name this restores purchases. The first callback puts the waiting panel into its
// restore mode, the second starts the restore.
void SettingDialog::OnQuitClick() {
  Panels().Push(
      shell::PanelType::IAPWaitingPanel,
      [](shell::BasePanel& panel) {
        if (auto* waiting = dynamic_cast<purchasing::IAPWaitingPanel*>(&panel))
          waiting->InitPanel(purchasing::IAPPanelType::Restore);
      },
      [](shell::BasePanel&) { purchasing::IAPUtil::Instance().RestorePurchase(); });
  Pop();
  // The span only points at this local, which has to live until SendEvent returns.
  const services::EventParameter rid{"rid", State().CurrentLevel()};
  Analysis().SendEvent("settings_btnrestore", std::span<const services::EventParameter>(&rid, 1));
}

// --- ScoreGuideDialog ------------------------------------------------------------------------------------------

void ScoreGuideDialog::OnStart() {
  // Keeps the picture and the submit button in step with the stars. Three stars pick
  // ContentSprites[2]; zero stars, or more than there are pictures, leave the last picture in
  // place. At zero the button takes its inactive face and text and cannot be pressed.
  Score.Subscribe(this, [this](const int32_t& x) {
    if (x - 1 >= 0 && x - 1 < int32_t(ContentSprites.size()) && ContentImage)
      ContentImage->SetSprite(ContentSprites[size_t(x - 1)]);
    const bool active = x != 0;
    if (SubmitButton)
      if (auto* face = SubmitButton->GetNode().Get<engine::Image>())
        face->SetSprite(SubmitButtonSprites[active ? 0 : 1]);
    if (SubmitButton) SubmitButton->SetInteractable(active);
    motion::SetActive(SubmitButtonText[0], active);
    motion::SetActive(SubmitButtonText[1], !active);
  });
  // A score of 0 means no choice yet, so it is not reported as a rating.
  Score.Subscribe(this, [](const int32_t& x) {
    if (x != 0) Analysis().Send_rate_popup_click(x);
  });
  // Runs after both subscriptions so that they are in place for it, and switches all the stars
  // off.
  OnPointEnterScoreStar(0);
  StandardPanel::OnStart();
}

void ScoreGuideDialog::OnPointEnterScoreStar(int32_t score) {
  Score.Set(score);
  // A score of 3 lights stars 0, 1 and 2 and switches off the rest.
  for (size_t i = 0; i < StarImages.size(); ++i)
    if (StarImages[i]) StarImages[i]->SetEnabled(int32_t(i) < score);
}

void ScoreGuideDialog::OnSubmitClick() {
  // Needs at least one star. `closing_` is shared with OnNextTimeRatingClick and not cleared by
  // either, so one dialog takes one answer.
  if (Score.Value() <= 0 || closing_) return;
  closing_ = true;
  Analysis().Send_rate_submit_click();
  Click();
  data::PlayerConfig::Set(data::Flag::ScoreGuideCompleted, true);
  data::PlayerConfig::Run().CanNotShowReEnterPurchase = true;
  // Only five stars lead to the store page; one to four open the feedback instead, with the score
  // in its text.
  if (Score.Value() > 4) {
    services::framework::WebUtil::OpenUrl(debug::DebugController::isDebugMode() ? kDebugStorePage : kStorePage,
                                          services::framework::WebUtil::OpenMode::Outer);
  } else {
    services::FeedBack::OnContactUs(State().NormalMaxLevel(), fmt::format("Tanglet Rating {}", Score.Value()));
  }
  Pop();
  // Hidden at once instead of staying visible until the pop has finished.
  if (canvasGroup) canvasGroup->alpha = 0;
  Panels().Pop();
  data::PlayerConfig::Run().CanNotShowReEnterPurchase = false;
}

// Leaves ScoreGuideCompleted untouched: only a submitted rating sets it.
void ScoreGuideDialog::OnNextTimeRatingClick() {
  if (closing_) return;
  closing_ = true;
  Analysis().Send_next_rate_click();
  Pop();
  Panels().Pop();
}

void ScoreGuideDialog::OnExitEnd() {
  BasePanel::OnExitEnd();
  // The callback is taken out before it is called, so it runs once at most, and it may set a new
  // OnClose without losing it.
  if (auto close = std::exchange(OnClose, {})) close();
}

// --- ThemePanel ------------------------------------------------------------------------------------------------

void ThemePanel::Awake() {
  BasePanel::Awake();
  ThemeComponent.host = this;
  tileFactory_ = std::make_shared<board::TileFactory>();
  TilesComponent.factory = tileFactory_.get();
}

void ThemePanel::OnStart() {
  if (TitleToggle) TitleToggle->OnValueChanged.Add(this, &ThemePanel::OnTitleChange);
  ThemeComponent.OnStart();
}

void ThemePanel::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  // The current tab is applied again at each opening, which refreshes its buttons and sends a page
  // view. Without a toggle the theme page is shown.
  OnTitleChange(TitleToggle && TitleToggle->IsOn());
}

// On selects the picture sets, reported as 1, and off the themes, reported as 2. Only the page
// being shown has its buttons refreshed.
void ThemePanel::OnTitleChange(bool value) {
  if (TitleAnimator) TitleAnimator->SetTrigger(value ? "Left" : "Right");
  motion::SetActive(ThemePage, !value);
  motion::SetActive(TilesPage, value);
  Analysis().Send_theme_pv("setting", value ? 1 : 2);
  if (value) {
    TilesComponent.UpdateTilesButton();
  } else {
    ThemeComponent.UpdateThemeButton();
  }
}

void ThemePanel::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnEnterBegin();
  LogEnterStart();
  // With nothing to fade, the entry ends within this call.
  if (!canvasGroup) {
    OnEnterEnd();
    return;
  }
  // The entry ends about 0.35 s after it began: 0.25 s of fade, then a delay of 0.1 s. The delayed
  // step holds a Ref and tests it, as the panel may be destroyed in between.
  motion::Fade(*canvasGroup, 1, 0.25f).Unscaled().OnComplete(this, [this] {
    base::Handler::Delay(this, 0.1f, [self = engine::Ref<ThemePanel>(this)] {
      if (!self) return;
      self->LogEnterFinish();
      self->OnEnterEnd();
    });
  });
}

void ThemePanel::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  OnExitBegin();
  LogExitStart();
  if (canvasGroup) motion::Fade(*canvasGroup, 0, 0.25f).Unscaled().OnComplete(this, [this] { LogExitFinish(); });
  // The end of the exit hangs on its own delay of 0.15 s, not on the fade of 0.25 s, so it comes
  // with or without a canvas group, and LogExitFinish may follow OnExitEnd.
  base::Handler::Delay(this, 0.15f, [self = engine::Ref<ThemePanel>(this)] {
    if (self) self->OnExitEnd();
  });
}

void ThemePanel::OnCloseClick() {
  Pop();
  Panels().Pop();
}

// Both components are plain members of the panel, so it has to pass its own end on to them.
void ThemePanel::OnDestroy() {
  ThemeComponent.OnDestroy();
  TilesComponent.Dispose();
}

// --- the notices ---------------------------------------------------------------------------------------------

void ZenModeDialog::OnEnterEnd() {
  // The page view is sent once the notice has fully entered, not when it starts to open.
  Analysis().Send_ZenMode_pv();
  StandardPanel::OnEnterEnd();
}

void ZenModeDialog::OnClose() { Panels().Pop(); }

void MapInfoDialog::OnOkClick() {
  if (auto* game = Game()) game->OnMapInfoClick();
}

void HelpDialog::OnStart() {
  if (canvasGroup) canvasGroup->alpha = 1;
}

void HelpDialog::OnEnterBegin() {
  BasePanel::OnEnterBegin();
  if (btnClose)
    btnClose->OnClick.Add(this, [] {
      Pop();
      Panels().Pop();
    });
}

// There is no animation: the page is visible at once, and the 0.15 s only postpone OnEnterEnd.
// OnEnterBegin runs within this call and so comes before it.
void HelpDialog::Enter(Callback begin, Callback end) {
  GetNode().SetAsLastSibling();
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  if (canvasGroup) canvasGroup->alpha = 1;
  LogEnterStart();
  base::Handler::Delay(this, 0.15f, [self = engine::Ref<HelpDialog>(this)] {
    if (!self) return;
    self->LogEnterFinish();
    self->OnEnterEnd();
  });
  OnEnterBegin();
}

void HelpDialog::Exit(Callback begin, Callback end) {
  BeginAction = std::move(begin);
  EndAction = std::move(end);
  // The page disappears immediately, but it counts as closed only when OnExitEnd runs 0.15 s
  // later.
  if (canvasGroup) canvasGroup->alpha = 0;
  LogExitStart();
  base::Handler::Delay(this, 0.15f, [self = engine::Ref<HelpDialog>(this)] {
    if (!self) return;
    self->LogExitFinish();
    self->OnExitEnd();
  });
  OnExitBegin();
}

void QuitDialog::OnCloseClick() {
  Analysis().send_quit_btnclose();
  CloseExitDailog();
}

void QuitDialog::OnNoClick() {
  Analysis().send_quit_btnoption("no");
  CloseExitDailog();
}

void QuitDialog::OnYesClick() {
  Analysis().send_quit_btnoption("yes");
  // Quitting is left to the pop's callback, after the answer has been reported.
  CloseExitDailog([] { engine::Application::Current().Quit(); });
}

void QuitDialog::CloseExitDailog(std::function<void()> then) {
  // The first answer wins. A tap on yes after no is still reported by its handler, but its `then`
  // is dropped here and the application does not quit.
  if (std::exchange(closing_, true)) return;
  Panels().Pop({}, [then = std::move(then)](shell::BasePanel&) {
    if (then) then();
  });
  Pop();
}

}  // namespace dialogs
