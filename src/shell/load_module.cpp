// The loading chain of load_module.h and the shell's three modules.
#include "shell/load_module.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "base/logging/log_utils.h"
#include "board/player_ability_manager.h"
#include "data/game_instance.h"
#include "data/player_config.h"
#include "engine/core/application.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "experiments/experiment_switches.h"
#include "services/remote_config_util.h"
#include "shell/breadcrumb.h"
#include "shell/scene_controller.h"
#include "shop/consumables.h"

namespace shell {

// Runs weighted start-up steps in order, with some side by side, and turns their progress into the
// number a bar shows. BoostEngine starts Chain as a routine that awaits each module's Loading,
// while UpdateProgress, called from outside, sums what the modules report. The two depend on each
// other: Chain ends only once the shown progress has caught up, and the scene module completes
// only when its progress is read. ConfigModule grants the starting stock, and LaunchScene opens
// the scene that SceneLoadModule preloaded.
std::string_view RequestStateName(RequestState state) {
  switch (state) {
    case RequestState::Idle: return "Idle";
    case RequestState::Loading: return "Loading";
    case RequestState::Completed: return "Completed";
    case RequestState::Error: return "Error";
  }
  return "Unknown";
}

// --- LoadModule ----------------------------------------------------------------------------------------------------

LoadModule::LoadModule(std::string name, int32_t total) : name_(std::move(name)), total_(total) {}

int32_t LoadModule::Progress() { return progress_; }
// The clamp keeps a module within its own weight, so it can't push the bar into another module's
// share. The weight must not be negative.
void LoadModule::SetProgress(int32_t progress) { progress_ = std::clamp(progress, 0, total_); }
// Error counts as finished, so one failed module cannot hold up the waits in Chain.
bool LoadModule::Finished() const { return State == RequestState::Completed || State == RequestState::Error; }

engine::Task<> LoadModule::Loading() {
  base::logging::LogUtils::LoadingLog("module" + name_ + " start Loaded!");
  SetProgress(0);
  State = RequestState::Loading;
  co_await LoadModuleConfig();
  // Full weight comes before Completed, so whoever waits on the state also finds the progress
  // full.
  SetProgress(total_);
  State = RequestState::Completed;
  base::logging::LogUtils::LoadingLog("module" + name_ + " Loaded Completed!");
}

LoadConfig LoadConfig::Append(std::shared_ptr<LoadModule> module, bool waitingAll) {
  // Filled by position: parallax, then waitingAll. Both are bool, so swapping the fields in the
  // struct would still compile.
  return {std::move(module), false, waitingAll};
}

LoadConfig LoadConfig::Parallax(std::shared_ptr<LoadModule> module) { return {std::move(module), true, false}; }

// --- LoadModuleManager -------------------------------------------------------------------------------------------

void LoadModuleManager::AppendModule(std::shared_ptr<LoadModule> module, bool waitingAll) {
  configs_.push_back(LoadConfig::Append(std::move(module), waitingAll));
}

void LoadModuleManager::JoinModule(std::shared_ptr<LoadModule> module) {
  configs_.push_back(LoadConfig::Parallax(std::move(module)));
}

void LoadModuleManager::BoostEngine(engine::Component& host, std::function<void(int32_t)> progressCallback,
                                    std::function<void()> completedCallback) {
  targetProgress_ = 0;
  currentProgress_ = 0;
  progressCallback_ = std::move(progressCallback);
  if (configs_.empty()) {
    if (completedCallback) completedCallback();
    return;
  }
  // The routine reads this manager's entries and counters across frames, so the manager must
  // outlive it.
  host.Start(Chain(&host, std::move(completedCallback)));
}

// Host and callback are taken by value because the routine keeps its parameters across
// suspensions, where references could dangle.
engine::Task<> LoadModuleManager::Chain(engine::Ref<engine::Component> host, std::function<void()> completed) {
  std::vector<LoadModule*> sideBySide;
  LoadModule* previous = nullptr;
  auto allFinished = [&sideBySide] {
    return std::all_of(sideBySide.begin(), sideBySide.end(), [](LoadModule* m) { return m->Finished(); });
  };
  for (size_t i = 0; i < configs_.size(); ++i) {
    LoadModule* module = configs_[i].module.get();
    if (!configs_[i].parallax) {
      // Take A, B joined to A, then C appended. A runs loose and B is awaited directly. With
      // waitingAll, C also waits for A; without it C starts once B is done, and A is waited for at
      // the end of the chain.
      if (configs_[i].waitingAll && !sideBySide.empty()) {
        co_await engine::Until(allFinished);
        sideBySide.clear();
      } else if (!configs_[i].waitingAll && previous) {
        co_await engine::Until([previous] { return previous->Finished(); });
        std::erase(sideBySide, previous);
      }
    }
    // The next entry decides how this one runs: if it is joined, this module is started without
    // waiting so that both overlap; otherwise the chain waits here.
    if (i + 1 < configs_.size() && configs_[i + 1].parallax) {
      sideBySide.push_back(module);
      engine::Start(host, module->Loading());
    } else {
      co_await module->Loading();
    }
    previous = module;
  }
  if (!sideBySide.empty()) co_await engine::Until(allFinished);
  // While the bar is behind, UpdateProgress must keep being called or this wait does not end.
  co_await engine::Until([this] { return currentProgress_ >= targetProgress_; });
  if (completed) completed();
}

void LoadModuleManager::UpdateProgress() {
  if (currentProgress_ < targetProgress_) {
    ++currentProgress_;
    if (progressCallback_) progressCallback_(currentProgress_);
    return;
  }
  int32_t sum = 0;
  // Reading is not passive: SceneLoadModule can complete during this call. With weights 20, 30, 10
  // and 40 and only the first two done, the sum is 50 and the following calls step the bar up to
  // it.
  for (const auto& config : configs_) sum += config.module->Progress();
  targetProgress_ = sum;
  if (sum < 100) return;
  // Skips the remaining steps and meets the condition Chain waits on. Later calls come through
  // here again, so the callback must accept 100 repeatedly.
  currentProgress_ = sum;
  if (progressCallback_) progressCallback_(100);
}

// --- the modules ---------------------------------------------------------------------------------------------------

LoadSystem::RemoteConfigModule::RemoteConfigModule(int32_t total)
    : LoadModule("RemoteModule", total),
      startTime(static_cast<float>(engine::Application::Current().Time().realtime)) {}

engine::Task<> LoadSystem::RemoteConfigModule::LoadModuleConfig() {
  co_await engine::Until([this] {
    const double waited = engine::Application::Current().Time().realtime - startTime;
    return services::RemoteConfigUtil::FetchEnd() || waited > timeout;
  });
  // Reached after a finished fetch and after a timeout alike.
  board::PlayerAbilityManager::Instance().InitData();
}

ConfigModule::ConfigModule(int32_t total) : LoadModule("ConfigModule", total) {}

namespace {
// The starting stock: counter, amount in economy group A, amount in the other groups, the tool's analytics name
// (none for coins). Nothing is granted or reported where the amount is 0.
struct StockRow {
  data::Counter counter;
  int32_t groupA;
  int32_t others;
  std::string_view tool;
};
constexpr StockRow kStartingStock[] = {
    {data::Counter::Gold, 0, 200, {}},         {data::Counter::FUN_CHANGE, 2, 5, "Change"},
    {data::Counter::FUN_MAGIC, 1, 0, "Magic"}, {data::Counter::FUN_SHUFFLE, 2, 5, "Shuffle"},
    {data::Counter::FUN_FIND, 2, 5, "Find "},  // the trailing blank is what analytics has always been sent
};
}  // namespace

engine::Task<> ConfigModule::LoadModuleConfig() {
  // Nothing suspends between the first grant and clearing the flag, so other routines never see a
  // half-granted stock. In group A coins are skipped and Change gains 2; elsewhere coins gain 200
  // and Magic is skipped.
  if (data::PlayerConfig::Get(data::Flag::NeedInitConfig)) {
    const bool groupA = experiments::Exp5Manager::Instance().IsExpA();
    for (const StockRow& row : kStartingStock) {
      const int32_t amount = groupA ? row.groupA : row.others;
      if (amount <= 0) continue;
      auto& counter = data::PlayerConfig::Count(row.counter);
      counter.AddCount(amount);
      if (row.tool.empty()) {
        services::AnalysisUtil::Instance().SendCoinGet(amount, "newUser", counter.Count());
      } else {
        services::AnalysisUtil::Instance().SendToolsGet(row.tool, amount, counter.Count(), "newUser");
      }
    }
    data::PlayerConfig::Set(data::Flag::NeedInitConfig, false);
  }
  // The only suspension here, taken even when nothing was granted; it also makes this function a
  // coroutine.
  co_await engine::NextFrame();
}

SceneLoadModule::SceneLoadModule(int32_t total) : LoadModule("SceneLoadModule", total) {}

engine::Task<> SceneLoadModule::LoadModuleConfig() {
  auto& scenes = SceneController::Instance();
  if (data::PlayerConfig::GetLevel() == 0) {
    scenes.TryLoadGame();
  } else if (experiments::Exp32Manager::Instance().IsExpA()) {
    scenes.TryLoadHome();
  } else {
    scenes.TryLoadWorldTripHome();
  }
  load_ = scenes.Operation;
  // Progress sets this state, so the module finishes only if something keeps reading its progress.
  co_await engine::Until([this] { return State == RequestState::Completed; });
}

int32_t SceneLoadModule::Progress() {
  if (State == RequestState::Completed) return Total();
  if (!load_) return 0;
  const float progress = load_->Progress();
  // With a weight of 40, a load at 0.5 reports 20. The read that finds 0.9 still reports the
  // scaled value; the next one returns the full 40.
  if (progress >= 0.9f) State = RequestState::Completed;  // a held load stops there
  return static_cast<int32_t>(std::trunc(progress * static_cast<float>(Total())));
}

void SceneLoadModule::LaunchScene() {
  if (State != RequestState::Completed)
    throw std::logic_error("State not correct,current is " + std::string(RequestStateName(State)));
  if (!load_) return;
  auto& scenes = SceneController::Instance();
  // Repeats the choice made in LoadModuleConfig. Change both together, or the scene opened may
  // differ from the one preloaded.
  if (data::PlayerConfig::GetLevel() == 0) {
    data::GameInstance::Instance().LastGameFromScene = data::GameInstance::GameFromScene::Loading;
    scenes.ToGame(false);
  } else if (experiments::Exp32Manager::Instance().IsExpA()) {
    scenes.ToHome();
  } else {
    scenes.ToWorldTripHome();
  }
}

}  // namespace shell
