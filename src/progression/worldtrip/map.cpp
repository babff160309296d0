// The world-trip map: its list of rows (climbing upward), the pools of pieces, and the controller that keeps the
// player's place. Neighbours: map_sequence.cpp (animations and the reward sequence), views/map_views.cpp (looks).
#include "progression/worldtrip/map.h"

#include <algorithm>

#include "data/game_instance.h"
#include "engine/anim/tween.h"
#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "services/analysis_util.h"
#include "shell/scene_controller.h"
#include "shell/theme_switch.h"

namespace progression {

namespace {

// Gives null when the scene has no node of that name, so callers test the result before use.
template <class T>
T* FindComponent(std::string_view name) {
  engine::Node* node = engine::Scenes::Instance().FindByName(name);
  return node ? node->Get<T>() : nullptr;
}
int32_t HighestLevel() { return data::GameInstance::Instance().NormalMaxLevel(); }

// The list's row kinds: a path shape (1..4) or a city title (0).
int RowKind(const WorldTripContentData& row) {
  // The parity comes from the global index, so the shapes alternate across chapter borders. It
  // must agree with GetBigPath and GetSmallPath, and the numbers with PathShape: a small path at
  // row 5 is kind 4, at row 6 kind 2.
  const bool odd = row.GlobalIndex() % 2 != 0;
  switch (row.ContentType()) {
    case WorldTripContentType::BigPath: return odd ? 3 : 1;
    case WorldTripContentType::SmallPath: return odd ? 4 : 2;
    case WorldTripContentType::CityTitle: return 0;
  }
  return 0;
}

}  // namespace

// ---- rows
// ------------------------------------------------------------------------------------------------------------

void WorldTripContentController::Awake() {
  _worldTripController = FindComponent<WorldTripController>("WorldTripController");
  _dataController = FindComponent<WorldTripDataController>("WorldTripDataController");
  _poolController = FindComponent<WorldTripPoolController>("ObjectPools");
  _animationController = FindComponent<AnimationController>("AnimationController");
}

PathView* WorldTripContentController::Path() const { return _path ? _path->ViewOf() : nullptr; }
CityTitleItemView* WorldTripContentController::CityTitle() const { return _cityTitle ? _cityTitle->ViewOf() : nullptr; }

// Binds this row object to a content index, borrowing a piece from the pools only when it holds
// none that fits. An index with no row leaves the present piece as it is.
void WorldTripContentController::UpdateItem(int32_t index) {
  if (!_worldTripController || !_dataController || !_poolController) return;
  // Binds are skipped while the controller is moving the list. Its ScrollTo refreshes the list
  // afterwards, which makes up for them.
  if (_worldTripController->IsScrolling) return;
  const WorldTripContentData* row = _dataController->DataHandler().ContentAt(index);
  if (!row) return;
  index_ = index;
  // A row can be handed an index of another shape (when the map grows, every row moves up): it gives back the
  // piece of the wrong shape first, so that it shows one piece and no piece is held twice.
  const int kind = RowKind(*row);
  // A city title is kind 0, so any path held by such a row goes back. A path of the same shape is
  // kept and merely reopened with the new model.
  if (_path && (kind == 0 || int(_path->Shape()) != kind)) {
    _poolController->ReturnItem(_path);
    _path = nullptr;
  }
  if (_cityTitle && kind != 0) {
    _poolController->ReturnItem(_cityTitle);
    _cityTitle = nullptr;
  }
  switch (row->ContentType()) {
    case WorldTripContentType::CityTitle:
      if (!_cityTitle) _cityTitle = _poolController->GetCityTile();
      _cityTitle->OpenView(GetCityTitleModel(index), &GetNode());
      _cityTitle->SetParent(GetNode());
      break;
    case WorldTripContentType::SmallPath:
    case WorldTripContentType::BigPath:
      if (!_path)
        _path = row->ContentType() == WorldTripContentType::BigPath ? _poolController->GetBigPath(row->GlobalIndex())
                                                                    : _poolController->GetSmallPath(row->GlobalIndex());
      _path->OpenView(GetPathModel(index), &GetNode());
      _path->SetParent(GetNode());
      break;
    default: engine::LogError("WorldTrip", "Nothing is match!!!!!"); break;
  }
}

// Title rows hold no nodes, so the titles below the index are subtracted before multiplying by
// four. If the first chapter has 8 rows, index 9 has one title below it, r is 8 and the nodes are
// 33 to 36. Nodes that do not exist are left out of the model.
PathModel WorldTripContentController::GetPathModel(int32_t index) {
  int32_t titles = 0, total = 0;
  for (const auto& chapter : _dataController->ChapterList()) {
    total += chapter.ContentCount;
    if (total <= index) ++titles;
  }
  const int32_t r = index - titles;
  PathModel model;
  auto& handler = _dataController->DataHandler();
  for (int32_t k = 1; k <= 4; ++k)
    if (const WorldTripNodeData* node = handler.NodeAt(4 * r + k)) model.Add(*node);
  return model;
}

CityTileItemModel WorldTripContentController::GetCityTitleModel(int32_t index) {
  CityTileItemModel model;
  int32_t total = 0;
  const auto& chapters = _dataController->ChapterList();
  for (size_t i = 0; i < chapters.size(); ++i) {
    total += chapters[i].ContentCount;
    // The title is the last row of its chapter, so the running total equals index + 1 exactly
    // there. With chapters of 8 and 7 rows the titles are at index 7 and 14.
    if (total == index + 1) {
      model.ChapterID = int32_t(i) + 1;
      model.ChapterName = chapters[i].ChapterName;
      model.Unlock = GetCityTitleUnlock(model.ChapterID);
      // The highest level itself is not yet won: with StartLevel 21 and highest level 25, four are
      // complete. The cap keeps a finished chapter at its own level count.
      model.CompletedLevel = std::min(HighestLevel() - chapters[i].StartLevel, chapters[i].LevelCount);
      model.AllLevel = chapters[i].LevelCount;
      return model;
    }
  }
  engine::LogError("WorldTrip", "row {} is no city title", index);
  return model;
}

// The latest chapter stays locked in looks while the chapter animation runs, although the record
// already has it unlocked. Once the record is unlimited LatestChapter is -1, which matches no
// title, so each unlocked chapter shows as complete.
CityItemState WorldTripContentController::GetCityTitleUnlock(int32_t chapter) {
  auto& trip = WorldTripSaveSystem::Instance();
  if (!trip.GetChapterUnlockState(chapter)) return CityItemState::Lock;
  if (chapter == trip.LatestChapter())
    return _animationController && _animationController->IsPlayingChapterAnim() ? CityItemState::Lock
                                                                                : CityItemState::Unlock;
  return CityItemState::Complete;
}

// The pointers are cleared after the return because the pool may lend the same pieces to another
// row next. Returning a piece twice would put it in the pool twice and let two rows share it.
void WorldTripContentController::ReturnItem() {
  if (_poolController) {
    if (_path) _poolController->ReturnItem(_path);
    if (_cityTitle) _poolController->ReturnItem(_cityTitle);
  }
  _path = nullptr;
  _cityTitle = nullptr;
  index_ = -1;
}

// ---- the list view
// ---------------------------------------------------------------------------------------------------

void WorldTripListView::Awake() {
  _worldTripController = FindComponent<WorldTripController>("WorldTripController");
  if (_worldTripController) _worldTripController->SetWorldTripListView(this);
  _dataController = FindComponent<WorldTripDataController>("WorldTripDataController");
}

void WorldTripListView::Update() {
  // The end of the loaded rows is the top of the map: grow it before the player gets there.
  if (!presenter || !list || !scroll) return;
  // Runs each frame, but growing the list raises the scroll offset by the height of the new rows.
  // That carries the position out of this narrow band until the player climbs again.
  if (scroll->NormalizedPosition() < 0.02f) presenter->CheckExtraContent(Count());
}

void WorldTripListView::SetCount(int32_t count) {
  if (!list) return;
  // The count and offset are read before the list changes, since both are needed to work out the
  // shift. The data must already hold the new rows, because GetHeight looks up their kinds and
  // treats an unknown index as a small path. Five new small paths shift the offset by 5 x (248 +
  // contentOffset).
  const int32_t before = list->Count();
  const float offset = scroll ? scroll->Offset() : 0;
  float added = 0;
  if (_worldTripController)
    for (int32_t i = before; i < count; ++i) added += _worldTripController->GetHeight(i) + contentOffset;
  list->SetCount(count);
  // Rows are added at the top: keep what the player sees where it was.
  if (before > 0 && scroll) scroll->ScrollToOffset(offset + added);
}

// Converts a content index, counted from the bottom, to a list position, counted from the top: of
// 40 rows, index 0 is position 39. The result is null for an index outside the list or when the
// list has no node for that row.
WorldTripContentController* WorldTripListView::RowOf(int32_t index) const {
  if (!list || index < 0 || index >= list->Count()) return nullptr;
  engine::Node* row = list->RowAt(list->Count() - 1 - index);
  return row ? row->Get<WorldTripContentController>() : nullptr;
}

void WorldTripListView::UpdateScrollView(bool) {
  if (list) list->Refresh();
}

void WorldTripListView::ScrollTo(int32_t index) {
  if (!list || !scroll) return;
  // Content index at the bottom of the viewport.
  const int32_t n = list->Count();
  // The inner max keeps the upper bound at 0 for an empty list, since clamp needs its bounds in
  // order. An index past the end lands on the topmost row.
  const int32_t position = std::clamp(n - 1 - index, 0, std::max(0, n - 1));
  const float viewport = GetNode().LocalRect().Height();
  // The top of the next row is the bottom of this one. If that is 3000 and the viewport is 1800
  // high, the offset is 1200; near the top of the map the result is held at 0.
  scroll->ScrollToOffset(std::max(0.f, list->RowTop(position + 1) - viewport));
}

// A negative index is read as the bottom row. A row showing a city title gives null.
PathView* WorldTripListView::GetPath(int32_t index) const {
  auto* row = RowOf(std::max(index, 0));
  return row ? row->Path() : nullptr;
}

// Takes an index counted from 1, unlike GetPath, so 1 means the bottom row.
CityTitleItemView* WorldTripListView::GetCityItem(int32_t currentIndex) const {
  auto* row = RowOf(currentIndex - 1);
  return row ? row->CityTitle() : nullptr;
}

// Flips the scroll's own scale, so 0 is the bottom of the map and 1 the top. GetVerticalNormalize
// and PlayScrollAnim use this same scale.
float WorldTripListView::Position() const { return scroll ? 1 - scroll->NormalizedPosition() : 0; }

// Computes the position ScrollTo would reach without moving the list, so the two formulas must
// change together. With a row bottom of 3000, a viewport of 1800 and a range of 4800 the result is
// 1 - 1200 / 4800 = 0.75. A list with nothing to scroll gives 0 and avoids the division.
float WorldTripListView::GetVerticalNormalize(int32_t index) const {
  if (!list || !scroll) return 0;
  const float range = scroll->Range();
  if (range <= 0) return 0;
  // Where ScrollTo puts the item: its bottom on the viewport's bottom, so that the rows above it are in view.
  const int32_t n = list->Count();
  const int32_t position = std::clamp(n - 1 - index, 0, std::max(0, n - 1));
  const float viewport = GetNode().LocalRect().Height();
  const float bottom = list->RowTop(position + 1);
  return 1 - std::clamp(bottom - viewport, 0.f, range) / range;
}

// Lists the rows in rising content index and leaves out those without a live node, so the result
// can be shorter than the list.
std::vector<ActiveWorldTripItem> WorldTripListView::GetActiveItems() const {
  std::vector<ActiveWorldTripItem> out;
  if (!list) return out;
  for (int32_t index = 0; index < list->Count(); ++index)
    if (auto* row = RowOf(index)) out.push_back({index, &row->GetNode()});
  return out;
}

std::vector<engine::Node*> WorldTripListView::GetActiveNodes() const {
  std::vector<engine::Node*> out;
  for (const auto& item : GetActiveItems())
    if (auto* row = item.Value->Get<WorldTripContentController>())
      if (PathView* path = row->Path())
        for (engine::Node* anchor : path->GetLevelNodes()) out.push_back(anchor);
  return out;
}

// The result is the highest level shown by a button in the live rows, not a row index, and 0 when
// there is no button.
int32_t WorldTripListView::GetMaxtIndex() const {
  int32_t best = 0;
  for (engine::Node* anchor : GetActiveNodes())
    if (auto* button = anchor->GetInChildren<WorldTripButtonView>()) best = std::max(best, button->LevelValue());
  return best;
}

engine::Task<> WorldTripListView::PlayScrollAnim(float, float to, float time) {
  if (!scroll) co_return;
  // The target is on Position's scale, so the getter and the setter both flip it to and from the
  // scroll's own.
  co_await engine::tween::To(
      this, [this] { return 1 - scroll->NormalizedPosition(); },
      [this](float v) { scroll->SetNormalizedPosition(1 - v); }, to, time);
}

void WorldTripListView::AddExtraContent(bool immediately) {
  if (presenter) presenter->AddExtraContent(immediately);
}

// ---- the list presenter
// ----------------------------------------------------------------------------------------------

void WorldTripListPresenter::OnOpened() {
  BindScrollViewMethod();
  SendWorldTripPV();
}

void WorldTripListPresenter::BindScrollViewMethod() {
  WorldTripListView* view = ViewOf();
  if (!view || !view->list) return;
  view->presenter = this;
  auto* controller = FindComponent<WorldTripController>("WorldTripController");
  auto* data = FindComponent<WorldTripDataController>("WorldTripDataController");
  engine::Ref<WorldTripListView> self(view);
  // The callbacks keep raw pointers to this presenter and the controllers, so these must outlive
  // the list's use of them.
  auto& list = *view->list;
  // List positions run from the top of the map down; content indices from the bottom up.
  list.extent = [this](int position) { return SetItemSize(SetDataCount() - 1 - position); };
  list.kind = [this, data](int position) {
    const WorldTripContentData* row = data ? data->DataHandler().ContentAt(SetDataCount() - 1 - position) : nullptr;
    // An unknown row counts as kind 2, a small path, in line with the fallback of GetContentType.
    return row ? RowKind(*row) : 2;
  };
  list.create = [](engine::Node& content, int kind) -> engine::Node& {
    engine::Node* row = InstantiateView("WorldTripContentRow", &content);
    // If the row view cannot be made, a plain node stands in, and the next line gives it the
    // controller that bind looks for.
    if (!row) row = &content.AddChild("row");
    row->GetOrAdd<WorldTripContentController>();
    row->SetName("row" + std::to_string(kind));
    return *row;
  };
  list.bind = [this, controller](engine::Node& row, int position) {
    if (controller && controller->IsScrolling) return;
    if (auto* content = row.Get<WorldTripContentController>()) content->UpdateItem(SetDataCount() - 1 - position);
  };
  // Comes last, so that the callbacks are in place before the list is given any rows.
  view->SetCount(SetDataCount());
}

void WorldTripListPresenter::SendWorldTripPV() { services::AnalysisUtil::Instance().Send_worldtrip_pv(HighestLevel()); }

void WorldTripListPresenter::UpdateView() {
  Presenter::UpdateView();
  if (WorldTripListView* view = ViewOf()) {
    // The count is set before the refresh because list positions are derived from it: after five
    // rows are added, index 0 moves from position 39 to 44.
    view->SetCount(SetDataCount());
    view->UpdateScrollView(false);
  }
}

// Returns a height and sets nothing. The spacing added here must equal the one in
// WorldTripListView::SetCount, or the view would jump when the map grows.
float WorldTripListPresenter::SetItemSize(int32_t index) {
  WorldTripListView* view = ViewOf();
  auto* controller = FindComponent<WorldTripController>("WorldTripController");
  if (!controller || !view || index < 0 || index >= SetDataCount()) return 100;
  return controller->GetHeight(index) + view->contentOffset;
}

void WorldTripListPresenter::CheckExtraContent(int32_t nextIndex) {
  auto* data = FindComponent<WorldTripDataController>("WorldTripDataController");
  // Growth starts within five rows of the end: with 40 rows, index 34 does nothing and index 35
  // adds more.
  if (!data || nextIndex < data->DataHandler().ContentCount() - 5) return;
  AddExtraContent(false);
}

void WorldTripListPresenter::AddExtraContent(bool immediately) {
  auto* controller = FindComponent<WorldTripController>("WorldTripController");
  if (!controller || !Model()) return;
  // The data grows first, because UpdateView measures the new rows by their kinds. The model then
  // grows by the same number, which keeps the list's count equal to the number of rows.
  controller->AddExtraContent(5);
  Model()->Add(5);
  UpdateView();
  if (immediately)
    if (WorldTripListView* view = ViewOf()) view->UpdateScrollView(true);
}

void WorldTripListPresenter::ScrollTo(int32_t index) {
  if (WorldTripListView* view = ViewOf()) view->ScrollTo(index);
  UpdateView();
}

// ---- pools
// -----------------------------------------------------------------------------------------------------------

void WorldTripPoolController::Awake() {
  // Five of each path shape and five city titles up front; their views load at their first opening.
  for (int shape = 1; shape <= 4; ++shape)
    for (int i = 0; i < 5; ++i) {
      // owned_ keeps each presenter alive, while the pools hold plain pointers to the ones not in
      // use. Lending a piece out therefore never transfers ownership.
      owned_.push_back(std::make_unique<PathPresenter>(PathShape(shape)));
      _pathPools[shape].push_back(static_cast<PathPresenter*>(owned_.back().get()));
    }
  for (int i = 0; i < 5; ++i) {
    owned_.push_back(std::make_unique<CityTileItemPresenter>());
    _cityTitlePool.push_back(static_cast<CityTileItemPresenter*>(owned_.back().get()));
  }
}

// An empty pool makes one more piece instead of failing. It joins the pool when it is returned, so
// the pool grows to the largest number in use at once.
PathPresenter* WorldTripPoolController::GetPath(PathShape shape) {
  auto& pool = _pathPools[int(shape)];
  if (pool.empty()) {
    owned_.push_back(std::make_unique<PathPresenter>(shape));
    return static_cast<PathPresenter*>(owned_.back().get());
  }
  PathPresenter* p = pool.back();
  pool.pop_back();
  return p;
}

// The parity must match RowKind. If they differed, UpdateItem would find the wrong shape at each
// bind and swap the piece every time.
PathPresenter* WorldTripPoolController::GetBigPath(int32_t g) {
  return GetPath(g % 2 ? PathShape::Three : PathShape::One);
}
PathPresenter* WorldTripPoolController::GetSmallPath(int32_t g) {
  return GetPath(g % 2 ? PathShape::Four : PathShape::Two);
}

CityTileItemPresenter* WorldTripPoolController::GetCityTile() {
  if (_cityTitlePool.empty()) {
    owned_.push_back(std::make_unique<CityTileItemPresenter>());
    return static_cast<CityTileItemPresenter*>(owned_.back().get());
  }
  auto* p = _cityTitlePool.back();
  _cityTitlePool.pop_back();
  return p;
}

// The three roots are created on first use, under the pool's own node.
engine::Node& WorldTripPoolController::CityTitleRoot() {
  if (!_cityTitleRoot) _cityTitleRoot = &GetNode().AddChild("CityTitlePool");
  return *_cityTitleRoot;
}
engine::Node& WorldTripPoolController::PathRoot() {
  if (!_pathRoot) _pathRoot = &GetNode().AddChild("PathPool");
  return *_pathRoot;
}
engine::Node& WorldTripPoolController::ButtonRoot() {
  if (!_buttonRoot) _buttonRoot = &GetNode().AddChild("ButtonPool");
  return *_buttonRoot;
}

// The type decides the pool, and a path goes back under its own shape. Null or another kind of
// presenter is ignored, and a piece that was never opened has no view to hide.
void WorldTripPoolController::ReturnItem(PresenterBase* presenter) {
  if (auto* path = dynamic_cast<PathPresenter*>(presenter)) {
    _pathPools[int(path->Shape())].push_back(path);
    if (path->GetView()) path->HideView(PathRoot());
  } else if (auto* title = dynamic_cast<CityTileItemPresenter*>(presenter)) {
    _cityTitlePool.push_back(title);
    if (title->GetView()) title->HideView(CityTitleRoot());
  }
}

// ---- the controller
// --------------------------------------------------------------------------------------------------

int32_t WorldTripController::AllContentCount() {
  return dataController ? dataController->DataHandler().ContentCount() : 0;
}

int32_t WorldTripController::GetCurrentLevelContentIndex(int32_t level) {
  return dataController ? dataController->ContentIndexOfLevel(level) : 0;
}

// The first call works the row out from the highest level and writes it to the record, replacing
// the row of an earlier visit. While ContentInit is set, later calls read the record, so a row
// stored there in the meantime is followed.
int32_t WorldTripController::LatestLevelContentIndex() {
  auto& trip = WorldTripSaveSystem::Instance();
  if (ContentInit) return trip.CurrentContentIndex();
  const int32_t index = GetCurrentLevelContentIndex(HighestLevel());
  trip.SetCurrentContentIndex(index);
  ContentInit = true;
  return index;
}

// Returns 0 when the chapter has no title, which is also the index of the bottom row, so callers
// cannot tell the two apart.
int32_t WorldTripController::GetLatestCityTitleContentIndex(int32_t chapter) {
  for (const auto& row : dataController->DataHandler().ContentList())
    if (row.ContentType() == WorldTripContentType::CityTitle && row.Chapter() == chapter) return row.GlobalIndex();
  return 0;
}

int32_t WorldTripController::LatestChapterContentIndex() {
  const int32_t n = WorldTripSaveSystem::Instance().LatestChapter();
  // The title wanted is that of the chapter before the newest: with three unlocked it is chapter
  // 2's. A lone first chapter uses its own title, and a count of 0 or -1 falls through to the last
  // chapter in the table.
  if (n >= 2) return GetLatestCityTitleContentIndex(n - 1);
  if (n == 1) return GetLatestCityTitleContentIndex(1);
  const auto& chapters = dataController->ChapterList();
  if (chapters.empty()) {
    engine::LogError("WorldTrip", "找不到最后一章");
    return 0;
  }
  return GetLatestCityTitleContentIndex(chapters.back().Chapter);
}

int32_t WorldTripController::LatestLandmarkContentIndex() {
  int32_t ch = WorldTripUtil::GetCurrentChapter(HighestLevel());
  // While a chapter sequence is pending, the highest level already lies in the next chapter, so
  // the landmark belongs to the one before. Past the last chapter this turns -1 into -2, which is
  // tested below and picks the table's last landmark.
  if (WorldTripSaveSystem::Instance().NeedPlayChapter()) --ch;
  const auto& rows = data::CsvLandMarkMgr::Ins().mModelArray;
  if (rows.empty()) {
    engine::LogError("WorldTrip", "最后一章节有问题");
    return 0;
  }
  const data::CsvLandMark* found = nullptr;
  if (ch == -2) {
    found = &rows.back();
  } else {
    for (const auto& row : rows)
      if (row.chapter_info == ch && row.condition_global < HighestLevel()) found = &row;
  }
  // Past the last chapter with nothing pending no landmark is asked for: the map's own row stands in.
  if (!found) return LatestLevelContentIndex();
  return GetLatestLandmarkContentIndex(found->landmark_id);
}

// The type is compared along with the id because level nodes keep level numbers in the same field.
// The first half decides the row, as the second half may fall on the next one.
int32_t WorldTripController::GetLatestLandmarkContentIndex(int32_t landmarkID) {
  const WorldTripNodeData* node = nullptr;
  for (const auto& n : dataController->DataHandler().NodeList())
    if (n.Content == landmarkID && n.Type == LevelNodeType::LANDMARK) {
      node = &n;
      break;
    }
  if (!node) {
    engine::LogError("WorldTrip", "No Landmark Node Data!!!!!!");
    return 0;
  }
  int32_t chapter = 0;
  for (const auto& landmark : dataController->LandmarkDatas())
    if (landmark.LandmarkID == landmarkID) chapter = landmark.ChapterInfo;
  // Path rows hold four nodes each, and every earlier chapter adds one title row without nodes.
  // Node 34 in chapter 2 gives 33 / 4 + 1 = row 9.
  return (node->Index - 1) / 4 + std::max(chapter - 1, 0);
}

int32_t WorldTripController::GetCurrentNodeIndex(int32_t level) {
  for (const auto& node : dataController->DataHandler().NodeList())
    if (node.Type == LevelNodeType::LEVEL && node.Content == level) return node.Index;
  return 0;
}

// Index 0 is what GetCurrentNodeIndex returns for a level without a node, and it is taken as the
// first node. Any other unknown index gives an empty node of type NULL_.
WorldTripNodeData WorldTripController::NodeOf(int32_t index) {
  const WorldTripNodeData* node = dataController->DataHandler().NodeAt(index == 0 ? 1 : index);
  return node ? *node : WorldTripNodeData{};
}

// Looked up once and then served from _currentNode while NodeInit is set. The record gets the raw
// index, which is 0 if the level has no node.
WorldTripNodeData WorldTripController::CurrentNode() {
  if (NodeInit) return _currentNode;
  const int32_t index = GetCurrentNodeIndex(HighestLevel());
  WorldTripSaveSystem::Instance().SetCurrentNodeIndex(index);
  NodeInit = true;
  _currentNode = NodeOf(index);
  return _currentNode;
}

// Also stores the node of the level before in _currentNode, so with NodeInit set CurrentNode
// returns that earlier node afterwards.
WorldTripNodeData WorldTripController::LastNode() {
  _currentNode = NodeOf(GetCurrentNodeIndex(HighestLevel() - 1));
  return _currentNode;
}

void WorldTripController::ScrollToCurrent() {
  // Sent before scrolling, because GetMaxtIndex reads the rows that are live at that moment.
  if (mWorldTripListview)
    services::AnalysisUtil::Instance().Send_worldtrip_Relocate(mWorldTripListview->GetMaxtIndex());
  ScrollToCurrentNoAnalysis();
}

void WorldTripController::ScrollToCurrentNoAnalysis() {
  WorldTripSaveSystem::Instance().NeedPlayChapter() ? ScrollToChapter() : ScrollToNode();
}

void WorldTripController::ScrollToNode() {
  if (IsScrolling) return;
  ScrollTo(NodeScrollIndex());
}

// The lowest four rows scroll to the very bottom. From row 4 up, the target lies ScrollOffset rows
// lower, so that the player's row is not at the viewport's edge.
int32_t WorldTripController::NodeScrollIndex() {
  const int32_t row = LatestLevelContentIndex();
  return row < 4 ? 0 : row - ScrollOffset;
}

void WorldTripController::ScrollToChapter() {
  if (IsScrolling) return;
  ScrollTo(LatestLevelContentIndex() - ScrollOffset - 1);
}

void WorldTripController::ScrollTo(int32_t index) {
  if (index < 0) {
    engine::LogInfo("WorldTrip", "Index can't less than 0!!!!!!");
    return;
  }
  // The flag holds back row binds during the jump. It must be cleared before UpdateView, since
  // UpdateItem would otherwise return early and the rows would keep their old content.
  IsScrolling = true;
  if (_worldTripListPresenter)
    if (WorldTripListView* view = _worldTripListPresenter->ViewOf()) view->ScrollTo(index);
  IsScrolling = false;
  if (_worldTripListPresenter) _worldTripListPresenter->UpdateView();
}

PathView* WorldTripController::GetPathView(int32_t index) {
  return mWorldTripListview ? mWorldTripListview->GetPath(index) : nullptr;
}

float WorldTripController::GetVerticalNormalizedPos(int32_t index) {
  return mWorldTripListview ? mWorldTripListview->GetVerticalNormalize(index) : 0;
}

CityTitleItemView* WorldTripController::GetSecondCityItem(bool& lastChapter) {
  const int32_t chapter = WorldTripUtil::GetCurrentChapter(HighestLevel());
  // Written before the early return, so the caller can rely on it even when the result is null.
  lastChapter = chapter < 0;
  const CsvWorldTripChapter* row = CsvWorldTripChapterMgr::Ins().GetModel(std::to_string(chapter));
  if (!row || !mWorldTripListview) return nullptr;
  return mWorldTripListview->GetCityItem(row->GetContentCount() + LatestChapterContentIndex() - 1);
}

// The bottom row of the map is taller than the other big paths. The spacing between rows is not
// included; callers add contentOffset themselves.
float WorldTripController::GetHeight(int32_t index) {
  switch (GetContentType(index)) {
    case WorldTripContentType::BigPath: return index == 0 ? 560.f : 360.f;
    case WorldTripContentType::SmallPath: return 248.f;
    case WorldTripContentType::CityTitle: return 430.f;
  }
  return 0;
}

WorldTripContentType WorldTripController::GetContentType(int32_t index) {
  // Without a data controller the count is 0, so this test also keeps the pointer below from being
  // used for any index from 0 up.
  if (index >= AllContentCount()) return WorldTripContentType::SmallPath;
  const WorldTripContentData* row = dataController->DataHandler().ContentAt(index);
  return row ? row->ContentType() : WorldTripContentType::SmallPath;
}

void WorldTripController::BackToHome() { shell::SceneController::Instance().ToWorldTripHome(); }

void WorldTripController::AddExtraContent(int32_t count) {
  if (dataController) dataController->DataHandler().AddContent(count);
}

void WorldTripController::InitList() {
  ListInit = false;
  _worldTripListPresenter = std::make_unique<WorldTripListPresenter>();
  // The count includes the extra rows, and the view must be open before the scroll that follows
  // can reach it.
  _worldTripListPresenter->OpenView(WorldTripListModel(AllContentCount()), levelMapTransform.Get());
  ScrollToCurrentNoAnalysis();
  ListInit = true;
}

void WorldTripController::OnStart() {
  if (!dataController) dataController = FindComponent<WorldTripDataController>("WorldTripDataController");
  InitList();
  auto& game = data::GameInstance::Instance();
  if (game.ThemeSwitch) game.ThemeSwitch->CheckBig(game.CurrentBackground());
}

void WorldTripController::OnEnable() {
  auto& game = data::GameInstance::Instance();
  if (game.ThemeSwitch) {
    // Both subscriptions are tied to listening_, which OnDisable ends, so the callback holding
    // this is not run for a disabled controller. The second one fetches ThemeSwitch again at each
    // change, as it may be gone by then.
    game.ThemeSwitch->OnSwitchBig.Add(listening_, [this](const std::string& picture) {
      if (BackgroundBg) BackgroundBg->SetSprite(picture);
    });
    game.OnCurrentBackgroundChange.Add(listening_, [](int32_t index) {
      if (auto& switcher = data::GameInstance::Instance().ThemeSwitch) switcher->Load(index);
    });
  }
}

void WorldTripController::OnDisable() { listening_.EndAll(); }

}  // namespace progression
