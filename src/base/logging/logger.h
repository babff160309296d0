// The tagged logger library with the Android priorities (2 verbose .. 7 assertion): a logger formats a line, drops
// what is below its printer's level and hands it to its adapters. LogCatAdapter2 prints to the device log (here the
// engine log) and VirtualConsoleAdapter feeds the developer console; every printed line is raised on LogHandler,
// which the log capture (log_watcher.h) records. LogManager is a second, independent facade.
#pragma once

#include <fmt/args.h>
#include <fmt/format.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace base::logging {

enum Priority : int32_t { kVerbose = 2, kDebug = 3, kInfo = 4, kWarn = 5, kError = 6, kAssert = 7 };

using LineHandler = std::function<void(int32_t priority, const std::string& tag, const std::string& message)>;

// The printed-line event. Shared by whoever holds it; handlers may be added, removed and raised from any thread.
class LogHandler {
 public:
  // The run's one event; take it on the main thread and keep the pointer for other threads.
  static std::shared_ptr<LogHandler> Instance();
  uint64_t Add(LineHandler handler);
  void Remove(uint64_t id);
  void Call(int32_t priority, const std::string& tag, const std::string& message);

 private:
  std::mutex lock_;
  std::vector<std::pair<uint64_t, LineHandler>> handlers_;
  uint64_t last_ = 0;
};

class ILogAdapter {
 public:
  virtual ~ILogAdapter() = default;
  virtual bool IsLoggable(int32_t priority, const std::string& tag) = 0;
  virtual void Log(int32_t priority, const std::string& tag, const std::string& message,
                   const std::optional<std::string>& stacktrace, const std::optional<std::string>& thread) = 0;
  virtual bool StacktraceRequired() = 0;
  virtual bool ThreadInfoRequired() = 0;
};

class IPrinter {
 public:
  virtual ~IPrinter() = default;
  virtual void Printf(int32_t priority, const std::string& tag, const std::string& message,
                      const std::optional<std::string>& stacktrace) = 0;
  virtual int32_t LoggableLevel() const = 0;
  virtual bool RequiredStacktrace() const = 0;
};

// The one "Logger-Thread" of the asynchronous mode; actions run in posting order and failures are swallowed.
class AsyncDispatcher {
 public:
  AsyncDispatcher();
  ~AsyncDispatcher();
  static std::shared_ptr<AsyncDispatcher> Default();
  void Post(std::function<void()> action);

 private:
  std::mutex lock_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> queue_;
  bool closed_ = false;
  std::thread thread_;
};

class LoggerPrinter final : public IPrinter {
 public:
  LoggerPrinter(std::vector<std::shared_ptr<ILogAdapter>> adapters, bool asyncMode);
  void Printf(int32_t priority, const std::string& tag, const std::string& message,
              const std::optional<std::string>& stacktrace) override;
  int32_t LoggableLevel() const override { return level_; }
  bool RequiredStacktrace() const override { return requiredStacktrace_; }
  void SetLoggableLevel(int32_t level) { level_ = level; }
  void SetLogPriority(int32_t priority) { SetLoggableLevel(priority); }

 private:
  std::vector<std::shared_ptr<ILogAdapter>> adapters_;
  bool requiredThreadInfo_ = false;
  bool requiredStacktrace_ = false;
  bool asyncMode_;
  std::shared_ptr<AsyncDispatcher> dispatcher_;
  int32_t level_ = kVerbose;
};

// The formatting step shared by the loggers: level filter, composite formatting ({0}, {1}...) when arguments
// follow, an exception's text on a new line, then the printer.
struct LoggerObjects {
  static void Echo(IPrinter* printer, int32_t priority, const std::string& tag, std::string message,
                   const std::exception* error, const fmt::dynamic_format_arg_store<fmt::format_context>* args);
  static std::shared_ptr<IPrinter> DefaultPrinter();
  static bool InEditor() { return false; }
};

class ILogger {
 public:
  virtual ~ILogger() = default;
  template <class... A>
  void D(const std::string& tag, const std::string& message, const A&... args) {
    Print(kDebug, tag, message, Pack(args...));
  }
  template <class... A>
  void I(const std::string& tag, const std::string& message, const A&... args) {
    Print(kInfo, tag, message, Pack(args...));
  }
  template <class... A>
  void W(const std::string& tag, const std::string& message, const A&... args) {
    Print(kWarn, tag, message, Pack(args...));
  }
  template <class... A>
  void E(const std::string& tag, const std::string& message, const A&... args) {
    Print(kError, tag, message, Pack(args...));
  }

 protected:
  using Args = std::optional<fmt::dynamic_format_arg_store<fmt::format_context>>;
  virtual void Print(int32_t priority, const std::string& tag, const std::string& message, const Args& args) = 0;

 private:
  template <class... A>
  static Args Pack(const A&... args) {
    if constexpr (sizeof...(A) == 0) {
      return std::nullopt;
    } else {
      fmt::dynamic_format_arg_store<fmt::format_context> store;
      (store.push_back(args), ...);
      return store;
    }
  }
};

class LoggerImpl final : public ILogger {
 public:
  explicit LoggerImpl(std::shared_ptr<IPrinter> printer) : printer_(std::move(printer)) {}

 protected:
  void Print(int32_t priority, const std::string& tag, const std::string& message, const Args& args) override {
    LoggerObjects::Echo(printer_.get(), priority, tag, message, nullptr, args ? &*args : nullptr);
  }

 private:
  std::shared_ptr<IPrinter> printer_;
};

using AdapterList = std::vector<std::shared_ptr<ILogAdapter>>;

class LogBuilder {
 public:
  explicit LogBuilder(std::function<AdapterList()> output);
  // Throws ArgumentError "Please configure at least one LogAdapter instance" without adapters.
  virtual std::shared_ptr<ILogger> BuildLogger();
  virtual ~LogBuilder() = default;

 private:
  std::optional<AdapterList> adapters_;
  bool asyncMode_ = false;
  int32_t logPriority_ = kVerbose;
};

struct Log {
  static LogBuilder Builder(std::function<AdapterList()> output) { return LogBuilder(std::move(output)); }
};

// The device log: lines tagged base tag, or base tag + separator + tag.
class LogCatAdapter2 final : public ILogAdapter {
 public:
  using Filter = std::function<bool(int32_t priority, const std::string& tag)>;
  LogCatAdapter2(std::string baseTag, std::string separator, Filter filter = {});
  bool IsLoggable(int32_t priority, const std::string& tag) override { return filter_(priority, tag); }
  void Log(int32_t priority, const std::string& tag, const std::string& message,
           const std::optional<std::string>& stacktrace, const std::optional<std::string>& thread) override;
  bool StacktraceRequired() override { return false; }
  bool ThreadInfoRequired() override { return false; }
  std::string FormatTag(const std::string& tag) const;

 private:
  std::string baseTag_, separator_;
  Filter filter_;
  std::shared_ptr<LogHandler> handler_;
};

// The device log's print: one line at a priority with a tag (the engine log stands in for the phone's).
struct LogCat {
  static void Println(int32_t priority, const std::string& tag, const std::string& message);
  static void Print(int32_t priority, const std::string& tag, const std::string& message);
};

// The developer console's sink: its threaded handler, the console's cache (set by the debug tools) and LogHandler.
class VirtualLogCat {
 public:
  using CacheSink = std::function<void(int32_t priority, const std::string& tag, const std::string& message,
                                       const std::string& trace)>;
  static std::shared_ptr<VirtualLogCat> Instance();
  void SetThreadedHandler(CacheSink handler);
  void SetLogCache(CacheSink cache);
  void Log(const std::string& tag, int32_t priority, const std::string& message, const std::string& stacktrace);

 private:
  std::mutex lock_;
  CacheSink threaded_;
  CacheSink cache_;
  std::shared_ptr<LogHandler> handler_ = LogHandler::Instance();
};

class VirtualConsoleAdapter final : public ILogAdapter {
 public:
  explicit VirtualConsoleAdapter(std::string baseTag) : tag_(std::move(baseTag)) {}
  bool IsLoggable(int32_t, const std::string&) override { return true; }
  void Log(int32_t priority, const std::string& tag, const std::string& message,
           const std::optional<std::string>& stacktrace, const std::optional<std::string>& thread) override;
  bool StacktraceRequired() override { return false; }
  bool ThreadInfoRequired() override { return false; }
  std::string FormatTag(const std::string& tag) const;

 private:
  std::string tag_;
  std::shared_ptr<VirtualLogCat> sink_ = VirtualLogCat::Instance();
};

// --- the second facade ---------------------------------------------------------------------------------------------

enum class Level { ALL = 0, DEBUG = 1, INFO = 2, WARN = 3, ERROR = 4, FATAL = 5, OFF = 6 };

class DefaultLogFactory;

class ILog {
 public:
  virtual ~ILog() = default;
  virtual void Debug(const std::string& message) = 0;
  virtual void Info(const std::string& message) = 0;
  virtual void Warn(const std::string& message) = 0;
  virtual void Error(const std::string& message) = 0;
  virtual void Fatal(const std::string& message) = 0;
  virtual void Error(const std::string& message, const std::exception& e) = 0;
  virtual bool IsDebugEnabled() const = 0;
  virtual bool IsInfoEnabled() const = 0;
  virtual bool IsWarnEnabled() const = 0;
  virtual bool IsErrorEnabled() const = 0;
  virtual bool IsFatalEnabled() const = 0;
  template <class... A>
  void DebugFormat(fmt::format_string<A...> f, A&&... args) {
    Debug(fmt::format(f, std::forward<A>(args)...));
  }
};

class ILogFactory {
 public:
  virtual ~ILogFactory() = default;
  virtual std::shared_ptr<ILog> GetLogger(const std::type_info& type) = 0;
  virtual std::shared_ptr<ILog> GetLogger(const std::string& name) = 0;
};

class DefaultLogFactory final : public ILogFactory {
 public:
  std::shared_ptr<ILog> GetLogger(const std::type_info& type) override;
  std::shared_ptr<ILog> GetLogger(const std::string& name) override;
  bool InEngine() const { return inEngine_; }
  void SetInEngine(bool v) { inEngine_ = v; }
  Level GetLevel() const { return level_; }
  void SetLevel(Level l) { level_ = l; }

 private:
  std::shared_ptr<ILog> Make(const std::string& key, const std::string& name);
  std::map<std::string, std::shared_ptr<ILog>> repositories_;
  bool inEngine_ = true;
  Level level_ = Level::ALL;
};

struct LogManager {
  static DefaultLogFactory& Default();
  static std::shared_ptr<ILog> GetLogger(const std::type_info& type);
  static std::shared_ptr<ILog> GetLogger(const std::string& name);
  // Throws "Don't register log factory many times" for a second, different factory.
  static void Registry(std::shared_ptr<ILogFactory> factory);
};

}  // namespace base::logging
