// The main thread's host component, its frame component and the context that forwards to them.
#include "base/dispatch/main_thread_context.h"

#include <algorithm>

namespace base::dispatch {

namespace {

// Gives library code a place on the main thread for first-frame handlers, per-frame handlers,
// timed calls and routines. MainThreadContextImpl holds no state and forwards to the host
// component, which Instance finds or creates. The host keeps handles to timed calls, named
// routines and unnamed routines in separate tables, so they can be stopped later, while per-frame
// handlers live in a FrameComponent on the same node. The end of the file stores the application's
// identifier and version.
HandlerId NextId() {
  static engine::RunLocal<HandlerId> last;
  // Start and update handlers share this counter, so their ids never coincide. Incrementing first
  // keeps a counter that starts at 0 from handing out 0, which AddFirstFrameHandler returns for a
  // handler it ran at once.
  return ++*last;
}

engine::Task<> DelayedCall(float delay, std::function<void()> action) {
  co_await engine::Seconds(delay);
  if (action) action();
}

// Runs until its routine is stopped. The interval is counted from the action's return: delay 2 and
// interval 5 give calls at about 2, 7 and 12 seconds.
engine::Task<> RepeatedCall(float delay, float interval, std::function<void()> action) {
  co_await engine::Seconds(delay);
  for (;;) {
    if (action) action();
    co_await engine::Seconds(interval);
  }
}

void Prune(std::multimap<std::string, engine::Routine>& table) {
  std::erase_if(table, [](const auto& item) { return item.second.Done(); });
}

// A null name selects the whole table. A name can have several routines, so every entry is checked
// and all matches are stopped before their handles are erased.
void StopAll(std::multimap<std::string, engine::Routine>& table, const std::string* name) {
  for (auto& [key, routine] : table)
    if (!name || key == *name) routine.Stop();
  if (name) {
    table.erase(*name);
  } else {
    table.clear();
  }
}

}  // namespace

// --- frame component -------------------------------------------------------------------------------------------

HandlerId FrameComponent::Add(std::function<void()> handler) {
  const HandlerId id = NextId();
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void FrameComponent::Remove(HandlerId id) {
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

// Because the pass runs over a copy, a handler added during it first runs in the next pass, and
// one removed during it is still called if its turn has not come. What a handler captures must
// stay valid until the pass ends.
void FrameComponent::Update() {
  const auto snapshot = handlers_;  // a handler may add or remove others
  for (const auto& [id, handler] : snapshot)
    if (handler) handler();
}

// --- host ------------------------------------------------------------------------------------------------------

HandlerId MainThreadHandlerContext::AddStartHandler(std::function<void()> handler) {
  const HandlerId id = NextId();
  onStart_.emplace_back(id, std::move(handler));
  return id;
}

void MainThreadHandlerContext::RemoveStartHandler(HandlerId id) {
  std::erase_if(onStart_, [id](const auto& h) { return h.first == id; });
}

void MainThreadHandlerContext::OnStart() {
  auto handlers = std::move(onStart_);
  // A moved-from vector has an unspecified content, so it is cleared explicitly. From here on
  // RemoveStartHandler can't reach the handlers about to run.
  onStart_.clear();
  started_ = true;  // one added by these handlers runs at once
  for (auto& [id, handler] : handlers)
    if (handler) handler();
}

void MainThreadHandlerContext::Track(std::multimap<std::string, engine::Routine>& table, const std::string& name,
                                     engine::Routine r) {
  // Finished routines stay in the table until the next Track on it; pruning here keeps repeated
  // calls from growing it without bound.
  Prune(table);
  table.emplace(name, std::move(r));
}

// A second call under the same name doesn't replace the first: both run, and CancelInvoke with
// that name stops both.
void MainThreadHandlerContext::Invoke(const std::string& name, float delay, std::function<void()> action) {
  Track(invokes_, name, Start(DelayedCall(delay, std::move(action))));
}

void MainThreadHandlerContext::InvokeRepeating(const std::string& name, float delay, float interval,
                                               std::function<void()> action) {
  Track(invokes_, name, Start(RepeatedCall(delay, interval, std::move(action))));
}

void MainThreadHandlerContext::CancelInvoke() { StopAll(invokes_, nullptr); }
void MainThreadHandlerContext::CancelInvoke(const std::string& name) { StopAll(invokes_, &name); }

bool MainThreadHandlerContext::IsInvoking() const {
  // Entries of finished calls may still be present, so a non-empty table alone doesn't mean that
  // something is pending.
  return std::any_of(invokes_.begin(), invokes_.end(), [](const auto& item) { return !item.second.Done(); });
}

engine::Routine MainThreadHandlerContext::StartRoutine(const std::string& name, engine::Task<> routine) {
  auto started = Start(std::move(routine));
  // Named routines and timed calls are separate tables, so StopRoutine by name leaves an Invoke of
  // the same name running.
  Track(named_, name, started);
  return started;
}

engine::Routine MainThreadHandlerContext::StartRoutine(engine::Task<> routine) {
  std::erase_if(routines_, [](const engine::Routine& r) { return r.Done(); });
  // The caller gets a copy of the handle; the stored one lets StopAllRoutines reach the routine.
  return routines_.emplace_back(Start(std::move(routine)));
}

void MainThreadHandlerContext::StopRoutine(const std::string& name) { StopAll(named_, &name); }

// Stops timed calls as well as named and unnamed routines, whereas CancelInvoke stops timed calls
// only.
void MainThreadHandlerContext::StopAllRoutines() {
  StopAll(named_, nullptr);
  StopAll(invokes_, nullptr);
  for (auto& r : routines_) r.Stop();
  routines_.clear();
}

// --- the context -----------------------------------------------------------------------------------------------

namespace {
// Creates the host when none is alive, so even a query such as IsInvoking can bring it into being.
MainThreadHandlerContext& Host() { return MainThreadHandlerContext::Instance(); }
}  // namespace

HandlerId MainThreadContextImpl::AddFirstFrameHandler(std::function<void()> handler) {
  auto& host = Host();
  if (host.IsStarted()) {
    if (handler) handler();
    return 0;
  }
  return host.AddStartHandler(std::move(handler));
}

void MainThreadContextImpl::RemoveFirstFrameHandler(HandlerId id) { Host().RemoveStartHandler(id); }

HandlerId MainThreadContextImpl::AddUpdateHandler(std::function<void()> handler) {
  // A frame component destroyed this frame is no longer found: a new handler gets a live one.
  return Host().GetNode().GetOrAdd<FrameComponent>().Add(std::move(handler));
}

void MainThreadContextImpl::RemoveUpdateHandler(HandlerId id) {
  auto* frames = Host().GetNode().Get<FrameComponent>();
  if (!frames) return;
  frames->Remove(id);
  // Without handlers the component has nothing to do each frame, so the last removal destroys it.
  if (frames->GetCurrentObserverCount() <= 0) frames->Destroy();
}

void MainThreadContextImpl::Invoke(const std::string& name, float delay, std::function<void()> action) {
  Host().Invoke(name, delay, std::move(action));
}
void MainThreadContextImpl::CancelInvoke() { Host().CancelInvoke(); }
bool MainThreadContextImpl::IsInvoking() { return Host().IsInvoking(); }
void MainThreadContextImpl::InvokeRepeating(const std::string& name, float delay, float interval,
                                            std::function<void()> action) {
  Host().InvokeRepeating(name, delay, interval, std::move(action));
}
void MainThreadContextImpl::CancelInvoke(const std::string& name) { Host().CancelInvoke(name); }
engine::Routine MainThreadContextImpl::StartRoutine(const std::string& name, engine::Task<> routine) {
  return Host().StartRoutine(name, std::move(routine));
}
engine::Routine MainThreadContextImpl::StartRoutine(engine::Task<> routine) {
  return Host().StartRoutine(std::move(routine));
}
void MainThreadContextImpl::StopRoutine(engine::Routine& routine) { Host().StopRoutine(routine); }
void MainThreadContextImpl::StopRoutine(const std::string& name) { Host().StopRoutine(name); }
void MainThreadContextImpl::StopAllRoutines() { Host().StopAllRoutines(); }

IContext& MainThreadContext::Instance() {
  static engine::RunLocal<MainThreadContextImpl> instance;
  return *instance;
}

// --- packages --------------------------------------------------------------------------------------------------

namespace {
engine::RunLocal<std::string> identifier;
// The default member value makes a new Version read "2.0.0", where a bare string would start
// empty.
struct Version {
  std::string text = "2.0.0";
};
engine::RunLocal<Version> version;
bool EndsWith(std::string_view s, std::string_view tail) {
  // The size test must come first: for a shorter s the unsigned subtraction would wrap and substr
  // would throw.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

void AppRuntime::SetApplicationIdentifier(std::string id) { *identifier = std::move(id); }
const std::string& AppRuntime::ApplicationIdentifier() { return *identifier; }
void AppRuntime::SetApplicationVersion(std::string v) { version->text = std::move(v); }
const std::string& AppRuntime::ApplicationVersion() { return version->text; }
bool AppRuntime::IsDebugPackage() { return IsDebugIdentifier(*identifier); }

bool AppRuntime::IsDebugIdentifier(std::string_view id) {
  // An empty identifier counts as debug, so IsDebugPackage is true until one is set. "app.test"
  // matches by its ending, "app.testing" doesn't; the last marker matches at any position.
  return id.empty() || EndsWith(id, ".inner") || EndsWith(id, ".test") ||
         id.find("UnnamedMaker") != std::string_view::npos;
}

}  // namespace base::dispatch
