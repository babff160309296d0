// The Application's private state, shared by the engine's own sources (not for game code).
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "engine/core/application.h"

namespace engine {

class Scene;

struct Application::Internals {
  // --- objects ---
  struct Slot {
    Object* object = nullptr;
    uint64_t serial = 0;
    bool alive = false;
  };
  std::vector<Slot> slots{Slot{}};  // index 0 is never used
  std::vector<uint32_t> freeSlots;
  std::vector<ObjectId> destroyQueue;  // destroyed this frame, freed at its end

  // --- single instances, destroyed in reverse order of creation ---
  std::vector<void*> runLocalValues;
  std::vector<std::unique_ptr<detail::RunLocalSlot>> runLocalOrder;

  // --- routines ---
  struct Wait {
    detail::RoutinePtr routine;
    std::coroutine_handle<> handle;
    detail::WaitKind kind;
    double deadline = 0;
    uint64_t frame = 0;  // registered in this frame; resumed at the earliest in the next
    std::function<bool()> condition;
  };
  std::vector<Wait> waits;
  std::vector<Wait> spareWaits;  // the routine step's second list: both keep their room from frame to frame
  std::vector<Wait> endOfFrameWaits;
  std::vector<detail::RoutinePtr> routines;

  // --- posted work and workers ---
  std::mutex postedMutex;
  std::vector<std::function<void()>> posted;
  std::deque<std::function<void()>> manualJobs;  // with manual frames, run between frames on the main thread
  std::mutex jobsMutex;
  std::condition_variable jobsReady;
  std::deque<std::function<void()>> jobs;
  std::vector<std::thread> workers;
  bool stopWorkers = false;
  int pendingJobs = 0;  // guarded by jobsMutex

  // --- frame steps ---
  struct Step {
    Owner owner;
    std::function<void()> fn;
  };
  std::vector<Step> steps[static_cast<int>(Phase::COUNT)];

  // --- components and scenes ---
  std::vector<Component*> components;  // every live component, in creation order
  // The live components that may have an Update of their own, in creation order: a type whose Update turned out
  // to be the base's is left out from then on, so that the update loop visits only the few that do something.
  std::vector<Component*> updaters;
  // The first slot of each list emptied since the last sweep (SIZE_MAX: none), where the sweep starts closing gaps.
  size_t componentGap = SIZE_MAX;
  size_t updaterGap = SIZE_MAX;
  std::unordered_set<const std::type_info*> idleTypes;  // by identity: a type has one description in the program
  bool idleLearned = false;  // a type joined idleTypes this frame: its components leave `updaters` at the sweep
  std::vector<Ref<Component>> startQueue;
  int buildDepth = 0;
  std::vector<Ref<Component>> pendingAwake;
  std::unique_ptr<Scene> activeScene;
  std::unique_ptr<Scene> persistent;

  // --- log ---
  struct Sink {
    Owner owner;
    LogSink fn;
    bool listener = false;  // sees lines without taking them from standard error
  };
  std::vector<Sink> sinks;
  bool inSink = false;
};

// Runs the creation and enable hooks of components added while a template or scene was being built.
void FlushPendingAwake(Application::Internals& in);
void AwakeAndEnable(Component& c);
void CallHook(Component& c, void (*hook)(Component&), const char* where);
// Runs the disable and destroy hooks of a destroyed node or component and frees it.
void FinishDestroy(ObjectId id);

}  // namespace engine
