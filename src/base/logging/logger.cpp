// The logger library: printers, adapters, the printed-line event, the logger thread and the second facade.
#include "base/logging/logger.h"

#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "base/errors.h"
#include "base/log_anywhere.h"
#include "base/logging/timestamp.h"
#include "base/type_name.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

namespace base::logging {

namespace {
// Carries a line from a logger to its outputs: Echo filters and formats it, a printer offers it to
// its adapters, directly or through the worker thread, and the adapters write it and raise it on
// the shared handler. The second facade takes a separate path, from LogImpl straight to the engine
// log or stdout, without raising that event itself. The objects both paths share live in this
// struct, several of them made on first use. Because it belongs to the main thread, adapters and
// sinks take their pointers when they are built and can then run on another thread.
struct Shared {
  std::shared_ptr<LogHandler> handler = std::make_shared<LogHandler>();
  std::shared_ptr<VirtualLogCat> console;
  std::shared_ptr<AsyncDispatcher> dispatcher;
  std::shared_ptr<IPrinter> defaultPrinter;
  DefaultLogFactory defaultFactory;
  std::shared_ptr<ILogFactory> factory;
};
engine::RunLocal<Shared> shared;  // reached on the main thread; other threads keep the pointers they were given

// Priorities outside 2 to 7 fall to the nearest end: 1 maps to Debug like 2 and 3, and 9 to Error
// like 6 and 7.
engine::LogLevel EngineLevel(int32_t priority) {
  if (priority <= kDebug) return engine::LogLevel::Debug;
  if (priority == kInfo) return engine::LogLevel::Info;
  if (priority == kWarn) return engine::LogLevel::Warning;
  return engine::LogLevel::Error;
}
}  // namespace

// --- the printed-line event ------------------------------------------------------------------------------------

std::shared_ptr<LogHandler> LogHandler::Instance() { return shared->handler; }

// Ids start at 1 and are not reused, so 0 never names a handler. The same function added twice
// gets two ids and runs twice a line.
uint64_t LogHandler::Add(LineHandler handler) {
  std::lock_guard guard(lock_);
  handlers_.emplace_back(++last_, std::move(handler));
  return last_;
}

// An unknown id changes nothing. A Call already under way on another thread can still run the
// removed handler from its snapshot.
void LogHandler::Remove(uint64_t id) {
  std::lock_guard guard(lock_);
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void LogHandler::Call(int32_t priority, const std::string& tag, const std::string& message) {
  // Handlers run from a copy, outside the lock, so one of them may add, remove or raise a further
  // line without deadlocking on the non-recursive mutex.
  std::vector<std::pair<uint64_t, LineHandler>> snapshot;
  {
    std::lock_guard guard(lock_);
    snapshot = handlers_;
  }
  for (auto& [id, h] : snapshot)
    if (h) h(priority, tag, message);
}

// --- the logger thread -----------------------------------------------------------------------------------------

AsyncDispatcher::AsyncDispatcher() {
  // Started in the body rather than the initialiser list, so the queue, the lock and the flag
  // exist before the thread reads them.
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "Logger-Thread");
    for (;;) {
      std::function<void()> action;
      {
        std::unique_lock lock(lock_);
        ready_.wait(lock, [this] { return closed_ || !queue_.empty(); });
        // An empty queue here means closed. Actions still queued at closing are run first, and the
        // thread leaves only once they are done.
        if (queue_.empty()) return;
        action = std::move(queue_.front());
        queue_.pop_front();
      }
      // Runs without the lock, so an action may post another. An exception leaving the thread
      // function would end the process.
      try {
        action();
      } catch (...) {  // NOLINT(bugprone-empty-catch): an action that throws is dropped and the loop goes on
      }
    }
  });
}

// Blocks until the queued actions have run. The last owner must let go on some other thread, since
// a thread cannot join itself.
AsyncDispatcher::~AsyncDispatcher() {
  {
    std::lock_guard guard(lock_);
    closed_ = true;
  }
  ready_.notify_all();
  thread_.join();
}

std::shared_ptr<AsyncDispatcher> AsyncDispatcher::Default() {
  if (!shared->dispatcher) shared->dispatcher = std::make_shared<AsyncDispatcher>();
  return shared->dispatcher;
}

void AsyncDispatcher::Post(std::function<void()> action) {
  if (!action) return;
  {
    std::lock_guard guard(lock_);
    // Actions posted after closing are dropped without notice.
    if (closed_) return;
    queue_.push_back(std::move(action));
  }
  ready_.notify_one();
}

// --- printers and loggers --------------------------------------------------------------------------------------

LoggerPrinter::LoggerPrinter(std::vector<std::shared_ptr<ILogAdapter>> adapters, bool asyncMode)
    : adapters_(std::move(adapters)), asyncMode_(asyncMode) {
  // One adapter that asks is enough for the whole printer. The answers are taken once, here, and
  // not asked again for later lines.
  for (auto& a : adapters_) {
    requiredStacktrace_ = requiredStacktrace_ || a->StacktraceRequired();
    requiredThreadInfo_ = requiredThreadInfo_ || a->ThreadInfoRequired();
  }
  if (asyncMode_) dispatcher_ = AsyncDispatcher::Default();
}

void LoggerPrinter::Printf(int32_t priority, const std::string& tag, const std::string& message,
                           const std::optional<std::string>& stacktrace) {
  // Checked here as well as in Echo, for callers that use the printer directly. With level 5,
  // priority 4 is dropped and 5 passes.
  if (priority < level_ || adapters_.empty()) return;
  std::optional<std::string> thread;
  if (requiredThreadInfo_) {
    // Taken before dispatching, because inside the action it would name the worker thread instead
    // of the caller's.
    std::ostringstream id;
    id << std::this_thread::get_id();
    thread = id.str();
  }
  // Everything is captured by value: in asynchronous mode the action can run after this call has
  // returned and its arguments are gone.
  auto dispatch = [adapters = adapters_, priority, tag, message, stacktrace, thread] {
    for (auto& a : adapters)
      if (a->IsLoggable(priority, tag)) a->Log(priority, tag, message, stacktrace, thread);
  };
  if (asyncMode_ && dispatcher_) {
    dispatcher_->Post(std::move(dispatch));
  } else {
    dispatch();
  }
}

void LoggerObjects::Echo(IPrinter* printer, int32_t priority, const std::string& tag, std::string message,
                         const std::exception* error, const fmt::dynamic_format_arg_store<fmt::format_context>* args) {
  // Filtering comes before formatting, so a dropped line costs no formatting and cannot throw on a
  // mismatch.
  if (!printer || priority < printer->LoggableLevel()) return;
  // Without arguments the text is left as it is, braces included. With 3 and 5, "{0} of {1}"
  // becomes "3 of 5". The exception's text is appended afterwards, so braces in it are not parsed.
  if (args) message = fmt::vformat(fmt::string_view(message), *args);  // a mismatch throws to the caller
  if (error) message += fmt::format("\n{}", error->what());
  std::optional<std::string> trace;
  if (printer->RequiredStacktrace()) trace = std::string();  // no portable stack traces here
  printer->Printf(priority, tag, message, trace);
}

std::shared_ptr<IPrinter> LoggerObjects::DefaultPrinter() {
  if (!shared->defaultPrinter)
    shared->defaultPrinter =
        std::make_shared<LoggerPrinter>(AdapterList{std::make_shared<VirtualConsoleAdapter>("GunwaleLog")}, false);
  return shared->defaultPrinter;
}

// The callback runs once, here. Without one the list stays unset, which BuildLogger rejects just
// like an empty list.
LogBuilder::LogBuilder(std::function<AdapterList()> output) {
  if (output) adapters_ = output();
}

std::shared_ptr<ILogger> LogBuilder::BuildLogger() {
  if (!adapters_ || adapters_->empty()) throw ArgumentError("Please configure at least one LogAdapter instance");
  auto printer = std::make_shared<LoggerPrinter>(*adapters_, asyncMode_);
  printer->SetLoggableLevel(logPriority_);
  return std::make_shared<LoggerImpl>(printer);
}

// --- adapters --------------------------------------------------------------------------------------------------

LogCatAdapter2::LogCatAdapter2(std::string baseTag, std::string separator, Filter filter)
    : baseTag_(std::move(baseTag)),
      separator_(std::move(separator)),
      filter_(std::move(filter)),
      handler_(LogHandler::Instance()) {
  // IsLoggable calls the filter without testing it, and calling an empty std::function throws.
  if (!filter_) filter_ = [](int32_t, const std::string&) { return true; };
}

// With base "App" and separator "-", "Net" gives "App-Net", while an empty tag or "App" gives
// "App" and not "App-App".
std::string LogCatAdapter2::FormatTag(const std::string& tag) const {
  if (tag.empty() || tag == baseTag_) return baseTag_;
  return baseTag_ + separator_ + tag;
}

void LogCatAdapter2::Log(int32_t priority, const std::string& tag, const std::string& message,
                         const std::optional<std::string>&, const std::optional<std::string>&) {
  const std::string formatted = FormatTag(tag);
  // Print and not Println, which would raise the event a second time and reach for the shared
  // struct from the worker thread.
  LogCat::Print(priority, formatted, message);
  handler_->Call(priority, formatted, message);
}

void LogCat::Print(int32_t priority, const std::string& tag, const std::string& message) {
  LogAnywhere(EngineLevel(priority), tag, message);
}

void LogCat::Println(int32_t priority, const std::string& tag, const std::string& message) {
  Print(priority, tag, message);
  shared->handler->Call(priority, tag, message);
}

std::shared_ptr<VirtualLogCat> VirtualLogCat::Instance() {
  if (!shared->console) shared->console = std::make_shared<VirtualLogCat>();
  return shared->console;
}

void VirtualLogCat::SetThreadedHandler(CacheSink handler) {
  std::lock_guard guard(lock_);
  threaded_ = std::move(handler);
}

void VirtualLogCat::SetLogCache(CacheSink cache) {
  std::lock_guard guard(lock_);
  cache_ = std::move(cache);
}

void VirtualLogCat::Log(const std::string& tag, int32_t priority, const std::string& message,
                        const std::string& stacktrace) {
  // Both sinks are copied under the lock and called outside it, so a sink may replace itself or
  // log again.
  CacheSink threaded, cache;
  {
    std::lock_guard guard(lock_);
    threaded = threaded_;
    cache = cache_;
  }
  if (threaded) threaded(priority, tag, message, stacktrace);
  if (cache) cache(priority, tag, message, stacktrace);
  handler_->Call(priority, tag, message);
}

std::string VirtualConsoleAdapter::FormatTag(const std::string& tag) const {
  if (tag.empty() || tag == tag_) return tag_;
  // An empty base tag adds no dash: "Net" stays "Net" rather than becoming "-Net".
  if (tag_.empty()) return tag;
  return tag_ + "-" + tag;
}

void VirtualConsoleAdapter::Log(int32_t priority, const std::string& tag, const std::string& message,
                                const std::optional<std::string>& stacktrace, const std::optional<std::string>&) {
  sink_->Log(FormatTag(tag), priority, message, stacktrace.value_or(""));
}

// --- the second facade -----------------------------------------------------------------------------------------

namespace {

// Keeps a plain pointer to its factory, which must outlive it. The factory's level only answers
// the Is...Enabled questions; Write does not consult it.
class LogImpl final : public ILog {
 public:
  LogImpl(std::string name, DefaultLogFactory* factory) : name_(std::move(name)), factory_(factory) {}
  void Debug(const std::string& m) override { Write("DEBUG", m, engine::LogLevel::Info); }
  void Info(const std::string& m) override { Write("INFO", m, engine::LogLevel::Info); }
  void Warn(const std::string& m) override { Write("WARN", m, engine::LogLevel::Warning); }
  void Error(const std::string& m) override { Write("ERROR", m, engine::LogLevel::Error); }
  void Fatal(const std::string& m) override { Write("FATAL", m, engine::LogLevel::Error); }
  void Error(const std::string& m, const std::exception& e) override {
    Error(fmt::format("{} Exception:{}", m, e.what()));
  }
  bool IsDebugEnabled() const override { return Enabled(Level::DEBUG); }
  bool IsInfoEnabled() const override { return Enabled(Level::INFO); }
  bool IsWarnEnabled() const override { return Enabled(Level::WARN); }
  bool IsErrorEnabled() const override { return Enabled(Level::ERROR); }
  bool IsFatalEnabled() const override { return Enabled(Level::FATAL); }

 private:
  // With the level at WARN (3), INFO (2) is off and ERROR (4) is on; OFF (6) is above all five.
  bool Enabled(Level asked) const { return static_cast<int>(factory_->GetLevel()) <= static_cast<int>(asked); }
  void Write(const char* word, const std::string& message, engine::LogLevel level) {
    const std::string line = fmt::format("{} [{}] {} - {}", LocalNow(), word, name_, message);
    if (factory_->InEngine()) {
      engine::Log(level, name_, line);
    } else {
      std::fprintf(stdout, "%s\n", line.c_str());
    }
  }
  static std::string LocalNow() { return LocalTimestamp(engine::Application::Current().Wall()); }
  std::string name_;
  DefaultLogFactory* factory_;
};

}  // namespace

// The first request for a key fixes the printed name; later ones get the same logger back.
std::shared_ptr<ILog> DefaultLogFactory::Make(const std::string& key, const std::string& name) {
  auto& slot = repositories_[key];
  if (!slot) slot = std::make_shared<LogImpl>(name, this);
  return slot;
}

std::shared_ptr<ILog> DefaultLogFactory::GetLogger(const std::type_info& type) {
  // Keyed by the full name but printed with the short one, so types sharing a short name in
  // different namespaces keep separate loggers.
  return Make(TypeName(type), ShortTypeName(type));
}
std::shared_ptr<ILog> DefaultLogFactory::GetLogger(const std::string& name) { return Make(name, name); }

DefaultLogFactory& LogManager::Default() { return shared->defaultFactory; }

std::shared_ptr<ILog> LogManager::GetLogger(const std::type_info& type) {
  // Looked up at each call, so loggers fetched before a factory was registered stay with the
  // default one.
  if (shared->factory) return shared->factory->GetLogger(type);
  return Default().GetLogger(type);
}

std::shared_ptr<ILog> LogManager::GetLogger(const std::string& name) {
  if (shared->factory) return shared->factory->GetLogger(name);
  return Default().GetLogger(name);
}

void LogManager::Registry(std::shared_ptr<ILogFactory> factory) {
  // Registering the same factory again is harmless. Once one is set, null counts as different and
  // throws too.
  if (shared->factory && shared->factory != factory) throw InvalidOperation("Don't register log factory many times");
  shared->factory = std::move(factory);
}

}  // namespace base::logging
