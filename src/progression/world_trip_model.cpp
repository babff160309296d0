// The world-trip map's model: the chapter and landmark tables laid out as rows (one big path, small paths, the city
// title) with four node slots a path row, and the rows that continue the map past the last chapter.
#include <algorithm>

#include "data/game_instance.h"
#include "engine/core/log.h"
#include "progression/world_trip.h"

namespace progression {

// ---- rows ----------------------------------------------------------------------------------------------------------

WorldTripContentData::WorldTripContentData(int32_t globalIndex, int32_t localIndex, const CsvWorldTripChapter* model)
    : _globalIndex(globalIndex), _localIndex(localIndex), _chapter(model ? model->chapter_id : -1) {
  // The table row is read here and not kept, so the row object may go away once the constructor
  // returns.
  InitType(localIndex, model);
}

// With no table row the global index stays 0 and the chapter stays -1, and the kind can never be a
// city title.
WorldTripContentData::WorldTripContentData(int32_t localIndex) : _localIndex(localIndex) { InitType(localIndex); }

// Local index 0 is tested first, so a chapter opens with its big path. With 20 levels and 2
// landmarks a chapter has (20 + 4) / 4 + 2 = 8 rows: row 0 is the big path, rows 1 to 6 are small
// paths and row 7 is the city title. Without a table row, whatever follows row 0 is a small path.
void WorldTripContentData::InitType(int32_t localIndex, const CsvWorldTripChapter* model) {
  if (localIndex == 0)
    _type = WorldTripContentType::BigPath;
  else if (model && localIndex == model->GetContentCount() - 1)
    _type = WorldTripContentType::CityTitle;
  else
    _type = WorldTripContentType::SmallPath;
}

// Appends to Data without clearing it, and the global index restarts at 0 on each call, so one
// builder serves one pass over the table.
WorldTripContentDataBuilder& WorldTripContentDataBuilder::SetCSVData(const std::vector<CsvWorldTripChapter>& rows) {
  int32_t global = 0;
  for (const auto& row : rows)
    for (int32_t local = 0; local < row.GetContentCount(); ++local) Data.emplace_back(global++, local, &row);
  return *this;
}

// ---- nodes ---------------------------------------------------------------------------------------------------------

WorldTripNodeDataBuilder::WorldTripNodeDataBuilder() : CONTENT_NODES(4), LANDMARK_NODES(2) {}

// Lays the chapters out by id from 1 up, so the ids must run without gaps: a missing one ends the
// layout there. The slot index i and the level v run on across chapters instead of restarting.
WorldTripNodeDataBuilder& WorldTripNodeDataBuilder::SetPreData(const std::vector<WorldTripChapterData>& chapters,
                                                               const std::vector<WorldTripLandmarkData>& landmarks) {
  nodes_.clear();
  int32_t i = 1;
  int32_t v = 1;
  for (int32_t c = 1; c <= int32_t(chapters.size()); ++c) {
    auto chapter = std::find_if(chapters.begin(), chapters.end(), [c](const auto& ch) { return ch.Chapter == c; });
    if (chapter == chapters.end()) {
      engine::LogError("WorldTrip", "No such Chapter:{} Info!!!!!!!", c);
      break;
    }
    // Kept in table order and taken one at a time by the cursor, so a chapter's landmarks must
    // stand in rising ChapterLv order. One whose level has already passed would hold back those
    // after it.
    std::vector<const WorldTripLandmarkData*> own;
    for (const auto& landmark : landmarks)
      if (landmark.ChapterInfo == c) own.push_back(&landmark);
    const int32_t s = i;
    const int32_t need = chapter->LevelCount + LANDMARK_NODES * chapter->LandMarkCount;
    // The city title row carries no nodes, hence the minus one. With 20 levels and 2 landmarks,
    // need is 24 and slots is 4 x 7 = 28, so four fillers complete the last path row and the next
    // chapter starts on a fresh one.
    const int32_t slots = CONTENT_NODES * (chapter->ContentCount - 1);
    size_t cursor = 0;
    while (i - s < need) {
      // ChapterLv counts from 1 within the chapter: with StartLevel 21 and ChapterLv 5 the
      // landmark follows level 25. The level and both halves take three slots, while v moves on by
      // one.
      if (cursor < own.size() && v == chapter->StartLevel + own[cursor]->ChapterLv - 1) {
        const int32_t id = own[cursor]->LandmarkID;
        nodes_.push_back({i, v, LevelNodeType::LEVEL});
        nodes_.push_back({i + 1, id, LevelNodeType::LANDMARK});
        nodes_.push_back({i + 2, id, LevelNodeType::LANDMARK_END});
        i += 3;
        ++cursor;
      } else {
        nodes_.push_back({i, v, LevelNodeType::LEVEL});
        ++i;
      }
      ++v;
    }
    while (i - s < slots) nodes_.push_back({i++, -c, LevelNodeType::NULL_});
  }
  return *this;
}

// ---- the handler ---------------------------------------------------------------------------------------------------

WorldTripDataHandler::WorldTripDataHandler(std::vector<WorldTripContentData> preContent,
                                           std::vector<WorldTripNodeData> preNodes,
                                           std::vector<WorldTripContentData> extraContent,
                                           std::vector<WorldTripNodeData> extraNodes)
    : PreContentList(std::move(preContent)),
      PreNodeList(std::move(preNodes)),
      ExtraContentList(std::move(extraContent)),
      ExtraNodeList(std::move(extraNodes)) {}

// Refilling invalidates iterators and element pointers taken from an earlier call. ContentAt
// avoids this by pointing into the two parts themselves.
const std::vector<WorldTripContentData>& WorldTripDataHandler::ContentList() {
  content_.clear();
  content_.insert(content_.end(), PreContentList.begin(), PreContentList.end());
  content_.insert(content_.end(), ExtraContentList.begin(), ExtraContentList.end());
  return content_;
}

const std::vector<WorldTripNodeData>& WorldTripDataHandler::NodeList() {
  nodes_.clear();
  nodes_.insert(nodes_.end(), PreNodeList.begin(), PreNodeList.end());
  nodes_.insert(nodes_.end(), ExtraNodeList.begin(), ExtraNodeList.end());
  return nodes_;
}

// Relies on the extra rows continuing the global index of the table rows: with 30 table rows,
// index 32 is extra row 2. A returned pointer into the extra part may dangle after AddContent
// grows that vector.
const WorldTripContentData* WorldTripDataHandler::ContentAt(int32_t index) const {
  if (index < 0) return nullptr;
  if (size_t(index) < PreContentList.size()) return &PreContentList[size_t(index)];
  const size_t extra = size_t(index) - PreContentList.size();
  return extra < ExtraContentList.size() ? &ExtraContentList[extra] : nullptr;
}

const WorldTripNodeData* WorldTripDataHandler::NodeAt(int32_t index) const {
  // Indices run from 1 without gaps through both parts.
  if (index < 1) return nullptr;
  // A table node normally sits at position Index - 1, so this finds it without a search. Nodes of
  // the extra part fall through to the scan below.
  if (size_t(index) <= PreNodeList.size() && PreNodeList[size_t(index) - 1].Index == index)
    return &PreNodeList[size_t(index) - 1];
  for (const auto* list : {&PreNodeList, &ExtraNodeList})
    for (const auto& node : *list)
      if (node.Index == index) return &node;
  return nullptr;
}

// Each new row gets its four nodes at once, so rows and nodes grow in step. Without existing rows
// there is nothing to number on from, and the call does nothing.
void WorldTripDataHandler::AddContent(int32_t count) {
  const auto& all = ContentList();
  if (all.empty()) return;
  const WorldTripContentData last = all.back();
  // The first row past the table gets local index 0 and so becomes a big path. Later calls
  // continue the count, which makes their rows small paths.
  int32_t local = ExtraContentList.empty() ? 0 : last.LocalIndex() + 1;
  for (int32_t e = 0; e < count; ++e, ++local) {
    ExtraContentList.emplace_back(last.GlobalIndex() + 1 + e, local, nullptr);
    AddNodeInContent();
  }
}

// Searches backwards for the last level, because the table part ends in fillers whose Content is a
// negative chapter id. If the last Index is 56 and the last level 40, the new nodes are 57 to 60
// with levels 41 to 44.
void WorldTripDataHandler::AddNodeInContent() {
  const auto& nodes = NodeList();
  const int32_t a = nodes.empty() ? 0 : nodes.back().Index;
  int32_t b = 0;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
    if (it->Type == LevelNodeType::LEVEL) {
      b = it->Content;
      break;
    }
  for (int32_t k = 1; k <= 4; ++k) ExtraNodeList.push_back({a + k, b + k, LevelNodeType::LEVEL});
}

// ---- the controller ------------------------------------------------------------------------------------------------

WorldTripDataController::WorldTripDataController() = default;
WorldTripDataController::~WorldTripDataController() = default;

// The order matters: the chapters and landmarks must be filled before the extra rows are sized,
// since ContentIndexOfLevel reads both. The new handler replaces the old one, so row and node
// pointers from an earlier build become invalid.
void WorldTripDataController::Build() {
  const auto& rows = CsvWorldTripChapterMgr::Ins().mModelArray;
  chapters_.clear();
  for (const auto& row : rows)
    chapters_.push_back({0, row.chapter_id, row.chapter_name, row.start_lv, row.end_lv, row.GetContentCount(),
                         row.contain_lv, row.landmark_amount});
  auto content = WorldTripContentDataBuilder().SetCSVData(rows).SetExtraData().Build();
  landmarks_.clear();
  for (const auto& row : data::CsvLandMarkMgr::Ins().mModelArray)
    landmarks_.push_back(
        {row.landmark_id, row.landmark_name, row.chapter_info, row.chapter_lv, row.condition_lv, row.condition_global});
  auto nodes = WorldTripNodeDataBuilder().SetPreData(chapters_, landmarks_).Build();

  // Has to run before the moves below, which empty content and nodes.
  auto extraContent = GetExtraContentDatas(content);
  auto extraNodes = GetExtraLevelNode(extraContent, nodes);
  handler_ = std::make_unique<WorldTripDataHandler>(std::move(content), std::move(nodes), std::move(extraContent),
                                                    std::move(extraNodes));
  cityTitlesMade_ = false;
}

std::vector<WorldTripContentData> WorldTripDataController::GetExtraContentDatas(
    const std::vector<WorldTripContentData>& content) const {
  // Enough rows past the last chapter for the row the map last showed and for the player's own row (the stored row
  // may be from an older visit, or missing after a lost save).
  std::vector<WorldTripContentData> extra;
  const int32_t n = int32_t(content.size());
  const int32_t stored = WorldTripSaveSystem::Instance().CurrentContentIndex();
  const int32_t own = ContentIndexOfLevel(data::GameInstance::Instance().NormalMaxLevel());
  const int32_t p = std::max(stored, own);
  // Both p and the row indices count from 0. With 30 table rows, a stored row 27 and an own row
  // 33, p is 33 and four rows are added, global 30 to 33.
  if (p + 1 <= n || content.empty() || chapters_.empty()) return extra;
  const int32_t lastGlobal = content.back().GlobalIndex();
  for (int32_t e = 0; e < p + 1 - n; ++e) extra.emplace_back(lastGlobal + 1 + e, e, nullptr);
  return extra;
}

std::vector<WorldTripNodeData> WorldTripDataController::GetExtraLevelNode(
    const std::vector<WorldTripContentData>& extraContent, const std::vector<WorldTripNodeData>& nodes) const {
  // Four levels a row, numbered on from the last chapter's end.
  std::vector<WorldTripNodeData> extra;
  if (extraContent.empty() || chapters_.empty()) return extra;
  const int32_t firstLevel = chapters_.back().EndLevel + 1;
  const int32_t firstNode = nodes.empty() ? 1 : nodes.back().Index + 1;
  for (int32_t e = 0; e < 4 * int32_t(extraContent.size()); ++e)
    extra.push_back({firstNode + e, firstLevel + e, LevelNodeType::LEVEL});
  return extra;
}

// The filtered list is kept until the next Build, which must have run once before this call
// because handler_ is used unchecked. Extra rows are left out, as none of them is a title.
const std::vector<WorldTripContentData>& WorldTripDataController::GetChapterContentList() {
  if (!cityTitlesMade_) {
    cityTitles_.clear();
    for (const auto& row : handler_->PreContentList)
      if (row.ContentType() == WorldTripContentType::CityTitle) cityTitles_.push_back(row);
    cityTitlesMade_ = true;
  }
  return cityTitles_;
}

// Turns a level into its slot within the chapter and divides by four. With StartLevel 21 and a
// landmark at level 25, level 30 has slot 9 + 2 = 11, so it lies in row 2 of the chapter. The sum
// over earlier chapters goes by position, so the table must be sorted by chapter id.
int32_t WorldTripDataController::ContentIndexOfLevel(int32_t level) const {
  auto chapter = std::find_if(chapters_.begin(), chapters_.end(),
                              [level](const auto& c) { return c.StartLevel <= level && level <= c.EndLevel; });
  if (chapter != chapters_.end()) {
    int32_t base = 0;
    for (int32_t k = 0; k < chapter->Chapter - 1 && k < int32_t(chapters_.size()); ++k)
      base += chapters_[size_t(k)].ContentCount;
    int32_t before = 0;
    for (const auto& landmark : landmarks_)
      if (landmark.ChapterInfo == chapter->Chapter && landmark.ConditionGlobal < level) ++before;
    return base + (level - chapter->StartLevel + 2 * before) / 4;
  }
  // A level in no chapter that is not past the last one falls back to row 0.
  if (chapters_.empty() || chapters_.back().EndLevel >= level) return 0;
  int32_t base = 0;
  for (const auto& c : chapters_) base += c.ContentCount;
  return base + (level - chapters_.back().EndLevel - 1) / 4;
}

}  // namespace progression
