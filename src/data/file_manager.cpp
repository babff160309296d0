// Whole-file helpers over the data folder, through the run's outside world.
#include "data/file_manager.h"

#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/io/env.h"

namespace data {
namespace {
constexpr std::string_view kChannel = "FileManager";
engine::Path InData(std::string_view name) {
  // The folder is taken from the current application at each call and not kept, so it follows the
  // run that is current.
  return engine::Application::Current().Options().dataDir / std::string(name);
}
engine::Env& Env() { return engine::Application::Current().Environment(); }
}  // namespace

bool FileManager::WriteToFile(std::string_view fileName, std::string_view content) {
  if (auto done = Env().WriteAtomic(InData(fileName), content); !done) {
    engine::LogError(kChannel, "Failed to write to {} with exception {}", fileName, done.error);
    // Failure leaves only by this exception, so a returned value is always true.
    throw std::runtime_error(done.error);
  }
  return true;
}

bool FileManager::LoadFromFile(std::string_view fileName, std::string& content) {
  // Cleared before anything can fail, so each false return leaves the caller with empty text and
  // not with its old content.
  content.clear();
  const engine::Path path = InData(fileName);
  if (!Env().Exists(path)) {
    // The result is false even when the file is created. The next call then finds the empty file
    // and, if it can be read, returns true with empty text, so false does not mean the same as "no
    // content".
    if (auto made = Env().WriteAtomic(path, ""); !made)
      engine::LogError(kChannel, "Failed to read from{} with exception {}", fileName, made.error);
    return false;
  }
  auto text = Env().Read(path);
  if (!text) {
    engine::LogError(kChannel, "Failed to read from{} with exception {}", fileName, "the file cannot be read");
    return false;
  }
  content = std::move(*text);
  return true;
}

bool FileManager::MoveFile(std::string_view fileName, std::string_view newFileName) {
  const engine::Path from = InData(fileName);
  const engine::Path to = InData(newFileName);
  // The source first: a missing one must not cost the destination.
  if (!Env().Exists(from)) return false;
  // Unlike WriteToFile, a failed move is logged and answered with false, the same answer as for a
  // missing source; only the log tells them apart.
  if (auto moved = Env().Rename(from, to); !moved) {
    engine::LogError(kChannel, "Failed to move file from {} to {} with exception {}", from.string(), to.string(),
                     moved.error);
    return false;
  }
  return true;
}

}  // namespace data
