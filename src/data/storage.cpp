// The files behind Storage<T>: reading, deleting and replacing them in the data folder, and reporting what went wrong.
#include "data/storage.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "services/analysis_util.h"

namespace data {
namespace {
// Carries out the disk side of a stored record, taking the data folder and the file access from
// the running application on each call. Keys become paths in StoragePath, which reading, deleting,
// writing and reporting share, so they agree on the file. Failures end in a log line or an event,
// and the Storage template decides what happens to the record in memory.
constexpr std::string_view kChannel = "Storage";
engine::Env& Env() { return engine::Application::Current().Environment(); }
}  // namespace

engine::Path StoragePath(std::string_view key) {
  return engine::Application::Current().Options().dataDir / std::string(key);
}

bool StorageExists(std::string_view key) { return Env().Exists(StoragePath(key)); }

namespace detail {

FileText ReadStorageFile(std::string_view key) {
  const engine::Path path = StoragePath(key);
  // Absence is settled before the read so that it stays apart from a failed read: Missing lets a
  // later Save write the file, while Unreadable makes Storage hold Save back.
  if (!Env().Exists(path)) return {};
  auto text = Env().Read(path);
  if (!text) return {FileText::Kind::Unreadable, {}};
  engine::LogInfo(kChannel, "Load Storage: {}", *text);
  return {FileText::Kind::Text, std::move(*text)};
}

void DeleteStorageFile(std::string_view key) {
  if (auto done = Env().Remove(StoragePath(key)); !done)
    engine::LogError(kChannel, "could not delete {}: {}", key, done.error);
}

void ReportGarbled(std::string_view key) {
  const services::EventParameter parameters[] = {{"path", StoragePath(key).string()}};
  services::AnalysisUtil::Instance().SendEvent("to_json_error", parameters);
}

bool WriteStorageFile(std::string_view key, std::string_view text) {
  engine::LogInfo(kChannel, "Save: {}", text);
  const engine::Path path = StoragePath(key);
  // The failure is reported here in full, so a caller that gets false has nothing left to report.
  if (auto done = Env().WriteAtomic(path, text); !done) {
    ReportSaveFailure(key, done.error);
    return false;
  }
  return true;
}

void ReportSaveFailure(std::string_view key, std::string_view error) {
  const engine::Path path = StoragePath(key);
  engine::LogError(kChannel, "could not write {}: {}", path.string(), error);
  const services::EventParameter parameters[] = {{"path", path.string()}, {"error", std::string(error)}};
  services::AnalysisUtil::Instance().SendEvent("save_error", parameters);
}

// The action is a word for the message: Load passes "load", while Save and TextToSave both pass
// "save".
void ReportUnreadable(std::string_view key, std::string_view action) {
  engine::LogError(kChannel, "{} cannot be read; {} leaves the file as it is", StoragePath(key).string(), action);
}

void ReportUnreadableJson(std::string_view error) { engine::LogError(kChannel, "unreadable record: {}", error); }

void LogCreate(bool factory) { engine::Log(engine::LogLevel::Info, kChannel, factory ? "Load: Create" : "Load: new"); }

}  // namespace detail
}  // namespace data
