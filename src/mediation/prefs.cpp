// The mediation's stored values: the Java side's PrefsManager (one row of method names a type), the engine's
// settings store, and the keys with their defaults.
#include "mediation/prefs.h"

#include <charconv>
#include <stdexcept>

#include "device/java_bridge.h"
#include "engine/core/run_local.h"
#include "engine/io/settings_store.h"
#include "mediation/debugger.h"
#include "mediation/halyard_mediation.h"

namespace mediation {

namespace {
// Keeps the mediation's stored values in two separate places: the Java preferences, reached
// through static calls over the bridge, and the engine's settings store. AdPrefs pairs each key
// with its default and goes through PrefsManager to the Java side, except for the monitor mode,
// which goes straight to the settings store and only in test mode. StoredSettingsPrefsImpl offers
// the settings store through the same set of calls as PrefsImpl. A value written to one place is
// not visible through the other. Get hands its fallback both to the Java call and to the
// conversion of the answer.
template <class T>
T Get(std::string_view method, const std::string& key, T fallback) {
  auto result = device::JavaBridge::Instance().CallStatic(PrefsImpl::ClassName, method, key, fallback);
  return device::As<T>(result, fallback);
}
// T is deduced from the value, and nothing here checks it against the method name. Each caller has
// to pair them, as "putLong" with int64_t and "putInt" with int32_t.
template <class T>
void Put(std::string_view method, const std::string& key, T value) {
  device::JavaBridge::Instance().CallStatic(PrefsImpl::ClassName, method, key, value);
}
}  // namespace

void PrefsImpl::SetString(const std::string& key, const std::string& value) { Put("putString", key, value); }
std::string PrefsImpl::GetString(const std::string& key, const std::string& defaultValue) {
  return Get("getString", key, defaultValue);
}
void PrefsImpl::SetInt(const std::string& key, int32_t value) { Put("putInt", key, value); }
int32_t PrefsImpl::GetInt(const std::string& key, int32_t defaultValue) { return Get("getInt", key, defaultValue); }
void PrefsImpl::SetFloat(const std::string& key, float value) { Put("putFloat", key, value); }
float PrefsImpl::GetFloat(const std::string& key, float defaultValue) { return Get("getFloat", key, defaultValue); }
void PrefsImpl::SetLong(const std::string& key, int64_t value) { Put("putLong", key, value); }
int64_t PrefsImpl::GetLong(const std::string& key, int64_t defaultValue) { return Get("getLong", key, defaultValue); }
void PrefsImpl::SetBool(const std::string& key, bool value) { Put("putBoolean", key, value); }
bool PrefsImpl::GetBool(const std::string& key, bool defaultValue) { return Get("getBoolean", key, defaultValue); }

namespace {
engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }
}  // namespace

void MediationStoredSettings::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, value);
}
std::string MediationStoredSettings::GetString(const std::string& key, const std::string& defaultValue) {
  return Store().GetString(key, defaultValue);
}
void MediationStoredSettings::SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
int32_t MediationStoredSettings::GetInt(const std::string& key, int32_t defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void MediationStoredSettings::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
float MediationStoredSettings::GetFloat(const std::string& key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}
// Written as decimal text, since the number may need more than the 32 bits SetInt takes:
// 1700000000000 is stored as those thirteen digits. GetString on the same key returns that text.
void MediationStoredSettings::SetLong(const std::string& key, int64_t value) {
  Store().SetString(key, std::to_string(value));
}
int64_t MediationStoredSettings::GetLong(const std::string& key, int64_t defaultValue) {
  // The default becomes text as well, so a missing key takes the same parsing path and comes back
  // unchanged.
  const std::string text = Store().GetString(key, std::to_string(defaultValue));
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must succeed and also use up the whole text. "12a" yields 12 but stops before the "a",
  // so it is refused, as are empty text and numbers beyond 64 bits.
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("the stored value of " + key + " is not a whole number: " + text);
  return value;
}
// Kept as the integer 1 or 0, so a flag shares its key with GetInt and SetInt.
void MediationStoredSettings::SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
bool MediationStoredSettings::GetBool(const std::string& key, bool defaultValue) {
  // Only 1 reads as true; any other stored number, 2 for instance, is false.
  return Store().GetInt(key, defaultValue ? 1 : 0) == 1;
}

// These members only forward, so values written here and through MediationStoredSettings share
// keys and formats.
void StoredSettingsPrefsImpl::SetString(const std::string& k, const std::string& v) {
  MediationStoredSettings::SetString(k, v);
}
std::string StoredSettingsPrefsImpl::GetString(const std::string& k, const std::string& d) {
  return MediationStoredSettings::GetString(k, d);
}
void StoredSettingsPrefsImpl::SetInt(const std::string& k, int32_t v) { MediationStoredSettings::SetInt(k, v); }
int32_t StoredSettingsPrefsImpl::GetInt(const std::string& k, int32_t d) {
  return MediationStoredSettings::GetInt(k, d);
}
void StoredSettingsPrefsImpl::SetFloat(const std::string& k, float v) { MediationStoredSettings::SetFloat(k, v); }
float StoredSettingsPrefsImpl::GetFloat(const std::string& k, float d) {
  return MediationStoredSettings::GetFloat(k, d);
}
void StoredSettingsPrefsImpl::SetLong(const std::string& k, int64_t v) { MediationStoredSettings::SetLong(k, v); }
// Throws std::invalid_argument, like the call it forwards to, when the stored text is not a whole
// number.
int64_t StoredSettingsPrefsImpl::GetLong(const std::string& k, int64_t d) {
  return MediationStoredSettings::GetLong(k, d);
}
void StoredSettingsPrefsImpl::SetBool(const std::string& k, bool v) { MediationStoredSettings::SetBool(k, v); }
bool StoredSettingsPrefsImpl::GetBool(const std::string& k, bool d) { return MediationStoredSettings::GetBool(k, d); }

namespace {
engine::RunLocal<PrefsImpl> prefs;
// This key belongs to the settings store, not to the Java preferences that hold the other AdPrefs
// values.
constexpr const char* kMonitorModeKey = "lib_m_debugger_ad_monitor";
}  // namespace

// Callers see only the interface, so the type of the object above decides where the values that go
// through it are kept.
IPrefs& PrefsManager::Prefs() { return *prefs; }

// A missing key means the first open, hence the default of true; the answer changes once
// SetNotFirstOpen has stored false.
bool AdPrefs::IsFirstOpen() { return PrefsManager::Prefs().GetBool("first_open", true); }
void AdPrefs::SetNotFirstOpen() { PrefsManager::Prefs().SetBool("first_open", false); }
void AdPrefs::SetFirstOpenTime(int64_t time) { PrefsManager::Prefs().SetLong("first_open_time", time); }
// -1 stands for a time that was never stored.
int64_t AdPrefs::GetFirstOpenTime() { return PrefsManager::Prefs().GetLong("first_open_time", -1); }
// Works one way: false until the setter below stores true, and nothing here sets it back.
bool AdPrefs::AdConfigStatisticalHasSend() { return PrefsManager::Prefs().GetBool("ad_config", false); }
void AdPrefs::SetAdConfigStatisticalSend() { PrefsManager::Prefs().SetBool("ad_config", true); }
std::string AdPrefs::GetFirebaseId() { return PrefsManager::Prefs().GetString("firebase_id", ""); }
void AdPrefs::SetFirebaseId(const std::string& id) { PrefsManager::Prefs().SetString("firebase_id", id); }
// One entry for each key, so "x" is kept under "cs_level_x"; -1 means no level is stored.
// UpdateCsLevel must build the name the same way.
int32_t AdPrefs::GetCsLevel(const std::string& key) { return PrefsManager::Prefs().GetInt("cs_level_" + key, -1); }
void AdPrefs::UpdateCsLevel(const std::string& key, int32_t level) {
  PrefsManager::Prefs().SetInt("cs_level_" + key, level);
}
// Empty text is the answer when no flag is stored for the key.
std::string AdPrefs::GetCsPreferFlagWithLevel(const std::string& key) {
  return PrefsManager::Prefs().GetString("prefer_flag_" + key, "");
}
void AdPrefs::UpdateCsPreferFlagWithLevel(const std::string& key, const std::string& flag) {
  PrefsManager::Prefs().SetString("prefer_flag_" + key, flag);
}

AdMonitorMode AdPrefs::GetAdMonitorMode() {
  // Outside test mode the stored choice is ignored but not erased, so it applies again when test
  // mode returns.
  if (!HalyardMediation::Instance().TestModeOrNot()) return AdMonitorMode::None;
  // The enum is stored by number, so renumbering AdMonitorMode would change what existing values
  // mean.
  return static_cast<AdMonitorMode>(MediationStoredSettings::GetInt(kMonitorModeKey, 0));
}

void AdPrefs::SetAdMonitorMode(AdMonitorMode mode) {
  // Outside test mode the write is dropped without notice, and an earlier choice stays stored.
  if (!HalyardMediation::Instance().TestModeOrNot()) return;
  MediationStoredSettings::SetInt(kMonitorModeKey, static_cast<int32_t>(mode));
}

}  // namespace mediation
