// The settings store: the phone engine's key-value store of integers, floats and texts. It is held in memory and
// written whole, off the main thread, after any frame that changed it, as the readable settings.json in the data
// folder (keys in order, one a line), with settings.json.bak beside it as the last good copy. A damaged file is
// set aside under a new name and the last good copy used. Pausing and closing flush it, waiting for a write under
// way. Typed values over it (flags, dates, counters) belong to the game.
//
//   SettingsStore& store = SettingsStore::Instance();
//   store.SetInt("key_level", store.GetInt("key_level") + 1);
//   store.GetString("key_user_language", "English");
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/owner.h"
#include "engine/core/task.h"
#include "engine/io/env.h"

namespace engine {

using SettingValue = std::variant<int32_t, float, std::string>;

// A value typed as the driver's `set KEY VALUE` means it: an optionally negative run of digits that fits 32 bits
// is an integer, anything else is text.
SettingValue ParseSettingText(std::string_view text);

class SettingsStore {
 public:
  using Values = std::map<std::string, SettingValue, std::less<>>;

  // The running game's store, on settings.json in the run's data folder.
  static SettingsStore& Instance();

  // A store on `file`, loaded at once. While an Application runs, it writes after frames that changed it and
  // flushes on pause and close; otherwise only Flush and the destructor write.
  SettingsStore(std::shared_ptr<Env> env, Path file);
  SettingsStore();   // the current run's outside world and data folder
  ~SettingsStore();  // flushes
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A key stored with another type reads as the fallback, as a missing one does.
  int32_t GetInt(std::string_view key, int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  std::optional<SettingValue> Get(std::string_view key) const;
  const Values& All() const { return values_; }
  bool HasKey(std::string_view key) const;

  void SetInt(std::string_view key, int32_t value) { Set(key, value); }
  void SetFloat(std::string_view key, float value) { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
  void Set(std::string_view key, SettingValue value);  // setting what is already there changes nothing
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes what changed since the last write, now, after any write under way; false when the write failed.
  bool Flush();

  // One sentence for the player when the file exists but cannot be read (a folder or a FIFO in its place, or no
  // right to read it); empty otherwise. Such a store never writes: a run must not start on it.
  const std::string& UnusableFile() const { return unusable_; }

  // The file's text for `values`; floats always carry a point or an exponent, so that 1.0 stays a float.
  static std::string Render(const Values& values);
  // The values of a file's text, or why it is damaged.
  static std::optional<Values> ParseFile(std::string_view text, std::string* why = nullptr);

 private:
  struct Writer;
  struct Outcome;

  void Load();
  void Changed();
  void Attach();
  Task<> WriteLoop();
  void Report(const Outcome& outcome, uint64_t generation);

  std::shared_ptr<Writer> writer_;  // shared with writes in flight on worker threads
  Values values_;
  uint64_t changes_ = 0;  // counts changes; the file holds the values as of `saved_`
  uint64_t saved_ = 0;
  bool failing_ = false;  // the last write failed; logged once until one succeeds
  std::string unusable_;  // see UnusableFile
  Lifetime lifetime_;
};

}  // namespace engine
