// The settings store's file: its text, its loading with recovery, and the writer shared with worker threads.
#include "engine/io/settings_store.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <mutex>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/data_folder.h"
#include "engine/io/json.h"
#include "engine/io/text.h"

namespace engine {

namespace {

constexpr std::string_view kCategory = "settings";
constexpr float kRetrySeconds = 1.f;  // after a failed write, so that a full disk is not hit every frame

// The text must show that the number is a float. A value formatted as "3" becomes "3.0", while
// "0.5" or "1e+20" stays as it is. Without the suffix ParseFile would take it for an integer, and
// GetFloat would then return its fallback.
std::string FloatText(float value) {
  std::string text = text::FormatFloat(value);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Floats are the same when their bits are, so that setting NaN again changes nothing.
bool Same(const SettingValue& a, const SettingValue& b) {
  // Values of different types are never the same, so replacing the integer 1 with the float 1.0
  // counts as a change. Past this check the std::get below cannot throw. By bits, 0.0 and -0.0
  // differ too.
  if (a.index() != b.index()) return false;
  if (const float* f = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

}  // namespace

// Yields an integer or a string, never a float: "42" gives the integer 42, and whatever ParseInt
// refuses is kept unchanged as text.
SettingValue ParseSettingText(std::string_view text) {
  if (auto number = text::ParseInt<int32_t>(text)) return *number;
  return std::string(text);
}

// One write at a time, and never an older copy over a newer one.
struct SettingsStore::Writer {
  std::shared_ptr<Env> env;
  Path file;
  Path backup;
  std::mutex mutex;
  uint64_t written = 0;  // the generation the file holds

  Outcome Write(uint64_t generation, const std::string& text);
};

struct SettingsStore::Outcome {
  bool skipped = false;  // a newer copy was already written
  IoResult main;
  IoResult backup;
};

SettingsStore::Outcome SettingsStore::Writer::Write(uint64_t generation, const std::string& text) {
  std::lock_guard lock(mutex);
  Outcome outcome;
  // If a worker brings generation 5 after Flush has written 6, the 5 is dropped. An equal
  // generation is dropped as well, since the file already holds that text.
  if (generation <= written) {
    outcome.skipped = true;
    return outcome;
  }
  outcome.main = env->WriteAtomic(file, text);
  // The backup is touched only once the main file is written, so a failed main write leaves the
  // previous backup in place. written stays unchanged too, which lets the same generation be tried
  // again.
  if (!outcome.main) return outcome;
  // Set before the backup is written: a failed backup alone does not cause another attempt, and
  // the next change writes both files again.
  written = generation;
  outcome.backup = env->WriteAtomic(backup, text);
  return outcome;
}

SettingsStore& SettingsStore::Instance() {
  static RunLocal<SettingsStore> instance;
  return *instance;
}

SettingsStore::SettingsStore(std::shared_ptr<Env> env, Path file) : writer_(std::make_shared<Writer>()) {
  writer_->env = std::move(env);
  writer_->file = std::move(file);
  writer_->backup = writer_->file;
  // += extends the file name itself, giving "settings.json.bak" for "settings.json", where /=
  // would name an entry inside a folder.
  writer_->backup += ".bak";
  Load();
  // Without an application there is no write loop and no event handler, so changes reach the disk
  // only through Flush, called directly or by the destructor.
  if (Application::Exists()) Attach();
}

SettingsStore::SettingsStore() : writer_(std::make_shared<Writer>()) {
  const Application& app = Application::Current();
  if (app.Options().dataDir.empty()) throw std::logic_error("the settings store needs the run's data folder");
  writer_->env = app.Options().env;
  writer_->file = app.Options().dataDir / "settings.json";
  writer_->backup = writer_->file;
  writer_->backup += ".bak";
  // Load comes before Attach so that the write loop starts with the loaded values and sees whether
  // Load marked them as unsaved.
  Load();
  Attach();
}

// Saves what the write loop has not written yet. The result is dropped here; a failure shows only
// in the log.
SettingsStore::~SettingsStore() { Flush(); }

void SettingsStore::Attach() {
  Application& app = Application::Current();
  // Both handlers write on the calling thread instead of waiting for the loop's next turn, as the
  // process may not get another frame. They capture this, so they are registered under lifetime_.
  app.OnFocusChanged.Add(lifetime_, [this](bool focused) {
    if (!focused) Flush();
  });
  app.OnQuitting.Add(lifetime_, [this] { Flush(); });
  Start(lifetime_, WriteLoop());
}

// --- values ------------------------------------------------------------------------------------------------------

std::optional<SettingValue> SettingsStore::Get(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// No conversion between types: a key that holds the float 2.0 gives the fallback here, just as a
// missing key does. GetFloat and GetString work the same way.
int32_t SettingsStore::GetInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  const int32_t* value = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
  return value ? *value : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  const float* value = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
  return value ? *value : fallback;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  const std::string* value = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return value ? *value : std::string(fallback);
}

bool SettingsStore::HasKey(std::string_view key) const { return values_.contains(key); }

void SettingsStore::Set(std::string_view key, SettingValue value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Setting an equal value does not count as a change, so code that sets the same value every
    // frame causes no writes.
    if (Same(it->second, value)) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  Changed();
}

void SettingsStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  Changed();
}

void SettingsStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  Changed();
}

// Only marks the values as newer than the file. The store is dirty while changes_ differs from
// saved_, so many changes within one frame lead to a single write.
void SettingsStore::Changed() { ++changes_; }

// --- the file ----------------------------------------------------------------------------------------------------

std::string SettingsStore::Render(const Values& values) {
  Value::Members members;
  members.reserve(values.size());
  for (const auto& [key, value] : values) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
      members.emplace_back(key, Value::Int(*i));
    } else if (const float* f = std::get_if<float>(&value)) {
      // JSON has no non-finite numbers, and a bare string would read back as text.
      members.emplace_back(key, std::isfinite(*f) ? Value::RealText(FloatText(*f))
                                                  : Value::Object({{"float", Value::String(text::FormatFloat(*f))}}));
    } else {
      members.emplace_back(key, Value::String(std::get<std::string>(value)));
    }
  }
  return WriteJson(Value::Object(std::move(members)), 2) + "\n";
}

// All or nothing: one bad entry rejects the whole file, so that Load can turn to the backup
// instead of going on with half of the settings. why may be null.
std::optional<SettingsStore::Values> SettingsStore::ParseFile(std::string_view text, std::string* why) {
  const auto fail = [why](std::string reason) -> std::optional<Values> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  auto parsed = ParseJson(text);
  if (parsed.IsEmpty()) return fail("the file is empty");
  if (parsed.IsError()) return fail(parsed.Error());
  if (parsed->GetKind() != Value::Kind::Object) return fail("not an object");
  Values values;
  for (const auto& [key, value] : parsed->AsMembers()) {
    SettingValue setting;
    switch (value.GetKind()) {
      case Value::Kind::Int:
        // Settings hold 32-bit integers, so 2147483647 is accepted and 2147483648 rejects the file
        // rather than being cut down to fit.
        if (!std::in_range<int32_t>(value.AsInt())) return fail(key + ": integer out of range");
        setting = static_cast<int32_t>(value.AsInt());
        break;
      case Value::Kind::UInt:
        if (!std::in_range<int32_t>(value.AsUInt())) return fail(key + ": integer out of range");
        setting = static_cast<int32_t>(value.AsUInt());
        break;
      case Value::Kind::Real: {
        auto number = text::ParseFloat(value.Text());
        if (!number) return fail(key + ": number out of range");
        setting = *number;
        break;
      }
      case Value::Kind::String: setting = value.Text(); break;
      case Value::Kind::Object: {
        // Reads back the wrapper that Render writes for NaN and the infinities: an object with
        // exactly one member, "float", holding a string.
        const Value* special = value.AsMembers().size() == 1 ? value.Find("float") : nullptr;
        auto number =
            special && special->GetKind() == Value::Kind::String ? text::ParseFloat(special->Text()) : std::nullopt;
        // A finite number inside the wrapper is refused as well, because Render writes those as
        // plain numbers.
        if (!number || std::isfinite(*number)) return fail(key + ": not a setting");
        setting = *number;
        break;
      }
      default: return fail(key + ": not a setting");
    }
    values.insert_or_assign(key, std::move(setting));
  }
  return values;
}

// Tries the main file, then the backup, and otherwise starts empty. A missing main file also leads
// to the backup, so removing only the main file does not reset the settings.
void SettingsStore::Load() {
  Env& env = *writer_->env;
  enum class Found { Missing, Unreadable, Damaged, Good };
  const auto read = [&env](const Path& path, Values& into, std::string& why) {
    if (!env.Exists(path)) return Found::Missing;
    auto text = env.Read(path);
    if (!text) return Found::Unreadable;
    auto values = ParseFile(*text, &why);
    if (!values) return Found::Damaged;
    // Reached only when the whole text has parsed, so a damaged file leaves the target untouched.
    into = std::move(*values);
    return Found::Good;
  };
  // Keeps a damaged file under a free name beside it, for whoever wants to look at it.
  const auto setAside = [&env](const Path& path, const std::string& why) {
    Path aside;
    if (auto moved = SetAside(env, path, &aside); !moved)
      LogError(kCategory, "{} is damaged ({}) and could not be set aside: {}", path.string(), why, moved.error);
    else
      LogWarning(kCategory, "{} is damaged ({}); set aside as {}", path.string(), why, aside.filename().string());
  };

  std::string why;
  const Found main = read(writer_->file, values_, why);
  if (main == Found::Good) return;
  // Must come before the backup is read, since that read may overwrite why.
  if (main == Found::Damaged) setAside(writer_->file, why);
  if (main == Found::Unreadable) {
    // A folder, a FIFO or a file out of reach under its name: the game would play on and never save, or replace
    // a file that may still be good. The run is refused instead (see UnusableFile).
    LogError(kCategory, "{} exists but cannot be read", writer_->file.string());
    // While this text is set, Flush and WriteLoop write nothing, so the file out of reach is not
    // replaced. The backup is still read below to fill the values.
    unusable_ = "The settings file " + writer_->file.string() +
                " exists but is no readable file; move it away or make it readable, and start again.";
  }

  const Found backup = read(writer_->backup, values_, why);
  if (backup == Found::Good) {
    LogWarning(kCategory, "using the last good copy, {}", writer_->backup.filename().string());
    // The main file is written again from the copy, unless it may still be good and only out of reach.
    if (main != Found::Unreadable) changes_ = 1;
    return;
  }
  if (backup == Found::Damaged) setAside(writer_->backup, why);
  values_.clear();
}

// --- writing -----------------------------------------------------------------------------------------------------

void SettingsStore::Report(const Outcome& outcome, uint64_t generation) {
  if (outcome.skipped || outcome.main) {
    // Results can arrive out of order: if Flush has reported 6 and the worker's 5 comes in later,
    // saved_ must stay at 6. A skipped write counts as saved, because the file holds that
    // generation or a newer one.
    saved_ = std::max(saved_, generation);
    if (failing_) LogInfo(kCategory, "{} written again", writer_->file.string());
    failing_ = false;
    if (!outcome.skipped && !outcome.backup)
      LogWarning(kCategory, "the last good copy was not written: {}", outcome.backup.error);
    return;
  }
  // Logged once for a run of failures, not at each retry; the next success clears the flag and
  // logs that writing works again.
  if (!failing_) LogError(kCategory, "settings not saved, will try again: {}", outcome.main.error);
  failing_ = true;
}

// Writes on the calling thread and waits for a worker that is in the middle of a write. Returns
// true if there is nothing to save or the file holds these values or newer ones, and false for an
// unusable file even without changes.
bool SettingsStore::Flush() {
  if (!unusable_.empty()) return false;
  if (changes_ == saved_) return true;
  const uint64_t generation = changes_;
  const Outcome outcome = writer_->Write(generation, Render(values_));
  Report(outcome, generation);
  return outcome.skipped || outcome.main.ok;
}

Task<> SettingsStore::WriteLoop() {
  for (;;) {
    co_await EndOfFrame();
    if (changes_ == saved_ || !unusable_.empty()) continue;
    // Generation and text are taken together before the wait. If a Set raises changes_ from 7 to 8
    // during the write, Report records only 7, and the next pass writes 8.
    const uint64_t generation = changes_;
    // The text is rendered here, before the worker runs, because values_ has no lock and belongs
    // to this side. The lambda holds copies and the shared writer, never this.
    const Outcome outcome = co_await Worker(
        [writer = writer_, generation, text = Render(values_)] { return writer->Write(generation, text); });
    Report(outcome, generation);
    // Holds back only this loop; a Flush in the meantime still tries at once.
    if (!outcome.skipped && !outcome.main) co_await RealSeconds(kRetrySeconds);
  }
}

}  // namespace engine
