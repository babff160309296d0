// The run-on-load registry: the start-up initialisers of the base libraries, each with the engine load stage it
// belongs to and its order within the stage. Nothing registers itself: the application calls Run for each stage
// as it starts up, before its first scene.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace base::dispatch {

// Engine load stages, earliest first.
enum class LoadStage {
  SubsystemRegistration,
  AfterAssembliesLoaded,
  BeforeSplashScreen,
  BeforeSceneLoad,
  AfterSceneLoad
};

struct LoadHook {
  LoadStage stage;
  int32_t priority;  // lower first within a stage
  const char* name;
  void (*run)();
};

struct AutoRegistry {
  static std::span<const LoadHook> Hooks();
  // Runs the hooks of one stage in order.
  static void Run(LoadStage stage);
  static void InitializedWhenSubsystemRegistration() { Run(LoadStage::SubsystemRegistration); }
};

}  // namespace base::dispatch
