// The remote-configuration module's public face: whether the fetch of a source has ended and how, and the value of
// a key with where it came from. Sources are the outside service ("Firebase") and, when the module's settings
// ask for it, the built-in default list served directly ("Debug").
//
//   auto* remote = services::K::Resolve<services::IRemoteConfig>();
//   co_await remote->GetFetchResultAsync(services::RemoteSource::Firebase);
//   std::string group = remote->GetValue("exp_pause", services::RemoteSource::Firebase).StringValue();
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "services/framework/module.h"

namespace services {

enum class FetchResult { Success = 0, Failure = 1 };
enum class RemoteSource { Debug = 0, Firebase = 1 };
enum class ValueSource { None = 0, Local = 1, Remote = 2 };  // Local: a built-in default; Remote: fetched

std::string_view SourceName(RemoteSource source);
std::string_view SourceName(ValueSource source);

// Reading a number from a text that is none.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One value: its UTF-8 text and its source. The empty value has no text and source None.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(std::string data, ValueSource source) : data_(std::move(data)), source_(source) {}

  ValueSource Source() const { return source_; }
  const std::string& StringValue() const { return data_; }
  // Decimal and floating texts in the invariant form (a point as separator); FormatError otherwise.
  int64_t LongValue() const;
  double DoubleValue() const;

 private:
  std::string data_;
  ValueSource source_ = ValueSource::None;
};

// Asking a source that is not enabled: "[RemoteSource]Debug 没有启用".
class SourceNotEnabled : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IRemoteConfig : public IAPI, public virtual IStatus<ModuleStatus> {
 public:
  // The source's one fetch; Failure at once, with an error log, before the module is initialised.
  virtual engine::Completion<FetchResult> GetFetchResultAsync(RemoteSource source) = 0;
  // The empty value, with an error log, before the module is initialised.
  virtual ConfigValue GetValue(std::string_view key, RemoteSource source) = 0;
};

}  // namespace services
