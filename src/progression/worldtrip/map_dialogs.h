// The world trip's own dialogs (the landmark reward, the city complete and the level information), the bottom bar
// of the map, the curtain that moves between the trip's screens and the play scene, and the home screen's
// entrance widgets.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/task.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "kit/dialog.h"
#include "progression/worldtrip/presenter.h"

namespace shell {
class BoolEventChannelSO;
class HomeController;
class IntEventChannelSO;
class IntVariable;
class VoidEventChannelSO;
}  // namespace shell
namespace base {
struct StringVariable;
}

namespace progression {

// Addresses of the curtain's channels and the start-source variables.
inline constexpr std::string_view kChangeSceneChannel = "Channel/ChangeSceneChannelSO";
inline constexpr std::string_view kSceneReadyChannel = "Channel/SceneReady";
inline constexpr std::string_view kChangeSceneEndChannel = "Channel/ChangeSceneEnd";
inline constexpr std::string_view kSceneFromVariable = "Variable/WorldTripSceneFrom";
inline constexpr std::string_view kSceneLevelVariable = "Variable/WorldTripSceneLevel";

// A dialog view of the kit's frame: it plays its enter clip when it starts and its exit clip on CloseView; when
// that has played, its finishing step releases it and sets MoveNext.
class TripDialogView : public ViewBase, public kit::DialogHost {
 public:
  void CloseView();
  bool MoveNext = false;
  engine::Ref<engine::Animator> animator;

  void OnEnterEnd() override {}
  void OnExitEnd() override { OnViewDestroy(); }

 protected:
  void OnStart() override;
  virtual void OnViewDestroy();

 private:
  bool closing_ = false;
};

// ---- landmark reward ---------------------------------------------------------------------------------------------

struct LandmarkRewardModel {
  int32_t ID = 0;
  std::string Name;  // the English name, which the dialog shows translated
};

class LandmarkRewardView : public TripDialogView {
 public:
  static constexpr std::string_view kAddress = "LandmarkRewardView";
  void ShowLandmarkAudio();
  engine::Ref<engine::Label> nameText;
  engine::Ref<engine::Image> contentImage;
};

class LandmarkRewardPresenter : public Presenter<LandmarkRewardView, LandmarkRewardModel> {
 public:
  void UpdateView() override;

 protected:
  void OnOpened() override;
};

// ---- city complete -----------------------------------------------------------------------------------------------

struct CityCompleteDialogModel {
  int32_t Chapter = 0;
  int32_t LandmarkCount = 0;
  int32_t FirstLandmarkID = 0;
  std::string ChapterName;
  int32_t GetStarCount = 0;
  int32_t AllStarCount = 0;
};

class CityCompleteDialogView : public TripDialogView {
 public:
  static constexpr std::string_view kAddress = "CityCompleteDialogView";
  void ShowLandmarkAudio();
  void ShowLabaAudio();
  void ShowStarAudio();
  void ShowCompleteAudio();
  engine::Ref<engine::Image> contentImage;
  engine::Ref<engine::Label> chapterName;
  engine::Ref<engine::Label> progressText;
  std::vector<engine::Ref<engine::Node>> _landmarks;
  std::vector<engine::Ref<engine::Image>> _contents;
};

class CityCompleteDialogPresenter : public Presenter<CityCompleteDialogView, CityCompleteDialogModel> {
 public:
  void UpdateView() override;

 protected:
  void OnOpened() override;
};

// ---- level information -------------------------------------------------------------------------------------------

struct WorldTripLevelInfoModel {
  int32_t Level = 0;
  int32_t StarCount = 0;
};

class WorldTripLevelInfoView : public TripDialogView {
 public:
  static constexpr std::string_view kAddress = "WorldTripLevelInfoView";
  void ToLevel();
  void SendAnalysis();
  void ResetAnalysis();
  std::vector<engine::Ref<engine::Image>> stars;
  engine::Ref<engine::Label> levelText;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::Button> closeButton;

 protected:
  void Awake() override;
};

class WorldTripLevelInfoPresenter : public Presenter<WorldTripLevelInfoView, WorldTripLevelInfoModel> {
 public:
  void UpdateView() override;
  void ToLevel();
  void SendAnalysis();
  void ResetAnalysis();
  // The dialog of a level, for the bottom bar's button and the map's level buttons. While the map's reward sequence
  // plays it opens nothing: the sequence's cover keeps taps off the map, but not one at the bottom bar's button,
  // which the sequence moves below the screen's edge (where a click on the window's border still finds it).
  static void Open(WorldTripLevelInfoModel model, engine::Node* parent);
  // Dialogs opened from a tap live until their view goes; this keeps them that long.
  static void Keep(std::unique_ptr<PresenterBase> presenter);

 protected:
  void OnOpened() override;
};

// The start-source variables, registered as data assets.
base::StringVariable& SceneFrom();
shell::IntVariable& SceneLevel();

// The bottom bar of the map: the highest level's play button and the way home.
class WorldTripBottom : public engine::Component {
 public:
  void ToGame();
  void SendAnalysis();
  void ToHome();
  engine::Ref<engine::Label> levelText;
  engine::Ref<engine::Node> dialogParent;

 protected:
  void Awake() override;
};

// The play button of the world-trip home: "LEVEL {0}" with the highest level, and the start source.
class WorldTripHomePlayBtn : public engine::Component {
 public:
  void SendAnalysis();
  engine::Ref<engine::Label> text;

 protected:
  void OnStart() override;
};

// Records a start after a theme unlock.
class WorldTripDialog : public engine::Component {
 public:
  void SendAnalysis();
};

// ---- the curtain -------------------------------------------------------------------------------------------------

enum class ChangeSceneType : int32_t { Game = 0, WorldTrip = 1 };

// One curtain for the run: on a request it closes, loads the target scene, waits until that scene reports ready,
// opens again and announces the end.
class ChangeScenePanel : public engine::Component {
 public:
  // The run's curtain, made and kept across scenes on first use.
  static ChangeScenePanel& Ensure();
  void ShowChangeScenePanel(int32_t sceneType);
  void SetReady(bool ready);
  void SetScene(ChangeSceneType type) { _scene = type; }
  void SetPlayingState(bool playing);
  bool Showing() const;

  engine::Ref<engine::Node> cover;
  engine::Ref<engine::Node> spinner;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Task<> Run();
  void Hide();
  shell::IntEventChannelSO* request_ = nullptr;
  shell::BoolEventChannelSO* ready_ = nullptr;
  shell::VoidEventChannelSO* end_ = nullptr;
  bool isReady = false;
  ChangeSceneType _scene = ChangeSceneType::Game;
  engine::Lifetime listening_;
};

// ---- the home screen's entrance ----------------------------------------------------------------------------------

// Puts the full entrance (inside the chapters) or the plain one (past them) under itself, and hands its button to
// the home controller as the home's world-trip entrance.
class WorldTripEntranceLoader : public engine::Component {
 public:
  engine::Ref<engine::Button> Entrance() const { return entrance_; }
  engine::Ref<shell::HomeController> home;  // the home's controller; the one running when unset

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> entrance_;
};

// The home's plain entrance past the last chapter, where no landmark lies ahead; its tap, like the full
// entrance's, opens the map behind the scene-change curtain.
class WorldTripEntanceUnlimit : public engine::Component {
 public:
  void ToWorldTripMap();
  void SendAnalysis();
  engine::Ref<engine::Button> button;

 protected:
  void Awake() override;
};

// The full entrance: the chapter's place, the landmark ahead and the levels won towards it.
class WorldTripEntrance : public WorldTripEntanceUnlimit {
 public:
  engine::Ref<engine::Image> contentImage;
  engine::Ref<engine::Label> landmarkName;
  engine::Ref<engine::Label> progressText;
  engine::Ref<engine::Node> fill;

 protected:
  void OnStart() override;
};

}  // namespace progression
