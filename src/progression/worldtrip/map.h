// The world-trip map scene: one vertical recycling list of content rows that climbs upward (row 0 at the bottom),
// the controller that builds it and keeps the player's place on it, the pools of pieces, the animations and the
// reward sequence that celebrates a landmark or a finished chapter, and the cat bubble on the current level.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/ui/image.h"
#include "engine/ui/recycling_list.h"
#include "engine/ui/scroll_view.h"
#include "progression/world_trip.h"
#include "progression/worldtrip/map_pieces.h"

namespace shell {
class VoidEventChannelSO;
}

namespace progression {

class WorldTripListView;
class WorldTripListPresenter;
class WorldTripDialogController;

inline constexpr std::string_view kWorldTripScene = "WorldTrip";

// ---- the list
// --------------------------------------------------------------------------------------------------------

struct WorldTripListModel {
  explicit WorldTripListModel(int32_t length) : Length(length) {}
  void Add(int32_t count) { Length += count; }
  void Delete(int32_t count) { Length = std::max(0, Length - count); }
  int32_t Length = 0;
};

struct ActiveWorldTripItem {
  int32_t Index = 0;
  engine::Node* Value = nullptr;
};

// One row of the list: it opens the piece of its content index and gives it back when recycled.
class WorldTripContentController : public engine::Component {
 public:
  void UpdateItem(int32_t index);
  void ReturnItem();
  PathModel GetPathModel(int32_t index);
  CityTileItemModel GetCityTitleModel(int32_t index);
  CityItemState GetCityTitleUnlock(int32_t chapter);
  int32_t Index() const { return index_; }
  PathView* Path() const;
  CityTitleItemView* CityTitle() const;

 protected:
  void Awake() override;
  void OnDestroy() override { ReturnItem(); }

 private:
  WorldTripController* _worldTripController = nullptr;
  WorldTripDataController* _dataController = nullptr;
  WorldTripPoolController* _poolController = nullptr;
  AnimationController* _animationController = nullptr;
  PathPresenter* _path = nullptr;
  CityTileItemPresenter* _cityTitle = nullptr;
  int32_t index_ = -1;
};

// The list's view: a scroll view with a recycling list; list position r shows content index (count - 1 - r), so
// that the map climbs upward and grows at its top.
class WorldTripListView : public ViewBase {
 public:
  static constexpr std::string_view kAddress = "WorldTripListView";

  void UpdateScrollView(bool immediately);
  void ScrollTo(int32_t index);
  PathView* GetPath(int32_t index) const;
  CityTitleItemView* GetCityItem(int32_t currentIndex) const;
  // 1 shows the map's top end, 0 its start: the normalised place of an item as the reward sequence scrolls to it.
  float GetVerticalNormalize(int32_t index) const;
  std::vector<ActiveWorldTripItem> GetActiveItems() const;
  std::vector<engine::Node*> GetActiveNodes() const;
  int32_t GetMaxtIndex() const;
  engine::Task<> PlayScrollAnim(float from, float to, float time);
  void AddExtraContent(bool immediately);
  float Position() const;  // the normalised place now (1 at the map's top)
  void SetCount(int32_t count);
  int32_t Count() const { return list ? list->Count() : 0; }
  WorldTripContentController* RowOf(int32_t index) const;

  engine::Ref<engine::ScrollView> scroll;
  engine::Ref<engine::RecyclingList> list;
  float contentOffset = 24;
  WorldTripListPresenter* presenter = nullptr;

 protected:
  void Awake() override;
  void Update() override;

 private:
  WorldTripController* _worldTripController = nullptr;
  WorldTripDataController* _dataController = nullptr;
};

class WorldTripListPresenter : public Presenter<WorldTripListView, WorldTripListModel> {
 public:
  void BindScrollViewMethod();
  void SendWorldTripPV();
  void UpdateView() override;
  float SetItemSize(int32_t index);
  int32_t SetDataCount() const { return Model() ? Model()->Length : 0; }
  void AddExtraContent(bool immediately);
  // The end-of-page check: near the top of what is loaded, 5 more rows.
  void CheckExtraContent(int32_t nextIndex);
  void ScrollTo(int32_t index);
  WorldTripListView* GetListView() const { return ViewOf(); }

 protected:
  void OnOpened() override;
};

// ---- pools
// -----------------------------------------------------------------------------------------------------------

// The piece presenters of the map, by kind, and the holders that returned pieces wait under.
class WorldTripPoolController : public engine::Component {
 public:
  PathPresenter* GetBigPath(int32_t globalIndex);
  PathPresenter* GetSmallPath(int32_t globalIndex);
  CityTileItemPresenter* GetCityTile();
  void ReturnItem(PresenterBase* presenter);
  engine::Node& CityTitleRoot();
  engine::Node& PathRoot();
  engine::Node& ButtonRoot();
  size_t Made() const { return owned_.size(); }

 protected:
  void Awake() override;

 private:
  PathPresenter* GetPath(PathShape shape);
  std::vector<std::unique_ptr<PresenterBase>> owned_;  // every presenter the pools made
  std::vector<PathPresenter*> _pathPools[5];
  std::vector<CityTileItemPresenter*> _cityTitlePool;
  engine::Ref<engine::Node> _cityTitleRoot, _pathRoot, _buttonRoot;
};

// ---- the controller
// --------------------------------------------------------------------------------------------------

class WorldTripController : public engine::Component {
 public:
  int32_t AllContentCount();
  void SetWorldTripListView(WorldTripListView* view) { mWorldTripListview = view; }
  int32_t LatestLevelContentIndex();
  int32_t GetCurrentLevelContentIndex(int32_t level);
  int32_t LatestChapterContentIndex();
  int32_t GetLatestCityTitleContentIndex(int32_t chapter);
  int32_t LatestLandmarkContentIndex();
  int32_t GetLatestLandmarkContentIndex(int32_t landmarkID);
  WorldTripNodeData CurrentNode();
  int32_t GetCurrentNodeIndex(int32_t level);
  WorldTripNodeData LastNode();
  void ScrollToCurrent();
  void ScrollToCurrentNoAnalysis();
  void ScrollToChapter();
  void ScrollToNode();
  // The row that the map rests on (the one at the foot of its view) to show the current level with rows below it.
  int32_t NodeScrollIndex();
  void ScrollTo(int32_t index);
  PathView* GetPathView(int32_t index);
  WorldTripListView* GetListView() const { return mWorldTripListview.Get(); }
  float GetVerticalNormalizedPos(int32_t index);
  // The city title shown at the end of the current chapter's rows, when the list shows it; lastChapter tells that
  // the player is past the last chapter (then there is none to find).
  CityTitleItemView* GetSecondCityItem(bool& lastChapter);
  float GetHeight(int32_t index);
  WorldTripContentType GetContentType(int32_t index);
  void BackToHome();
  void AddExtraContent(int32_t count);
  WorldTripDataController& Data() const { return *dataController; }

  bool IsScrolling = false;
  bool ListInit = false;
  bool ContentInit = false;
  bool NodeInit = false;
  int32_t ScrollOffset = 2;
  engine::Ref<engine::Node> levelMapTransform;
  WorldTripDataController* dataController = nullptr;
  engine::Ref<engine::Image> BackgroundBg;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  void InitList();
  WorldTripNodeData NodeOf(int32_t index);
  std::unique_ptr<WorldTripListPresenter> _worldTripListPresenter;
  engine::Ref<WorldTripListView> mWorldTripListview;
  WorldTripNodeData _currentNode;
  engine::Lifetime listening_;
};

// ---- animations
// ------------------------------------------------------------------------------------------------------

// The speech bubble that sits on the current level button.
class CatBubble : public engine::Component {
 public:
  void SetTo(engine::Node* anchor, bool isPlayingAnim);
  void ReturnBack();
  void PlayShowAnim();
  void PlayHideAnim();
  bool MoveNext = true;
  engine::Ref<engine::Node> Root;

 private:
  engine::Task<> Fade(bool show);
};

class AnimationController : public engine::Component {
 public:
  bool IsPlayingAnim() const { return isPlayingAnim_; }
  void SetIsPlayingAnim(bool value);
  bool IsPlayingLandmarkAnim() const { return landmark_; }
  void SetIsPlayingLandmarkAnim(bool value) { SetFlag(landmark_, value); }
  bool IsPlayingChapterAnim() const { return chapter_; }
  void SetIsPlayingChapterAnim(bool value) { SetFlag(chapter_, value); }
  bool IsPlayingShakeAnim() const { return shake_; }
  void SetIsPlayingShakeAnim(bool value) { SetFlag(shake_, value); }
  bool IsPlayingCatAnim() const { return cat_; }
  void SetIsPlayingCatAnim(bool value) { SetFlag(cat_, value); }
  bool IsPlayingNewThemeAnim() const { return theme_; }
  void SetIsPlayingNewThemeAnim(bool value) { SetFlag(theme_, value); }
  bool IsUpScrolling = false;
  bool ChapterMoveNext = true;
  // Keeps the cover on whatever the animation flags say: the reward sequence holds it from its start to its end,
  // so that no tap reaches the map between two of its steps.
  void HoldCover(bool hold);

  void PlayLandmark(PathView* first, PathView* second, bool needInverse);
  void PlayRemainPath(PathView* first, PathView* second);
  void PlayCityTitle(CityTitleItemView* view);
  void PlayCityTitleUnlock(CityTitleItemView* view);
  void PlayScroll(WorldTripListView* list, float from, float to);
  void PlayNextChapterPath(PathView* piece);
  void PlayButtonShake(WorldTripButtonView* button);

  WorldTripController* _controller = nullptr;
  WorldTripDialogController* _dialogController = nullptr;
  CatBubble* _catBubble = nullptr;
  engine::Ref<engine::Node> CoverPanel;

 private:
  void SetFlag(bool& flag, bool value) {
    flag = value;
    SetIsPlayingAnim(value);
  }
  void ShowCover();
  engine::Task<> LandmarkOnePiece(engine::Ref<PathView> piece);
  engine::Task<> LandmarkTwoPieces(engine::Ref<PathView> first, engine::Ref<PathView> second);
  engine::Task<> LandmarkMiddle(engine::Ref<PathView> piece);
  engine::Task<> RemainPath(engine::Ref<PathView> first, engine::Ref<PathView> second);
  engine::Task<> CityTitle(engine::Ref<CityTitleItemView> view, bool complete);
  engine::Task<> Scroll(engine::Ref<WorldTripListView> list, float to);
  engine::Task<> NextChapterPath(engine::Ref<PathView> piece);
  bool isPlayingAnim_ = false, landmark_ = false, chapter_ = false, shake_ = false, cat_ = false, theme_ = false;
  bool coverHeld_ = false;
};

// ---- the reward sequence
// ---------------------------------------------------------------------------------------------

class WorldTripDialogController : public engine::Component {
 public:
  void CheckAllRewardDialog();
  void MoveNext() { movenext = true; }
  void SetMoveNext(bool value) { movenext = value; }
  void OpenLandmarkDialog();
  void OpenCityCompleteDialog();
  // The view of the dialog opened last, while it is open.
  ViewBase* OpenDialog() const { return dialog_.Get(); }
  bool DialogDone() const;
  bool HasPlayedLandmark = false;
  bool HasPlayedChapter = false;
  bool movenext = true;
  bool Playing() const { return playing_; }

  engine::Ref<engine::Node> LevelButton;
  engine::Vec2 _startTrans, _endTrans;
  engine::Ref<engine::Node> _dialogTrans;
  engine::Ref<engine::Node> newThemesPanel;
  WorldTripController* _controller = nullptr;
  WorldTripDataController* _dataController = nullptr;
  AnimationController* _animationController = nullptr;
  CatBubble* _catBubble = nullptr;
  NormalStarSaveSystem* _starSaveSystem = nullptr;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

 private:
  engine::Task<> Prepare();
  engine::Task<> PlayAllDialogs();
  engine::Task<> ChapterStep();
  engine::Task<> ButtonShake();
  engine::Task<> CatMove();
  void CheckThemeReward();
  PathView* GetPathContent(int32_t row);
  CityTitleItemView* GetCityTitleContent(int32_t row);
  engine::Task<> MoveLevelButton(engine::Vec2 to);

  shell::VoidEventChannelSO* _changeSceneEndChannel = nullptr;
  engine::Ref<PathView> _latestContent, _content, _nextContent, _nextChapterContent;
  engine::Ref<CityTitleItemView> _cityItemContent;
  engine::Ref<WorldTripButtonView> _currentNode, _lastNode;
  engine::Ref<ViewBase> dialog_;
  std::vector<std::unique_ptr<PresenterBase>> dialogs_;
  bool _needInverse = false;
  bool _hasNullPath = false;
  bool prepared_ = false;
  bool playing_ = false;
  engine::Lifetime listening_;
};

// Builds the map scene's nodes (registered as the scene "WorldTrip").
void BuildWorldTripScene();

}  // namespace progression
