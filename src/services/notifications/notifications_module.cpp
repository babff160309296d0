// The notifications module: its settings, records, two services, the once-only raising of what arrives, the
// launch source and the expiry of pending notifications.
#include "services/notifications/notifications_module.h"

#include <fmt/format.h>

#include "device/notifications.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/io/text.h"
#include "services/analysis/analysis.h"
#include "services/framework/firebase_util.h"
#include "services/framework/service_locator.h"
#include "services/framework/utilities.h"

namespace services::notifications {

using framework::LogLevel;
using framework::ServiceLogger;

namespace {

// May answer null, so each user tests it and falls back to no service settings and a log level of
// None.
NotificationsSetting* Asset() { return framework::SerializeSetting::LoadSetting<NotificationsSetting>(); }

device::LocalNotifications* Local() { return engine::Application::Current().Service<device::LocalNotifications>(); }

// A missing setting silences the service's log. The module's logger is passed as a function, so
// building a service logger here does not itself create the shared one.
ServiceLogger MakeLogger(std::string tag, const framework::ServiceSetting* setting) {
  return ServiceLogger(std::move(tag), setting ? setting->LogLevel : LogLevel::None, ServiceLogger::Rule::EveryBit,
                       []() -> framework::ILogger& { return NotificationsLogger(); });
}

}  // namespace

// --- settings ----------------------------------------------------------------------------------------------------

void AndroidSetting::Read(const framework::SettingsReader& reader) {
  ServiceSetting::Read(reader);
  reader.Read("authOnLaunch", authOnLaunch);
}

void AppleSetting::Read(const framework::SettingsReader& reader) {
  ServiceSetting::Read(reader);
  reader.Read("authOnLaunch", authOnLaunch);
  reader.Read("releaseEnvForAps", releaseEnvForAps);
}

void NotificationsSetting::Read(const framework::SettingsReader& reader) {
  ModuleSetting::Read(reader);
  // The three service settings are held by pointer and the services read them through null checks;
  // a null one leaves its service with default behaviour, such as no permission request at launch.
  FirebaseSetting = framework::ReadServiceSetting<notifications::FirebaseSetting>(reader, "FirebaseSetting");
  AndroidSetting = framework::ReadServiceSetting<notifications::AndroidSetting>(reader, "AndroidSetting");
  AppleSetting = framework::ReadServiceSetting<notifications::AppleSetting>(reader, "AppleSetting");
}

// The logger is built on first use and takes its level from the settings at that moment; settings
// that become available later do not change it.
framework::ILogger& NotificationsLogger() {
  struct Holder {
    framework::TaggedLogger logger{"K_NOTIFICATIONS", Asset() ? Asset()->LogLevel : LogLevel::None};
  };
  static engine::RunLocal<Holder> holder;
  return holder->logger;
}

// --- records -----------------------------------------------------------------------------------------------------

AppNotification::AppNotification(std::string id, std::string title, std::string content, std::string intentData,
                                 std::string source, std::optional<int32_t> badge,
                                 std::optional<std::chrono::system_clock::time_point> sendTime)
    : id_(std::move(id)),
      title_(std::move(title)),
      content_(std::move(content)),
      intentData_(std::move(intentData)),
      source_(std::move(source)),
      badge_(badge),
      sendTime_(sendTime) {}

// Copies every field of `other`, which must not be null, and only then moves the pointer into the
// delegate. This order matters, since the delegated constructor still reads through it. The copy
// can later be updated without touching the original.
AppNotification::AppNotification(std::shared_ptr<IAppNotification> other)
    : AppNotification(other->Id(), other->Title(), other->Content(), other->IntentData(), other->Source(),
                      other->BadgeNumber(), other->SendTime()) {
  notificationDelegate_ = std::move(other);
}

void AppNotification::OnFired() {
  // The copy has no action of its own when fired; it passes the call to the notification it was
  // made from, if any.
  if (notificationDelegate_) notificationDelegate_->OnFired();
}

// Merges a second arrival of the same message. Only a non-empty source or intent data replaces the
// stored value, so a sparser twin cannot erase what the first one brought; title, content, badge
// and time stay as they were.
void AppNotification::UpdateNotification(const IAppNotification& other) {
  if (other.Id() != id_) return;
  if (auto source = other.Source(); !source.empty()) source_ = source;
  if (auto data = other.IntentData(); !data.empty()) intentData_ = data;
}

AndroidAppNotification::AndroidAppNotification(const device::LocalNotification& n)
    : id_(n.id),
      channel_(n.channel),
      title_(n.title),
      text_(n.text),
      intentData_(n.intentData),
      number_(n.number),
      fireTime_(n.fireTime) {}

// Joins the data pairs into one brace-enclosed text. Each pair ends with a comma and the last
// comma is removed afterwards: a single pair a=1 gives {"a":"1"}, and no pairs give {}.
std::string IntentDataOf(const device::PushMessage& message) {
  std::string text = "{";
  for (const auto& [key, value] : message.data) text += "\"" + key + "\":\"" + value + "\",";
  while (!text.empty() && text.back() == ',') text.pop_back();
  return text + "}";
}

// --- services ----------------------------------------------------------------------------------------------------

AndroidService::AndroidService()
    : setting_(Asset() ? Asset()->AndroidSetting.get() : nullptr),
      logger_(MakeLogger("NotificationAndroid", setting_)) {}

void AndroidService::OnInit(NotificationsModule& module) {
  // The channel is registered ahead of the permission request and the handler, because current
  // Android shows a notification only on a channel that exists. Without a local notification
  // service these steps are skipped, yet the status still becomes Initialized.
  if (auto* local = Local()) {
    device::NotificationChannel channel;
    channel.id = kGameChannel;
    channel.name = "Default Game Channel";
    channel.description = "Generic notifications";
    local->RegisterChannel(channel);
  }
  if (setting_ && setting_->authOnLaunch) RequestAuthorization();
  if (auto* local = Local())
    local->SetReceivedHandler([&module](const device::LocalNotification& notification) {
      // The device record is copied into a shared object, so the module can keep it after the
      // handler returns.
      module.OnNotificationReceived(std::make_shared<AndroidAppNotification>(notification));
    });
  SetStatus(framework::ServiceStatus::Initialized);
}

void AndroidService::RequestAuthorization() {
  static constexpr std::string_view kPermission = "android.permission.POST_NOTIFICATIONS";
  // Asks only while the permission is not granted, so repeated calls after a grant do not prompt
  // the player again.
  if (auto* local = Local(); local && !local->HasPermission(kPermission)) local->RequestPermission(kPermission);
}

FirebaseService::FirebaseService()
    : setting_(Asset() ? Asset()->FirebaseSetting.get() : nullptr),
      logger_(MakeLogger("NotificationFirebase", setting_)) {}

// Initialisation goes on in a routine bound to `lifetime_`, so OnInit can return before the status
// is set.
void FirebaseService::OnInit(NotificationsModule& module) { engine::Start(lifetime_, Start(module)); }

engine::Task<> FirebaseService::Start(NotificationsModule&) {
  // Messaging is looked up and subscribed to only after Firebase has reported its result. A failed
  // result or an absent messaging service gives InitializeFailed, and no handlers are registered.
  const auto ready = co_await framework::FirebaseUtil::Instance().Init();
  auto* messaging = engine::Application::Current().Service<device::CloudMessaging>();
  if (ready != framework::InitResult::Success || !messaging) {
    SetStatus(framework::ServiceStatus::InitializeFailed);
    co_return;
  }
  messaging->Subscribe([this](const std::string& token) { OnTokenReceived(token); },
                       [this](const device::PushMessage& message) { OnMessageReceived(message); });
  SetStatus(framework::ServiceStatus::Initialized);
}

void FirebaseService::OnTokenReceived(const std::string&) {
  // The token itself is an identifier of the device: it stays out of the log.
  logger_.Log("Received Registration Token: ", LogLevel::Debug);
}

void FirebaseService::OnMessageReceived(const device::PushMessage& message) {
  // Messages that carry only data are dropped here and never reach the module's events.
  if (!message.hasNotification || !Module()) return;
  // The source "fcm" marks the message as remote. A badge that is not a number becomes 0, and the
  // send time is the moment of arrival, not a time taken from the message.
  Module()->OnNotificationReceived(std::make_shared<AppNotification>(
      message.messageId, message.title, message.body, IntentDataOf(message), "fcm",
      engine::text::ParseInt<int32_t>(message.badge).value_or(0), framework::TimeUtil::UtcNow()));
}

// --- the module --------------------------------------------------------------------------------------------------

NotificationsModule::NotificationsModule() : setting_(Asset()) {}

NotificationsModule::~NotificationsModule() = default;

void NotificationsModule::OnInit() {
  // Analysis is optional: without it AnalysisCondition stays unset and OnFocused sends no launch
  // event.
  if (auto* analysis = framework::K::Resolve<analysis::IAnalysis>())
    AnalysisCondition =
        analysis->CreateCondition([](analysis::Platform p) { return p == analysis::Platform::Firebase; });
  services_.push_back(std::make_unique<FirebaseService>());
  services_.push_back(std::make_unique<AndroidService>());
  // Init is called through the concrete type, since each service is handed this module; a new kind
  // of service needs its own line here or it is never initialised.
  for (auto& service : services_) {
    if (auto* firebase = dynamic_cast<FirebaseService*>(service.get())) firebase->Init(*this);
    if (auto* android = dynamic_cast<AndroidService*>(service.get())) android->Init(*this);
  }
  engine::Application::Current().OnFocusChanged.Add(lifetime_, [this](bool focused) { OnFocusChanged(focused); });
  // Every frame, for as long as the module lives.
  engine::Application::Current().AddStep(engine::Phase::Update, lifetime_, [this] { UpdateNotifications(); });
  SetStatus(framework::ModuleStatus::Initialized);
  // Tells the services that the game is in the foreground without waiting for a focus change. It
  // does not go through OnFocused, so the first-open flag is still set when focus is first gained.
  OnForegrounding();
}

void NotificationsModule::OnFocusChanged(bool hasFocus) {
  if (!hasFocus) {
    OnBackgrounding();
    return;
  }
  OnForegrounding();
  OnFocused();
}

void NotificationsModule::OnForegrounding() {
  for (auto* service : GetServices())
    if (auto* n = dynamic_cast<INotificationsService*>(service)) n->OnForeground();
}

void NotificationsModule::OnBackgrounding() {
  for (auto* service : GetServices())
    if (auto* n = dynamic_cast<INotificationsService*>(service)) n->OnBackground();
}

// Answers null both when the device service is absent and when no notification intent is known;
// OnFocused treats the two alike.
std::shared_ptr<AndroidAppNotification> NotificationsModule::GetLastNotification() {
  auto* local = Local();
  if (!local) return nullptr;
  auto last = local->GetLastNotificationIntent();
  return last ? std::make_shared<AndroidAppNotification>(*last) : nullptr;
}

void NotificationsModule::OnFocused() {
  // The flag is read and cleared before anything else, so the launch event belongs to the first
  // focus alone, even if that one finds no analysis.
  const bool firstOpened = IsFirstOpened;
  IsFirstOpened = false;
  auto last = GetLastNotification();
  // The last intent may be reported again on later focus gains. Remembering its id raises the
  // click once: a second focus with the same id does nothing, while a new id raises again.
  if (last && last->Id() != LastNotificationId) {
    LastNotificationId = last->Id();
    Notification tapped = last;
    OnClickedNotification.Raise(tapped);
  }
  if (!firstOpened || !AnalysisCondition) return;
  const char* from = !last ? "other" : GameNotificationExtension::IsLocalNotification(*last) ? "local_push" : "fcm";
  analysis::AnalysisExtension::SendEvent(*AnalysisCondition, "lib_app_launch", {{"from", from}, {"item", "unknown"}});
}

// Decides when an arrival is raised. One that matches a pending notification, or is local, goes
// out at once; a remote one is stored by id and raised when its twin comes or RaiseLater's wait
// ends. Every path removes the stored record before raising, so a waiting RaiseLater finds nothing
// and does not raise it twice.
void NotificationsModule::OnNotificationReceived(Notification notification) {
  const std::string id = notification->Id();
  for (auto it = PendingNotifications.rbegin(); it != PendingNotifications.rend(); ++it) {
    if ((*it)->Id() != id) continue;
    // Takes the pointer out before the erase, which invalidates `it`; this is why the branch
    // returns instead of continuing the loop.
    Notification pending = std::move(*it);
    // erase needs a forward iterator, and base() of a reverse iterator points one element further
    // on. For the last of three elements it.base() is index 3, while std::next(it).base() is index
    // 2, the element meant.
    PendingNotifications.erase(std::next(it).base());
    pending->OnFired();
    receivedNotifications_.erase(id);
    OnReceiveNotification.Raise(notification);
    return;
  }
  if (GameNotificationExtension::IsLocalNotification(*notification)) {
    receivedNotifications_.erase(id);
    OnReceiveNotification.Raise(notification);
    return;
  }
  if (auto stored = receivedNotifications_.find(id); stored != receivedNotifications_.end()) {
    // This second pointer keeps the record alive after its map entry is erased. What is raised is
    // the stored first arrival, completed with the twin's source and intent data.
    auto copy = stored->second;
    copy->UpdateNotification(*notification);
    receivedNotifications_.erase(stored);
    Notification raised = copy;
    OnReceiveNotification.Raise(raised);
    return;
  }
  // A remote message may arrive twice (from the service and from the tap); the first waits for its twin.
  receivedNotifications_[id] = std::make_shared<AppNotification>(notification);
  engine::Start(lifetime_, RaiseLater(id));
}

// Ends the wait for a twin. A message arriving at 0 s with no twin is raised at 2 s; if the twin
// comes at 0.5 s it is raised then, and this routine finds no record at 2 s. The id is taken by
// value because the routine outlives the call that started it.
engine::Task<> NotificationsModule::RaiseLater(std::string id) {
  co_await engine::Seconds(2);
  auto stored = receivedNotifications_.find(id);
  if (stored == receivedNotifications_.end()) co_return;
  Notification raised = stored->second;
  receivedNotifications_.erase(stored);
  OnReceiveNotification.Raise(raised);
}

void NotificationsModule::UpdateNotifications() {
  if (PendingNotifications.empty()) return;
  const auto now = framework::TimeUtil::UtcNow();
  // Runs from the back so that an erase moves only entries already visited. With A past, B future
  // and C past, C is raised first, B stays, and then A is raised.
  for (size_t i = PendingNotifications.size(); i-- > 0;) {
    auto sendTime = PendingNotifications[i]->SendTime();
    // A notification without a send time never expires here, and one due exactly now waits for a
    // later frame.
    if (!sendTime || *sendTime >= now) continue;
    // Copied before the erase so that the handlers receive a live notification that is no longer
    // in the pending list.
    Notification expired = PendingNotifications[i];
    PendingNotifications.erase(PendingNotifications.begin() + std::ptrdiff_t(i));
    OnExpiredNotification.Raise(expired);
  }
}

}  // namespace services::notifications
