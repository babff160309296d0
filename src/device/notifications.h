// The phone's notifications as the framework reaches them: the local-notifications service (the channel, the
// notification whose tap opened the application, those that arrive while it runs, the permission to post) and
// Cloud Messaging's token and messages. Answers come later on the main thread. The desktop has no notification
// centre: its stand-in writes what it is asked to the journal and delivers nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace device {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int32_t importance = 3;  // none 0, low 2, default 3, high 4
  bool canBypassDnd = false;
  bool canShowBadge = true;
  bool enableLights = false;
  bool enableVibration = true;
  int32_t lockScreenVisibility = 1;  // public 1, private 0, secret -1
};

struct LocalNotification {
  int32_t id = 0;
  std::string channel;
  std::string title;
  std::string text;
  std::string intentData;
  int32_t number = 0;
  std::chrono::system_clock::time_point fireTime;
};

class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // The notification whose tap opened the application, if any.
  virtual std::optional<LocalNotification> GetLastNotificationIntent() = 0;
  // Notifications that arrive while the application runs.
  virtual void SetReceivedHandler(std::function<void(const LocalNotification&)> received) = 0;
  virtual bool HasPermission(std::string_view permission) = 0;
  virtual void RequestPermission(std::string_view permission) = 0;
};

struct PushMessage {
  std::string messageId;
  bool hasNotification = false;  // a message may carry data only
  std::string title;
  std::string body;
  std::string badge;
  std::vector<std::pair<std::string, std::string>> data;  // in the order the message gives them
};

class CloudMessaging {
 public:
  virtual ~CloudMessaging() = default;
  virtual void Subscribe(std::function<void(const std::string& token)> tokenReceived,
                         std::function<void(const PushMessage&)> messageReceived) = 0;
};

}  // namespace device
