// The in-level tutorials of guides.h and the tip budget of level_guide_error_manager.h.
#include "shell/guides.h"

#include "base/logging/log_utils.h"
#include "board/game_time.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "engine/anim/animator.h"
#include "engine/anim/skeleton_view.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/settings_store.h"
#include "engine/render/space.h"
#include "engine/render/svg.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/shape_graphic.h"
#include "experiments/experiment_switches.h"
#include "experiments/game_experiment.h"
#include "play/function_button.h"
#include "play/game_controller.h"
#include "play/tool_pictures.h"
#include "services/analysis_util.h"
#include "shell/adaptation.h"
#include "shell/audio_controller.h"
#include "shell/level_guide_error_manager.h"
#include "shell/ui_manager.h"

namespace shell {

namespace {
// Runs the in-level tutorials: each is a component that shows its lesson, takes the player's tap,
// stores a flag where it has one, and hands its node back to the game controller to close. Taps
// are guarded by one-shot flags, because a second tap can arrive while the first is still closing
// the tutorial. The tool lessons place a copy of a button over the real one and keep it there each
// frame, and the rocket lesson is a small step machine driven by scrolling and an animation. The
// two managers at the end hold the guide experiment's group and the number of error tips left.
AudioController* Audio() { return data::GameInstance::Instance().CurrentAudioController.Alive(); }

// The tutorials whose mask tap stores their flag, by the name their copy carries.
struct MaskFlag {
  std::string_view name;
  data::Flag flag;
};
// Matched against the whole node name, "(Clone)" included, so a renamed template stops storing its
// flag. Both bomb variants share one flag, and a tutorial without a row here closes without
// storing any.
constexpr MaskFlag kMaskFlags[] = {
    {"time(Clone)", data::Flag::TimeGuideIsTriggered},
    {"Rocket(Clone)", data::Flag::LevelRockGuideIsTriggered},
    {"Bomb(Clone)", data::Flag::LevelBombGuideIsTriggered},
    {"Bomb_B(Clone)", data::Flag::LevelBombGuideIsTriggered},
    {"Countdown(Clone)", data::Flag::LevelCountDownGuideIsTriggered},
};

void Refresh() { AdaptationUtil::Instance().UpdateAllAdaptation(); }

// The game's debug lines: on the engine log only while its switch (debug mode) is on.
template <class... A>
void Trace(std::string_view category, fmt::format_string<A...> f, A&&... args) {
  // The arguments are evaluated at the call even when the switch is off; only the formatting and
  // the output are skipped.
  if (base::logging::LogUtils::LogEnabled()) engine::LogInfo(category, f, std::forward<A>(args)...);
}
}  // namespace

// --- GenericGuide --------------------------------------------------------------------------------------------------

void GenericGuide::Awake() {
  // The layout is refreshed when the tutorial appears and again in OnDestroy when it goes.
  Refresh();
  if (!animator) animator = GetNode().Get<engine::Animator>();
}

void GenericGuide::OnDestroy() { Refresh(); }

void GenericGuide::OnMaskClick() {
  if (closing_) return;  // one close: a second tap must not hand the tutorial back twice
  closing_ = true;
  if (animator) animator->SetTrigger("close");
  if (isDialog)
    if (auto* audio = Audio()) audio->PlayDialogClick();
  for (const MaskFlag& row : kMaskFlags)
    if (GetNode().Name() == row.name) data::PlayerConfig::Set(row.flag, true);
  // Without an animator there is no closing animation to wait for, so the tutorial closes within
  // the tap itself.
  if (!animator) {
    Close();
    return;
  }
  // The component is passed as a parameter rather than captured: parameters are copied into the
  // coroutine's frame, while captures would live in the temporary lambda, which is gone before the
  // wait ends.
  Start([](GenericGuide* self) -> engine::Task<> {
    co_await engine::Seconds(0.5f);
    self->Close();
  }(this));
}

void GenericGuide::Close() {
  // A handler set in closeGuide replaces the controller's own closing. Nothing after this branch
  // touches a member, so the rest does not depend on the node outliving the hand-over.
  if (closeGuide) {
    closeGuide(GetNode());
  } else if (auto* controller = play::GameController::Instance()) {
    controller->GuideClose(GetNode());
  }
  auto& zen = experiments::Exp23ZenMode::Instance();
  // Zen mode is offered as the tutorial closes, except in a game opened from the how-to-play
  // screen. The mode is switched on before its panel is pushed.
  if (zen.ShouldOpenZenMode() &&
      data::GameInstance::Instance().LastGameFromScene != data::GameInstance::GameFromScene::HowToPlay) {
    data::PlayerConfig::SetZenMode(true);
    data::PlayerConfig::SetZenModeSetting();
    UIManager::Instance().Push(PanelType::ZenMode);
    data::PlayerConfig::SetShouldZenMode(false);
  }
}

// --- TimeGuide -----------------------------------------------------------------------------------------------------

void TimeGuide::Awake() {
  // A clock that is already set is kept, and no second one is instantiated.
  if (mGameTime) return;
  const std::string_view address =
      experiments::Exp35Manager::Instance().IsExpB() ? "General/GameTimeB" : "General/GameTime";
  auto* clock = engine::Assets::Instance().Instantiate<board::GameTime>(address, timeParent.Alive());
  if (!clock) return;
  mGameTime = clock;
  // The text is copied from the controller once, here; this component does not update it
  // afterwards.
  if (auto* controller = play::GameController::Instance())
    if (clock->NormalTimeText) clock->NormalTimeText->SetText(controller->GetGameTimeContent());
}

// --- FunctionGuideButton -------------------------------------------------------------------------------------------

void FunctionGuideButton::Awake() {
  // Hidden until Init finds a picture, so an empty image never shows.
  if (buttonImage) buttonImage->SetEnabled(false);
  Refresh();
}

void FunctionGuideButton::OnEnable() {
  if (circleImage) circleImage->SetActive(true);
}

void FunctionGuideButton::OnDestroy() { Refresh(); }

// The guide type indexes both kGuideTypeDescriptions and kNames, so a new type needs an entry in
// each, in the order of the enum.
void FunctionGuideButton::Init(GuideType guideType, engine::Vec2 target) {
  mGuideType = guideType;
  if (buttonTransform) buttonTransform->SetRootPosition(target);
  if (desc)
    desc->SetText(data::MultilingualExtension::ToMultilingual(
        std::string(kGuideTypeDescriptions[static_cast<size_t>(guideType)])));
  static constexpr std::string_view kNames[] = {"Find", "Magic", "Shuffle", "Rocket"};
  const std::string name(kNames[static_cast<size_t>(guideType)]);
  const bool newLook = experiments::Exp35Manager::Instance().IsExpB();
  // Half the width rounds the ends fully: a button 120 wide gets a radius of 60.
  if (slab && buttonTransform && newLook) slab->style.radius = buttonTransform->size.x / 2;
  // Rocket in the new look gives "Function/RocketButtonB", and in the old one
  // "Function/RocketButton".
  const std::string address = "Function/" + name + (newLook ? "ButtonB" : "Button");
  // The picture shows once found; the image stays hidden when there is none.
  const std::string_view picture = PictureOf(address);
  if (picture.empty()) return;
  // Only an address (a folder and a name) can be art: words (a glyph, an icon in words) are never looked up, so no
  // missing picture is logged.
  if (!picture.starts_with('<') && picture.find('/') != std::string_view::npos &&
      engine::Art::Instance().Find(picture)) {
    if (buttonImage) {
      buttonImage->SetSprite(std::string(picture));
      buttonImage->SetEnabled(true);
    }
  } else if (toolPicture) {
    // What cannot be found as art is shown as text, on a node that is switched on for it.
    toolPicture->SetText(std::string(picture));
    toolPicture->GetNode().SetActive(true);
  }
}

// An empty string hides the badge, while "0" is text like any other and keeps it visible.
void FunctionGuideButton::ShowCount(const std::string& count) {
  if (badgeCount) badgeCount->SetText(count);
  if (badge) badge->SetActive(!count.empty());
}

// The real badge may be null, and the copy's badge then stays where it is. The first placement
// happens here, so the copy does not wait for the next Update to be in position.
void FunctionGuideButton::Follow(engine::Node& button, engine::Node* realBadge) {
  follows_ = engine::Ref<engine::Node>(&button);
  followsBadge_ = engine::Ref<engine::Node>(realBadge);
  PlaceOverTheRealButton();
}

void FunctionGuideButton::Update() { PlaceOverTheRealButton(); }

void FunctionGuideButton::PlaceOverTheRealButton() {
  // The real button may hang under another root with its own scale, so its origin goes to screen
  // space first and then back through the inverse into this node's root space. The inverse is
  // taken anew each call, as either side may have moved.
  const auto toRoot = engine::RootToScreen(GetNode()).Inverse();
  const auto over = [&toRoot](engine::Node* copy, engine::Node* real) {
    if (copy && real) copy->SetRootPosition(toRoot.Apply(engine::LocalToScreen(*real).Apply({0, 0})));
  };
  over(buttonTransform.Alive(), follows_.Alive());
  over(badge.Alive(), followsBadge_.Alive());
}

std::string_view FunctionGuideButton::PictureOf(std::string_view address) {
  // The lesson's button shows what the tool bar's button shows, in either look.
  static constexpr std::pair<std::string_view, data::RewardType> kTools[] = {
      {"Function/FindButton", data::RewardType::Find},
      {"Function/MagicButton", data::RewardType::Magic},
      {"Function/ShuffleButton", data::RewardType::Shuffle},
      {"Function/RocketButton", data::RewardType::Rocket},
  };
  // Both looks share one table row: "Function/MagicButtonB" loses its last letter and matches
  // "Function/MagicButton". The plain addresses end in "n" and pass unchanged, and an unknown
  // address yields an empty view, on which Init returns early.
  if (address.ends_with('B')) address.remove_suffix(1);
  for (auto [key, tool] : kTools)
    if (key == address) return play::ToolPicture(tool);
  return {};
}

void FunctionGuideButton::UpdateFunctionGuideTriggerState() {
  switch (mGuideType) {
    case GuideType::Find: data::PlayerConfig::Set(data::Flag::FindToolGuideIsTriggered, true); break;
    case GuideType::Magic: data::PlayerConfig::Set(data::Flag::MagecToolGuideIsTriggered, true); break;
    case GuideType::Shuffle: data::PlayerConfig::Set(data::Flag::ShuffleToolGuideIsTriggered, true); break;
    // The rocket's flag is stored by SlideRocketGuide::OnFunctionClick instead.
    case GuideType::Rocket: break;
  }
}

void FunctionGuideButton::OnFunctionClick() {
  if (used_) return;
  used_ = true;
  // The flag is stored before the controller closes the guide, while this component is certainly
  // still there.
  UpdateFunctionGuideTriggerState();
  if (auto* controller = play::GameController::Instance()) controller->UseFunctionAndCloseGuide(GetNode(), mGuideType);
}

// --- SlideRocketGuide ----------------------------------------------------------------------------------------------

void SlideRocketGuide::Init(engine::Node* bottomCanvas, engine::ScrollView* scrollRect, engine::Node* targetTransform,
                            play::FunctionButton& rocketButton) {
  BottomScrollRect = scrollRect;
  // Locked until step 3, so the rocket cannot be used before the player has slid the board.
  rocketButton.SetIsLocked(true);
  FunctionButton = &rocketButton;
  if (bottomCanvas) {
    bottomCanvas_ = bottomCanvas;
    // The old order is remembered because the canvas is raised only for the sliding step; OnScroll
    // puts it back.
    oldSortOrder_ = bottomCanvas->sortOrder;
    bottomCanvas->sortOrder = 40;
  }
  if (Desc) Desc->SetText(data::MultilingualExtension::ToMultilingual("Slide the function board to the left."));
  listening_ = true;
  TargetTransform = targetTransform;
  // Comes last, since SetStep works on the button and animator, and Update starts polling from the
  // state set above.
  SetStep(1);
}

// Setting the current step again does nothing, so each step's effects run once on entry. Step 1
// disables the tools, step 2 follows the slide and changes the text, and step 3 unlocks the rocket
// and enables the tools again. Any other value is stored and passed to the animator without
// further effect.
void SlideRocketGuide::SetStep(int32_t value) {
  if (value == step) return;
  if (animator) animator->SetInt("step", value);
  step = value;
  auto* controller = play::GameController::Instance();
  switch (value) {
    case 1:
      if (controller) controller->SetFunctionEnable(false);
      break;
    case 2:
      if (FunctionButton) FunctionButton->HideInfo();
      if (Desc) Desc->SetText(data::MultilingualExtension::ToMultilingual("Tap to eliminate 2 pairs."));
      break;
    case 3:
      if (FunctionButton) {
        FunctionButton->SetIsLocked(false);
        FunctionButton->HideInfo();
      }
      if (controller) controller->SetFunctionEnable(true);
      break;
    default: break;
  }
}

void SlideRocketGuide::OnScroll() {
  engine::ScrollView* scroll = BottomScrollRect.Alive();
  if (!scroll) return;
  const float position = scroll->NormalizedPosition();
  // Polled from Update while listening: 0.85 or exactly 0.9 keeps waiting, and 0.95 counts as
  // having reached the end.
  if (position <= 0.9f) {
    Trace("Guide", "rocket guide scroll {}", position);
    return;
  }
  // Cleared before the step moves on; otherwise the next frame would find the board still at its
  // end and advance the step again.
  listening_ = false;
  if (engine::Node* canvas = bottomCanvas_.Alive()) canvas->sortOrder = oldSortOrder_;
  SetStep(step + 1);
  scroll->SetEnabled(false);  // locked at the end until the tutorial closes
  // Snaps the remaining distance, so the rocket button ends at the same place wherever the
  // threshold was crossed.
  scroll->SetNormalizedPosition(1);
}

// From step 2 this leads to step 3, which is the first step at which the two click handlers below
// react.
void SlideRocketGuide::OnRocketAnimation() { SetStep(step + 1); }

void SlideRocketGuide::OnMaskClick() {
  // Taps before step 3 are ignored, so the lesson cannot be skipped. The closed_ flag is shared
  // with OnFunctionClick: whichever tap comes first closes the tutorial, and the other does
  // nothing.
  if (step <= 2 || closed_) return;
  closed_ = true;
  if (auto* scroll = BottomScrollRect.Alive()) scroll->SetEnabled(true);
  if (auto* controller = play::GameController::Instance()) controller->GuideClose(GetNode());
}

void SlideRocketGuide::OnFunctionClick() {
  if (step <= 2 || closed_) return;
  closed_ = true;
  // Using the rocket stores the lesson's flag; a tap on the mask closes without storing it.
  data::PlayerConfig::Set(data::Flag::RockToolGuideIsTriggered, true);
  if (auto* scroll = BottomScrollRect.Alive()) scroll->SetEnabled(true);
  if (auto* controller = play::GameController::Instance())
    controller->UseFunctionAndCloseGuide(GetNode(), GuideType::Rocket);
}

void SlideRocketGuide::Update() {
  if (listening_) OnScroll();
  // Copied every frame because the target moves with the board while the player slides it.
  if (buttonTransform && TargetTransform) buttonTransform->SetRootPosition(TargetTransform->RootPosition());
}

void SlideRocketGuide::OnDestroy() { Refresh(); }

// --- FrozenTileGuide, GuideVine, GuideBush -------------------------------------------------------------------------

void FrozenTileGuide::Awake() { services::AnalysisUtil::Instance().SendCrashlytics("FrozenAnimator"); }

void FrozenTileGuide::PlayAnim() {
  services::AnalysisUtil::Instance().SendCrashlytics("FrozenPlayCall");
  if (!skeleton) return;
  skeleton->GetNode().SetActive(true);
  // Stopped before playing, so a clip still running from an earlier call is cut off first.
  // GuideVine::Init does the same.
  skeleton->Stop();
  skeleton->Play("animation", false);
}

void GuideVine::Init() {
  if (!breakVine) return;
  breakVine->Stop();
  breakVine->Play("animation", false);
}

void GuideVine::FreezeVine() {
  if (breakVine)
    if (auto* player = breakVine->GetNode().Get<engine::Animator>()) player->speed = 0;
}

void GuideVine::UnFreezeVine() {
  if (breakVine)
    if (auto* player = breakVine->GetNode().Get<engine::Animator>()) player->speed = 1;
}

namespace {
// Pops whatever panel is on top of the stack, without checking that it is the caller's own, so it
// should be called while the guide's panel is the top one.
void ClosePanelOnTop() {
  if (auto* audio = Audio()) audio->PlayDialogPop();
  UIManager::Instance().Pop();
}
}  // namespace

void GuideVine::ClosePanel() { ClosePanelOnTop(); }
void GuideBush::ClosePanel() { ClosePanelOnTop(); }

// --- GuideExpManager -----------------------------------------------------------------------------------------------

GuideExpManager& GuideExpManager::Instance() {
  static engine::RunLocal<GuideExpManager> instance;
  return *instance;
}

void GuideExpManager::InitExp() {
  // Group "A" is saved for everyone before the read below, which then fills group_ from the group
  // manager.
  experiments::ExperimentGroupManager::Instance().SaveUserExperimentGroup(ExpName, "A");
  ReadExpGroup();
  Trace("Exp", "User Guide Exp has ended");
}

void GuideExpManager::ReadExpGroup() {
  group_ = experiments::ExperimentGroupManager::Instance().ReadUserExperimentGroupAndReDivide(ExpName, ExpGroups);
}

void GuideExpManager::DivideExpGroup() {
  group_ = experiments::ExperimentGroupManager::Instance().GetUserExperimentGroup(ExpName, ExpGroups);
}

bool GuideExpManager::IsCanShowGlobalErrorGuide() const {
  // Shown up to level 5 and only when the stored setting is exactly 1; a setting that was never
  // written reads as -1 and counts as no.
  return data::GameInstance::Instance().CurrentLevel() < 6 &&
         engine::SettingsStore::Instance().GetInt("is_need_global_error_guide", -1) == 1;
}

// --- LevelGuideErrorManager ----------------------------------------------------------------------------------------

LevelGuideErrorManager& LevelGuideErrorManager::Instance() {
  static engine::RunLocal<LevelGuideErrorManager> instance;
  return *instance;
}

void LevelGuideErrorManager::Init() {
  counts_[Kind::MoreTurns] = 0;
  counts_[Kind::NoPath] = 0;
  // Each kind of error has its own budget of three tips, so using up one leaves the other
  // untouched.
  tipsLeft_[Kind::MoreTurns] = 3;
  tipsLeft_[Kind::NoPath] = 3;
}

void LevelGuideErrorManager::Reset() {}

void LevelGuideErrorManager::ResetMoreTurnsCount() {
  // Resets the count alone; tips already given stay spent until Init runs again.
  counts_[Kind::MoreTurns] = 0;
  Trace("Guide", "Guide Level Reset More Turns Error count = {}", counts_[Kind::MoreTurns]);
}

void LevelGuideErrorManager::ResetNoPathCount() {
  counts_[Kind::NoPath] = 0;
  Trace("Guide", "Guide Level Reset No Path Error count = {}", counts_[Kind::NoPath]);
}

bool LevelGuideErrorManager::Add(Kind kind, const char* line, const char* separator) {
  // True means a tip should be shown and has been paid for. On levels up to 5 the first three
  // calls of a kind return true and the fourth false; from level 6 on the answer is false and no
  // tip is spent.
  if (data::GameInstance::Instance().CurrentLevel() > 5 || tipsLeft_[kind] <= 0) return false;
  --tipsLeft_[kind];
  Trace("Guide", "{}True{}count = {}", line, separator, counts_[kind]);
  return true;
}

bool LevelGuideErrorManager::AddMoreTurnsCount() {
  return Add(Kind::MoreTurns, "Guide Level More Turns Error isNeedTip = ", "，");
}

bool LevelGuideErrorManager::AddNoPathCount() {
  return Add(Kind::NoPath, "Guide Level No Path Error isNeedTip = ", ",");
}

void LevelGuideErrorManager::Destroy() {
  // Both tables are emptied; Init writes all four entries again.
  counts_.clear();
  tipsLeft_.clear();
}

}  // namespace shell
