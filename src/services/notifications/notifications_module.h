// The notifications module: it registers the game's notification channel, asks for the permission to post when its
// settings say so and connects to Cloud Messaging. Every notification that arrives, local or remote, is raised once
// in one common form (the two arrivals of one remote message within 2 seconds merged); coming back to the front
// reports the notification whose tap opened the game, and the first time the launch source goes to analytics.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "services/framework/logging.h"
#include "services/framework/modules.h"

namespace device {
struct LocalNotification;
struct PushMessage;
}  // namespace device
namespace services::analysis {
class ICondition;
}

namespace services::notifications {

inline constexpr const char* kGameChannel = "Game_Channel";

class AndroidSetting final : public framework::ServiceSetting {
 public:
  bool authOnLaunch = false;  // ask for the permission at start
  void Read(const framework::SettingsReader& reader) override;
};
class AppleSetting final : public framework::ServiceSetting {
 public:
  bool authOnLaunch = false;
  bool releaseEnvForAps = false;
  void Read(const framework::SettingsReader& reader) override;
};
class FirebaseSetting final : public framework::ServiceSetting {};

class NotificationsSetting final : public framework::ModuleSetting {
 public:
  static constexpr std::string_view kAssetName = "NotificationsSetting";
  std::unique_ptr<notifications::FirebaseSetting> FirebaseSetting;
  std::unique_ptr<notifications::AndroidSetting> AndroidSetting;
  std::unique_ptr<notifications::AppleSetting> AppleSetting;
  void Read(const framework::SettingsReader& reader) override;
};

class IAppNotification {
 public:
  virtual ~IAppNotification() = default;
  virtual std::string Id() const = 0;
  virtual std::string Title() const = 0;
  virtual std::string Content() const = 0;
  virtual std::string IntentData() const = 0;
  // "fcm" for a Cloud Messaging message, otherwise the channel.
  virtual std::string Source() const = 0;
  virtual std::optional<int32_t> BadgeNumber() const = 0;
  virtual std::optional<std::chrono::system_clock::time_point> SendTime() const = 0;
  virtual void OnFired() = 0;
};

class AppNotification final : public IAppNotification {
 public:
  AppNotification(std::string id, std::string title, std::string content, std::string intentData, std::string source,
                  std::optional<int32_t> badge, std::optional<std::chrono::system_clock::time_point> sendTime);
  // A copy that keeps the original to tell when it fired.
  explicit AppNotification(std::shared_ptr<IAppNotification> other);

  std::string Id() const override { return id_; }
  std::string Title() const override { return title_; }
  std::string Content() const override { return content_; }
  std::string IntentData() const override { return intentData_; }
  std::string Source() const override { return source_; }
  std::optional<int32_t> BadgeNumber() const override { return badge_; }
  std::optional<std::chrono::system_clock::time_point> SendTime() const override { return sendTime_; }
  void OnFired() override;
  // Takes the other's non-empty source and intent data when it has the same id.
  void UpdateNotification(const IAppNotification& other);

 private:
  std::shared_ptr<IAppNotification> notificationDelegate_;
  std::string id_, title_, content_, intentData_, source_;
  std::optional<int32_t> badge_;
  std::optional<std::chrono::system_clock::time_point> sendTime_;
};

// One notification of the local-notifications service.
class AndroidAppNotification final : public IAppNotification {
 public:
  explicit AndroidAppNotification(const device::LocalNotification& notification);
  std::string Id() const override { return std::to_string(id_); }
  std::string Title() const override { return title_; }
  std::string Content() const override { return text_; }
  std::string IntentData() const override { return intentData_; }
  std::string Source() const override { return channel_; }
  std::optional<int32_t> BadgeNumber() const override { return number_; }
  std::optional<std::chrono::system_clock::time_point> SendTime() const override { return fireTime_; }
  void OnFired() override {}

 private:
  int32_t id_;
  std::string channel_, title_, text_, intentData_;
  int32_t number_;
  std::chrono::system_clock::time_point fireTime_;
};

struct GameNotificationExtension {
  static bool IsLocalNotification(const IAppNotification& notification) {
    return notification.Source() == kGameChannel;
  }
};

// The data pairs of a message as one text: {"a":"1","b":"2"}, inserted as they are.
std::string IntentDataOf(const device::PushMessage& message);

class INotificationsModule : public framework::IAPI {};

class NotificationsModule;

class INotificationsService {
 public:
  virtual ~INotificationsService() = default;
  virtual void OnForeground() {}
  virtual void OnBackground() {}
};

class AndroidService final : public framework::ServiceBase<NotificationsModule>, public INotificationsService {
 public:
  AndroidService();
  framework::ServiceSetting* ServiceSetting() override { return setting_; }
  framework::ILogger& Logger() override { return logger_; }
  void RequestAuthorization();

 protected:
  void OnInit(NotificationsModule& module) override;

 private:
  notifications::AndroidSetting* setting_;
  framework::ServiceLogger logger_;
};

class FirebaseService final : public framework::ServiceBase<NotificationsModule>, public INotificationsService {
 public:
  FirebaseService();
  framework::ServiceSetting* ServiceSetting() override { return setting_; }
  framework::ILogger& Logger() override { return logger_; }
  void OnTokenReceived(const std::string& token);
  void OnMessageReceived(const device::PushMessage& message);

 protected:
  void OnInit(NotificationsModule& module) override;

 private:
  engine::Task<> Start(NotificationsModule& module);
  notifications::FirebaseSetting* setting_;
  framework::ServiceLogger logger_;
};

// "K_NOTIFICATIONS", its mask from the module's setting (0 without one).
framework::ILogger& NotificationsLogger();

class NotificationsModule final : public framework::ModuleBase, public INotificationsModule {
 public:
  using Notification = std::shared_ptr<IAppNotification>;

  NotificationsModule();
  ~NotificationsModule() override;

  framework::ModuleSetting* ModuleSetting() override { return setting_; }
  framework::ILogger& Logger() override { return NotificationsLogger(); }
  const NotificationsSetting* Setting() const { return setting_; }

  void OnNotificationReceived(Notification notification);
  void OnFocusChanged(bool hasFocus);
  void UpdateNotifications();
  std::shared_ptr<AndroidAppNotification> GetLastNotification();

  engine::Event<const Notification&> OnReceiveNotification;
  engine::Event<const Notification&> OnClickedNotification;
  engine::Event<const Notification&> OnExpiredNotification;
  std::vector<Notification> PendingNotifications;
  const std::vector<std::unique_ptr<framework::ServiceCore>>& Services() const { return services_; }

 protected:
  void OnInit() override;

 private:
  void OnForegrounding();
  void OnBackgrounding();
  void OnFocused();
  engine::Task<> RaiseLater(std::string id);

  NotificationsSetting* setting_;
  std::map<std::string, std::shared_ptr<AppNotification>> receivedNotifications_;
  bool IsFirstOpened = true;
  std::optional<std::string> LastNotificationId;
  std::shared_ptr<analysis::ICondition> AnalysisCondition;
  std::vector<std::unique_ptr<framework::ServiceCore>> services_;
};

}  // namespace services::notifications
