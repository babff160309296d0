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
#include "play/star_level.h"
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

// Rethrowing is the way to get a typed exception back out of the pointer. The error must not be
// null, since rethrowing a null pointer is undefined; the callers pass std::current_exception()
// from inside a catch block. Something thrown that is not a std::exception carries no message and
// becomes "unknown error".
std::string What(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

// A key that neither the fetch nor the built-in defaults hold: the usual state of a key without a default before a
// fetch has ever succeeded, so its reader falls back without an error.
struct NoValue : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Sorts failures by severity: NoValue is an expected state and goes out as information, anything
// else as an error. The readers call it inside their catch blocks, so a missing key does not fill
// the log with errors.
void LogFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const NoValue& e) {
    engine::LogInfo("engine", "{}", e.what());
  } catch (...) {
    engine::LogError("engine", "{}", What(error));
  }
}

// The module's empty value, which it gives for a key it holds nothing for: no text at all.
void NeedValue(const remote_config::IConfigValue& value, std::string_view key) {
  // Both conditions are needed. An empty text that was fetched or came from a default is a real
  // value and passes; only source None together with no text counts as missing.
  if (value.Source() == remote_config::ValueSource::None && value.StringValue().empty())
    throw NoValue("the value of " + std::string(key) + " holds no text");
}

}  // namespace

RemoteConfigUtil::RemoteConfigUtil() : coreEvents_(std::make_unique<CoreEvents>()) {}
// Defined here, where core_events.h is included, because the header only forward-declares
// CoreEvents and unique_ptr needs the complete type to delete it.
RemoteConfigUtil::~RemoteConfigUtil() = default;

bool RemoteConfigUtil::FetchEnd() { return State().fetchEnd; }

void RemoteConfigUtil::Start() {
  engine::LogInfo("engine", "RemoteConfigUtil Start");
  // The pointer is null until this line has run. Fetch then reports a failure and the two Read
  // methods throw, so nothing dereferences it early.
  RemoteConfig = framework::K::Resolve<remote_config::IRemoteConfig>();
  // Filled in before the tracker starts, and only if it is still empty, so a condition set
  // beforehand through Tracker() is kept.
  if (!coreEvents_->ConfiguredCondition) coreEvents_->ConfiguredCondition = LoadBuiltInCoreEventCondition();
  coreEvents_->Start();
}

void RemoteConfigUtil::Destroy() { coreEvents_->Destroy(); }

// The readers run whether the fetch succeeded, failed, threw or had no module to ask, because a
// key may still have a built-in default and each reader has its own fallback. After the one
// co_await the rest runs without suspending, from setting the flag to saving the tracker.
engine::Task<> RemoteConfigUtil::Fetch() {
  auto& app = engine::Application::Current();
  const double begin = app.Time().realtime;
  auto result = remote_config::FetchResult::Failure;
  if (RemoteConfig) {
    try {
      result = co_await RemoteConfig->GetFetchResultAsync(RemoteSource::Firebase);
    } catch (...) {
      // The result keeps its initial Failure here, so an exception such as SourceNotEnabled counts
      // as a failed fetch and does not stop the readers.
      engine::LogError("engine", "{}", What(std::current_exception()));
    }
  }
  // The subtraction is done in double and only the small difference is narrowed to float;
  // narrowing the two clock readings first would lose the milliseconds in a long run.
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
  // Throws NoValue for a key nobody holds, so an empty string returned from here means that the
  // key exists and its text is empty.
  NeedValue(*value, key);
  return value->StringValue();
}

// Reads the 64-bit number and narrows it only after a range check. "2" gives 2, "3000000000"
// throws overflow_error, and "A" throws the FormatError of LongValue.
int32_t RemoteConfigUtil::ReadInt(std::string_view key) {
  if (!RemoteConfig) throw std::runtime_error("no remote configuration module");
  auto value = RemoteConfig->GetValue(key, RemoteSource::Firebase);
  if (!value) throw std::runtime_error("no value for " + std::string(key));
  // Must come before LongValue, which would throw FormatError on the empty text of a missing key
  // and so turn an expected case into a logged error.
  NeedValue(*value, key);
  const int64_t number = value->LongValue();
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    throw std::overflow_error("Value was either too large or too small for an Int32.");
  return int32_t(number);
}

// --- the seven readers -------------------------------------------------------------------------------------------

void RemoteConfigUtil::FetchABTest() {
  try {
    const int32_t value = ReadInt("challenge_ab_test");
    // Reached only when ReadInt has returned, so the event, the flag and the number all stand for
    // a successful read. On failure neither the flag nor the number is touched and earlier values
    // stay.
    AnalysisUtil::Instance().SendEvent("fetch_ab_test_success");
    PlayerConfig::Set(data::Flag::FetchABTestSucceed, true);
    PlayerConfig::Set(data::Number::ChallengeABTest, value);
  } catch (...) {
    LogFailure(std::current_exception());
  }
}

void RemoteConfigUtil::FetchCoreEvent() {
  try {
    const std::string text = ReadText("core_events");
    engine::LogInfo("engine", "RunTimeCoreEventCondition :  {0}", coreEvents_->CoreEventConditionStorage == nullptr);
    auto& rules = coreEvents_->RunTimeCoreEventCondition();
    // Fields the text holds replace the rules', absent ones keep theirs; a text that is no JSON keeps the rules.
    auto parsed = engine::ParseJson(text);
    if (parsed.IsError()) throw std::runtime_error(parsed.Error());
    if (parsed.IsOk()) {
      // The text is applied to a copy. If FromValue fails halfway, the live rules have not been
      // changed in part.
      CoreEventCondition updated = rules;
      engine::ReadContext context;
      if (!engine::FromValue(*parsed, updated, context)) throw std::runtime_error(context.error);
      rules = std::move(updated);
      // Runs on the live rules after the move, so that what it rebuilds matches the fields just
      // taken over.
      rules.RebuildEventSet();
    }
  } catch (...) {
    // This reader does not go through LogFailure, so a missing key is logged as a warning here
    // too.
    engine::LogWarning("engine", "FetchCoreEvent 时出现异常/n {0}", What(std::current_exception()));
  }
}

void RemoteConfigUtil::FetchCS_V2Test() {
  try {
    // The number read goes to the log only; it has no influence on the group set below.
    const int32_t value = ReadInt("game_interstitial_CStest_V2");
    engine::LogInfo("engine", "AdAbTestSymbol_V2:{}", value);
  } catch (...) {
    LogFailure(std::current_exception());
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
    LogFailure(std::current_exception());
    // Group 0 is the fallback, and it overwrites a group stored by an earlier successful read.
    PlayerConfig::Get(Symbol::LevelDifficultyTestSymbol).Set(0);
    engine::LogInfo("engine", "exp_difficulty Group:{}", 0);
  }
}

void RemoteConfigUtil::Bidding_Inter_Test() {
  // Passing a Symbol selects the integer overload, whose default of 0 applies when the key cannot
  // be read.
  GetKeyWithoutSetProperty("game_inter_test_20220509", Symbol::Bidding_inter_test_Symbol);
}

void RemoteConfigUtil::Bidding_Reward_Test() {
  GetKeyWithoutSetProperty("game_reward_test_20220509", Symbol::Bidding_reward_test_Symbol);
}

void RemoteConfigUtil::FetchPausePageTest() {
  // Passing an observable string selects the text overload: the group is stored as the text
  // itself, and "A" stands in when there is no value.
  GetKeyWithoutSetProperty("exp_pause", PlayerConfig::Run().PausePageGroupSymbol, "A");
}

// --- the readers that the fetch does not run ---------------------------------------------------------------------

void RemoteConfigUtil::FetchChallengeTest() {
  try {
    const int32_t value = ReadInt("exp_challenge");
    AnalysisUtil::Instance().SetUserProperty("exp_1", std::to_string(value));
    PlayerConfig::Set(data::Flag::NewFetchABTestSucceed, true);
    PlayerConfig::Set(data::Number::NewChallengeABTest, value);
  } catch (...) {
    LogFailure(std::current_exception());
    // Only the number falls back to 0. The success flag and the user property keep what they held
    // before.
    PlayerConfig::Set(data::Number::NewChallengeABTest, 0);
  }
}

void RemoteConfigUtil::FetchADABTest() {
  GetKeyWithoutSetProperty("game_interstitial_cs_test", Symbol::AdABTestSymbol);
}

void RemoteConfigUtil::FetchADRewardABTest() {
  GetKeyWithoutSetProperty("game_reward_cs_test", Symbol::AdRewardABTestSymbol);
}

void RemoteConfigUtil::FetchADRewardABTest_V2() {
  try {
    const int32_t value = ReadInt("game_reward_CStest_V2");
    engine::LogInfo("engine", "AdAbRewardTestSymbol_V2:{}", value);
  } catch (...) {
    LogFailure(std::current_exception());
  }
  // Group 2 whatever the key holds: the test has ended.
  PlayerConfig::Get(Symbol::AdRewardABTestSymbol_V2).Set(2);
  // Sent on both paths, so the property agrees with the fixed group in the symbol.
  AnalysisUtil::Instance().SetUserProperty("exp_4", "2");
}

void RemoteConfigUtil::PauseADABTest() {
  // ReadInt throws before the assignment happens, so a failure leaves 0 here and one Set below
  // serves both outcomes.
  int32_t value = 0;
  try {
    value = ReadInt("exp_interad");
  } catch (...) {
    LogFailure(std::current_exception());
  }
  PlayerConfig::Get(Symbol::AdPauseABTestSymbol).Set(value);
  engine::LogInfo("engine", "PauseGroup:{}", value);
}

void RemoteConfigUtil::StarLevelTest() {
  try {
    const std::string text = ReadText("gameConfig_levelStarRating");
    // Only a key that exists with an empty text gets here, since ReadText throws for a missing
    // one. The tables then come from the file, without a failure being logged.
    if (text.empty()) {
      play::StarLevelJson::ReadJsonFromFile();
      return;
    }
    // Parsed into a local first, so a text without tables cannot replace the current ones. The
    // throw then leads to the catch block, which reads the file.
    auto tables = play::StarLevelJson::FromJsonText(text);
    if (!tables) throw std::runtime_error("gameConfig_levelStarRating holds no star-rating tables");
    play::StarLevelJson::Data() = std::move(tables);
    // Written only after the text has parsed and its tables are in use, so an unusable text never
    // overwrites the file.
    play::StarLevelJson::WriteJsonStr(text, "JsonStarLevel.json");
  } catch (...) {
    LogFailure(std::current_exception());
    play::StarLevelJson::ReadJsonFromFile();
    engine::LogInfo("engine", "gameConfig_levelStarRating Group:{}", 0);
  }
}

void RemoteConfigUtil::Mintegral_Inter_Test() {
  GetKeyWithoutSetProperty("game_inter_mintegral_test_20220426", Symbol::Mintegral_inter_test_Symbol);
}

void RemoteConfigUtil::Mintegral_Reward_Test() {
  GetKeyWithoutSetProperty("game_reward_mintegral_test_20220426", Symbol::Mintegral_reward_test_Symbol);
}

// Keeps the symbol and the analytics property in step: both take the value, or both fall back to
// 0.
void RemoteConfigUtil::GetKeyAndSetProperty(std::string_view key, std::string_view property, Symbol symbol) {
  try {
    const int32_t value = ReadInt(key);
    PlayerConfig::Get(symbol).Set(value);
    AnalysisUtil::Instance().SetUserProperty(property, std::to_string(value));
    engine::LogInfo("engine", "The Value From Remote {0}: {1}", key, value);
  } catch (...) {
    LogFailure(std::current_exception());
    PlayerConfig::Get(symbol).Set(0);
    AnalysisUtil::Instance().SetUserProperty(property, "0");
  }
}

void RemoteConfigUtil::LocalRamdomTest(Symbol symbol) {
  const int32_t draw = engine::Application::Current().Rng().Range(0, 100);
  // The tests run from the top down, so each bound is the lowest draw of its group: 71 gives group
  // 1, 70 and 11 give group 2, 10 gives -1.
  const int32_t group = draw >= 71 ? 1 : draw >= 11 ? 2 : -1;
  PlayerConfig::Set(data::Number::LocalTestSymbol, group);
  PlayerConfig::Get(symbol).Set(group);
}

// The symbol is set on both paths, so after the call it holds either the fetched number or
// defaultValue, not a leftover from an earlier run.
void RemoteConfigUtil::GetKeyWithoutSetProperty(std::string_view key, Symbol symbol, int32_t defaultValue) {
  try {
    const int32_t value = ReadInt(key);
    engine::LogInfo("engine", "{}", value);
    PlayerConfig::Get(symbol).Set(value);
    engine::LogInfo("engine", "{} :{}", key, value);
  } catch (...) {
    PlayerConfig::Get(symbol).Set(defaultValue);
    LogFailure(std::current_exception());
    engine::LogInfo("engine", "{} :Error :A", key);
  }
}

// The text counterpart of the integer overload. No number is parsed, so any text is accepted, even
// an empty one if the key exists; defaultValue applies only when ReadText throws.
void RemoteConfigUtil::GetKeyWithoutSetProperty(std::string_view key, engine::Observable<std::string>& symbol,
                                                std::string_view defaultValue) {
  try {
    std::string value = ReadText(key);
    engine::LogInfo("engine", "{}", value);
    symbol.Set(value);
    engine::LogInfo("engine", "PausePage: {} :{}", key, value);
  } catch (...) {
    symbol.Set(std::string(defaultValue));
    LogFailure(std::current_exception());
    engine::LogInfo("engine", "{} :Error : Use defaultValue = {}", key, defaultValue);
  }
}

}  // namespace services
