// The remote-configuration module's public side: a fetch per source and values by key, with their source (a
// built-in default or a fetched value). Before the module has started, values are empty and fetches fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/task.h"
#include "services/framework/modules.h"

namespace services::remote_config {

enum class FetchResult : int32_t { Success = 0, Failure = 1 };
enum class RemoteSource : int32_t { Debug = 0, Firebase = 1 };
enum class ValueSource : int32_t { None = 0, Local = 1, Remote = 2 };

class IConfigValue {
 public:
  virtual ~IConfigValue() = default;
  virtual ValueSource Source() const = 0;
  virtual double DoubleValue() const = 0;  // invariant culture
  virtual int64_t LongValue() const = 0;
  virtual std::string StringValue() const = 0;
};

class IRemoteConfig : public framework::IAPI, public framework::IStatus<framework::ModuleStatus> {
 public:
  // Completes when the fetch from that source has ended.
  virtual engine::Completion<FetchResult> GetFetchResultAsync(RemoteSource source) = 0;
  virtual std::shared_ptr<const IConfigValue> GetValue(std::string_view key, RemoteSource source) = 0;
};

}  // namespace services::remote_config
