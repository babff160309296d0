// The game's own, older local experiments: ExperimentGroupManager keeps one group letter per experiment name in the
// settings store and draws it when none is stored; ExperimentSingleton<T> is the base of the switches built on
// those letters (Exp3Props, Exp9TileLockManager, Exp16FuncInterval). GameLocalExperiment and ExpEventChannelSO
// are the small glue to the experiment client.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/singleton.h"
#include "engine/core/run_local.h"
#include "experiments/experiment_model.h"
#include "shell/event_channels.h"

namespace experiments {

class ExperimentGroupManager : public base::Singleton<ExperimentGroupManager> {
 public:
  // Logs and stores `group` under the experiment's name.
  void SaveUserExperimentGroup(std::string_view experimentName, std::string_view group);
  // The stored group; with none (or an empty one) stores and answers `defaultGroup`.
  std::string ReadUserExperimentGroup(std::string_view experimentName, std::string_view defaultGroup);
  // Draws one of the first two, three or four names, stores it and answers it.
  std::string GetUserExperimentGroup(std::string_view experimentName, std::span<const std::string> groups);
  // The stored text (also an empty one); `defaultGroup` only when nothing is stored.
  std::string GetUserExperimentGroup(std::string_view experimentName, std::string_view defaultGroup);
  // The stored group, or a new draw when none (or an empty one) is stored.
  std::string ReadUserExperimentGroupAndReDivide(std::string_view experimentName, std::span<const std::string> groups);
  void ExchangeGroup(std::string_view experimentName, std::string_view group);
  // Random indexes in 0..1, 0..2 and 0..3.
  int32_t GetGroupIndexForABTest();
  int32_t GetGroupIndexForABCTest();
  int32_t GetGroupIndexForABCDTest();

 private:
  friend class base::Singleton<ExperimentGroupManager>;
  ExperimentGroupManager() = default;
};

class IGameExperiment {
 public:
  virtual ~IGameExperiment() = default;
  virtual void Init(std::string_view experimentName, std::vector<std::string> groups) = 0;
  virtual void ReadExpGroup() = 0;
  virtual bool IsGroupA() = 0;
  virtual bool IsGroupB() = 0;
  virtual bool IsGroupC() = 0;
  virtual bool IsGroupD() = 0;
};

// What every switch of the older kind shares; ExperimentSingleton<T> adds the single instance.
class GameExperimentBase : public IGameExperiment {
 public:
  // Keeps both, then reads the stored group (drawing one when none is stored).
  void Init(std::string_view experimentName, std::vector<std::string> groups) override;
  // Fixes the experiment to `defaultGroup`: stores it (replacing any stored group) and reads it back.
  void Init(std::string_view experimentName, std::vector<std::string> groups, std::string_view defaultGroup);
  // The stored group (or a draw), also set as the analytics user property named after the experiment.
  void ReadExpGroup() override;
  void ReadExpGroupWithOutSet();
  bool IsGroupA() override { return IsGroup(0); }
  bool IsGroupB() override { return IsGroup(1); }
  bool IsGroupC() override { return IsGroup(2); }
  bool IsGroupD() override { return IsGroup(3); }
  // "a", "b" or "c"; "e" for any other group and for none.
  std::string ExpGroupName() const;
  const std::string& ExpName() const { return expName; }
  const std::string& ExpGroup() const { return userExpGroup; }

 protected:
  bool IsGroup(size_t index) const { return index < expGroups.size() && userExpGroup == expGroups[index]; }

  std::string expName;
  std::vector<std::string> expGroups;  // two to four names, index 0 = group A
  std::string expDefault;
  std::string userExpGroup;
};

// The single instance of T, made through T's private constructor (T befriends ExperimentSingleton<T>).
template <class T>
class ExperimentSingleton : public GameExperimentBase {
 public:
  static T& Instance() {
    static_assert(!std::is_default_constructible_v<T>, "the constructor of a single instance must be private");
    static engine::RunLocal<std::unique_ptr<T>> instance;
    if (!*instance) instance->reset(new T());
    return **instance;
  }

 protected:
  ExperimentSingleton() = default;
};

// One experiment of the client by name.
class GameLocalExperiment {
 public:
  explicit GameLocalExperiment(std::string experimentName) : name_(std::move(experimentName)) {}
  ExperimentGroup GetGroup() const;

 private:
  std::string name_;
};

// An event channel that carries a result and a group.
class ExpEventChannelSO : public shell::SerializableAssetObject {
 public:
  void RaiseEvent(int32_t result, ExperimentGroup group) {
    if (OnEventRaised) OnEventRaised(result, group);
  }
  std::function<void(int32_t, ExperimentGroup)> OnEventRaised;
};

}  // namespace experiments
