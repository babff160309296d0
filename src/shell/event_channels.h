// Data-asset event channels and value assets: components raise and listen to them by address instead of knowing
// each other (a channel is one object an address for the whole run). SerializableAssetObject is the base of the
// game's data assets that keep a stored identity.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/event.h"
#include "engine/core/task.h"

namespace shell {

class SerializableAssetObject {
 public:
  virtual ~SerializableAssetObject() = default;
  const std::string& Guid() const { return guid_; }

 protected:
  std::string guid_;  // assigned when the asset is authored
};

class VoidEventChannelSO : public SerializableAssetObject {
 public:
  // The listeners, then the asynchronous listener when set.
  void RaiseEvent();
  engine::Event<> OnEventRaised;
  std::function<engine::Task<>()> OnAsyncEventRaised;
};

class IntEventChannelSO : public SerializableAssetObject {
 public:
  void RaiseEvent(int32_t value);
  engine::Event<int32_t> OnEventRaised;
};

class BoolEventChannelSO : public SerializableAssetObject {
 public:
  void RaiseEvent(bool value);
  engine::Event<bool> OnEventRaised;
};

class IntVariable : public SerializableAssetObject {
 public:
  // Value -1: no value.
  void Reset();
  int32_t Value = 0;
};

}  // namespace shell
