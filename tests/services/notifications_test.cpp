// The notifications module: its channel and permission, each notification raised once, the tapped notification
// and the launch source.
#include "device/notifications.h"

#include <gmock/gmock.h>

#include "game_fixture.h"
#include "services/framework/packages.h"
#include "services/notifications/notifications_module.h"

namespace services::notifications {
namespace {

using namespace services::framework;
using analysis::EventValue;
using services::testing::GameServicesTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A phone whose notification centre the test drives.
class FakeNotifications final : public device::LocalNotifications {
 public:
  void RegisterChannel(const device::NotificationChannel& channel) override { channels.push_back(channel); }
  // The tap is not consumed: every call returns the same notification. Reporting it once is
  // therefore up to the module under test.
  std::optional<device::LocalNotification> GetLastNotificationIntent() override { return tapped; }
  void SetReceivedHandler(std::function<void(const device::LocalNotification&)> handler) override {
    // The test calls the stored handler itself to play an arriving notification; it is empty until
    // the module has installed one.
    received = std::move(handler);
  }
  // Permission is refused here even after a request, so whether one is made depends on the
  // settings alone.
  bool HasPermission(std::string_view) override { return false; }
  void RequestPermission(std::string_view permission) override { requested.emplace_back(permission); }

  std::vector<device::NotificationChannel> channels;
  std::vector<std::string> requested;
  std::optional<device::LocalNotification> tapped;
  std::function<void(const device::LocalNotification&)> received;
};

class NotificationsTest : public GameServicesTest {
 protected:
  // Brings up one launch. Settings and the notification centre have to be in place before
  // InstallUtil::Install() starts the modules. A test that wants a tapped notification must set it
  // on the fake before calling this.
  NotificationsModule& Install(bool authOnLaunch = true) {
    Setting("AnalysisSetting", services::testing::kAnalysisSetting);
    Setting("RemoteConfigSetting", "{}");
    Setting("NotificationsSetting", std::string(R"({"LogLevel": -1, "FirebaseSetting": {"LogLevel": -1},
      "AndroidSetting": {"LogLevel": -1, "authOnLaunch": )") +
                                        (authOnLaunch ? "true" : "false") + "}}");
    Device();
    if (fake_) App().Provide<device::LocalNotifications>(fake_);  // else the desktop's own stand-in
    AddCorePackage(K::Types());
    AddAnalysisPackage(K::Types());
    AddRemoteConfigPackage(K::Types());
    AddNotificationsPackage(K::Types());
    InstallUtil::Install();
    // Started by the container but registered under no interface.
    EXPECT_EQ(K::Resolve<INotificationsModule>(), nullptr);
    auto* module = K::Container().MadeModule<NotificationsModule>();
    if (!module) throw std::logic_error("no notifications module");
    auto* analysis = dynamic_cast<analysis::AnalysisModule*>(K::Resolve<analysis::IAnalysis>());
    Record(*analysis);
    // Analytics has to be ready before the tests look at sent events. The handlers below are added
    // after these frames, so anything the module raised earlier is not in raised or clicked.
    FramesUntil([&] { return analysis->InitSucceed(); });
    Frames(5);
    module->OnReceiveNotification.Add(life_, [this](const NotificationsModule::Notification& n) {
      // Each entry reads "id|source|intent data", the form the expectations below compare.
      raised.push_back(n->Id() + "|" + n->Source() + "|" + n->IntentData());
    });
    module->OnClickedNotification.Add(
        life_, [this](const NotificationsModule::Notification& n) { clicked.push_back(n->Id()); });
    return *module;
  }
  // Finds the service by its concrete type, so tests can hand it a message as if it had just been
  // delivered.
  FirebaseService& Messaging(NotificationsModule& module) {
    for (auto& service : module.Services())
      if (auto* firebase = dynamic_cast<FirebaseService*>(service.get())) return *firebase;
    throw std::logic_error("no messaging service");
  }
  static device::PushMessage Message(std::string id, std::vector<std::pair<std::string, std::string>> data = {}) {
    device::PushMessage m;
    m.messageId = std::move(id);
    m.hasNotification = true;
    m.title = "Daily puzzle";
    m.body = "A new puzzle is ready";
    m.badge = "x";
    m.data = std::move(data);
    return m;
  }
  // Losing and regaining focus plays the player's return to the app, the moment at which the
  // launch source and a tap are reported.
  void Refocus() {
    App().SetFocus(false);
    App().SetFocus(true);
  }

  std::shared_ptr<FakeNotifications> fake_ = std::make_shared<FakeNotifications>();
  std::vector<std::string> raised, clicked;
  engine::Lifetime life_;
};

TEST_F(NotificationsTest, TheChannelIsRegisteredAndThePermissionAskedOnlyWhenTheSettingsSaySo) {
  for (bool auth : {true, false}) {
    // Each round is a new launch with a new fake; otherwise channels and requests from the first
    // round would be counted in the second.
    Relaunch();
    fake_ = std::make_shared<FakeNotifications>();
    Install(auth);
    ASSERT_EQ(fake_->channels.size(), 1u);
    EXPECT_EQ(fake_->channels[0].id, "Game_Channel");
    EXPECT_EQ(fake_->channels[0].name, "Default Game Channel");
    EXPECT_EQ(fake_->channels[0].lockScreenVisibility, 1);
    EXPECT_EQ(fake_->requested.size(), auth ? 1u : 0u);
    if (auth) EXPECT_EQ(fake_->requested[0], "android.permission.POST_NOTIFICATIONS");
  }
}

TEST_F(NotificationsTest, TheDesktopKeepsAGrantedPermissionSoALaterLaunchDoesNotAskAgain) {
  // With no fake, Install() provides nothing and the desktop's own centre is used, which remembers
  // what was granted.
  fake_.reset();
  const auto asked = [this] { return Sent("notifications", "permission").size(); };
  Install();
  EXPECT_EQ(asked(), 1u);
  Relaunch();
  Install();
  EXPECT_EQ(asked(), 1u) << "the permission granted at the first launch stands";
  // The channel is registered at both launches, while the permission request stays at one.
  EXPECT_EQ(Sent("notifications", "channel").size(), 2u);

  // An unreadable install state is the package's to mend at its next start: a grant does not overwrite it.
  const auto state = DataDir() / "device_state.json";
  // "{cut" is not valid JSON, so the centre reads no grant from it. The request must then leave
  // the file exactly as it was.
  App().Environment().WriteAtomic(state, "{cut");
  auto* centre = App().Service<device::LocalNotifications>();
  ASSERT_NE(centre, nullptr);
  EXPECT_FALSE(centre->HasPermission("android.permission.POST_NOTIFICATIONS"));
  centre->RequestPermission("android.permission.POST_NOTIFICATIONS");
  EXPECT_EQ(App().Environment().Read(state).value_or(""), "{cut");
}

TEST_F(NotificationsTest, ARemoteMessageIsRaisedOnceWithItsTwinMergedOrTwoSecondsLater) {
  auto& module = Install();
  EXPECT_EQ(IntentDataOf(Message("m", {{"a", "1"}, {"b", "2"}})), R"({"a":"1","b":"2"})");
  EXPECT_EQ(IntentDataOf(Message("m")), "{}");

  // The message is held back at first. When a notification with the same id arrives, one is raised
  // at once with that twin's source and intent data, not "fcm" and the message's own "{}".
  Messaging(module).OnMessageReceived(Message("twice"));
  EXPECT_THAT(raised, IsEmpty());
  module.OnNotificationReceived(
      std::make_shared<AppNotification>("twice", "", "", R"({"k":"v"})", "tap", 0, std::nullopt));
  EXPECT_THAT(raised, ElementsAre(R"(twice|tap|{"k":"v"})"));

  Messaging(module).OnMessageReceived(Message("once", {{"a", "1"}}));
  // Without a twin the message waits two seconds: nothing new at 1.9, raised by 2.1 with source
  // "fcm" and its data as JSON. The list also shows that "twice" was not raised again in the
  // meantime.
  RunFor(1.9f);
  EXPECT_EQ(raised.size(), 1u);
  RunFor(0.2f);
  EXPECT_THAT(raised, ElementsAre(R"(twice|tap|{"k":"v"})", R"(once|fcm|{"a":"1"})"));
}

TEST_F(NotificationsTest, LocalNotificationsAreRaisedAtOnceAndOtherChannelsCountAsRemote) {
  Install();
  ASSERT_TRUE(fake_->received);
  // The numeric id becomes text, and the channel is given as the source. Game_Channel is the
  // module's own, so there is no wait.
  fake_->received({7, "Game_Channel", "Come back", "Your board waits", "", 1, {}});
  EXPECT_THAT(raised, ElementsAre("7|Game_Channel|"));
  // Another channel takes the remote path, so this one appears only after the two-second wait.
  fake_->received({8, "Other_Channel", "?", "?", "", 0, {}});
  EXPECT_EQ(raised.size(), 1u);
  RunFor(2.1f);
  EXPECT_THAT(raised, ElementsAre("7|Game_Channel|", "8|Other_Channel|"));
}

TEST_F(NotificationsTest, TheFirstReturnReportsTheLaunchSourceAndATapIsReportedOnce) {
  // Set before Install() so that the tap is already there at launch, as when a notification opens
  // the app.
  fake_->tapped = device::LocalNotification{42, "Game_Channel", "t", "x", "", 0, {}};
  Install();
  Refocus();
  // The fake still offers the same tap on this second return, yet clicked and lib_app_launch must
  // each stay at one.
  Refocus();
  EXPECT_THAT(clicked, ElementsAre("42"));
  auto launches = Heard("lib_app_launch");
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].params, (std::vector<std::pair<std::string, EventValue>>{{"from", std::string("local_push")},
                                                                                 {"item", std::string("unknown")}}));
  Frames(3);
  EXPECT_EQ(Events("analytics", "lib_app_launch").size(), 1u);  // Firebase only
  EXPECT_THAT(Events("app_events", "lib_app_launch"), IsEmpty());

  Relaunch();
  // heard outlives the relaunch, so the first launch's event has to be removed before counting
  // again. The new fake has no tap, which turns the source from local_push into other.
  heard.clear();
  fake_ = std::make_shared<FakeNotifications>();
  Install();
  Refocus();
  ASSERT_EQ(Heard("lib_app_launch").size(), 1u);
  EXPECT_EQ(Heard("lib_app_launch")[0].At("from"), EventValue(std::string("other")));
}

TEST_F(NotificationsTest, PendingNotificationsWhoseTimeHasPassedExpire) {
  auto& module = Install();
  std::vector<std::string> expired;
  module.OnExpiredNotification.Add(life_,
                                   [&](const NotificationsModule::Notification& n) { expired.push_back(n->Id()); });
  const auto now = Wall().Now();
  // Pending entries are checked as frames run, against the wall clock. "soon" expires in one hour,
  // so it survives the first two frames and goes once the clock has moved two hours.
  module.PendingNotifications.push_back(
      std::make_shared<AppNotification>("soon", "", "", "", "Game_Channel", std::nullopt, now + std::chrono::hours(1)));
  // Without an expiry time an entry stays pending however far the clock moves, and it is the one
  // left at the end.
  module.PendingNotifications.push_back(
      std::make_shared<AppNotification>("never", "", "", "", "Game_Channel", std::nullopt, std::nullopt));
  Frames(2);
  EXPECT_THAT(expired, IsEmpty());
  Wall().Advance(std::chrono::hours(2));
  Frames(2);
  EXPECT_THAT(expired, ElementsAre("soon"));
  EXPECT_EQ(module.PendingNotifications.size(), 1u);
}

}  // namespace
}  // namespace services::notifications
