// The world trip's dialogs, the map's bottom bar, the curtain between the trip's screens and the play scene, and
// the home screen's entrance. Their looks are in views/map_views.cpp.
#include "progression/worldtrip/map_dialogs.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/small_utilities.h"
#include "data/game_instance.h"
#include "data/localisation.h"
#include "data/player_config.h"
#include "data/tables.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/scene.h"
#include "progression/world_trip.h"
#include "progression/worldtrip/map.h"
#include "services/analysis_util.h"
#include "shell/audio_controller.h"
#include "shell/event_channels.h"
#include "shell/home_controller.h"
#include "shell/scene_controller.h"

namespace progression {

namespace {

services::AnalysisUtil& Analysis() { return services::AnalysisUtil::Instance(); }
int32_t HighestLevel() { return data::GameInstance::Instance().NormalMaxLevel(); }

// Looks before loading, so an address that is not registered gives null instead of a Load call.
// Callers must test the result.
template <class T>
T* Asset(std::string_view address) {
  auto& assets = engine::Assets::Instance();
  return assets.Has(address) ? assets.Load<T>(address) : nullptr;
}

// A sound cue of the dialogs' timelines: only with sound on.
void Sound() {
  if (!data::PlayerConfig::IsOpenSound()) return;
  if (auto* audio = data::GameInstance::Instance().CurrentAudioController.Alive()) audio->PlayDialogPop();
}

// Owns the level information presenters. Open makes them in a local unique_ptr, which would
// destroy the presenter on return if it were not moved here.
engine::RunLocal<std::vector<std::unique_ptr<PresenterBase>>> kept;

}  // namespace

// Without the asset, callers get a static fallback, so the reference is valid and a value written
// in one call can still be read back in the next.
base::StringVariable& SceneFrom() {
  static engine::RunLocal<base::StringVariable> none;
  auto* variable = Asset<base::StringVariable>(kSceneFromVariable);
  return variable ? *variable : *none;
}
shell::IntVariable& SceneLevel() {
  static engine::RunLocal<shell::IntVariable> none;
  auto* variable = Asset<shell::IntVariable>(kSceneLevelVariable);
  return variable ? *variable : *none;
}

// ---- the dialog base -----------------------------------------------------------------------------------------------

void TripDialogView::OnStart() {
  if (animator) animator->SetTrigger("Enter");
}

// A second tap during the exit animation is ignored through closing_. With an animator this just
// fires the Exit trigger and the view stays until OnViewDestroy runs; without one it is torn down
// at once.
void TripDialogView::CloseView() {
  if (closing_) return;
  closing_ = true;
  if (animator)
    animator->SetTrigger("Exit");
  else
    OnViewDestroy();
}

// MoveNext is set first, because members must not be touched once the view is disposed. The
// presenter disposes the view if it still holds this one; otherwise the node is destroyed
// directly, so a presenter that has moved on to another view does not lose it.
void TripDialogView::OnViewDestroy() {
  MoveNext = true;
  PresenterBase* presenter = Presenter;
  if (presenter && presenter->GetView() == this)
    presenter->DisposeView();
  else
    GetNode().Destroy();
}

// ---- landmark reward -----------------------------------------------------------------------------------------------

void LandmarkRewardView::ShowLandmarkAudio() { Sound(); }

void LandmarkRewardPresenter::UpdateView() {
  Presenter::UpdateView();
  LandmarkRewardView* view = ViewOf();
  LandmarkRewardModel* model = Model();
  if (!view || !model) return;
  if (view->nameText) view->nameText->SetText(data::MultilingualExtension::ToMultilingual(model->Name));
  // The picture name is built from the ID, so ID 7 asks for "Landmark7".
  if (view->contentImage) view->contentImage->SetSprite(TripPicture(fmt::format("Landmark{}", model->ID)));
}

void LandmarkRewardPresenter::OnOpened() {
  if (LandmarkRewardView* view = ViewOf()) view->ShowLandmarkAudio();
  // Shown once even when the player leaves before closing it.
  WorldTripSaveSystem::Instance().SetNeedPlayLandmark(false);
  Analysis().Send_worldtrip_landmark_complete(HighestLevel());
}

// ---- city complete -------------------------------------------------------------------------------------------------

void CityCompleteDialogView::ShowLandmarkAudio() { Sound(); }
void CityCompleteDialogView::ShowLabaAudio() { Sound(); }
void CityCompleteDialogView::ShowStarAudio() { Sound(); }
void CityCompleteDialogView::ShowCompleteAudio() { Sound(); }

void CityCompleteDialogPresenter::UpdateView() {
  Presenter::UpdateView();
  CityCompleteDialogView* view = ViewOf();
  CityCompleteDialogModel* model = Model();
  if (!view || !model) return;
  if (view->contentImage) view->contentImage->SetSprite(TripPicture(fmt::format("Location{}", model->Chapter)));
  if (view->chapterName) view->chapterName->SetText(data::MultilingualExtension::ToMultilingual(model->ChapterName));
  if (view->progressText) view->progressText->SetText(fmt::format("{}/{}", model->GetStarCount, model->AllStarCount));
  // Landmark IDs within a chapter are taken as consecutive: a first ID of 4 and a count of 3 show
  // Landmark4, Landmark5 and Landmark6. Slots past the count are not touched and keep the state
  // the view was built with.
  for (int32_t i = 0; i < model->LandmarkCount; ++i) {
    // The index is used on both vectors, so it must fit the shorter one. Landmarks beyond it are
    // dropped, and the break keeps this to a single log entry per update.
    if (size_t(i) >= view->_landmarks.size() || size_t(i) >= view->_contents.size()) {
      engine::LogError("WorldTrip", "more landmarks than slots in the city dialog");
      break;
    }
    if (view->_landmarks[size_t(i)]) view->_landmarks[size_t(i)]->SetActive(true);
    if (view->_contents[size_t(i)])
      view->_contents[size_t(i)]->SetSprite(TripPicture(fmt::format("Landmark{}", model->FirstLandmarkID + i)));
  }
}

void CityCompleteDialogPresenter::OnOpened() {
  if (CityCompleteDialogView* view = ViewOf()) view->ShowCompleteAudio();
  Analysis().Send_worldtrip_city_complete(HighestLevel());
}

// ---- level information ---------------------------------------------------------------------------------------------

void WorldTripLevelInfoView::Awake() {
  if (playButton)
    playButton->OnClick.Add(this, [this] {
      // The source and level are recorded before ToLevel asks for the scene change, so they are in
      // place when the next scene starts.
      SendAnalysis();
      ToLevel();
    });
  if (closeButton)
    closeButton->OnClick.Add(this, [this] {
      // Closing without playing clears the shared source and level, including what the bottom bar
      // wrote before it opened this dialog.
      ResetAnalysis();
      CloseView();
    });
}

// Presenter is held as a base pointer. If it is null or of another type the cast gives null and
// the tap does nothing; the next two methods work the same way.
void WorldTripLevelInfoView::ToLevel() {
  if (auto* presenter = dynamic_cast<WorldTripLevelInfoPresenter*>(Presenter)) presenter->ToLevel();
}
void WorldTripLevelInfoView::SendAnalysis() {
  if (auto* presenter = dynamic_cast<WorldTripLevelInfoPresenter*>(Presenter)) presenter->SendAnalysis();
}
void WorldTripLevelInfoView::ResetAnalysis() {
  if (auto* presenter = dynamic_cast<WorldTripLevelInfoPresenter*>(Presenter)) presenter->ResetAnalysis();
}

// The request is dropped while the reward sequence is playing, so no level dialog opens on top of
// it.
void WorldTripLevelInfoPresenter::Open(WorldTripLevelInfoModel model, engine::Node* parent) {
  if (auto* sequence = engine::Scenes::Instance().FindObjectOfType<WorldTripDialogController>();
      sequence && sequence->Playing())
    return;
  auto dialog = std::make_unique<WorldTripLevelInfoPresenter>();
  dialog->OpenView(model, parent);
  Keep(std::move(dialog));
}

void WorldTripLevelInfoPresenter::Keep(std::unique_ptr<PresenterBase> presenter) {
  // Presenters whose view has gone are dropped on the way.
  std::erase_if(*kept, [](const auto& p) { return !p->GetView(); });
  // Added after the sweep, so a new presenter stays at least until the next call. A closed
  // dialog's presenter likewise lingers until then.
  kept->push_back(std::move(presenter));
}

void WorldTripLevelInfoPresenter::UpdateView() {
  Presenter::UpdateView();
  WorldTripLevelInfoView* view = ViewOf();
  WorldTripLevelInfoModel* model = Model();
  if (!view || !model) return;
  // The slots of the view set the loop's length. With three slots and a StarCount of 2, slots 0
  // and 1 are gold and slot 2 is empty; a larger count simply fills them all.
  for (int32_t i = 0; i < int32_t(view->stars.size()); ++i)
    if (view->stars[size_t(i)])
      view->stars[size_t(i)]->SetSprite(i < model->StarCount ? "ui/star_gold" : "ui/star_empty");
  // The format string comes from the translation table, so fmt can check it at run time only. A
  // translation has to keep {0}, or the number is missing from the text; a malformed placeholder
  // throws.
  if (view->levelText)
    view->levelText->SetText(
        fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Level {0}")), model->Level));
}

void WorldTripLevelInfoPresenter::OnOpened() {
  if (WorldTripLevelInfoModel* model = Model()) Analysis().Send_level_select_pv(model->Level, model->StarCount);
}

// The game's origin, mode and level are set before the event is raised, because the curtain's
// reaction to it leads to the play scene. Ensure comes before RaiseEvent since the panel is the
// listener that carries out the change.
void WorldTripLevelInfoPresenter::ToLevel() {
  WorldTripLevelInfoModel* model = Model();
  if (!model) return;
  Analysis().Send_level_select_play(model->Level, model->StarCount);
  auto& game = data::GameInstance::Instance();
  game.LastGameFromScene = data::GameInstance::GameFromScene::WorldTrip;
  game.CurrentChallengeMode = data::ChallengeMode::Normal;
  game.SetCurrentLevel(model->Level);
  ChangeScenePanel::Ensure();
  if (auto* channel = Asset<shell::IntEventChannelSO>(kChangeSceneChannel))
    channel->RaiseEvent(int32_t(ChangeSceneType::Game));
}

void WorldTripLevelInfoPresenter::SendAnalysis() {
  auto& from = SceneFrom();
  // Keeps the mark left by the bottom bar, which opens this same dialog. Anything else, such as a
  // leftover "home_play", becomes "level_select".
  from.value = from.value == "worldtrip_play" ? "worldtrip_play" : "level_select";
  if (WorldTripLevelInfoModel* model = Model()) SceneLevel().Value = model->Level;
}

void WorldTripLevelInfoPresenter::ResetAnalysis() {
  SceneFrom().Reset();
  SceneLevel().Reset();
}

// ---- the bottom bar ------------------------------------------------------------------------------------------------

void WorldTripBottom::Awake() {
  // A highest level of 0 is shown as level 1, matching the level that ToGame opens.
  if (levelText)
    levelText->SetText(fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("Level {0}")),
                                   std::max(1, HighestLevel())));
}

// SendAnalysis must run before the dialog opens, so that the dialog's own SendAnalysis finds
// "worldtrip_play" and keeps it. The level stored here is not raised to 1, but pressing play
// overwrites it with the dialog's level. The star count is passed as 0, so all stars show empty.
void WorldTripBottom::ToGame() {
  SendAnalysis();
  WorldTripLevelInfoPresenter::Open(WorldTripLevelInfoModel{std::max(1, HighestLevel()), 0}, dialogParent.Get());
}

void WorldTripBottom::SendAnalysis() {
  SceneFrom().value = "worldtrip_play";
  SceneLevel().Value = HighestLevel();
}

// Goes straight to the scene controller without the curtain, whose Run handles the Game and
// WorldTrip targets.
void WorldTripBottom::ToHome() { shell::SceneController::Instance().ToWorldTripHome(); }

void WorldTripHomePlayBtn::OnStart() {
  if (text)
    text->SetText(fmt::format(fmt::runtime(data::MultilingualExtension::ToMultilingual("LEVEL {0}")), HighestLevel()));
}
void WorldTripHomePlayBtn::SendAnalysis() {
  SceneFrom().value = "home_play";
  SceneLevel().Value = HighestLevel();
}
void WorldTripDialog::SendAnalysis() {
  SceneFrom().value = "theme_unlock";
  SceneLevel().Value = HighestLevel();
}

// ---- the curtain ---------------------------------------------------------------------------------------------------

namespace {
// A reference that does not own the panel: once the panel's node is destroyed, Alive gives null
// and Ensure builds another.
engine::RunLocal<engine::Ref<ChangeScenePanel>> curtain;
}

ChangeScenePanel& ChangeScenePanel::Ensure() {
  if (ChangeScenePanel* panel = curtain->Alive()) return *panel;
  engine::Node* node = engine::Assets::Instance().Instantiate("WorldTrip/ChangeScenePanel");
  // If the asset cannot be instantiated, a bare node carrying the component takes its place, so
  // there is a panel to return by reference.
  if (!node) {
    node = &engine::Node::Create("ChangeScenePanel");
    node->Add<ChangeScenePanel>();
  }
  // The panel has to outlive the scene it was made in, because Run goes on waiting and fading
  // after the new scene has been requested.
  node->MakePersistent();
  auto* panel = node->Get<ChangeScenePanel>();
  *curtain = engine::Ref<ChangeScenePanel>(panel);
  return *panel;
}

// Registers itself as the current curtain, so a panel created by other means than Ensure is found
// instead of doubled. Channels that are not registered stay null, which is why their uses are
// guarded.
void ChangeScenePanel::Awake() {
  request_ = Asset<shell::IntEventChannelSO>(kChangeSceneChannel);
  ready_ = Asset<shell::BoolEventChannelSO>(kSceneReadyChannel);
  end_ = Asset<shell::VoidEventChannelSO>(kChangeSceneEndChannel);
  *curtain = engine::Ref<ChangeScenePanel>(this);
  Hide();
}

// Subscriptions live in listening_ and end in OnDisable, so enabling the panel again does not make
// one request start two runs.
void ChangeScenePanel::OnEnable() {
  if (request_) request_->OnEventRaised.Add(listening_, [this](int32_t type) { ShowChangeScenePanel(type); });
  if (ready_) ready_->OnEventRaised.Add(listening_, [this](bool ready) { SetReady(ready); });
}
void ChangeScenePanel::OnDisable() { listening_.EndAll(); }

bool ChangeScenePanel::Showing() const { return cover && cover->ActiveSelf(); }

// The canvas is raised to order 100 so that the cover draws above canvases of lower order; Hide
// puts it back to 0. The target is stored before Run starts, as Run reads it from the member.
void ChangeScenePanel::ShowChangeScenePanel(int32_t sceneType) {
  if (auto* canvas = GetNode().Get<engine::Canvas>()) canvas->sortOrder = 100;
  _scene = ChangeSceneType(sceneType);
  Start(Run());
}

// A ready signal counts only while the cover is up. One that arrives with no change under way
// would otherwise let the next Run skip its wait.
void ChangeScenePanel::SetReady(bool ready) {
  if (Showing()) isReady = ready;
}

void ChangeScenePanel::SetPlayingState(bool playing) { data::GameInstance::Instance().IsPlayingChanging = playing; }

engine::Task<> ChangeScenePanel::Run() {
  if (cover) {
    cover->SetActive(true);
    // Activating the cover could show it at its last alpha, so it is cleared to start the fade
    // from transparent.
    if (auto* group = cover->Get<engine::CanvasGroup>()) group->alpha = 0;
  }
  SetPlayingState(true);
  // The fade to opaque is awaited before the scene is switched, which hides the switch. Unscaled
  // time keeps the fade running when game time is slowed or paused.
  if (cover)
    co_await engine::tween::To(
        this, [this] { return cover->GetOrAdd<engine::CanvasGroup>().alpha; },
        [this](float a) { cover->GetOrAdd<engine::CanvasGroup>().alpha = a; }, 1.f, 0.3f)
        .Unscaled();
  Analysis().Send_loading_pv();
  switch (_scene) {
    case ChangeSceneType::Game: shell::SceneController::Instance().ToGame(false); break;
    case ChangeSceneType::WorldTrip: shell::SceneController::Instance().ToWorldTrip(); break;
    default: engine::LogError("WorldTrip", "Wrong Scene Type !!!!!"); break;
  }
  // SetReady raises this flag from the scene-ready channel. Hide cleared it after the previous
  // run, so an old signal cannot satisfy this wait.
  co_await engine::Until([this] { return isReady; });
  if (cover)
    co_await engine::tween::To(
        this, [this] { return cover->GetOrAdd<engine::CanvasGroup>().alpha; },
        [this](float a) { cover->GetOrAdd<engine::CanvasGroup>().alpha = a; }, 0.f, 0.3f)
        .Unscaled();
  // The cover is hidden and the state reset before the end event goes out, so its listeners find
  // the map or level uncovered. IsPlayingChanging stays true until after that event.
  Hide();
  if (end_) end_->RaiseEvent();
  Analysis().Send_loading_end();
  SetPlayingState(false);
}

void ChangeScenePanel::Hide() {
  if (cover) cover->SetActive(false);
  isReady = false;
  _scene = ChangeSceneType::Game;
  if (auto* canvas = GetNode().Get<engine::Canvas>()) canvas->sortOrder = 0;
}

// ---- the entrance --------------------------------------------------------------------------------------------------

void WorldTripEntranceLoader::Awake() {
  // A negative chapter means that the player is past the last one, and the entrance without
  // landmark progress is used.
  const bool past = WorldTripUtil::GetCurrentChapter(HighestLevel()) < 0;
  engine::Node* node =
      engine::Assets::Instance().Instantiate(past ? "WorldTrip/EntranceUnlimit" : "WorldTrip/Entrance", &GetNode());
  if (!node) return;
  if (auto* button = node->GetInChildren<engine::Button>()) entrance_ = button;
  // An assigned home wins over the global instance. Its Entrance is replaced only when a button
  // was found, so a failed build leaves the old value.
  shell::HomeController* controller = home ? home.Get() : shell::HomeController::Instance();
  if (controller && entrance_) controller->Entrance = entrance_;
}

// Fills the state step by step and returns early: past the last chapter there is no picture or
// landmark, and with no row for the next landmark the name and target keep their defaults.
WorldTripEntranceState GetWorldTripEntranceState() {
  WorldTripEntranceState state;
  const int32_t highest = HighestLevel();
  state.chapter = WorldTripUtil::GetCurrentChapter(highest);
  state.past = state.chapter < 0;
  if (state.past) return state;
  state.picture = TripPicture(fmt::format("Location{}", state.chapter));
  auto& landmarks = data::CsvLandMarkMgr::Ins();
  const int32_t id = WorldTripSaveSystem::Instance().GetUnlockLandmarkID();
  const data::CsvLandMark* next = landmarks.GetModel(std::to_string(id));
  if (!next) return state;
  state.landmarkName = next->landmark_name;
  // The first landmark has no row before it, in which case the count below starts from 0.
  const data::CsvLandMark* previous = landmarks.GetModel(std::to_string(id - 1));
  // Progress is counted from the previous landmark's global level, leaving out the highest level
  // itself. With a previous condition_global of 20, a target of 10 and a highest level of 25, done
  // is 25 - 1 - 20 = 4; at level 40 the result 19 is cut to 10. The inner max keeps the upper
  // bound from falling below 0, which std::clamp requires.
  state.target = next->condition_lv;
  // A landmark is unlocked only by the win of its own level, so a player whose levels ran on without the trip (an
  // older player's first visit, a record lost) can stand past it: the count then reads full, never beyond.
  state.done = std::clamp(highest - 1 - (previous ? previous->condition_global : 0), 0, std::max(state.target, 0));
  return state;
}

void WorldTripEntrance::OnStart() {
  const WorldTripEntranceState state = GetWorldTripEntranceState();
  if (contentImage && !state.past) contentImage->SetSprite(state.picture);
  if (landmarkName) landmarkName->SetText(data::MultilingualExtension::ToMultilingual(state.landmarkName));
  // Nothing to count towards, so the text and bar stay as built; this also keeps the division
  // below from dividing by zero.
  if (state.target == 0) return;
  if (progressText) progressText->SetText(fmt::format("{}/{}", state.done, state.target));
  if (fill) {
    // The right anchor is a fraction of the parent's width: 4 of 10 gives 0.4. Without the float
    // casts the integer division would give 0 until the target is reached.
    fill->anchorMax.x = std::clamp(float(state.done) / float(state.target), 0.f, 1.f);
    fill->SetActive(fill->anchorMax.x > 0);  // an empty bar shows no sliver of fill
  }
}

void WorldTripEntanceUnlimit::Awake() {
  // Made ahead of the tap, so the curtain is already listening when the map is requested.
  ChangeScenePanel::Ensure();
  if (button)
    button->OnClick.Add(this, [this] {
      SendAnalysis();
      ToWorldTripMap();
    });
}

void WorldTripEntanceUnlimit::ToWorldTripMap() {
  // Returns the panel made in Awake if it is still alive and builds a new one if not, so the event
  // has a listener.
  ChangeScenePanel::Ensure();
  if (auto* channel = Asset<shell::IntEventChannelSO>(kChangeSceneChannel))
    channel->RaiseEvent(int32_t(ChangeSceneType::WorldTrip));
}

void WorldTripEntanceUnlimit::SendAnalysis() { Analysis().Send_home_chapter_click(); }

}  // namespace progression
