// The library's log switch lives with the run, so that a relaunch starts from the build's flag again.
#include "experiments/client/experiment_logger.h"

#include <optional>

#include "base/dispatch/main_thread_context.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

namespace experiments {
namespace {

constexpr std::string_view kTag = "ExperimentClient";

bool& Switch() {
  static engine::RunLocal<std::optional<bool>> on;
  if (!on->has_value()) *on = base::dispatch::AppRuntime::IsDebugPackage();
  return **on;
}

void Write(engine::LogLevel level, std::string_view message) {
  if (Switch()) engine::Log(level, kTag, message);
}

}  // namespace

void ExperimentLogger::SetDebugLog(bool on) { Switch() = on; }
bool ExperimentLogger::DebugLog() { return Switch(); }
void ExperimentLogger::I(std::string_view message) { Write(engine::LogLevel::Info, message); }
void ExperimentLogger::W(std::string_view message) { Write(engine::LogLevel::Warning, message); }
void ExperimentLogger::E(std::string_view message) { Write(engine::LogLevel::Error, message); }

}  // namespace experiments
