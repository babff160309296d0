// Temporary bodies until the board's own are written.
#include "board/cube_click_listener.h"
#include "board/cube_way_finder.h"
#include "board/item.h"
#include "board/item_manager.h"
#include "board/line_or_point.h"
#include "board/tile_destroy.h"
#include "board/time_controller.h"
#include "engine/core/run_local.h"

namespace board {

// ItemBase, Position
ItemBase::ItemBase(engine::Node*, float, float, int32_t, int32_t, int32_t, int32_t) {}
// The parameters are unnamed and nothing is stored, so fields such as X and Y keep whatever the
// class's own member initializers give them, whatever grid is passed.
ItemBase::ItemBase(engine::Node*, const board::GridInfo&, int32_t, int32_t) {}
void ItemBase::Reset(float, float, int32_t, int32_t, int32_t, int32_t) {}
void ItemBase::Reset(const board::GridInfo&, int32_t, int32_t) {}
int32_t ItemBase::PositionX() const { return 0; }
int32_t ItemBase::PositionY() const { return 0; }
int32_t ItemBase::GetMiniGamePositionYOffset() const { return 0; }
// The type is written board::Position because inside ItemBase the plain name finds this member
// function first. The object is returned by value, so the caller owns it and it has no tie to this
// tile.
board::Position ItemBase::Position() const { return board::Position(0, 0, 0, 0, 0, 0); }
int32_t ItemBase::VerticalLayout() const { return 0; }
void ItemBase::Exchange(ItemBase&) {}
// Position derives from ItemBase, which has to be constructed first. The base receives a null node
// and literal zeros, not the arguments, so Positions built from different coordinates start out
// alike.
Position::Position(float, float, int32_t, int32_t, int32_t, int32_t) : ItemBase(nullptr, 0, 0, 0, 0, 0, 0) {}
// Answers false even when a position is compared with itself. SelectInfo::GetTurn relies on this
// test to leave out corners on the starting cell, so with this answer it counts every inner corner
// as a turn.
bool Position::Equals(const Position&) const { return false; }
void Position::Conversion() {}
std::string Position::ToString() const { return {}; }

// Item
Item::Item(engine::Node&, float, float, int32_t, int32_t, int32_t, int32_t, int32_t, std::string)
    : ItemBase(nullptr, 0, 0, 0, 0, 0, 0) {}
void Item::Init(float, float, int32_t, int32_t, int32_t, int32_t, int32_t, std::string) {}
// With this and the two answers below, a tile is neither selectable, nor an obstacle, nor movable.
// Code that branches on one of them must not infer another from it: here a tile that cannot be
// selected is still not an obstacle.
bool Item::CanSelect() const { return false; }
bool Item::IsObstacle() const { return false; }
bool Item::Movable() const { return false; }
void Item::ShowBg(bool) {}
void Item::SetRelativeScale(float) {}
void Item::SetSelect(bool, bool) {}
void Item::ChooseNext() {}
void Item::Hint() {}
void Item::ClearHint() {}
void Item::MoveToReal(bool, float) {}
void Item::Death(bool) {}
// Always false, also straight after MoveToReal, so a caller that waits for a tile to come to rest
// goes on at once.
bool Item::InMove() { return false; }
void Item::StartLandmine() {}
void Item::CleanLandmine() {}
void Item::PauseTimeSoundEffects() {}
void Item::ResumeTimeSoundEffects() {}
void Item::SetMagicMask() {}
void Item::CleanMagicMask() {}
void Item::PLayMagic(shell::AudioController&) {}
void Item::CleanObstacle(int32_t, std::string) {}

// HintBean, CubeWayFinder
bool HintBean::IsOld() const { return true; }
// The grid arrives as a shared_ptr by value and is not stored, so the finder's share of it ends
// with the call and does not prolong the grid's life.
void CubeWayFinder::ResetGame(std::shared_ptr<const ItemGrid>, float, float, int32_t, int32_t) {}
void CubeWayFinder::ClearHint() {}
const std::optional<HintBean>& CubeWayFinder::HintBean() const {
  // The function returns a reference, so the empty optional must outlive the call; returning a
  // temporary would leave the caller with a dangling reference. The type needs its board:: prefix
  // because the member function of the same name hides it here.
  static const std::optional<board::HintBean> none;
  return none;
}
// No route is an empty optional, not a Path without points, so callers have to test the result
// before reading it. The searches below follow the same convention.
std::optional<Path> CubeWayFinder::FindWay(const Item*, const Item*) const { return std::nullopt; }
std::optional<Path> CubeWayFinder::FindAnyWay(std::span<Item* const>) { return std::nullopt; }
// Zero ways, no connection and no connected pair are one consistent answer across this method and
// the next two. Keep them in step, since callers may ask any of them about the same tiles.
int32_t CubeWayFinder::GetAnyWayCount(std::span<Item* const>) const { return 0; }
bool CubeWayFinder::IsAnyConnect(std::span<Item* const>) const { return false; }
std::optional<std::pair<Item*, Item*>> CubeWayFinder::FindAnyConnect(std::span<Item* const>) const {
  return std::nullopt;
}
std::optional<std::pair<Item*, Item*>> CubeWayFinder::FindAnySame(std::span<Item* const>) const { return std::nullopt; }

// TimeController
bool TimeController::IsPause() { return false; }
engine::Event<const void*, bool>& TimeController::OnPauseTimeChangeEvent() {
  // Subscribers and the code that raises the event must reach the same object, hence a static
  // holder built on the first call and not a local event. The caller gets a reference and owns
  // nothing.
  static engine::RunLocal<engine::Event<const void*, bool>> event;
  return *event;
}
// The text argument is not recorded, and IsPause stays false after this call. No pause change is
// raised on the event above either.
void TimeController::PauseTime(std::string_view) {}
void TimeController::ResumeTime(std::string_view) {}
void TimeController::ResetTime(float, bool) {}
void TimeController::GainTime(float) {}
void TimeController::SetGameStart(bool) {}
void TimeController::SetStarMode() {}
bool TimeController::addUseTime() { return false; }
void TimeController::addHintTime() {}
void TimeController::addComboTime() {}
// Zero seconds left does not mean the time has run out here: isEnd answers false at the same
// moment. Ask isEnd for the end of a level instead of comparing this value with zero.
int32_t TimeController::getSurplusTime() const { return 0; }
bool TimeController::isEnd() const { return false; }
bool TimeController::isStarMode() const { return false; }
int32_t TimeController::getUseTime() const { return 0; }
int32_t TimeController::getDurationTime() const { return 0; }
float TimeController::getDurationTimeF() const { return 0; }
int32_t TimeController::GetVictorySurplusTime() const { return 0; }
bool TimeController::NeedHint() const { return false; }
void TimeController::hinted() {}
void TimeController::CleanHinted() {}
int32_t TimeController::CheckCombo() { return 0; }
bool TimeController::hadCombo() const { return false; }
int32_t TimeController::getComboCount() const { return 0; }
float TimeController::getComboProgress() const { return 0; }

// IdleTimeController
void IdleTimeController::addIdleTime() {}
int32_t IdleTimeController::IdleTimeMax() const { return 0; }
void IdleTimeController::ResetIdle() {}
void IdleTimeController::CleanIdle() {}
bool IdleTimeController::IsRecordingIdle() const { return false; }
void IdleTimeController::StartIdle() {}
void IdleTimeController::EndIdle() {}

// RemoveTimeHandler
bool& RemoveTimeHandler::ShouldRemoveTime() {
  static engine::RunLocal<bool> flag;
  return *flag;
}
engine::Event<int32_t, int32_t>& RemoveTimeHandler::OnShowRemove() {
  static engine::RunLocal<engine::Event<int32_t, int32_t>> event;
  return *event;
}
void RemoveTimeHandler::InitHandler(int32_t, int32_t) {}
void RemoveTimeHandler::UpdateTime(int32_t, int32_t, int32_t) {}
bool RemoveTimeHandler::Inited() const { return false; }

// ItemManager
ItemManager::ItemManager(engine::Component&, ICallback&, engine::Node&) {}
// Defaulted here and not in the header, so the members are destroyed where this file's includes
// are visible.
ItemManager::~ItemManager() = default;
void ItemManager::CreateItem(bool) {}
bool ItemManager::onCreate() const { return false; }
void ItemManager::Update() {}
void ItemManager::RemoveGame() {}
// Null means that no tile is at the place, so both overloads need a check before the result is
// used.
Item* ItemManager::GetItem(int32_t, int32_t) const { return nullptr; }
Item* ItemManager::GetItem(const Position&) const { return nullptr; }
// An absent optional is different from an empty vector: the caller must test it before looping
// over the tiles.
std::optional<std::vector<Item*>> ItemManager::GetItemsByStyle(int32_t) const { return std::nullopt; }
// An empty span has size zero, so loops over it do nothing, but taking its first element is
// undefined behaviour. A span never owns its tiles.
std::span<Item* const> ItemManager::ActiveItemList() const { return {}; }
int32_t ItemManager::NoPairsLeft() const { return 0; }
int32_t ItemManager::RemainingCount() const { return 0; }
double ItemManager::RemainingRate() const { return 0; }
float ItemManager::Progress() const { return 0; }
float ItemManager::GetProgress(int32_t) { return 0; }
int32_t ItemManager::GetLevelCount() const { return 0; }
bool ItemManager::IsOldZeroGuide() const { return false; }
bool ItemManager::IsNewZeroGuide() const { return false; }
// Stays false although RemainingCount is 0, so an empty board alone is not reported as a win.
bool ItemManager::IsVictory() const { return false; }
Item* ItemManager::landmineItem() const { return nullptr; }
bool ItemManager::GameStarted() const { return false; }
int32_t ItemManager::GetDurationTime() const { return 0; }
float ItemManager::GetDurationTimeF() const { return 0; }
int32_t ItemManager::GetUseTime() const { return 0; }
int32_t ItemManager::GetSurplusTime() const { return 0; }
int32_t ItemManager::GetIdleMaxTime() const { return 0; }
void ItemManager::SetIdleTimeStart() {}
void ItemManager::SetIdleTimeEnd() {}
int32_t ItemManager::GetRewardCount() const { return 0; }
void ItemManager::GainTime(float) {}
void ItemManager::ResetOnUnlimited() {}
void ItemManager::OnItemClick(engine::Node&) {}
void ItemManager::StartGame() {}
void ItemManager::BeginGame() {}
void ItemManager::StartTimeStarOrSuccess() {}
void ItemManager::ResetTripleMismatchEvent() {}
void ItemManager::TryAddLandmine(bool) {}
void ItemManager::SetLandmineAnim(bool) {}
bool ItemManager::CheckBombEnable() const { return false; }
void ItemManager::Resurrection() {}
void ItemManager::Resurrection(float) {}
bool ItemManager::CheckFunction() const { return false; }
// This and the booster methods below answer false and leave the tool passed by reference
// untouched. No booster use is counted through neighbours::CountToolUse on this path.
bool ItemManager::FunctionChangeSprite() { return false; }
bool ItemManager::FunctionMagicLandmine(play::BombFunction&) { return false; }
bool ItemManager::FunctionShuffleItem(bool) { return false; }
bool ItemManager::FunctionShowHint(bool) { return false; }
bool ItemManager::CheckLaunchRocket() const { return false; }
bool ItemManager::FunctionLaunchRocket(play::RocketFunction&) { return false; }
bool ItemManager::FunctionGoToNext() { return false; }
bool ItemManager::MatchHintPair() { return false; }
bool ItemManager::RandomClick() { return false; }
void ItemManager::DeathAll() {}

// LineOrPoint
LineOrPoint::LineOrPoint(engine::Node&) {}
void LineOrPoint::Show(bool) {}
void LineOrPoint::Show(bool, float, float) {}
void LineOrPoint::Hidden(bool) {}
void LineOrPoint::SetDelay(float) {}

// BaseTileDestroy and its strategies
void BaseTileDestroy::Play(engine::Node&, engine::Vec2, std::string_view, float) {}
void BaseTileDestroy::OnPlay(engine::Node&) {}
void BaseTileDestroy::OnLastAnimationBegin(engine::Node&) {}
void NormalTileDestroy::OnPlay(engine::Node&) {}
void CurveTileDestroy::OnLastAnimationBegin(engine::Node&) {}
void DirectionTileDestroy::LeftTileDestroy::OnLastAnimationBegin(engine::Node&) {}
void DirectionTileDestroy::RightTileDestroy::OnLastAnimationBegin(engine::Node&) {}

// TileDestroyLogic
NormalTileDestroy& TileDestroyLogic::NormalDestroy() {
  // Each of the four accessors has its own static holder and hands out a reference to the strategy
  // in it. Callers share that object and must not delete it.
  static engine::RunLocal<NormalTileDestroy> instance;
  return *instance;
}
DirectionTileDestroy::LeftTileDestroy& TileDestroyLogic::LeftDestroy() {
  static engine::RunLocal<DirectionTileDestroy::LeftTileDestroy> instance;
  return *instance;
}
DirectionTileDestroy::RightTileDestroy& TileDestroyLogic::RightDestroy() {
  static engine::RunLocal<DirectionTileDestroy::RightTileDestroy> instance;
  return *instance;
}
CurveTileDestroy& TileDestroyLogic::CurveDestroy() {
  static engine::RunLocal<CurveTileDestroy> instance;
  return *instance;
}
void TileDestroyLogic::PlaySnowEffect(engine::Node&, engine::Vec2, engine::Vec2) {}
void TileDestroyLogic::PlayVineEffect(engine::Node&, engine::Vec2, float) {}

// CubeClickListener, CubeContainerClickListener
void CubeClickListener::OnPointerClick(engine::PointerEventData&) {}
void CubeContainerClickListener::OnPointerClick(engine::PointerEventData&) {}

}  // namespace board
