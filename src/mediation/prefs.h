// The mediation's small stored values: first open, its time, the one-time configuration statistic, the CS levels.
// They live in the Java side's PrefsManager so that the native ad plug-ins read the same values; the debug
// ad-monitor mode lives in the engine's settings store instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace mediation {

class IPrefs {
 public:
  virtual ~IPrefs() = default;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  virtual void SetLong(const std::string& key, int64_t value) = 0;
  virtual int64_t GetLong(const std::string& key, int64_t defaultValue) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
};

// Static calls on the Java class com.gunwale.ads.plugins.PrefsManager; its failures reach the caller.
class PrefsImpl final : public IPrefs {
 public:
  static constexpr std::string_view ClassName = "com.gunwale.ads.plugins.PrefsManager";
  void SetString(const std::string& key, const std::string& value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  void SetInt(const std::string& key, int32_t value) override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  void SetFloat(const std::string& key, float value) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  void SetLong(const std::string& key, int64_t value) override;
  int64_t GetLong(const std::string& key, int64_t defaultValue) override;
  void SetBool(const std::string& key, bool value) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
};

// The engine's settings store: longs as decimal text, bools as the int 1 or 0.
struct MediationStoredSettings {
  static void SetString(const std::string& key, const std::string& value);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetInt(const std::string& key, int32_t value);
  static int32_t GetInt(const std::string& key, int32_t defaultValue);
  static void SetFloat(const std::string& key, float value);
  static float GetFloat(const std::string& key, float defaultValue);
  static void SetLong(const std::string& key, int64_t value);
  // Throws when the stored text is not a decimal number.
  static int64_t GetLong(const std::string& key, int64_t defaultValue);
  static void SetBool(const std::string& key, bool value);
  static bool GetBool(const std::string& key, bool defaultValue);
};

class StoredSettingsPrefsImpl final : public IPrefs {
 public:
  void SetString(const std::string& key, const std::string& value) override;
  std::string GetString(const std::string& key, const std::string& defaultValue) override;
  void SetInt(const std::string& key, int32_t value) override;
  int32_t GetInt(const std::string& key, int32_t defaultValue) override;
  void SetFloat(const std::string& key, float value) override;
  float GetFloat(const std::string& key, float defaultValue) override;
  void SetLong(const std::string& key, int64_t value) override;
  int64_t GetLong(const std::string& key, int64_t defaultValue) override;
  void SetBool(const std::string& key, bool value) override;
  bool GetBool(const std::string& key, bool defaultValue) override;
};

// The run's store (the Java side's); the operations forward to it.
struct PrefsManager {
  static IPrefs& Prefs();
};

enum class AdMonitorMode : int32_t;

struct AdPrefs {
  static bool IsFirstOpen();
  static void SetNotFirstOpen();
  static void SetFirstOpenTime(int64_t firstOpenTime);
  static int64_t GetFirstOpenTime();
  static bool AdConfigStatisticalHasSend();
  static void SetAdConfigStatisticalSend();
  static std::string GetFirebaseId();
  static void SetFirebaseId(const std::string& id);
  static int32_t GetCsLevel(const std::string& key);
  static void UpdateCsLevel(const std::string& key, int32_t adLevel);
  static std::string GetCsPreferFlagWithLevel(const std::string& key);
  static void UpdateCsPreferFlagWithLevel(const std::string& key, const std::string& flag);
  // Test mode only; None elsewhere.
  static AdMonitorMode GetAdMonitorMode();
  static void SetAdMonitorMode(AdMonitorMode monitorMode);
};

}  // namespace mediation
