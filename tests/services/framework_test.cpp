// The container's registration order and lookups, the module and service bases, and the framework's loggers.
#include <gmock/gmock.h>

#include "engine/core/run_local.h"
#include "services/framework/container.h"
#include "services_fixture.h"

namespace services {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Modules, extensions and the launcher append here in call order, and the container tests compare
// the whole list. An extra push in a constructor or OnInit therefore changes their expectations.
std::vector<std::string>& Calls() {
  static engine::RunLocal<std::vector<std::string>> calls;
  return *calls;
}

// kAssetName is the name the tests pass to Setting() and NoSetting(), so the two must stay spelled
// alike.
struct AlphaSetting final : ModuleSetting {
  static constexpr std::string_view kAssetName = "AlphaSetting";
};
struct BetaSetting final : ModuleSetting {
  static constexpr std::string_view kAssetName = "BetaSetting";
};
struct GammaSetting final : ExtensionSetting {
  static constexpr std::string_view kAssetName = "GammaSetting";
};

// The virtual base lets IAlpha share one status with another base that also inherits it virtually.
// The first container test depends on this: it reads through IAlpha the status that TestModule
// set.
class IAlpha : public IAPI, public virtual IStatus<ModuleStatus> {};
class IAlphaInternal {};  // carries no API mark: never registered
class IBeta : public IAPI {};

template <class S>
class TestModule : public ModuleBase {
 public:
  // The constructor loads its own asset through SerializeSetting and separately asks the container
  // whether that setting is registered. The second answer decides the "with setting" suffix.
  // Without an asset the module is still made and setting_ stays null.
  TestModule(std::string name) : name_(std::move(name)), setting_(SerializeSetting::LoadSetting<S>()) {
    // Settings are all registered before the first module is made.
    Calls().push_back("make " + name_ + (K::ResolveSetting<S>() ? " with setting" : ""));
  }
  ModuleSetting* GetModuleSetting() const override { return setting_; }
  ILogger& Logger() override { return logger_; }
  using ModuleBase::SetStatus;

 protected:
  // Resolving IBeta here records what the container knows at this moment. "init alpha sees beta"
  // can appear only if Beta was registered before Alpha's init ran, although Alpha comes first in
  // the table. The module has to report Initialized itself.
  void OnInit() override {
    Calls().push_back("init " + name_ + (K::Resolve<IBeta>() ? " sees beta" : ""));
    SetStatus(ModuleStatus::Initialized);
  }

 private:
  std::string name_;
  S* setting_;
  TaggedLogger logger_{"K_TEST", -1};
};

// Deriving from IAlphaInternal as well gives the tests a base that the container must leave
// unregistered.
struct Alpha final : TestModule<AlphaSetting>, IAlpha, IAlphaInternal {
  Alpha() : TestModule("alpha") {}
};
struct Beta final : TestModule<BetaSetting>, IBeta {
  Beta() : TestModule("beta") {}
};

struct Gamma final : IExtension {
  // The push sits in the constructor, so "make gamma" is logged even for a disabled extension;
  // "init gamma" tells whether it was really started.
  Gamma() : setting(SerializeSetting::LoadSetting<GammaSetting>()) { Calls().push_back("make gamma"); }
  ExtensionSetting* GetExtensionSetting() const override { return setting; }
  void Init() override { Calls().push_back("init gamma"); }
  GammaSetting* setting;
};

class ContainerTest : public testing::ServicesTest {
 protected:
  // Alpha is listed before Beta, which is the order the expected call lists show. Settings are
  // supplied by each test, so the same table serves present, disabled and absent assets.
  void Table() {
    K::Types().Setting<AlphaSetting>().Setting<BetaSetting>().Setting<GammaSetting>();
    K::Types().Module<Alpha, IAlpha>().Module<Beta, IBeta>().Extension<Gamma>();
    K::Types().Launcher<ContainerTest>({[] { Calls().push_back("launch"); }});
  }
};

TEST_F(ContainerTest, FirstResolveRegistersEverythingInItsFixedOrder) {
  Setting("AlphaSetting", "{}");
  Setting("BetaSetting", "{}");
  Setting("GammaSetting", "{}");
  Table();
  // No explicit install comes before this lookup, so the lookup itself has to trigger the whole
  // registration, launcher included.
  IAlpha* alpha = K::Resolve<IAlpha>();
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->CurrentStatus(), ModuleStatus::Initialized);
  // A resolve inside an Init sees what is registered so far and starts nothing again.
  EXPECT_THAT(Calls(), ElementsAre("make alpha with setting", "make beta with setting", "init alpha sees beta",
                                   "init beta sees beta", "make gamma", "init gamma", "launch"));
  EXPECT_NE(K::Resolve<Gamma>(), nullptr);
  EXPECT_NE(K::ResolveSetting<GammaSetting>(), nullptr);
  // Seven calls are expected both before and after: two modules made, two initialised, the
  // extension made and initialised, then the launch.
  InstallUtil::Install();  // registration runs once a run
  EXPECT_EQ(Calls().size(), 7u);
}

TEST_F(ContainerTest, MissingAndDisabledSettingsDecideWhatIsRegistered) {
  NoSetting("AlphaSetting");
  Setting("BetaSetting", R"({"Enable": false})");
  Setting("GammaSetting", R"({"Enable": false})");
  Table();
  InstallUtil::Install();
  // No setting: not resolvable, yet initialised. Disabled module: resolvable and initialised. Disabled extension:
  // neither made into an entry nor initialised.
  EXPECT_EQ(K::Resolve<IAlpha>(), nullptr);
  // The expected text holds the full type name, namespace included. Renaming or moving IAlpha or
  // AlphaSetting changes these log lines.
  EXPECT_TRUE(Logged("没有找到services::(anonymous namespace)::IAlpha"));
  EXPECT_TRUE(Logged("RegisterSetting : Not Found : services::(anonymous namespace)::AlphaSetting"));
  EXPECT_NE(K::Resolve<IBeta>(), nullptr);
  // Compared with the fully enabled run, alpha loses its "with setting" suffix and "init gamma" is
  // gone, leaving six calls. Beta's entries are the same although it is disabled, so Enable does
  // not stop the container from initialising a module.
  EXPECT_THAT(Calls(), ElementsAre("make alpha", "make beta with setting", "init alpha sees beta",
                                   "init beta sees beta", "make gamma", "launch"));
  EXPECT_EQ(K::Resolve<Gamma>(), nullptr);
  EXPECT_EQ(K::Resolve<IAlphaInternal>(), nullptr);
}

TEST_F(ContainerTest, RegisteringATypeTwiceIsAnErrorAndANullEntryWarns) {
  Table();
  InstallUtil::Install();
  // A null entry still occupies the type's slot: the next registration throws, while Resolve goes
  // on returning null.
  K::Container().RegisterInstance<IAlphaInternal>(nullptr);
  EXPECT_THROW(K::Container().RegisterInstance<IAlphaInternal>(nullptr), std::invalid_argument);
  EXPECT_EQ(K::Resolve<IAlphaInternal>(), nullptr);
  EXPECT_TRUE(Logged("IAlphaInternal 为空"));
}

// The match is case-sensitive and looks at the end of the identifier. No dot is needed before the
// suffix, so "com.tanglet.gameinner" counts, while "inner" in the middle does not.
TEST(InnerDebugTest, OnlyAnIdentifierEndingInLowerCaseInner) {
  for (auto [identifier, inner] : std::vector<std::pair<std::string, bool>>{{"com.tanglet.game.inner", true},
                                                                            {"com.tanglet.gameinner", true},
                                                                            {"com.tanglet.game.Inner", false},
                                                                            {"com.inner.tanglet", false},
                                                                            {"com.tanglet.game", false}})
    EXPECT_EQ(K::IsInnerIdentifier(identifier), inner) << identifier;
}

// --- bases -------------------------------------------------------------------------------------------------------

class BasesTest : public testing::ServicesTest {
 protected:
  // Alpha loads its setting while being constructed, so the asset has to exist before a test body
  // makes one.
  BasesTest() { Setting("AlphaSetting", "{}"); }
};

TEST_F(BasesTest, InitTaskKeepsTheFirstOutcomeAndEqualStatusesAreSilent) {
  Alpha alpha;
  auto task = alpha.InitTask();
  // Uninitialized is no outcome, so the task stays pending. The failure that follows completes it,
  // and the later success changes the status but not the finished task's result.
  alpha.SetStatus(ModuleStatus::Uninitialized);
  EXPECT_FALSE(task.Done());
  alpha.SetStatus(ModuleStatus::InitializeFailed);
  alpha.SetStatus(ModuleStatus::Initialized);
  EXPECT_EQ(alpha.CurrentStatus(), ModuleStatus::Initialized);
  ASSERT_TRUE(task.Done());
  EXPECT_EQ(task.Result(), InitResult::Failure);
  // The line count is taken after the last real change, so a repeated Initialized must add nothing
  // to the log.
  const auto logged = lines.size();
  alpha.SetStatus(ModuleStatus::Initialized);
  EXPECT_EQ(lines.size(), logged);
}

// A service whose start result the test picks through outcome. It keeps a plain pointer to its
// setting and does not own it, so the setting has to outlive the service.
struct TestService final : ServiceBase<Alpha> {
  explicit TestService(ServiceSetting* s) : setting(s) {}
  ServiceSetting* GetServiceSetting() const override { return setting; }
  ILogger& Logger() override { return logger; }
  std::string_view Name() const override { return "TestService"; }
  void OnInit(Alpha&) override {
    // Counts the starts that really happened; an Init call that returns early does not reach this
    // line.
    ++starts;
    SetStatus(outcome);
  }
  ServiceSetting* setting;
  ServiceStatus outcome = ServiceStatus::InitializeFailed;
  int starts = 0;
  TaggedLogger logger{"K_TEST", -1};
};

TEST_F(BasesTest, ServiceStartsWhenEnabledAgainAfterFailureAndOnceAfterSuccess) {
  Alpha alpha;
  ServiceSetting disabled;
  disabled.Enable = false;
  TestService off(&disabled);
  // A disabled service stops before OnInit. Its status stays Uninitialized and the module does not
  // list it.
  off.Init(alpha);
  EXPECT_TRUE(Logged("info|[Debug]K_TEST : TestService Disabled"));
  EXPECT_EQ(off.CurrentStatus(), ServiceStatus::Uninitialized);
  EXPECT_THAT(alpha.GetServices(), IsEmpty());

  ServiceSetting enabled;
  TestService on(&enabled);
  // The first Init runs and fails, the second runs and succeeds, and the third finds the service
  // initialised and does nothing, so starts ends at 2. The module lists the service once despite
  // the two runs.
  on.Init(alpha);
  EXPECT_EQ(on.CurrentStatus(), ServiceStatus::InitializeFailed);
  on.outcome = ServiceStatus::Initialized;
  on.Init(alpha);
  on.Init(alpha);
  EXPECT_EQ(on.starts, 2);
  EXPECT_EQ(alpha.GetServices().size(), 1u);
}

TEST_F(BasesTest, SettingsDefaultsStandForWhatTheAssetLeavesOut) {
  // "loud" is not a number, so LogLevel falls back to the module default of -2, and the omitted
  // Enable stays true. A service setting has a different default, -1.
  Setting("BetaSetting", R"({"Debug": true, "LogLevel": "loud"})");
  const BetaSetting* beta = SerializeSetting::LoadSetting<BetaSetting>();
  ASSERT_NE(beta, nullptr);
  EXPECT_TRUE(beta->Debug);
  EXPECT_TRUE(beta->Enable);
  EXPECT_EQ(beta->LogLevel, -2);
  EXPECT_EQ(ServiceSetting().LogLevel, -1);
  EXPECT_EQ(SerializeSetting::LoadSetting<BetaSetting>(), beta);  // one object a run
  // An array is not a settings object, so loading gives null even though an earlier load of the
  // same setting succeeded.
  Setting("BetaSetting", "[1, 2]");
  EXPECT_EQ(SerializeSetting::LoadSetting<BetaSetting>(), nullptr);
}

// --- loggers -----------------------------------------------------------------------------------------------------

TEST_F(BasesTest, LoggerMaskPicksTheChannel) {
  struct Row {
    int32_t mask;
    LogLevel level;
    std::string expected;  // "" when nothing is written
  };
  // Debug is bit 1 and Info bit 2. Mask -2 clears the lowest bit and so drops Debug alone. In the
  // last row the level is 1 | 2 = 3, and 3 & 2 is non-zero, so the message passes; the combination
  // has no name and prints as [3]. Error wins over Warn when both are set, and neither channel
  // adds a level tag.
  const std::vector<Row> rows = {
      {-1, LogLevel::None, ""},
      {-2, LogLevel::Debug, ""},
      {-2, LogLevel::Info, "info|[Info]m"},
      {-2, LogLevel::Warn, "warning|m"},
      {-1, LogLevel::Warn | LogLevel::Error, "error|m"},
      {2, LogLevel::Debug | LogLevel::Info, "info|[3]m"},
  };
  for (const auto& row : rows) {
    // All rows write to the same captured lines, so clearing them keeps one row's output out of
    // the next comparison.
    lines.clear();
    Logger logger;
    logger.mask = row.mask;
    logger.Log("m", row.level);
    if (row.expected.empty())
      EXPECT_THAT(lines, IsEmpty()) << row.mask << " " << int(row.level);
    else
      EXPECT_THAT(lines, ElementsAre(row.expected)) << row.mask << " " << int(row.level);
  }
}

TEST_F(BasesTest, ServiceLoggersPadTheirTagAndApplyTheirPackagesRule) {
  TaggedLogger module("K_REMOTE_CONFIG", -1);
  // Both rules see level 3 against mask 2. EveryBit needs 3 & 2 to equal 3, gets 2 and drops the
  // message; AnyBit accepts any non-zero result. The lambda refers to module, which therefore has
  // to outlive these loggers.
  ServiceLogger strict("FIREBASE", 2, ServiceLogger::Rule::EveryBit, [&]() -> ILogger& { return module; });
  ServiceLogger lenient("FIREBASE", 2, ServiceLogger::Rule::AnyBit, [&]() -> ILogger& { return module; });
  ServiceLogger wide("A_VERY_LONG_TAG", -1, ServiceLogger::Rule::EveryBit, [&]() -> ILogger& { return module; });
  strict.Log("dropped", LogLevel::Debug | LogLevel::Info);
  lenient.Log("kept", LogLevel::Debug | LogLevel::Info);
  strict.Log("plain", LogLevel::Info);
  wide.Log("whole", LogLevel::Info);
  // The tag is padded to twelve characters, so FIREBASE gains four spaces before the separator.
  // The fifteen-character tag is longer than that and is kept whole, not cut.
  EXPECT_THAT(lines, ElementsAre("info|[3]K_REMOTE_CONFIG : FIREBASE     : kept",
                                 "info|[Info]K_REMOTE_CONFIG : FIREBASE     : plain",
                                 "info|[Info]K_REMOTE_CONFIG : A_VERY_LONG_TAG : whole"));
}

}  // namespace
}  // namespace services
