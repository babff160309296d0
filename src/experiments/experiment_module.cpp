// The client's start runs as a routine of the run, not of the loading scene, so that it ends its work even when
// nobody waits for it any more. A start that fails is logged and ends the module all the same: the switches then
// answer their default letters.
#include "experiments/experiment_module.h"

#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "experiments/exp3_props.h"
#include "experiments/experiment_client.h"
#include "experiments/experiment_switches.h"
#include "services/feed_back.h"

namespace experiments {
namespace {

constexpr int32_t kRemoteTimeoutSeconds = 3;

engine::Lifetime& RunLifetime() {
  static engine::RunLocal<engine::Lifetime> lifetime;
  return *lifetime;
}

engine::Task<> StartClient(std::shared_ptr<ExperimentManager::Progress> progress, int32_t timeoutSeconds) {
  try {
    co_await ExperimentClient::Initialize(nullptr, nullptr, int64_t(timeoutSeconds) * 1000);
  } catch (const std::exception& e) {
    engine::LogError("Experiments", "the experiment client did not start: {}", e.what());
    progress->done = true;
    co_return;
  }
  // Marked before the follow-up calls, so that a failure in one of them does not hold the loading chain.
  progress->isInit = true;
  progress->done = true;
  Exp25Effect::Instance().InitExp();
  Exp23MileStoneUIOpt::Instance().InitExp();
  services::FeedBack::GetGameRemote();
  services::FeedBack::GetExpstring();
}

}  // namespace

ExperimentManager::ExperimentManager() : progress_(std::make_shared<Progress>()) {}

void ExperimentManager::InitLocalExpAsync(int32_t timeoutSeconds) {
  engine::Start(RunLifetime(), StartClient(progress_, timeoutSeconds));
}

bool ExperimentManager::IsInit() const { return progress_->isInit; }
bool ExperimentManager::IsDone() const { return progress_->done; }

ExperimentModule::ExperimentModule(int32_t total) : LoadModule("ExperimentLoadModule", total) {}

engine::Task<> ExperimentModule::LoadModuleConfig() {
  manager_.InitLocalExpAsync(kRemoteTimeoutSeconds);
  const auto& manager = manager_;
  co_await engine::Until([&manager] { return manager.IsDone(); });
}

void ExpManager::InitExp() {
  Exp3Props::Instance().InitExp3();
  Exp14ReduceItem::Instance().InitExp();
  Exp23ZenMode::Instance().ReadExpGroup();
  Exp20MileStone::Instance().InitExp();
  LocalExp26::Instance().InitExp();
}

}  // namespace experiments
