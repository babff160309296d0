// Temporary bodies until the experiments' own are written.
#include "engine/core/run_local.h"
#include "experiments/exp16_func_interval.h"
#include "experiments/exp3_props.h"
#include "experiments/exp9_tile_lock_manager.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_module.h"
#include "experiments/experiment_panel.h"
#include "experiments/experiment_switches.h"

namespace experiments {

// Exp1Manager
Exp1Manager& Exp1Manager::Instance() {
  // The static is made on the first call and handed out by reference. Callers should hold it as a
  // reference too, since a copy would be a separate object.
  static engine::RunLocal<Exp1Manager> instance;
  return *instance;
}
// Has no effect on GetIsInit, which answers false before and after this call; code that waits for
// the flag after calling InitExp would not get past the wait.
void Exp1Manager::InitExp() {}
bool Exp1Manager::GetIsInit() const { return false; }
// A and B are independent answers, and here neither holds. A caller that tests only !IsExpA()
// takes the same branch as for group B, while one that tests IsExpB() does not, so the choice of
// test matters.
bool Exp1Manager::IsExpA() { return false; }
bool Exp1Manager::IsExpB() { return false; }

// Exp2Manager
Exp2Manager& Exp2Manager::Instance() {
  // Each Instance() has its own static, so the managers share no state and can be reached in any
  // order.
  static engine::RunLocal<Exp2Manager> instance;
  return *instance;
}
void Exp2Manager::InitExp() {}
// A constant answer that reads no member, so it does not depend on whether InitExp has run.
bool Exp2Manager::GetIsInit() const { return false; }
bool Exp2Manager::IsExpA() { return false; }
bool Exp2Manager::IsExpB() { return false; }

// Exp5Manager
Exp5Manager& Exp5Manager::Instance() {
  static engine::RunLocal<Exp5Manager> instance;
  return *instance;
}
void Exp5Manager::InitExp() {}
bool Exp5Manager::GetIsInit() const { return false; }
bool Exp5Manager::IsExpA() { return false; }
bool Exp5Manager::IsExpB() { return false; }
// With three groups, "not A and not B" does not imply C: all three answers are false here, and a
// caller needs a branch for belonging to none.
bool Exp5Manager::IsExpC() { return false; }

// Exp32Manager
Exp32Manager& Exp32Manager::Instance() {
  static engine::RunLocal<Exp32Manager> instance;
  return *instance;
}
void Exp32Manager::InitExp() {}
// Says nothing about the group: IsExpA and IsExpB give the same answers whatever a caller learns
// from this flag.
bool Exp32Manager::GetIsInit() const { return false; }
bool Exp32Manager::IsExpA() { return false; }
bool Exp32Manager::IsExpB() { return false; }

// Exp33Manager
Exp33Manager& Exp33Manager::Instance() {
  static engine::RunLocal<Exp33Manager> instance;
  return *instance;
}
// Reads no group and stores none, so calling it again changes nothing.
void Exp33Manager::InitExp() {}
bool Exp33Manager::GetIsInit() const { return false; }
bool Exp33Manager::IsExpA() { return false; }
bool Exp33Manager::IsExpB() { return false; }

// Exp35Manager
Exp35Manager& Exp35Manager::Instance() {
  static engine::RunLocal<Exp35Manager> instance;
  return *instance;
}
void Exp35Manager::InitExp() {}
bool Exp35Manager::GetIsInit() const { return false; }
// False means "not in A", not "in B"; a chain of tests on the two falls through to its last else.
bool Exp35Manager::IsExpA() { return false; }
bool Exp35Manager::IsExpB() { return false; }

// Exp14ReduceItem
Exp14ReduceItem& Exp14ReduceItem::Instance() {
  static engine::RunLocal<Exp14ReduceItem> instance;
  return *instance;
}
// Returns at once, with no result to check; the caller learns the outcome only through GetIsInit.
void Exp14ReduceItem::InitExp() {}
bool Exp14ReduceItem::GetIsInit() const { return false; }
bool Exp14ReduceItem::IsExpA() { return false; }
bool Exp14ReduceItem::IsExpB() { return false; }

// Exp17Manager
Exp17Manager& Exp17Manager::Instance() {
  static engine::RunLocal<Exp17Manager> instance;
  return *instance;
}
void Exp17Manager::InitExp() {}
bool Exp17Manager::GetIsInit() const { return false; }
bool Exp17Manager::IsExpA() { return false; }
bool Exp17Manager::IsExpB() { return false; }
bool Exp17Manager::IsExpC() { return false; }
// An empty string by value, not a null pointer: callers may use it freely, but have to test
// empty() to tell that there is no text.
std::string Exp17Manager::Exp17() { return {}; }

// Exp20MileStone
Exp20MileStone& Exp20MileStone::Instance() {
  static engine::RunLocal<Exp20MileStone> instance;
  return *instance;
}
void Exp20MileStone::InitExp() {}
bool Exp20MileStone::GetIsInit() const { return false; }
bool Exp20MileStone::IsExpA() { return false; }
bool Exp20MileStone::IsExpB() { return false; }
// Agrees with the answers above: neither group holds and the text names none.
std::string Exp20MileStone::Exp20() { return {}; }

// Exp22Manager
Exp22Manager& Exp22Manager::Instance() {
  static engine::RunLocal<Exp22Manager> instance;
  return *instance;
}
void Exp22Manager::InitExp() {}
bool Exp22Manager::GetIsInit() const { return false; }
bool Exp22Manager::IsExpA() { return false; }
bool Exp22Manager::IsExpB() { return false; }
// A new string on each call, so the caller owns it and may change or move it.
std::string Exp22Manager::Exp22() { return {}; }

// Exp23ZenMode
Exp23ZenMode& Exp23ZenMode::Instance() {
  static engine::RunLocal<Exp23ZenMode> instance;
  return *instance;
}
// Nothing is read or kept, so the group answers below are the same before and after it.
void Exp23ZenMode::ReadExpGroup() {}
bool Exp23ZenMode::IsExpA() { return false; }
bool Exp23ZenMode::IsExpB() { return false; }
bool Exp23ZenMode::IsExpC() { return false; }
// Takes no account of the group; it agrees with the three answers above in that none of them opens
// the mode.
bool Exp23ZenMode::ShouldOpenZenMode() { return false; }
bool Exp23ZenMode::IsZenMode() { return false; }
// Leaves IsZenMode as it was: a caller that opens the mode and then asks for it still gets false,
// so it should branch on IsZenMode and not assume that opening succeeded.
void Exp23ZenMode::OpenZenMode() {}
std::string Exp23ZenMode::Exp23() { return {}; }

// Exp23MileStoneUIOpt
Exp23MileStoneUIOpt& Exp23MileStoneUIOpt::Instance() {
  static engine::RunLocal<Exp23MileStoneUIOpt> instance;
  return *instance;
}
void Exp23MileStoneUIOpt::InitExp() {}
bool Exp23MileStoneUIOpt::IsExpA() { return false; }
bool Exp23MileStoneUIOpt::IsExpB() { return false; }
// Empty in place of an address. A caller has to test for that before loading anything by it, since
// the empty text names no particular asset.
std::string Exp23MileStoneUIOpt::GetMileStoneVictoryPrefAddress() { return {}; }
std::string Exp23MileStoneUIOpt::Exp23MSUIOpt() { return {}; }

// LocalExp26
LocalExp26& LocalExp26::Instance() {
  static engine::RunLocal<LocalExp26> instance;
  return *instance;
}
// Returns nothing and there is no GetIsInit for this class here, so a caller can only go by the
// group answers.
void LocalExp26::InitExp() {}
bool LocalExp26::IsExpA() { return false; }
bool LocalExp26::IsExpB() { return false; }
std::string LocalExp26::Exp26() { return {}; }

// Exp3Manager
Exp3Manager& Exp3Manager::Instance() {
  static engine::RunLocal<Exp3Manager> instance;
  return *instance;
}
void Exp3Manager::InitExp() {}
bool Exp3Manager::GetIsInit() const { return false; }
// Code that needs a definite group should ask for A and B by name and treat two false answers as a
// third case.
bool Exp3Manager::IsExpA() { return false; }
bool Exp3Manager::IsExpB() { return false; }

// Exp4Manager
Exp4Manager& Exp4Manager::Instance() {
  static engine::RunLocal<Exp4Manager> instance;
  return *instance;
}
void Exp4Manager::InitExp() {}
bool Exp4Manager::GetIsInit() const { return false; }
bool Exp4Manager::IsExpA() { return false; }
bool Exp4Manager::IsExpB() { return false; }
// The third answer follows the first two: at most one of A, B and C may hold for a user, and here
// none does.
bool Exp4Manager::IsExpC() { return false; }

// Exp25Effect
Exp25Effect& Exp25Effect::Instance() {
  static engine::RunLocal<Exp25Effect> instance;
  return *instance;
}
void Exp25Effect::InitExp() {}
bool Exp25Effect::GetIsInit() const { return false; }
bool Exp25Effect::IsExpA() { return false; }
bool Exp25Effect::IsExpB() { return false; }
bool Exp25Effect::IsExpC() { return false; }
// Empty while all three group answers are false, so text and switches tell the same story.
std::string Exp25Effect::Exp25() { return {}; }

// Exp30Manager
Exp30Manager& Exp30Manager::Instance() {
  static engine::RunLocal<Exp30Manager> instance;
  return *instance;
}
void Exp30Manager::InitExp() {}
bool Exp30Manager::GetIsInit() const { return false; }
bool Exp30Manager::IsExpA() { return false; }
bool Exp30Manager::IsExpB() { return false; }

// Exp31Manager
Exp31Manager& Exp31Manager::Instance() {
  static engine::RunLocal<Exp31Manager> instance;
  return *instance;
}
void Exp31Manager::InitExp() {}
bool Exp31Manager::GetIsInit() const { return false; }
bool Exp31Manager::IsExpA() { return false; }
bool Exp31Manager::IsExpB() { return false; }

// Exp34Manager
Exp34Manager& Exp34Manager::Instance() {
  static engine::RunLocal<Exp34Manager> instance;
  return *instance;
}
void Exp34Manager::InitExp() {}
bool Exp34Manager::GetIsInit() const { return false; }
bool Exp34Manager::IsExpA() { return false; }
bool Exp34Manager::IsExpB() { return false; }
// A plain count taking no argument, so it is the same for each level. A loop running from 0 up to
// it has no passes, and a caller must not divide by it.
int32_t Exp34Manager::GetLevelDataRepeat() { return 0; }

// Exp36Manager
Exp36Manager& Exp36Manager::Instance() {
  static engine::RunLocal<Exp36Manager> instance;
  return *instance;
}
void Exp36Manager::InitExp() {}
bool Exp36Manager::GetIsInit() const { return false; }
bool Exp36Manager::IsExpA() { return false; }
bool Exp36Manager::IsExpB() { return false; }

// Exp37Manager
Exp37Manager& Exp37Manager::Instance() {
  static engine::RunLocal<Exp37Manager> instance;
  return *instance;
}
void Exp37Manager::InitExp() {}
bool Exp37Manager::GetIsInit() const { return false; }
bool Exp37Manager::IsExpA() { return false; }
bool Exp37Manager::IsExpB() { return false; }
// Tested apart from A and B: a branch written as "else C" would run here although IsExpC() is
// false.
bool Exp37Manager::IsExpC() { return false; }

// Exp38Manager
Exp38Manager& Exp38Manager::Instance() {
  static engine::RunLocal<Exp38Manager> instance;
  return *instance;
}
void Exp38Manager::InitExp() {}
bool Exp38Manager::GetIsInit() const { return false; }
bool Exp38Manager::IsExpA() { return false; }
bool Exp38Manager::IsExpB() { return false; }

// Exp39Manager
Exp39Manager& Exp39Manager::Instance() {
  static engine::RunLocal<Exp39Manager> instance;
  return *instance;
}
void Exp39Manager::InitExp() {}
bool Exp39Manager::GetIsInit() const { return false; }
bool Exp39Manager::IsExpA() { return false; }
bool Exp39Manager::IsExpB() { return false; }

// Exp40Manager
Exp40Manager& Exp40Manager::Instance() {
  static engine::RunLocal<Exp40Manager> instance;
  return *instance;
}
void Exp40Manager::InitExp() {}
bool Exp40Manager::GetIsInit() const { return false; }
bool Exp40Manager::IsExpA() { return false; }
bool Exp40Manager::IsExpB() { return false; }
// As with the other three-way switches, none of A, B and C holds, so the caller's last else
// decides what happens.
bool Exp40Manager::IsExpC() { return false; }

// Exp41Manager
Exp41Manager& Exp41Manager::Instance() {
  static engine::RunLocal<Exp41Manager> instance;
  return *instance;
}
void Exp41Manager::InitExp() {}
bool Exp41Manager::GetIsInit() const { return false; }
bool Exp41Manager::IsExpA() { return false; }
bool Exp41Manager::IsExpB() { return false; }

// Exp42Manager
Exp42Manager& Exp42Manager::Instance() {
  static engine::RunLocal<Exp42Manager> instance;
  return *instance;
}
void Exp42Manager::InitExp() {}
bool Exp42Manager::GetIsInit() const { return false; }
bool Exp42Manager::IsExpA() { return false; }
bool Exp42Manager::IsExpB() { return false; }

// Exp43Manager
Exp43Manager& Exp43Manager::Instance() {
  static engine::RunLocal<Exp43Manager> instance;
  return *instance;
}
void Exp43Manager::InitExp() {}
bool Exp43Manager::GetIsInit() const { return false; }
bool Exp43Manager::IsExpA() { return false; }
bool Exp43Manager::IsExpB() { return false; }

// Exp44Manager
Exp44Manager& Exp44Manager::Instance() {
  static engine::RunLocal<Exp44Manager> instance;
  return *instance;
}
void Exp44Manager::InitExp() {}
bool Exp44Manager::GetIsInit() const { return false; }
bool Exp44Manager::IsExpA() { return false; }
bool Exp44Manager::IsExpB() { return false; }

// Exp45Manager
Exp45Manager& Exp45Manager::Instance() {
  static engine::RunLocal<Exp45Manager> instance;
  return *instance;
}
void Exp45Manager::InitExp() {}
bool Exp45Manager::GetIsInit() const { return false; }
bool Exp45Manager::IsExpA() { return false; }
bool Exp45Manager::IsExpB() { return false; }

// NoviceGuideExpManager
bool NoviceGuideExpManager::InNewGuide() { return false; }
// Independent of any level or error state: false, so a guide that depends on this answer is not
// shown.
bool NoviceGuideExpManager::IsCanShowGlobalErrorGuide() { return false; }

// ExperimentGroupManager
ExperimentGroupManager& ExperimentGroupManager::Instance() {
  static engine::RunLocal<ExperimentGroupManager> instance;
  return *instance;
}
std::string ExperimentGroupManager::ReadUserExperimentGroup(std::string_view, std::string_view) { return {}; }
std::string ExperimentGroupManager::GetUserExperimentGroup(std::string_view, std::span<const std::string>) {
  return {};
}

// ExperimentUtil, ExperimentClient
std::string ExperimentUtil::ToSingle(ExperimentGroup) { return {}; }
// The name is ignored and Invalidate comes back for each of them, so GameLocalExperiment::GetGroup
// gives Invalidate too. Callers should handle that value apart from the real groups.
ExperimentGroup ExperimentClient::WhichGroup(std::string_view) { return ExperimentGroup::Invalidate; }
// An empty list, so a loop over it does nothing; reading its first element without testing empty()
// would be undefined behaviour.
std::vector<std::shared_ptr<const IExperiment>> ExperimentClient::GetAllOpenedExperiments() { return {}; }
void ExperimentClient::OpenExperimentsPanel() {}
// Does not change over time, so code must not poll it in a loop that ends only on true.
bool ExperimentClient::IsInitialized() { return false; }
bool ExperimentClient::DebugMode() { return false; }

// ExperimentPanel
std::string ExperimentPanel::Title() { return {}; }
int32_t ExperimentPanel::Priority() { return 0; }
// A height of zero: whoever lays out the panel by this number reserves no room for it.
int32_t ExperimentPanel::Height() { return 0; }
// False on each call, so the panel claims no touch for itself.
bool ExperimentPanel::InterceptTouchEvent() { return false; }
// This and the four callbacks below keep no state, so the order in which they are called makes no
// difference to the panel.
void ExperimentPanel::OnInitialized() {}
void ExperimentPanel::OnEnable() {}
void ExperimentPanel::OnDraw() {}
void ExperimentPanel::OnDisable() {}
void ExperimentPanel::OnDestroy() {}

// ExperimentModule
ExperimentModule::ExperimentModule(int32_t total) : LoadModule("ExperimentLoadModule", total) {}
// The co_return is what makes this a coroutine. With an empty body it would be an ordinary
// function that ends without returning its Task, which is undefined behaviour as soon as the
// result is used. Nothing is awaited, so the body has no point at which it could suspend for a
// load.
engine::Task<> ExperimentModule::LoadModuleConfig() { co_return; }

// Exp9TileLockManager
Exp9TileLockManager& Exp9TileLockManager::Instance() {
  static engine::RunLocal<Exp9TileLockManager> instance;
  return *instance;
}
void Exp9TileLockManager::InitExp9() {}
bool Exp9TileLockManager::IsNeedUnlockOneTile() { return false; }
// The callback is neither kept nor called. A caller that continues its flow only from inside the
// callback would stop there, so IsNeedUnlockOneTile, which answers false, should be asked first.
void Exp9TileLockManager::ShowTileUnlockDialog(std::function<void()>) {}
void Exp9TileLockManager::DoUnlockTile() {}
bool Exp9TileLockManager::IsNeedShowUnlockProgress() { return false; }
// The same for any argument: no progress, in step with IsNeedShowUnlockProgress, which asks for no
// display.
float Exp9TileLockManager::GetTileUnlockProgress(int32_t) { return 0; }
std::string Exp9TileLockManager::GetTileUnlockProgressText() { return {}; }
// Answers the named error id, so callers should compare with ErrorTileID and not with 0 before
// using the result as a tile.
int32_t Exp9TileLockManager::GetNextWaitingUnlockTileId() { return ErrorTileID; }
int32_t Exp9TileLockManager::GetOneTileForCurrentLevel() { return 0; }
int32_t Exp9TileLockManager::GetPreferredTileId() { return 0; }
// No entries, so a caller may loop over the result but must not index it; the two id lists below
// behave alike.
std::vector<std::shared_ptr<TileLockData>> Exp9TileLockManager::GetAllTilesData() { return {}; }
std::vector<int32_t> Exp9TileLockManager::GetAllCanUsedTilesId() { return {}; }
std::vector<int32_t> Exp9TileLockManager::GetShowListIndex() { return {}; }
bool Exp9TileLockManager::CheckZeroCondition() { return false; }
// Below zero, so it cannot be mistaken for level 0; a caller that uses it as an index has to rule
// it out first.
int32_t Exp9TileLockManager::GetUserLastUnlockTileLevel() { return -1; }
// Changes no list or progress: after this or the setters below, GetAllCanUsedTilesId is still
// empty and GetNextWaitingUnlockTileId still answers ErrorTileID.
void Exp9TileLockManager::UnlockNextTileViaId(int32_t) {}
void Exp9TileLockManager::SetOwnedNewTileState(int32_t, bool) {}
void Exp9TileLockManager::SetUsedNewTileState(int32_t, bool) {}
void Exp9TileLockManager::UnlockTiles(int32_t, bool) {}

// Exp3Props
Exp3Props& Exp3Props::Instance() {
  static engine::RunLocal<Exp3Props> instance;
  return *instance;
}
void Exp3Props::InitExp3() {}
// Answers without consulting a stored letter, so a "C" in the settings store makes no difference
// here.
bool Exp3Props::IsGroupC() { return false; }
void Exp3Props::AddPropsObservable() {}
// Goes with the empty PlayTipAnimation: no tip is asked for, and none would be played.
bool Exp3Props::IsNeedPropsTip() { return false; }
bool Exp3Props::IsTipScissors() { return false; }
// The node is left untouched, so there is nothing for StopTipAnimation to undo and the two need no
// pairing.
void Exp3Props::PlayTipAnimation(engine::Node&, GamePropsType) {}
void Exp3Props::StopTipAnimation(KillTipAnimationType) {}
// Keeps no time or flag, so Reset has nothing to clear and may be called at any moment.
void Exp3Props::UpdateUserOperateInterval(bool) {}
void Exp3Props::UpdateUserOperateIntervalForFunctionButton() {}
void Exp3Props::Reset() {}
void Exp3Props::KillAnimation() {}

// Exp16FuncInterval
Exp16FuncInterval& Exp16FuncInterval::Instance() {
  static engine::RunLocal<Exp16FuncInterval> instance;
  return *instance;
}
void Exp16FuncInterval::InitExp() {}
// Zero for any argument. A test such as level >= threshold then passes for level 1 as for level
// 100, so the threshold alone holds nothing back.
int32_t Exp16FuncInterval::GetFunctionThreshold(int32_t) { return 0; }
// This and the checks below ignore their argument: a caller that passes 5 gets the same false as
// one that passes 50, and no guide or level rule is switched on through them.
bool Exp16FuncInterval::CheckShuffleGuid(int32_t) { return false; }
bool Exp16FuncInterval::CheckMagicGuid(int32_t) { return false; }
bool Exp16FuncInterval::CheckFindGuid(int32_t) { return false; }
bool Exp16FuncInterval::CheckRocketToolGuid(int32_t) { return false; }
bool Exp16FuncInterval::CheckLevelRock(int32_t) { return false; }
bool Exp16FuncInterval::CheckLevelBomb(int32_t) { return false; }
bool Exp16FuncInterval::CheckLevelCountDown(int32_t) { return false; }

}  // namespace experiments
