// The layer's runtime services: the switchable log and its trace line, the stored values, the event worker and
// the exception hook, the debug commands, and the frame-stepped waits.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/io/settings_store.h"
#include "mediation/debugger.h"
#include "mediation/event_thread.h"
#include "mediation/loaders.h"
#include "mediation/log.h"
#include "mediation/prefs.h"
#include "mediation_fixture.h"

namespace mediation::testing {
namespace {

using RuntimeTest = MediationTest;

// The same four writes run twice, before and after the switch, so only the switch can explain the
// difference.
TEST_F(RuntimeTest, TheLogIsSilentUntilSwitchedOnAndTriggerLinesNeedDebugMode) {
  auto write = [] {
    L::D("plain");
    FunctionLogUtil::LogLoader("tag", "loader");
    FunctionLogUtil::LogTriggerCallbackFromFocus(ADStyle::Reward, "revive");
    L::Do("In", "onAdRequest", nullptr);
  };
  write();
  EXPECT_TRUE(Lines("Mediation::d").empty());
  EXPECT_TRUE(Lines("Mediation::ads").empty());
  MediationDebugger::ForceShowLog();
  write();
  // The trigger line is missing from this list although the log is on: it also needs debug mode,
  // which is set only further down.
  EXPECT_EQ(Lines("Mediation::d"), (std::vector<std::string>{"plain", "AdLoader-tag =>  loader"}));
  EXPECT_EQ(Lines("Mediation::ads"), std::vector<std::string>{"In: ==> onAdRequest request param is null."});
  Facade().SetDebugMode(true);
  // Emptying the captured log lets the next comparison hold exactly one line.
  log_.clear();
  FunctionLogUtil::LogTriggerCallbackFromFocus(ADStyle::Reward, "revive");
  EXPECT_EQ(Lines("Mediation::d"),
            std::vector<std::string>{
                "Trigger Callback will be dispatched from focus compat => [adStyle:Reward,scene:revive"});
}

TEST_F(RuntimeTest, TheTraceLineNamesTheRequestAndTheUnit) {
  Facade().SetDebugMode(true);
  RequestParameter req(ADStyle::Reward, "s", "27276");
  // The unit id of the medium and the one given to AdParameter differ on purpose, so the line
  // shows which is which: SdkUnitId=unit comes from the medium, ReqSdkUnitId=req-unit from the
  // parameter. Index 1 appears as Step=1 and the ecpm as Value=2.5.
  PlatformMedium medium{.platform_id = 50027, .placement_app_id = "app", .placement_id = "unit"};
  medium.extra_data.ecpm = 2.5f;
  medium.Index = 1;
  AdParameter unit(nullptr, "req-unit", medium);
  L::Do("In", "onAdLoaded", &req, &unit);
  // Once the controller is filled in, the line gains LoadMethod=1030. This second call passes no
  // unit, so step, platform and unit ids are left out and the value falls to 0.
  req.Controller.concurrent = 1030;
  req.Controller.app_placement_id = "27276";
  SimpleErrorClient error(MediationError::ByTimeout);
  L::Do("Out", "onAdFailedToLoad", &req, nullptr, 0, nullptr, &error);
  const auto lines = Lines("Mediation::ads");
  // The size is asserted first because the checks below index both lines.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "In: ==> onAdLoaded # { Id=" + req.RequestKey +
                ", PlacementId=27276, Format=Reward, Step=1, Platform=Applovin, SdkAppId=app, SdkUnitId=unit, "
                "ReqSdkUnitId=req-unit, Value=2.5. }");
  EXPECT_EQ(lines[1], "Out: ==> onAdFailedToLoad # { Id=" + req.RequestKey +
                          ", PlacementId=27276, Format=Reward, LoadMethod=1030, Value=0, Error=[40001:<ByTimeout>]. }");
}

TEST_F(RuntimeTest, StoredValuesHaveTheirDefaultsAndTheMonitorModeBelongsToTestBuilds) {
  EXPECT_TRUE(AdPrefs::IsFirstOpen());
  EXPECT_EQ(AdPrefs::GetFirstOpenTime(), -1);
  EXPECT_EQ(AdPrefs::GetCsLevel("abc"), -1);
  AdPrefs::UpdateCsLevel("abc", 4);
  EXPECT_EQ(std::get<int32_t>(prefs_->at("cs_level_abc")), 4);
  // Outside test mode the setter stores nothing. The key is then written directly, and the getter
  // must still answer None, so reading and writing are both guarded.
  AdPrefs::SetAdMonitorMode(AdMonitorMode::SimulatedAd);
  EXPECT_FALSE(engine::SettingsStore::Instance().HasKey("lib_m_debugger_ad_monitor"));
  engine::SettingsStore::Instance().SetInt("lib_m_debugger_ad_monitor", 1);
  EXPECT_EQ(AdPrefs::GetAdMonitorMode(), AdMonitorMode::None);

  RelaunchInTestMode();
  AdPrefs::SetAdMonitorMode(AdMonitorMode::NormalAd);
  EXPECT_EQ(AdPrefs::GetAdMonitorMode(), AdMonitorMode::NormalAd);
  // The number does not fit in 32 bits, so a store that narrowed it would fail this check.
  MediationStoredSettings::SetLong("long", 1234567890123);
  EXPECT_EQ(MediationStoredSettings::GetLong("long", 0), 1234567890123);
  EXPECT_EQ(MediationStoredSettings::GetLong("absent", -7), -7);
  // A long is read back from stored text, and the whole text has to be a number: "12x" is refused
  // with an exception instead of being read as 12.
  MediationStoredSettings::SetString("long", "12x");
  EXPECT_THROW(MediationStoredSettings::GetLong("long", 0), std::invalid_argument);
  // A stored 2 reads as false even though the default given is true. Being non-zero is not enough,
  // and the default serves only when the key is absent.
  MediationStoredSettings::SetInt("flag", 2);
  EXPECT_FALSE(MediationStoredSettings::GetBool("flag", true));
}

TEST_F(RuntimeTest, TheEventWorkerRunsActionsInTheirOrderOnItsOwnNamedThread) {
  std::mutex lock;
  std::vector<int> order;
  std::vector<std::string> names;
  // The worker thread calls this while the main thread polls the same vectors, so both sides take
  // the lock.
  auto record = [&](int i) {
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    std::lock_guard guard(lock);
    order.push_back(i);
    names.emplace_back(name);
  };
  EventSendHandler::QueueTask([&] {
    record(0);
    // Queued while a batch runs: it runs in the next batch, without a further call.
    EventSendHandler::Thread().QueueTask([&] { record(100); });
  });
  std::thread a([&] {
    // The loop variable is captured by value because the action may run after the loop has moved
    // on or ended. The two threads race, so only the order within each thread can be checked.
    for (int i = 1; i <= 5; ++i) EventSendHandler::QueueTask([&, i] { record(i); });
  });
  std::thread b([&] {
    for (int i = 11; i <= 15; ++i) EventSendHandler::QueueTask([&, i] { record(i); });
  });
  // Both threads must have finished queueing before the actions below are added; otherwise 200
  // could be queued ahead of 5 or 15.
  a.join();
  b.join();
  EventSendHandler::QueueTask([] { throw std::runtime_error("a failing action"); });
  // A plain function, bound to no object, runs like any other action.
  static std::atomic<int> plainRuns{0};
  // The counter is static because a lambda that converts to a plain function pointer cannot
  // capture anything. It therefore outlives the test and is reset in case the test is repeated in
  // one process.
  plainRuns = 0;
  // The unary plus turns the lambda into a function pointer, which is the case under test.
  EventSendHandler::QueueTask(+[] { ++plainRuns; });
  EventSendHandler::QueueTask([&] { record(200); });
  ASSERT_TRUE(RunUntil([&] {
    std::lock_guard guard(lock);
    // Thirteen entries are expected: 0, 100, 1 to 5, 11 to 15, and 200. The throwing action and
    // the plain function record nothing here.
    return order.size() == 13;
  }));
  EXPECT_EQ(plainRuns.load(), 1);
  std::lock_guard guard(lock);
  // A value that was never recorded gets the end position, so a missing entry would compare as the
  // latest one.
  auto position = [&](int v) { return std::find(order.begin(), order.end(), v) - order.begin(); };
  for (int i = 1; i < 5; ++i) EXPECT_LT(position(i), position(i + 1));
  for (int i = 11; i < 15; ++i) EXPECT_LT(position(i), position(i + 1));
  // The failing action stopped nothing: what was queued after it still ran, after everything queued before it
  // (100 may come last: it is queued from inside a batch that, on a slow machine, may already hold 200).
  EXPECT_GT(position(200), position(5));
  EXPECT_GT(position(200), position(15));
  for (const auto& name : names) EXPECT_EQ(name, "EventSendThread");
  // Ids start at zero and rise by one. The check relies on no id having been taken earlier in this
  // test.
  EXPECT_EQ(EventSendHandler::IdGenerator::IncreaseAndGetId(), 0);
  EXPECT_EQ(EventSendHandler::IdGenerator::IncreaseAndGetId(), 1);
}

TEST_F(RuntimeTest, TheExceptionHookDropsOnlyConsecutiveRepeats) {
  std::vector<std::string> seen;
  ExceptionHandler::ExceptionEvent().Add([&](ExceptionType type, std::string condition, std::string) {
    // The type is put in front as a digit, 0 for observed and 1 for unobserved, so one string
    // checks both the kind and the condition.
    seen.push_back(std::to_string(static_cast<int>(type)) + condition);
  });
  ExceptionHandler::DispatchException(ExceptionType::Observed, "A", "s");
  ExceptionHandler::DispatchException(ExceptionType::Observed, "A", "s");
  ExceptionHandler::DispatchException(ExceptionType::Observed, "B", "s");
  // "A" was already seen, but "B" came in between, so it is passed on again. This one is raised on
  // another thread and gets a frame before the check.
  std::thread([] { ExceptionHandler::DispatchException(ExceptionType::Unobserved, "A", "s"); }).join();
  Frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"0A", "0B", "1A"}));

  // Installed, it hears what the engine reports: an escaped routine's failure is the unobserved kind.
  ExceptionHandler::Install();
  engine::Log(engine::LogLevel::Error, "engine", "exception in routine: gone");
  engine::Log(engine::LogLevel::Error, "engine", "exception in event handler: lost");
  // The source is "game", not "engine", so the hook ignores this line although its text also
  // begins with "exception in".
  engine::Log(engine::LogLevel::Error, "game", "exception in nothing");
  EXPECT_EQ(seen, (std::vector<std::string>{"0A", "0B", "1A", "1exception in routine: gone",
                                            "0exception in event handler: lost"}));
}

TEST_F(RuntimeTest, DebugCommandsAreHlCmdAddresses) {
  using Bridge = BaseCommandBridge;
  // A wrong scheme, a wrong host and plain text all give no value, while the empty command gives
  // back an empty string. None of them may run the command, which is why the log is still off
  // afterwards.
  EXPECT_EQ(Bridge::OnExecuteCmdFromAndroid("https://cmd/show_log"), std::nullopt);
  EXPECT_EQ(Bridge::OnExecuteCmdFromAndroid("hl://other/show_log"), std::nullopt);
  EXPECT_EQ(Bridge::OnExecuteCmdFromAndroid("not a command"), std::nullopt);
  EXPECT_EQ(Bridge::OnExecuteCmdFromAndroid(""), "");
  EXPECT_FALSE(L::ShowLog());
  EXPECT_EQ(Bridge::OnExecuteCmdFromAndroid("hl://cmd/show_log"), std::nullopt);
  EXPECT_TRUE(L::ShowLog());

  auto report = Bridge::OnExecuteCmdFromAndroid("hl://cmd/read_mediation_config");
  // The report is optional and is dereferenced next, so its presence is asserted first. Its log_on
  // is true only because show_log ran above.
  ASSERT_TRUE(report);
  auto info = nlohmann::json::parse(*report);
  EXPECT_EQ(info["version_code"], 2149);
  EXPECT_EQ(info["version_name"], "HL_6.6.0-beta.3");
  EXPECT_EQ(info["log_on"], true);
  EXPECT_EQ(info["ad_config"]["default_"]["data"]["app_id"], "27270");
  EXPECT_TRUE(info["ad_config"]["cached"].is_null());

  using Control = MediationDebugger::PlacementRequestStateControl;
  // A placement that was never given a state counts as resumed. In the commands below, state 0
  // pauses and state 2 resumes once.
  EXPECT_TRUE(Control::IsResumeState("never-named"));
  Bridge::OnExecuteCmdFromAndroid("hl://cmd/change_placement_request_state?placement_id=27276&state=0");
  EXPECT_TRUE(Control::IsPauseState("27276"));
  Bridge::OnExecuteCmdFromAndroid("hl://cmd/change_placement_request_state?placement_id=27276&state=2");
  EXPECT_TRUE(Control::IsResumeOnceState("27276"));
  // The value 9 names no state, so the command changes nothing and the previous state remains.
  Bridge::OnExecuteCmdFromAndroid("hl://cmd/change_placement_request_state?placement_id=27276&state=9");
  EXPECT_TRUE(Control::IsResumeOnceState("27276"));
}

TEST_F(RuntimeTest, TheMonitorModeCommandChecksItsTypeAndTakesEffectAtTheNextStart) {
  RelaunchInTestMode();
  const std::string bad = "hl://cmd/change_ad_monitor_mode?type=3";
  EXPECT_EQ(BaseCommandBridge::OnExecuteCmdFromAndroid(bad), std::nullopt);  // the failure is kept from the caller
  MediationDebugger::ForceShowLog();
  // The same bad command runs again because its complaint can be captured only with the log on.
  // The stored mode stays None both times.
  BaseCommandBridge::OnExecuteCmdFromAndroid(bad);
  EXPECT_TRUE(Logged("Please check " + bad + " for type."));
  EXPECT_EQ(AdPrefs::GetAdMonitorMode(), AdMonitorMode::None);
  EXPECT_FALSE(AdMonitorHelper::IsMonitorAdOn());  // read once for this run
  // The valid command changes the stored mode at once, but this run goes on with the mode it has
  // already read. Only the relaunch below makes the simulated ads take effect.
  BaseCommandBridge::OnExecuteCmdFromAndroid("hl://cmd/change_ad_monitor_mode?type=1");
  EXPECT_EQ(AdPrefs::GetAdMonitorMode(), AdMonitorMode::SimulatedAd);
  EXPECT_FALSE(AdMonitorHelper::UseSimulatedAd());
  RelaunchInTestMode();
  EXPECT_TRUE(AdMonitorHelper::UseSimulatedAd());
}

TEST_F(RuntimeTest, APausedPlacementLetsExactlyOneLoadThroughPerResumeOnce) {
  RelaunchInTestMode();
  auto network = std::make_shared<FakeNetwork>();
  // The unit never fills, so a finished load leaves no ad behind and the next Load has a reason to
  // request again.
  network->answers["u"] = {.fill = false};
  InitializeWith(AllNetworks(), network);
  Facade().MediationApi().TestMediationControllerProvider = [](const std::string& placement) {
    MediationController c;
    c.app_placement_id = placement;
    c.concurrent = Number(ConcurrentMode::Parallel);
    c.ad = {PlatformMedium{.platform_id = 50002, .placement_id = "u"}};
    return c;
  };
  using Control = MediationDebugger::PlacementRequestStateControl;
  Control::ChangeToPauseState("27276");
  RewardLoader loader("27276", false);
  loader.Load("home");
  RunFor(1);
  EXPECT_TRUE(network->started.empty());
  // No second Load is made here: the call that was held back by the pause is the one let through.
  // Afterwards the placement is paused again without a further command.
  BaseCommandBridge::OnExecuteCmdFromAndroid("hl://cmd/change_placement_request_state?placement_id=27276&state=2");
  // Waiting for the loader to become idle as well keeps the next Load from falling into the first
  // one.
  ASSERT_TRUE(RunUntil([&] { return network->started.size() == 1 && !loader.IsAdRequesting(); }));
  EXPECT_TRUE(Control::IsPauseState("27276"));
  loader.Load("home");
  RunFor(1);
  EXPECT_EQ(network->started.size(), 1u);
  // A full resume releases the load that has been waiting, again without a new call to Load.
  Control::ChangeToResumeState("27276", true);
  ASSERT_TRUE(RunUntil([&] { return network->started.size() == 2; }));
}

TEST_F(RuntimeTest, WaitsCountFromTheirFirstTest) {
  CancellationWaitForSeconds wait(1);
  RunFor(2);  // made, but not yet waited on
  // This first test starts the clock. The wait still holds after 0.9 s and is over after 1.1 s;
  // counted from its construction, it would have ended during the two seconds above.
  EXPECT_TRUE(wait.KeepWaiting());
  RunFor(0.9f);
  EXPECT_TRUE(wait.KeepWaiting());
  RunFor(0.2f);
  EXPECT_FALSE(wait.KeepWaiting());
  CancellationWaitForSeconds cancelled(10);
  cancelled.Cancel();
  // Cancelling ends the wait even though its clock was never started.
  EXPECT_FALSE(cancelled.KeepWaiting());

  int checks = 0;
  WaitUntilWithInterval now([] { return true; }, 2,
                            [&](bool result) {
                              ++checks;
                              EXPECT_TRUE(result);
                            });
  EXPECT_FALSE(now.KeepWaiting());
  // The wait has already ended, so asking again must not run the callback a second time.
  EXPECT_FALSE(now.KeepWaiting());
  EXPECT_EQ(checks, 1);
  bool ready = false;
  int tests = 0;
  WaitUntilWithInterval later([&] { return ready; }, 2, [&](bool) { ++tests; });
  // These 300 frames last 5 s. The condition stays false and KeepWaiting is called on each frame,
  // yet the condition is tested only when the interval has passed.
  for (int i = 0; i < 60 * 5; ++i) {
    later.KeepWaiting();
    Frames(1);
  }
  EXPECT_EQ(tests, 3);  // at 0, 2 and 4 seconds
}

}  // namespace
}  // namespace mediation::testing
