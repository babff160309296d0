// The game's remote keys: one fetch a run, then seven readers in a fixed order, each of which catches its own
// failure, logs it and applies its fallback; the key-event tracker's rules come with them.
#include "services/remote_config_util.h"

#include <fmt/format.h>

#include <limits>
#include <stdexcept>

#include "base/logging/log_utils.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/io/json.h"
#include "services/analysis_util.h"
#include "services/core_events.h"
#include "services/framework/service_locator.h"
#include "services/remote_config/remote_config.h"

namespace services {

using data::PlayerConfig;
using data::Symbol;
using remote_config::RemoteSource;

namespace {

struct FetchState {
  bool fetchEnd = false;
};
FetchState& State() {
  static engine::RunLocal<FetchState> state;
  return *state;
}

std::string What(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

RemoteConfigUtil::RemoteConfigUtil() : coreEvents_(std::make_unique<CoreEvents>()) {}
RemoteConfigUtil::~RemoteConfigUtil() = default;

bool RemoteConfigUtil::FetchEnd() { return State().fetchEnd; }

void RemoteConfigUtil::Start() {
  engine::LogInfo("engine", "RemoteConfigUtil Start");
  RemoteConfig = framework::K::Resolve<remote_config::IRemoteConfig>();
  if (!coreEvents_->ConfiguredCondition) coreEvents_->ConfiguredCondition = LoadBuiltInCoreEventCondition();
  coreEvents_->Start();
}

void RemoteConfigUtil::Destroy() { coreEvents_->Destroy(); }

engine::Task<> RemoteConfigUtil::Fetch() {
  auto& app = engine::Application::Current();
  const double begin = app.Time().realtime;
  auto result = remote_config::FetchResult::Failure;
  if (RemoteConfig) {
    try {
      result = co_await RemoteConfig->GetFetchResultAsync(RemoteSource::Firebase);
    } catch (...) {
      engine::LogError("engine", "{}", What(std::current_exception()));
    }
  }
  const float elapsed = float(engine::Application::Current().Time().realtime - begin);
  if (result == remote_config::FetchResult::Success) AnalysisUtil::Instance().Send_Remote_Fetch(elapsed);
  base::logging::LogUtils::LoadingLog(fmt::format("Fetched Remote Config In {:.3f}", elapsed), "");
  State().fetchEnd = true;
  FetchABTest();
  FetchCoreEvent();
  FetchCS_V2Test();
  Pre20LevelTest();
  Bidding_Inter_Test();
  Bidding_Reward_Test();
  FetchPausePageTest();
  coreEvents_->Save();
}

// --- reading one key ---------------------------------------------------------------------------------------------

std::string RemoteConfigUtil::ReadText(std::string_view key) {
  if (!RemoteConfig) throw std::runtime_error("no remote configuration module");
  auto value = RemoteConfig->GetValue(key, RemoteSource::Firebase);
  if (!value) throw std::runtime_error("no value for " + std::string(key));
  std::string text = value->StringValue();
  // The module's empty value: it holds no text at all.
  if (text.empty() && value->Source() == remote_config::ValueSource::None)
    throw std::runtime_error("the value of " + std::string(key) + " holds no text");
  return text;
}

int32_t RemoteConfigUtil::ReadInt(std::string_view key) {
  if (!RemoteConfig) throw std::runtime_error("no remote configuration module");
  auto value = RemoteConfig->GetValue(key, RemoteSource::Firebase);
  if (!value) throw std::runtime_error("no value for " + std::string(key));
  const int64_t number = value->LongValue();
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    throw std::overflow_error("Value was either too large or too small for an Int32.");
  return int32_t(number);
}

// --- the seven readers -------------------------------------------------------------------------------------------

void RemoteConfigUtil::FetchABTest() {
  try {
    const int32_t value = ReadInt("challenge_ab_test");
    AnalysisUtil::Instance().SendEvent("fetch_ab_test_success");
    PlayerConfig::Set(data::Flag::FetchABTestSucceed, true);
    PlayerConfig::Set(data::Number::ChallengeABTest, value);
  } catch (...) {
    engine::LogError("engine", "{}", What(std::current_exception()));
  }
}

void RemoteConfigUtil::FetchCoreEvent() {
  try {
    const std::string text = ReadText("core_events");
    auto& rules = coreEvents_->RunTimeCoreEventCondition();
    engine::LogInfo("engine", "RunTimeCoreEventCondition :  {0}", rules.DataList.empty());
    // Fields the text holds replace the rules', absent ones keep theirs; a text that is no JSON keeps the rules.
    auto parsed = engine::ParseJson(text);
    if (parsed.IsError()) throw std::runtime_error(parsed.Error());
    if (parsed.IsOk()) {
      CoreEventCondition updated = rules;
      engine::ReadContext context;
      if (!engine::FromValue(*parsed, updated, context)) throw std::runtime_error(context.error);
      rules = std::move(updated);
      rules.RebuildEventSet();
    }
  } catch (...) {
    engine::LogWarning("engine", "FetchCoreEvent 时出现异常/n {0}", What(std::current_exception()));
  }
}

void RemoteConfigUtil::FetchCS_V2Test() {
  try {
    const int32_t value = ReadInt("game_interstitial_CStest_V2");
    engine::LogInfo("engine", "AdAbTestSymbol_V2:{}", value);
  } catch (...) {
    engine::LogError("engine", "{}", What(std::current_exception()));
  }
  // Group 2 whatever the key holds: the test has ended.
  PlayerConfig::Get(Symbol::AdABTestSymbol_V2).Set(2);
}

void RemoteConfigUtil::Pre20LevelTest() {
  try {
    const int32_t value = ReadInt("exp_difficulty");
    PlayerConfig::Get(Symbol::LevelDifficultyTestSymbol).Set(value);
    engine::LogInfo("engine", "exp_difficulty :{}", value);
  } catch (...) {
    engine::LogError("engine", "{}", What(std::current_exception()));
    PlayerConfig::Get(Symbol::LevelDifficultyTestSymbol).Set(0);
    engine::LogInfo("engine", "exp_difficulty Group:{}", 0);
  }
}

void RemoteConfigUtil::Bidding_Inter_Test() {
  GetKeyWithoutSetProperty("game_inter_test_20220509", Symbol::Bidding_inter_test_Symbol);
}

void RemoteConfigUtil::Bidding_Reward_Test() {
  GetKeyWithoutSetProperty("game_reward_test_20220509", Symbol::Bidding_reward_test_Symbol);
}

void RemoteConfigUtil::FetchPausePageTest() {
  GetKeyWithoutSetProperty("exp_pause", PlayerConfig::Run().PausePageGroupSymbol, "A");
}

void RemoteConfigUtil::GetKeyWithoutSetProperty(std::string_view key, Symbol symbol, int32_t defaultValue) {
  try {
    const int32_t value = ReadInt(key);
    engine::LogInfo("engine", "{}", value);
    PlayerConfig::Get(symbol).Set(value);
    engine::LogInfo("engine", "{} :{}", key, value);
  } catch (...) {
    PlayerConfig::Get(symbol).Set(defaultValue);
    engine::LogError("engine", "{}", What(std::current_exception()));
    engine::LogInfo("engine", "{} :Error :A", key);
  }
}

void RemoteConfigUtil::GetKeyWithoutSetProperty(std::string_view key, engine::Observable<std::string>& symbol,
                                                std::string_view defaultValue) {
  try {
    std::string value = ReadText(key);
    engine::LogInfo("engine", "{}", value);
    symbol.Set(value);
    engine::LogInfo("engine", "PausePage: {} :{}", key, value);
  } catch (...) {
    symbol.Set(std::string(defaultValue));
    engine::LogError("engine", "{}", What(std::current_exception()));
    engine::LogInfo("engine", "{} :Error : Use defaultValue = {}", key, defaultValue);
  }
}

}  // namespace services
