// The remote-configuration module's public side: a fetch per source and values by key, with their source (a
// built-in default or a fetched value). Sources are the outside service (Firebase) and, when the module's settings
// ask for it, the built-in default list served directly (Debug). Before the module has started, values are empty
// and fetches fail.
//
//   auto* remote = services::framework::K::Resolve<IRemoteConfig>();
//   co_await remote->GetFetchResultAsync(RemoteSource::Firebase);
//   std::string group = remote->GetValue("exp_pause", RemoteSource::Firebase)->StringValue();
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "services/framework/modules.h"

namespace services::remote_config {

enum class FetchResult : int32_t { Success = 0, Failure = 1 };
enum class RemoteSource : int32_t { Debug = 0, Firebase = 1 };
enum class ValueSource : int32_t { None = 0, Local = 1, Remote = 2 };

std::string_view SourceName(RemoteSource source);
std::string_view SourceName(ValueSource source);

// Reading a number from a text that is none.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Asking a source that is not enabled: "[RemoteSource]Debug 没有启用".
class SourceNotEnabled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IConfigValue {
 public:
  virtual ~IConfigValue() = default;
  virtual ValueSource Source() const = 0;
  // The text read in the invariant form (a point as separator); FormatError when it is no such number.
  virtual double DoubleValue() const = 0;
  virtual int64_t LongValue() const = 0;
  virtual std::string StringValue() const = 0;
};

// One value: its UTF-8 text and its source. The empty value has no text and source None.
class ConfigValue final : public IConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string data, ValueSource source) : data_(std::move(data)), source_(source) {}
  ValueSource Source() const override { return source_; }
  double DoubleValue() const override;
  int64_t LongValue() const override;
  std::string StringValue() const override { return data_; }

 private:
  std::string data_;
  ValueSource source_ = ValueSource::None;
};

class IRemoteConfig : public framework::IAPI, public virtual framework::IStatus<framework::ModuleStatus> {
 public:
  // Completes when the fetch from that source has ended; Failure at once, with an error log, before the module has
  // started. A source that is not enabled throws SourceNotEnabled.
  virtual engine::Completion<FetchResult> GetFetchResultAsync(RemoteSource source) = 0;
  virtual std::shared_ptr<const IConfigValue> GetValue(std::string_view key, RemoteSource source) = 0;
};

}  // namespace services::remote_config
