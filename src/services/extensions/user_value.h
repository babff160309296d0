// The user-value extension: it turns the money a player brings in into value events. Three collectors add up
// revenue since the player's first start (advertisements, purchases, and both together), each against its own
// remotely configured rules and in its own record; a rule fires when its total reaches its threshold inside its
// windows of hours. Single impressions above remote eCPM thresholds send one event per threshold and install.
// Every paid impression also goes to attribution as ad revenue.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/owner.h"
#include "engine/io/record.h"
#include "services/framework/json_storage.h"
#include "services/framework/logging.h"
#include "services/framework/modules.h"

namespace mediation {
struct AdValue;
class AdRevenuePaidInfo;
}  // namespace mediation
namespace purchasing {
struct RevenuePaidEventArgs;
}
namespace services::analysis {
class IAnalysis;
class IAttribution;
struct EventInfo;
}  // namespace services::analysis

namespace services::extensions {

class UserValueEventSetting final : public framework::ExtensionSetting {
 public:
  static constexpr std::string_view kAssetName = "UserValueEventSetting";
  std::string RemoteConfigKey = "user_value_event_config";
  // The game's own value events keep "UserValueRecord" and "UserValueConditions": these names are the extension's.
  std::string UserValueRecordStoragePath = "K_Storage_UserValueRecord";
  std::string UserValueConditionsStoragePath = "K_Storage_UserValueConditions";
  std::string IAPRemoteConfigKey = "user_value_iap_config";
  std::string IAPRecordStoragePath = "K_Storage_IAPRecord";
  std::string IAPConditionsStoragePath = "K_Storage_IAPConditions";
  std::string MixRemoteConfigKey = "user_value_iaap_config";
  std::string MixRecordStoragePath = "K_Storage_MixRecord";
  std::string MixConditionsStoragePath = "K_Storage_MixConditions";
  std::string ECpmRemoteConfigKey = "ecpm_event_config";
  std::string ECpmRecordStoragePath = "K_Storage_ECpmRecord";  // fixed: the asset does not set it
  void Read(const framework::SettingsReader& reader) override;
};

enum class AdFormat : int32_t { Banner = 0, Interstitial = 1, Reward = 2 };

struct UserValueCondition {
  std::string event_key;
  double value_threshold = -1;
  float multi_shots_rate = 1;
  std::string event_name;
  int32_t time_limit = -1;
  std::string adjust_key;
  bool single_event = false;
  std::string activate_event_name;
  int32_t value_begin = 0;
  int32_t value_end = -1;
  int32_t time_limit_begin = 0;
  float value_rate = 1;
  // Absent: every network counts; stored as null, so an absent list stays absent when the file is read back.
  std::optional<std::vector<int32_t>> target_platforms = std::vector<int32_t>{};

  const std::string& EventKey() const { return event_key.empty() ? event_name : event_key; }
  bool InAddValueRange(double hours) const { return hours >= value_begin && (value_end < 0 || hours <= value_end); }
  bool InReportRange(double hours) const {
    return hours >= time_limit_begin && (time_limit < 0 || hours <= time_limit);
  }
  bool IsInTargetPlatforms(int32_t platform) const;
  std::string ToString() const;
};
TANGLET_RECORD(UserValueCondition, event_key, value_threshold, multi_shots_rate, event_name, time_limit, adjust_key,
               single_event, activate_event_name, value_begin, value_end, time_limit_begin, value_rate,
               target_platforms);

struct UserValueConditions {
  std::vector<UserValueCondition> DataList;
};
TANGLET_RECORD(UserValueConditions, (DataList, "<DataList>k__BackingField"));

class RevenueInfo {
 public:
  static constexpr size_t RevenueStorageLimit = 256;

  const std::string& EventKey();
  void AddValue(double addValue, double totalTime, analysis::IAnalysis* analysis, int32_t platform,
                analysis::IAttribution* attribution);
  // Sent now inside the report window once activated, else stored.
  void SendEvent(analysis::IAnalysis* analysis, analysis::IAttribution* attribution, double value, double totalTime);
  void SendEvent(analysis::IAnalysis* analysis, analysis::IAttribution* attribution, double value);
  void StorageRevenue(double value);
  bool CheckActive(const std::string& eventName, analysis::IAnalysis* analysis, analysis::IAttribution* attribution,
                   double totalTime);
  bool CheckReportTime(analysis::IAnalysis* analysis, analysis::IAttribution* attribution, double totalTime) {
    return TrySendStorage(analysis, attribution, totalTime);
  }
  bool TrySendStorage(analysis::IAnalysis* analysis, analysis::IAttribution* attribution, double totalTime);
  std::string ToString() const;

  std::string eventKey;
  std::string EventName;
  bool IsAced = false;
  double TotalRevenue = 0;
  bool IsActivated = false;
  std::vector<double> RevenueStorage;
  const UserValueCondition* Condition = nullptr;  // bound at start; not stored
};
TANGLET_RECORD(RevenueInfo, eventKey, (EventName, "<EventName>k__BackingField"), (IsAced, "<IsAced>k__BackingField"),
               (TotalRevenue, "<TotalRevenue>k__BackingField"), (IsActivated, "<IsActivated>k__BackingField"),
               (RevenueStorage, "<RevenueStorage>k__BackingField"));

class UserValueRecord {
 public:
  UserValueRecord();

  void Init(const std::vector<UserValueCondition>& conditions);
  void AddValue(double addValue, int32_t platform);
  bool CheckReportTime();
  bool CheckActive(const std::string& eventName);
  double EventTime() const;

  void BeforeWrite();
  void AfterRead();

  std::chrono::system_clock::time_point StartDateTime;
  std::string StartDateTimeString;
  std::vector<RevenueInfo> RevenueInfos;
  std::set<std::string> ActivateEventNameSet;
  analysis::IAnalysis* Analysis = nullptr;
  analysis::IAttribution* Attribution = nullptr;
};
TANGLET_RECORD(UserValueRecord, (StartDateTimeString, "<StartDateTimeString>k__BackingField"),
               (RevenueInfos, "<RevenueInfos>k__BackingField"));

class Collector {
 public:
  Collector(std::string recordPath, std::string conditionsPath);

  void Bind() { Record().Init(ConditionsStorage.Data().DataList); }
  void Collect(double revenue, int32_t platform) { Record().AddValue(revenue, platform); }
  bool CheckReportTime() { return Record().CheckReportTime(); }
  bool CheckActive(const std::string& eventName) { return Record().CheckActive(eventName); }
  void CommitRecord() { RecordStorage.Save(); }
  void CommitConditions() { ConditionsStorage.Save(); }
  void DeleteConditions() { ConditionsStorage.Data().DataList.clear(); }
  void AddConditions(std::vector<UserValueCondition> conditions);
  UserValueRecord& Record() { return RecordStorage.Data(); }

  framework::JsonStorage<UserValueRecord> RecordStorage;
  framework::JsonStorage<UserValueConditions> ConditionsStorage;
};

// --- eCPM thresholds ---------------------------------------------------------------------------------------------

struct ECpmCondition {
  std::optional<std::vector<double>> interstitial_ecpm_threshold;
  std::optional<std::vector<double>> rewarded_ecpm_threshold;
  std::optional<std::vector<double>> banner_ecpm_threshold;
  std::optional<std::vector<double>> ecpm_threshold;
};
TANGLET_RECORD(ECpmCondition, interstitial_ecpm_threshold, rewarded_ecpm_threshold, banner_ecpm_threshold,
               ecpm_threshold);

class ECpmInfo {
 public:
  bool IsAced(double threshold) const { return acedRevenueSet_.contains(threshold); }
  // Sends one event for every threshold below the revenue that has not fired yet; whether any did.
  bool CheckRevenue(double revenue, analysis::IAnalysis* analysis);
  // key + "_exceed_" + the round-trip text of the threshold (0.0005, 1E-05), its points as "_".
  std::string GetEventName(double threshold) const;

  void BeforeWrite() { acedRevenues.assign(acedRevenueSet_.begin(), acedRevenueSet_.end()); }
  void AfterRead() { acedRevenueSet_ = {acedRevenues.begin(), acedRevenues.end()}; }

  std::string key;
  std::vector<double> acedRevenues;
  std::optional<std::vector<double>> Condition;  // bound at start; not stored

 private:
  std::set<double> acedRevenueSet_;
};
TANGLET_RECORD(ECpmInfo, key, acedRevenues);

class ECpmRecord {
 public:
  ECpmRecord();
  void Init(const ECpmCondition& thresholds);
  bool CheckECpmRevenue(double revenue) { return eCpmInfo.CheckRevenue(revenue, Analysis); }
  bool CheckInterstitialRevenue(double revenue) { return interstitialInfo.CheckRevenue(revenue, Analysis); }
  bool CheckRewardedRevenue(double revenue) { return rewardedInfo.CheckRevenue(revenue, Analysis); }
  bool CheckBannerRevenue(double revenue) { return bannerInfo.CheckRevenue(revenue, Analysis); }

  ECpmInfo interstitialInfo;
  ECpmInfo rewardedInfo;
  ECpmInfo bannerInfo;
  ECpmInfo eCpmInfo;
  analysis::IAnalysis* Analysis = nullptr;
};
TANGLET_RECORD(ECpmRecord, interstitialInfo, rewardedInfo, bannerInfo, eCpmInfo);

class ECpmCollector {
 public:
  explicit ECpmCollector(std::string recordPath) : RecordStorage(std::move(recordPath)) {}
  void Bind(const ECpmCondition& thresholds);
  void Collect(double revenue, AdFormat format);
  void Commit() { RecordStorage.Save(); }
  ECpmRecord& Record() { return RecordStorage.Data(); }

  framework::JsonStorage<ECpmRecord> RecordStorage;
  bool IsAvailable = false;
};

// --- the extension -----------------------------------------------------------------------------------------------

// "K_USER_VALUE_EVENT", its mask from the setting (0 without one).
framework::ILogger& UserValueEventLogger();

class UserValueEventReporter final : public framework::IExtension {
  // First, so that the collectors are made from its paths.
  UserValueEventSetting* setting_;

 public:
  UserValueEventReporter();
  ~UserValueEventReporter() override;

  framework::ExtensionSetting* ExtensionSetting() override { return setting_; }
  void Init() override;

  void UpdateConditions(Collector& collector, const std::string& json);
  static std::vector<UserValueCondition> ParseJson(const std::string& json);
  void UpdateEcpmConditions(const std::string& json);
  static std::optional<ECpmCondition> ParseECpmConditionJson(const std::string& json);
  void BindRecord(Collector& collector);
  void RegisterMediationAdRevenue();
  void RegisterAdRevenue() { RegisterMediationAdRevenue(); }
  void RegisterIAPRevenue();

  void OnUacEvent(int32_t style, int32_t platform, const std::shared_ptr<mediation::AdValue>& adValue);
  // Unknown styles: none.
  static std::optional<AdFormat> GetAdFormat(int32_t style);
  void HandleAdRevenuePaid(double revenue, AdFormat adFormat, int32_t platform);
  void OnPurchasingRevenuePaid(const void* sender, const purchasing::RevenuePaidEventArgs& args);
  void OnAdRevenuePaid(const std::shared_ptr<mediation::AdRevenuePaidInfo>& info);
  void OnCheckActiveEvent(const void* sender, const analysis::EventInfo& eventInfo);
  void OnCheckReportTimeEvent(const void* sender);

  Collector AdCollector;
  Collector IAPCollector;
  Collector MixCollector;
  ECpmCollector ECpmCollector;

 private:
  engine::Task<> Start();

  analysis::IAttribution* Attribution = nullptr;
  engine::Lifetime lifetime_;
};

}  // namespace services::extensions
