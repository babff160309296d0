// The pieces of the world-trip map, each a model, a presenter and a view: the four path shapes with their node
// slots and their travelled fill, the level buttons, the landmarks and the city titles. Rows of the map list open
// them (map.h); the reward sequence sets their states and plays their animations, then waits on MoveNext.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "progression/world_trip.h"
#include "progression/worldtrip/presenter.h"

namespace progression {

class AnimationController;
class CatBubble;
class WorldTripController;
class WorldTripPoolController;
class NormalStarSaveSystem;

// The art of a picture address of the trip ("Landmark7", "Location3"); empty when there is none.
std::string TripPicture(std::string_view address);

// ---- level buttons -------------------------------------------------------------------------------------------------

struct WorldTripButtonModel {
  bool Unlock = false;
  int32_t Level = 0;
  int32_t StarCount = 0;
};

class WorldTripButtonView : public ViewBase {
 public:
  static constexpr std::string_view kAddress = "WorldTripButtonView";

  bool IsPlayingChapter() const;
  bool IsPlayingUpScrolling() const;
  // The player's current level: the content of the map's current node.
  int32_t CurrentNode() const;
  void SetLevel(const std::string& text);
  int32_t LevelValue() const { return mLevelvalue; }
  void SetLevelValue(int32_t value) { mLevelvalue = value; }
  int32_t StarCount() const { return _starCount; }
  void SetStarCount(int32_t count);
  engine::Node* CatBubbleHandler() const { return _catBubbleHandler.Get(); }
  CatBubble* GetCatBubble();
  void SetButtonState(bool unlock);
  // The tap: the level's information dialog.
  void ToLevel();
  void PlayShakeAnim();
  void OnShakeAnimEnd();
  bool Unlocked() const { return unlocked_; }

  engine::Ref<engine::Node> DialogTrans;
  engine::Ref<engine::Node> _catBubbleHandler;
  engine::Ref<engine::Label> level;
  engine::Ref<engine::Button> _btn;
  engine::Ref<engine::Image> _button;
  engine::Ref<engine::Node> _starContainer;
  std::vector<std::string> _sprites;  // 0 locked, 1 unlocked, 2 the current level
  std::vector<engine::Ref<engine::Image>> _stars;
  bool IsCurrentIndex = false;
  bool MoveNext = true;

 protected:
  void Awake() override;

 private:
  engine::Task<> Shake();
  WorldTripController* _controller = nullptr;
  AnimationController* _animationController = nullptr;
  engine::Ref<CatBubble> _catBubble;
  int32_t _starCount = 0;
  int32_t mLevelvalue = 0;
  bool unlocked_ = false;
};

class WorldTripButtonPresenter : public Presenter<WorldTripButtonView, WorldTripButtonModel> {
 public:
  void UpdateView() override;
  void CheckCatBubble();
  void HideView() override;
  void HideView(engine::Node& parent) override;
  void SetParent(engine::Node& parent);
  void OpenInfoView();

 protected:
  void OnOpened() override {}
};

// ---- landmarks -----------------------------------------------------------------------------------------------------

struct WorldTripLandmarkModel {
  bool Unlock = false;
  int32_t ContentID = 0;
};

class WorldTripLandmarkView : public ViewBase {
 public:
  static constexpr std::string_view kAddress = "WorldTripLandmarkView";

  void SetLandmarkState(bool unlock);
  void PlayLandmarkAnim();
  void OnAnimComplete() { MoveNext = true; }
  engine::Image* Content() const { return _content.Get(); }

  engine::Ref<engine::Image> _bg;
  engine::Ref<engine::Image> _content;
  engine::Ref<engine::Label> _name;
  std::vector<std::string> _bgSprites;  // 0 locked, 1 unlocked
  bool MoveNext = true;

 private:
  engine::Task<> LightUp();
};

class WorldTripLandmarkPresenter : public Presenter<WorldTripLandmarkView, WorldTripLandmarkModel> {
 public:
  void UpdateView() override;
  void SetContentAsync(int32_t id);
  void SetParent(engine::Node& parent);

 protected:
  void OnOpened() override {}

 private:
  int32_t _lastID = 0;
  std::string result;
};

// ---- city titles ---------------------------------------------------------------------------------------------------

enum class CityItemState : int32_t { Lock = 0, Unlock = 1, Complete = 2 };

struct CityTileItemModel {
  int32_t ChapterID = 0;
  std::string ChapterName;
  CityItemState Unlock = CityItemState::Lock;
  int32_t CompletedLevel = 0;
  int32_t AllLevel = 0;
};

class CityTitleItemView : public ViewBase {
 public:
  static constexpr std::string_view kAddress = "CityTitleItemView";

  void SetState(const std::string& text);
  void SetStateName(const std::string& text);
  float ProgressFilled() const;
  void SetProgressFilled(float amount);
  void SetProgressText(const std::string& text);
  engine::Image* Content() const { return _content.Get(); }
  void SetUnlockState(CityItemState state);
  CityItemState State() const { return state_; }
  void PlayUnlockAnim();
  void PlayCompleteAnim();
  void OnUnlockAnimEnd();
  void OnCompleteAnimEnd();
  void ChangeTextState();

  engine::Ref<engine::Node> UnlockText;
  engine::Ref<engine::Label> _state, _stateName;
  engine::Ref<engine::Node> LockText;
  engine::Ref<engine::Label> _stateLock, _stateNameLock;
  engine::Ref<engine::Image> _content;
  engine::Ref<engine::Image> _topBg;
  std::string _lockTop, _unlockTop;
  engine::Ref<engine::Image> _bottomBg;
  engine::Ref<engine::Node> _lockImg;
  std::string _lockBottom, _unlockBottom;
  engine::Ref<engine::Node> _progressHandler;
  engine::Ref<engine::Node> _pieceHandler;
  engine::Ref<engine::Node> _progressFill;
  engine::Ref<engine::Label> _progressText;
  engine::Ref<engine::Node> _skeleton;  // the glow shown while an animation plays
  bool MoveNext = true;

 private:
  engine::Task<> Play(bool complete);
  float filled_ = 0;
  CityItemState state_ = CityItemState::Lock;
};

class CityTileItemPresenter : public Presenter<CityTitleItemView, CityTileItemModel> {
 public:
  void UpdateView() override;
  void SetContent(int32_t id);
  void HideView(engine::Node& parent) override;
  void ResetState();
  void SetParent(engine::Node& parent);

 protected:
  void OnOpened() override {}

 private:
  int32_t _lastChapterID = 0;
};

// ---- paths ---------------------------------------------------------------------------------------------------------

struct PathModel {
  std::vector<int32_t> ContentList;
  std::vector<LevelNodeType> TypeList;
  void Add(const WorldTripNodeData& node) {
    ContentList.push_back(node.Content);
    TypeList.push_back(node.Type);
  }
};

enum class PathShape : int32_t { One = 1, Two = 2, Three = 3, Four = 4 };

// A road piece with four node slots. The travelled part of the road is drawn in gold up to the fill (0 to 1).
class PathView : public ViewBase {
 public:
  static constexpr std::string_view kOne = "PathOneView";
  static constexpr std::string_view kTwo = "PathTwoView";
  static constexpr std::string_view kThree = "PathThreeView";
  static constexpr std::string_view kFour = "PathFourView";

  float GetProgress() const;
  int32_t GetIndex() const;
  // The landmark shown on this piece (the first visible one), its slot, the visible level-button anchors and the
  // button of the current level.
  WorldTripLandmarkView* GetLandmark() const;
  int32_t GetLandmarkIndex() const;
  std::vector<engine::Node*> GetLevelNodes() const;
  WorldTripButtonView* GetLatestButton() const;
  // Draws the fill at `amount`; `enabled` false hides it (an empty small path).
  void SetFill(float amount, bool enabled = true);
  float Fill() const { return fill_; }
  engine::Task<> PlayFillAnim(float start, float end);
  AnimationController* AnimController() const { return _animationController; }

  PathShape shape = PathShape::One;
  std::vector<engine::Ref<engine::Node>> TransformList;  // a level button's anchor a slot
  std::vector<engine::Ref<engine::Node>> LandmarkList;   // a landmark's anchor a slot
  std::vector<engine::Ref<engine::Image>> dots;          // the road, in travelling order
  std::vector<float> dotAt;                              // where each dot lies along the road, 0 to 1
  NormalStarSaveSystem* StarSystem = nullptr;
  WorldTripPoolController* PoolController = nullptr;

 protected:
  void Awake() override;

 private:
  float fill_ = 0;
  AnimationController* _animationController = nullptr;
};

class PathPresenter : public Presenter<PathView, PathModel> {
 public:
  explicit PathPresenter(PathShape shape);
  ~PathPresenter() override;

  void UpdateView() override;
  void InitAttachments();
  void InitButton(int32_t slot);
  void InitLandmark(int32_t slot);
  WorldTripButtonModel GetButtonModel(int32_t slot);
  WorldTripLandmarkModel GetLandmarkModel(int32_t slot);
  static bool IsLevelUnlock(int32_t level);
  static bool IsLandmarkUnlock(int32_t id);
  static bool IsChapterUnlockComplete(int32_t content);
  void InitProgress();
  void SetProgress(float p);
  float GetProgress() const { return progressArray[size_t(index)]; }
  int32_t GetIndex() const { return index; }
  void HideView(engine::Node& parent) override;
  void HideButtonLandmarks();
  void ResetFillState();
  void SetParent(engine::Node& parent);
  PathShape Shape() const { return shape_; }
  bool IsBig() const { return shape_ == PathShape::One || shape_ == PathShape::Three; }
  // The view template's address of a shape.
  static std::string_view Address(PathShape shape);

  const std::vector<float> progressArray;
  int32_t index = 0;

 protected:
  void OnOpened() override {}

 private:
  PathShape shape_;
  std::map<int32_t, std::unique_ptr<WorldTripButtonPresenter>> _buttonDic;
  std::map<int32_t, std::unique_ptr<WorldTripLandmarkPresenter>> _landmarkDic;
};

}  // namespace progression
