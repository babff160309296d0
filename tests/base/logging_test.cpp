// The logger library's tags, formatting and printed-line event, the second facade, and the log capture's line
// texts, filters, files and writer.
#include <fstream>

#include "base/base_fixture.h"
#include "base/dispatch/main_thread_context.h"
#include "base/errors.h"
#include "base/logging/log_watcher.h"
#include "base/logging/logger.h"
#include "device/java_bridge.h"
#include "engine/scene/assets.h"
#include "engine/ui/immediate_gui.h"

namespace base::logging {
namespace {

using ::testing::ElementsAre;
using ::testing::ThrowsMessage;

// One line as the logger's event delivers it. The defaulted equality compares all three fields, so
// ElementsAre can check whole lines together with their order.
struct Line {
  int32_t priority;
  std::string tag, message;
  bool operator==(const Line&) const = default;
};

class LoggingTest : public testing::BaseTest {
 protected:
  void SetUp() override {
    // The handler runs on whichever thread prints, as the worker test below shows, so the push
    // takes the mutex. Tests read the vector without it, which holds only because they print on
    // their own thread or join the worker first.
    LogHandler::Instance()->Add([this](int32_t p, const std::string& t, const std::string& m) {
      std::lock_guard guard(lock);
      seen.push_back({p, t, m});
    });
  }
  std::mutex lock;
  std::vector<Line> seen;
};

TEST_F(LoggingTest, TagsAreFormattedAndEveryPrintedLineIsRaised) {
  LogCatAdapter2 mediation("Mediation", "::");
  // An empty tag, or one equal to the adapter's own, gives the base tag alone. Another tag is
  // joined on with the separator given to the constructor.
  EXPECT_EQ(mediation.FormatTag(""), "Mediation");
  EXPECT_EQ(mediation.FormatTag("Mediation"), "Mediation");
  EXPECT_EQ(mediation.FormatTag("Ads"), "Mediation::Ads");
  VirtualConsoleAdapter console("GunwaleLog");
  EXPECT_EQ(console.FormatTag("Ads"), "GunwaleLog-Ads");
  // With an empty base the dash goes too, so "Ads" stays "Ads" and does not become "-Ads".
  EXPECT_EQ(VirtualConsoleAdapter("").FormatTag("Ads"), "Ads");

  auto logger =
      Log::Builder([] { return AdapterList{std::make_shared<LogCatAdapter2>("Mediation", "::")}; }).BuildLogger();
  // Without further arguments the message is not treated as a format string, so braces in plain
  // text come through unchanged.
  logger->D("Ads", "raw {braces}");
  logger->I("", "loaded {0} of {1}", 2, 3);
  logger->E("Ads", "failed");
  // The numbers are Android's log priorities: 3 for debug, 4 for info, 6 for error. The empty tag
  // of the second line has become the bare base tag.
  EXPECT_THAT(seen, ElementsAre(Line{3, "Mediation::Ads", "raw {braces}"}, Line{4, "Mediation", "loaded 2 of 3"},
                                Line{6, "Mediation::Ads", "failed"}));
  EXPECT_TRUE(Logged("loaded 2 of 3"));
  // Two placeholders with one argument: the format error reaches the caller and is not swallowed
  // by the logger.
  EXPECT_THROW(logger->W("Ads", "{0} {1}", 1), fmt::format_error);
  // An adapter source that returns an empty list is refused when the logger is built, so a logger
  // without an output is never handed out.
  EXPECT_THAT([] { Log::Builder([] { return AdapterList{}; }).BuildLogger(); },
              ThrowsMessage<ArgumentError>("Please configure at least one LogAdapter instance"));
  EXPECT_THROW(Log::Builder({}).BuildLogger(), ArgumentError);
}

TEST_F(LoggingTest, LinesFromOtherThreadsReachTheEventAndTheLogLater) {
  auto logger =
      Log::Builder([] { return AdapterList{std::make_shared<LogCatAdapter2>("Mediation", "::")}; }).BuildLogger();
  // The join makes the worker finish before the vector is read. The event has then already been
  // raised on the worker, without a frame passing.
  std::thread([&] { logger->W("Net", "from a worker"); }).join();
  EXPECT_THAT(seen, ElementsAre(Line{5, "Mediation::Net", "from a worker"}));
  // The log lags behind the event here: a line from another thread reaches it when the main thread
  // runs its next frame. A line printed on the main thread is found there at once, as the test
  // above shows.
  EXPECT_FALSE(Logged("from a worker"));
  Frames(1);
  EXPECT_TRUE(Logged("from a worker"));
}

TEST_F(LoggingTest, TheConsoleAdapterFeedsTheConsoleCache) {
  std::vector<std::string> cached;
  // The cache callback gets priority, tag and message separately. Its fourth string plays no part
  // in this test and is left unnamed.
  VirtualLogCat::Instance()->SetLogCache(
      [&](int32_t p, const std::string& t, const std::string& m, const std::string&) {
        cached.push_back(fmt::format("{} {} {}", p, t, m));
      });
  // The default printer supplies the "GunwaleLog" base tag. One call feeds both the console cache
  // and the printed-line event, each exactly once.
  LoggerImpl(LoggerObjects::DefaultPrinter()).I("Ads", "hello");
  EXPECT_THAT(cached, ElementsAre("4 GunwaleLog-Ads hello"));
  EXPECT_THAT(seen, ElementsAre(Line{4, "GunwaleLog-Ads", "hello"}));
}

TEST_F(LoggingTest, TheSecondFacadeKeepsOneLoggerANameAndOneFactory) {
  auto log = LogManager::GetLogger("Net");
  // Loggers are kept by name, so asking again returns the same object and not an equal copy.
  EXPECT_EQ(log, LogManager::GetLogger("Net"));
  log->Warn("slow");
  // The time stamp comes from the test's fixed wall clock, which is why the whole line can be
  // compared as text.
  EXPECT_TRUE(Logged("2026-03-15 09:00:00.000 [WARN] Net - slow"));
  // The level is a lower bound: at WARN, info is off and error stays on. It takes effect on a
  // logger that was obtained before the change.
  LogManager::Default().SetLevel(Level::WARN);
  EXPECT_FALSE(log->IsInfoEnabled());
  EXPECT_TRUE(log->IsErrorEnabled());
  auto mine = std::make_shared<DefaultLogFactory>();
  // Registering the same factory object again is accepted. A different object is refused even when
  // it has the same type, so identity decides.
  LogManager::Registry(mine);
  LogManager::Registry(mine);
  EXPECT_THAT([] { LogManager::Registry(std::make_shared<DefaultLogFactory>()); },
              ThrowsMessage<InvalidOperation>("Don't register log factory many times"));
}

class CaptureTest : public testing::BaseTest {
 protected:
  void SetUp() override {
    // The identifier becomes the first part of the log file names, so it has to be set before
    // watching starts.
    dispatch::AppRuntime::SetApplicationIdentifier("com.gunwale.tanglet");
    auto& bridge = device::JavaBridge::Instance();
    // Stands in for the Java class. Its constructor keeps the proxy passed as argument 0, through
    // which a test can later play the Java side and report a change of the switch.
    bridge.Register("com.gunwale.player.GameState").Constructor([this](const device::JavaArgs& args) {
      listener = device::Arg<std::shared_ptr<device::JavaProxy>>(args, 0);
      auto object = std::make_shared<device::JavaObject>("com.gunwale.player.GameState");
      // Reads the flag at the time of the call, so a test can still change it up to Initialize.
      object->Define("IsTurnOn", [this](const device::JavaArgs&) { return device::JavaValue(switchOn); });
      return object;
    });
  }
  // Runs even if a test has already stopped the watcher, so a second stop must do no harm. It also
  // ends a writer that a failed assertion left running.
  void TearDown() override { LoggerWatcher::StopWatch(); }
  std::string MainFile() { return Read(DataDir() / "com.gunwale.tanglet_2.0.0.txt"); }
  bool switchOn = true;
  std::shared_ptr<device::JavaProxy> listener;
};

TEST_F(CaptureTest, MatchingLinesAreWrittenWithTheirTimeToTheirFiles) {
  // Single-digit and short parts are chosen on purpose: they show the zero padding in
  // 09:05:07.042.
  Wall().Set(std::chrono::sys_days{std::chrono::February / 3 / 2026} + std::chrono::hours(9) + std::chrono::minutes(5) +
             std::chrono::seconds(7) + std::chrono::milliseconds(42));
  // Top-level patterns choose lines for the main file. Each library watcher has patterns and a
  // file of its own, and "none" has no patterns, so nothing ever creates its file.
  std::string filter = R"({"patterns":["hello"],"libraryWatchers":[{"fileName":"ads","patterns":["Mediation"]},
                          {"fileName":"none","patterns":[]}]})";
  engine::Assets::Instance().RegisterData<std::string>("LoggerFilter",
                                                       [filter] { return std::make_unique<std::string>(filter); });
  LoggerWatcher::Initialize();
  ASSERT_TRUE(LoggerWatcher::Started());
  // Goes to two files: the message matches "hello" for the main one, and the tag contains
  // "Mediation" for the "ads" one.
  LoggerWatcher::OnLibraryLine(3, "Mediation::Ads", "hello");
  LoggerWatcher::OnLibraryLine(7, "tag", "hello");
  LoggerWatcher::OnLibraryLine(4, "Mediation", "not for the main file");
  LoggerWatcher::OnLibraryLine(9, "tag", "hello");  // no such priority
  // Contains no "hello" and still reaches the main file, so the patterns from the asset are not
  // the only way in. The same holds for the exception logged below.
  LoggerWatcher::OnEngineLine(static_cast<int>(engine::LogLevel::Error), "E/x: FATAL EXCEPTION", "");
  // The match is in the second text, the trace. The line is accepted because of it, but the file
  // receives the first text alone.
  LoggerWatcher::OnEngineLine(static_cast<int>(engine::LogLevel::Warning), "quiet", "hello from the trace");
  engine::LogError("game", "NullReference Exception: boom");
  LoggerWatcher::StopWatch();  // writes what was queued, then joins the writer

  const std::string t = "2026-02-03 09:05:07.042 ";
  // The byte order mark stands once, at the head of the file. Priority 7 has its own layout,
  // "Wtf/tag :hello", with the space before the colon.
  EXPECT_EQ(MainFile(), "\xEF\xBB\xBF" + t + "D/Mediation::Ads: hello\n" + t + "Wtf/tag :hello\n" + t +
                            "E/Gunwale: E/x: FATAL EXCEPTION\n" + t + "W/Gunwale: quiet\n" + t +
                            "E/Gunwale: NullReference Exception: boom\n");
  EXPECT_EQ(Read(DataDir() / "com.gunwale.tanglet_2.0.0_ads.txt"),
            "\xEF\xBB\xBF" + t + "D/Mediation::Ads: hello\n" + t + "I/Mediation: not for the main file\n");
  EXPECT_FALSE(Exists(DataDir() / "com.gunwale.tanglet_2.0.0_none.txt"));
  EXPECT_TRUE(Logged("Is Start watch = True"));
}

TEST_F(CaptureTest, TheJavaSwitchStartsAndStopsWatchingOnTheMainThread) {
  // With the switch off, Initialize still hands over the listener but starts no writer.
  switchOn = false;
  LoggerWatcher::Initialize();
  EXPECT_FALSE(LoggerWatcher::Started());
  ASSERT_TRUE(listener);
  // A call from a foreign thread changes nothing by itself. The new state is applied on the main
  // thread in the next frame, hence the check on either side of Frames.
  std::thread([&] { listener->Invoke("OnStateChanged", {device::JavaValue(true)}); }).join();
  EXPECT_FALSE(LoggerWatcher::Started());
  Frames(1);
  EXPECT_TRUE(LoggerWatcher::Started());
  EXPECT_TRUE(Logged("LogWatcherState changed! current: 启用"));
  LoggerWatcher::StartWatch();  // logs again, starts no second writer
  // The message already looks like a formatted line, yet it is written unchanged behind its own
  // "E/x: " prefix. Finding it one time in the file also shows that a single writer was running.
  LoggerWatcher::OnLibraryLine(6, "x", "E/Gunwale: Some Exception: once");
  listener->Invoke("OnStateChanged", {device::JavaValue(false)});
  Frames(1);
  EXPECT_FALSE(LoggerWatcher::Started());
  EXPECT_EQ(MainFile(),
            "\xEF\xBB\xBF"
            "2026-03-15 09:00:00.000 E/x: E/Gunwale: Some Exception: once\n");
}

TEST_F(CaptureTest, TheStatusWindowOfDebugPackages) {
  // Replaces the identifier from SetUp and must come before Initialize, which creates the status
  // window for this package.
  dispatch::AppRuntime::SetApplicationIdentifier("com.gunwale.sample");
  switchOn = false;
  LoggerWatcher::Initialize();
  auto* window = engine::Scenes::Instance().FindObjectOfType<LogStateScript>();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Logged("LogStateScript ---->Call awake!"));
  EXPECT_EQ(window->Title(), "当前日志监听状态:关闭");
  EXPECT_TRUE(window->ShowsRestartHint());
  // A design height of 320 at scale 2.25 takes 720 pixels. That leaves 1200 of the 1920, so the
  // window starts 600 down and is centred.
  const auto tall = LogStateScript::Place(1080, 1920);
  EXPECT_FLOAT_EQ(tall.scale, 2.25f);
  EXPECT_FLOAT_EQ(tall.offsetY, (1920 - 320 * 2.25f) / 2);
  auto* gui = window->GetNode().Get<engine::ImmediateGui>();
  ASSERT_NE(gui, nullptr);
  Frames(2);
  EXPECT_GT(gui->LastVertexCount(), 0u);  // the window is drawn
  window->PressClose();
  Frames(1);
  EXPECT_TRUE(Logged("LogStateScript ---->Call destroy!"));
}

}  // namespace
}  // namespace base::logging
