// The in-game and notice dialogs: the pause menu (and the newer one that nothing opens), the settings of the home
// screen, the rating prompt, and the small notices: the theme picker, zen mode, the new chapter map, the rules,
// leaving the game and the privacy panel.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/tiles_component.h"
#include "dialogs/standard_panel.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "shell/base_panel.h"
#include "shell/theme_component.h"

namespace engine {
class Animator;
class Button;
class Dropdown;
class Graphic;
class Image;
class Label;
class Node;
class Toggle;
}  // namespace engine
namespace services::analysis {
class IPrivacy;
}

namespace dialogs {

// PanelType::Pause and PauseB: two layouts of one menu.
class PauseDialog : public shell::BasePanel {
 public:
  static constexpr float kRestY = 278.75f;  // where the body stands before it drops in

  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  void OnEnterBegin() override;

  void OnResumeClose();
  void OnResumeClick();
  void OnRestartClick();
  void OnHomeClick();
  void OnThemeClick();
  void OnChangeMuisc(bool value);
  void OnChangeSound(bool value);
  void OnChangeVibrate(bool value);
  // Whether an interstitial may run before resuming or leaving: pause-page group B and a minute since the last.
  static bool InterstitialGateOpen();

  engine::Ref<engine::Toggle> musicToggle, soundToggle, VibrateToggle;
  engine::Ref<engine::Node> ThemeButton;
  engine::Ref<engine::Node> Container;  // may be absent
  engine::Ref<engine::Graphic> Mask;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  // Through the gate's interstitial (placement `placement`) when it is open, then `then`.
  void GatedThen(std::string_view placement, std::function<void()> then);
  bool leaving_ = false;  // one resume, restart or home a menu
};

// PanelType::Pause_new: wires its own buttons in Init; nothing opens it.
class NewPauseDialog : public shell::BasePanel {
 public:
  void Init(float progress);
  void UpdateUI();
  void CloseDialog();
  void ShowHelp();
  void ContinueGame();
  void ToTheme();
  void ToHome();
  void RestartGame();
  void ToggleMusic(bool value);
  void ToggleSound(bool value);
  void ToggleVibration(bool value);
  void OnGainTimeClick();
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;

  engine::Ref<engine::Button> btn_close, btn_help, btn_continue, btn_theme, btn_home, btn_restart, btn_ad;
  engine::Ref<engine::Label> text_progress;
  engine::Ref<engine::Toggle> tgl_music, tgl_sound, tgl_vibration;
  engine::Ref<engine::Node> img_music_on, img_music_off, img_sound_on, img_sound_off, img_vibration_on,
      img_vibration_off;
  engine::Ref<engine::Node> Container;
  engine::Ref<engine::Graphic> Mask;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void GatedThen(std::string_view placement, std::function<void()> then);
};

// PanelType::Setting and SettingB.
class SettingDialog : public StandardPanel {
 public:
  // The language list's option texts, in the order of the languages.
  static const std::array<std::string_view, 18>& LanguageNames();

  void OnEnterBegin() override;

  void OnclickPrivicySettings();
  void OnClickMiniGame();
  void OnCloseClick();
  void OnChangeMuisc(bool value);
  void OnChangeSound(bool value);
  void OnChangeVibrate(bool value);
  void OnContactUs();
  void OnHowToPlay();
  void OnPrivacy();
  void OnTOS();
  void OnQuitClick();
  void OnLanguageChange(int index);
  void OnZenModeChange();

  services::analysis::IPrivacy* Privacy = nullptr;
  engine::Ref<engine::Toggle> musicToggle, soundToggle, VibrateToggle;
  engine::Ref<engine::Dropdown> LanguageDropdown;
  engine::Ref<engine::Node> LanguageDropdownArrow;
  bool DropdownIsExpanded = false;
  engine::Ref<engine::Node> miniGameEntrance;
  engine::Ref<engine::Node> LayoutGroup;
  engine::Ref<engine::Node> DialogBg;
  engine::Ref<engine::Node> TOSRect;
  engine::Ref<engine::Node> mFrame;
  engine::Ref<engine::Node> showPrivacyOptions;
  engine::Ref<engine::Node> ZenModeSettings;
  engine::Ref<engine::Button> ZenModeSwitch;
  bool ZenModeIsOn = false;
  engine::Ref<engine::Node> ZenModeBlock;
  bool ShowPrivacy = false;

 protected:
  void OnStart() override;
  void Update() override;
};

// PanelType::ScoreGuide: one to five stars; five open the store page, fewer the feedback mail.
class ScoreGuideDialog : public StandardPanel {
 public:
  // The store page of this application, and the one opened in debug mode.
  static constexpr std::string_view kStorePage = "market://details?id=com.tanglet.puzzle";
  static constexpr std::string_view kDebugStorePage = "market://details?id=com.tanglet.puzzle.preview";

  void Init(std::function<void()> onClose) { OnClose = std::move(onClose); }
  void OnPointEnterScoreStar(int32_t score);
  void OnSubmitClick();
  void OnNextTimeRatingClick();
  void OnExitEnd() override;

  engine::Observable<int32_t> Score{0};
  engine::Ref<engine::Image> ContentImage;
  std::vector<std::string> ContentSprites;  // a picture for 1..n stars
  std::vector<engine::Ref<engine::Image>> StarImages;
  std::array<std::string, 2> SubmitButtonSprites;  // [0] active, [1] inactive
  std::array<engine::Ref<engine::Node>, 2> SubmitButtonText;
  engine::Ref<engine::Button> SubmitButton;
  std::function<void()> OnClose;

 protected:
  void OnStart() override;

 private:
  bool closing_ = false;
};

// PanelType::Theme: the theme and picture-set lists behind a two-tab title.
class ThemePanel : public shell::BasePanel {
 public:
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  void OnEnterBegin() override;
  void OnTitleChange(bool value);
  void OnCloseClick();

  shell::ThemeComponent ThemeComponent;
  board::TilesComponent TilesComponent;
  engine::Ref<engine::Node> ThemePage, TilesPage;
  engine::Ref<engine::Toggle> TitleToggle;  // on: picture sets
  engine::Ref<engine::Animator> TitleAnimator;

 protected:
  void Awake() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<board::TileFactory> tileFactory_;  // the picture-set buttons' pictures and names
};

// PanelType::ZenMode.
class ZenModeDialog : public StandardPanel {
 public:
  void OnEnterEnd() override;
  void OnClose();
};

// PanelType::MapInfo.
class MapInfoDialog : public StandardPanel {
 public:
  void OnOkClick();
};

// PanelType::HelpDialog.
class HelpDialog : public shell::BasePanel {
 public:
  void Enter(Callback begin, Callback end) override;
  void Exit(Callback begin, Callback end) override;
  void OnEnterBegin() override;
  engine::Ref<engine::Button> btnClose;

 protected:
  void OnStart() override;
};

// PanelType::Quit.
class QuitDialog : public StandardPanel {
 public:
  QuitDialog() { exitSeconds = 0.15f; }
  void OnCloseClick();
  void OnNoClick();
  void OnYesClick();
  void CloseExitDailog(std::function<void()> then = {});

 private:
  bool closing_ = false;
};

class PrivacyDialog : public shell::BasePanel {};

}  // namespace dialogs
