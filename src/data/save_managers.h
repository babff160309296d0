// Single-file save managers for callers that keep a value of their own off the main thread: JSON text, or a binary
// form (a type tag, then the JSON) that tells a file of another type. No record of the game's progress passes
// through them; those are Storage<T>. A manager outlives the tasks it hands out.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/core/application.h"
#include "engine/core/task.h"
#include "engine/io/env.h"
#include "engine/io/json.h"

namespace data {

template <class TData>
class AbsSaveManager {
 public:
  explicit AbsSaveManager(std::string fileName) : _fileName(std::move(fileName)) {}
  virtual ~AbsSaveManager() = default;
  // The data folder, "/" and the file name, as plain text.
  std::string GetFillFullPath() const {
    return engine::Application::Current().Options().dataDir.string() + "/" + _fileName;
  }
  // Completes when the file is replaced; a failure completes it with the error.
  virtual engine::Task<> SaveData(TData data) = 0;
  // Nothing for a missing or empty file.
  virtual engine::Task<std::optional<TData>> ReadData() = 0;

 protected:
  // Replaces the file with `text` on a worker; throws std::runtime_error when the write fails.
  engine::Task<> WriteText(std::string text) {
    auto env = engine::Application::Current().Options().env;
    engine::Path path = GetFillFullPath();
    auto done = co_await engine::Worker([env, path, text = std::move(text)] { return env->WriteAtomic(path, text); });
    if (!done) throw std::runtime_error(done.error);
  }
  // The file's text, read on a worker; nothing when it is missing, std::runtime_error when it cannot be read.
  engine::Task<std::optional<std::string>> ReadText() {
    auto env = engine::Application::Current().Options().env;
    engine::Path path = GetFillFullPath();
    co_return co_await engine::Worker([env, path]() -> std::optional<std::string> {
      if (!env->Exists(path)) return std::nullopt;
      auto text = env->Read(path);
      if (!text) throw std::runtime_error("cannot read " + path.string());
      return text;
    });
  }

  std::string _fileName;
};

template <class TData>
class JsonSaveManager : public AbsSaveManager<TData> {
 public:
  using AbsSaveManager<TData>::AbsSaveManager;
  engine::Task<> SaveData(TData data) override { co_await this->WriteText(engine::ToJson(data)); }
  engine::Task<std::optional<TData>> ReadData() override {
    auto text = co_await this->ReadText();
    if (!text || text->empty()) co_return std::nullopt;
    auto parsed = engine::FromJson<TData>(*text);
    if (parsed.IsError()) throw std::runtime_error(parsed.Error());
    if (parsed.IsEmpty()) co_return std::nullopt;
    co_return std::move(*parsed);
  }
};

// The binary form: "TBIN", the record's type name, a line feed, then its JSON.
template <class TData>
class BinarySaveManager : public AbsSaveManager<TData> {
 public:
  using AbsSaveManager<TData>::AbsSaveManager;
  engine::Task<> SaveData(TData data) override {
    co_await this->WriteText(std::string(kMagic) + std::string(engine::RecordInfoOf<TData>().name) + "\n" +
                             engine::ToJson(data));
  }
  engine::Task<std::optional<TData>> ReadData() override {
    auto text = co_await this->ReadText();
    if (!text || text->empty()) co_return std::nullopt;
    const auto line = text->find('\n');
    if (!text->starts_with(kMagic) || line == std::string::npos) throw std::runtime_error("not a saved object");
    if (std::string_view(*text).substr(kMagic.size(), line - kMagic.size()) != engine::RecordInfoOf<TData>().name)
      throw std::bad_cast();
    auto parsed = engine::FromJson<TData>(std::string_view(*text).substr(line + 1));
    if (parsed.IsError()) throw std::runtime_error(parsed.Error());
    if (parsed.IsEmpty()) co_return std::nullopt;
    co_return std::move(*parsed);
  }

 private:
  static constexpr std::string_view kMagic = "TBIN";
};

}  // namespace data
