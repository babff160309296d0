// The log capture: filter expressions, the Java switch, the two line handlers and the writer thread.
#include "base/logging/log_watcher.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/dispatch/main_thread_context.h"
#include "base/logging/logger.h"
#include "base/logging/timestamp.h"
#include "device/java_bridge.h"
#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/render/space.h"
#include "engine/scene/assets.h"
#include "engine/scene/node.h"
#include "engine/ui/immediate_gui.h"

namespace base::logging {

// Copies log lines that match a set of expressions into files. LibraryLine and EngineLine prefix a
// line on the thread that logs it, Queue tests it and pushes the hits, and a Writer thread appends
// them to disk. Initialize loads the folder, clock and expressions and asks the Java side whether
// to begin; later switches from there are posted to the main thread. StartWatch subscribes both
// handlers and starts the writer, and StopWatch undoes this. LogStateScript draws a small window
// with the current status.
struct LoggerWatcher::State {
  // The queue and the flag are shared with the handlers on other threads and with the writer.
  struct Queue {
    // Guards messages only. The expressions, clock, folder and mainFile are read without it, so
    // they must be set before the handlers and the writer start.
    std::mutex lock;
    std::condition_variable ready;
    std::deque<LogMessage> messages;
    std::atomic<bool> started{false};
    std::vector<std::regex> regexes;                           // filled before any handler is subscribed
    std::map<std::string, std::vector<std::regex>> libraries;  // file name -> expressions
    std::shared_ptr<engine::WallClock> clock;
    std::string folder;
    std::string mainFile;
  };
  // Shared because the handlers and the writer each hold a copy, so none of them depends on
  // State's address.
  std::shared_ptr<Queue> queue = std::make_shared<Queue>();
  std::vector<std::thread> writers;
  std::shared_ptr<LogHandler> handler;
  uint64_t handlerId = 0;
  engine::Lifetime engineSink;
  std::shared_ptr<device::JavaProxy> listener;
  std::shared_ptr<device::JavaObject> gameState;

  ~State() {
    queue->started = false;
    if (handler && handlerId) handler->Remove(handlerId);
    queue->ready.notify_all();
    for (auto& t : writers) t.join();  // closing joins the writer
  }
};

namespace {

engine::RunLocal<LoggerWatcher::State> state;
using WatchQueue = LoggerWatcher::State::Queue;
void LibraryLine(WatchQueue& q, int32_t priority, const std::string& tag, const std::string& message);
void EngineLine(WatchQueue& q, int level, const std::string& message, const std::string& stacktrace);

// Tests `matched` but stores `written`, which may be shorter. A line gets at most one entry per
// destination: one that hits two main expressions and one library's gives two messages, the first
// with an empty key for the main file.
void Queue(LoggerWatcher::State::Queue& q, const std::string& matched, const std::string& written) {
  if (!q.started) return;
  std::vector<LogMessage> out;
  std::string line;
  // Stamped at the first hit and then reused, so the copies in different files carry the same time
  // and a line without hits costs no formatting.
  auto stamped = [&] {
    if (line.empty()) line = LocalTimestamp(*q.clock) + " " + written;
    return line;
  };
  for (const auto& r : q.regexes)
    if (std::regex_search(matched, r)) {
      out.push_back({"", stamped()});
      break;
    }
  for (const auto& [file, regexes] : q.libraries)
    for (const auto& r : regexes)
      if (std::regex_search(matched, r)) {
        out.push_back({file, stamped()});
        break;
      }
  if (out.empty()) return;
  {
    // Taken only after the searches, so slow expressions on one thread do not hold up the others
    // or the writer.
    std::lock_guard guard(q.lock);
    for (auto& m : out) q.messages.push_back(std::move(m));
  }
  q.ready.notify_one();
}

// Never through a link planted under the capture's name, and never on anything but a file.
void AppendLine(const std::string& path, const std::string& line) {
  // O_NONBLOCK makes the open of a FIFO without a reader fail at once instead of waiting; O_APPEND
  // puts each write at the current end of the file.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return;
  struct stat info{};
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    // A new capture file starts with the UTF-8 byte-order mark.
    const std::string text = (info.st_size == 0 ? "\xEF\xBB\xBF" : "") + line + '\n';
    // A write may take fewer bytes than asked: if 60 of 100 go out, the next pass sends the other
    // 40. An interrupted call is repeated, and another error drops the rest of the line.
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
  }
  ::close(fd);
}

void Writer(std::shared_ptr<LoggerWatcher::State::Queue> q) {
  // Writes what was queued before a stop, then ends.
  for (;;) {
    LogMessage m;
    {
      // Held only while a message is taken out, so threads that log do not wait for the disk.
      std::unique_lock lock(q->lock);
      q->ready.wait(lock, [&] { return !q->messages.empty() || !q->started; });
      // The wait lets an empty queue through only when the watch is off; a queue that still has
      // messages goes on being emptied, one a pass.
      if (q->messages.empty()) return;
      m = std::move(q->messages.front());
      q->messages.pop_front();
    }
    try {
      // An empty key stands for the main file; other keys are file names inside the capture
      // folder.
      AppendLine(m.key.empty() ? q->mainFile : (std::filesystem::path(q->folder) / m.key).string(), m.message);
    } catch (...) {  // NOLINT(bugprone-empty-catch): a failed write loses this line only, and has nowhere to be told
    }
  }
}

std::string FilePrefix() {
  return dispatch::AppRuntime::ApplicationIdentifier() + "_" + dispatch::AppRuntime::ApplicationVersion();
}

void LoadRegex(LoggerWatcher::State::Queue& q) {
  q.regexes.clear();
  q.libraries.clear();
  // The built-in expressions go in before the asset is looked for, so they apply without it too,
  // and its patterns add to them.
  for (const auto& r : LoggerWatcher::DefaultRegexes()) q.regexes.emplace_back(r);
  auto& assets = engine::Assets::Instance();
  if (!assets.Has("LoggerFilter")) return;
  const std::string* text = assets.Load<std::string>("LoggerFilter");
  if (!text || text->empty()) return;
  const auto filter = nlohmann::json::parse(*text);
  for (const auto& p : filter.value("patterns", nlohmann::json::array())) q.regexes.emplace_back(p.get<std::string>());
  for (const auto& w : filter.value("libraryWatchers", nlohmann::json::array())) {
    const auto patterns = w.value("patterns", nlohmann::json::array());
    // A watcher without patterns could match nothing, so it gets no entry.
    if (patterns.empty()) continue;
    std::vector<std::regex> compiled;
    for (const auto& p : patterns) compiled.emplace_back(p.get<std::string>());
    // A fileName of "net" gives "<identifier>_<version>_net.txt". When two watchers share a name,
    // the later one's expressions replace the earlier one's.
    q.libraries[FilePrefix() + "_" + w.value("fileName", std::string()) + ".txt"] = std::move(compiled);
  }
}

void OnStateChanged(bool collected) {
  engine::LogInfo("LoggerWatcher", "LogWatcherState changed! current: {}", collected ? "启用" : "禁用");
  if (collected) {
    LoggerWatcher::StartWatch();
  } else {
    LoggerWatcher::StopWatch();
  }
}

}  // namespace

// These rely on the prefixes that LibraryLine and EngineLine put on: "E/AndroidRuntime: FATAL
// EXCEPTION: main" hits the first, "E/Gunwale: IOException: disk" the second. Changing a prefix
// there means changing it here.
const std::vector<std::string>& LoggerWatcher::DefaultRegexes() {
  static const std::vector<std::string> regexes = {R"(E\/.*: FATAL EXCEPTION)", R"(E\/Gunwale: .*Exception:)"};
  return regexes;
}

std::string LoggerWatcher::MainFileName() { return FilePrefix() + ".txt"; }

// Decides only whether the status window appears, not whether lines are captured. "com.a.test" and
// "com.a.sampler" pass, "com.a.testing" does not; an empty identifier passes.
bool IsCaptureDebugPackage(std::string_view id) {
  auto ends = [&](std::string_view tail) {
    // The size test comes first because a longer tail would wrap the subtraction round and make
    // substr throw.
    return id.size() >= tail.size() && id.substr(id.size() - tail.size()) == tail;
  };
  return id.empty() || ends(".inner") || ends(".test") || id.find("sample") != std::string_view::npos ||
         id.find("UnnamedMaker") != std::string_view::npos;
}

void LoggerWatcher::Initialize() {
  auto& s = *state;
  auto& app = engine::Application::Current();
  s.queue->folder = app.Options().dataDir.string();
  s.queue->clock = app.Options().wallClock;
  // Done before the listener exists, since its callback can lead to StartWatch, whose handlers
  // read these expressions.
  LoadRegex(*s.queue);
  // Stays false when the Java side throws, so the capture is then off at start but can still be
  // switched on through StartWatch.
  bool on = false;
  try {
    auto proxy = std::make_shared<device::TableProxy>("com.gunwale.player.ILogWatcherStateListener");
    proxy->On("OnStateChanged", [](const device::JavaArgs& args) {
      // Read on the calling thread, so that only the plain flag travels to the main thread.
      const bool collected = device::Arg<bool>(args, 0);
      // The Java side may call from any thread; the switch is handled on the main thread.
      engine::Application::Current().Post([collected] { OnStateChanged(collected); });
      return device::JavaValue{};
    });
    s.listener = proxy;
    s.gameState = device::JavaBridge::Instance().New("com.gunwale.player.GameState", {device::JavaValue(s.listener)});
    on = device::As<bool>(s.gameState->Call("IsTurnOn"));
  } catch (const device::JavaException& e) {
    engine::LogWarning("LoggerWatcher", "no log watch switch: {}", e.what());
  }
  engine::LogInfo("LoggerWatcher", "Is Start watch = {}", on ? "True" : "False");
  if (IsCaptureDebugPackage(dispatch::AppRuntime::ApplicationIdentifier())) {
    engine::Node& window = engine::Node::Create("LogStateScript");
    window.MakePersistent();
    window.Add<LogStateScript>();
  }
  if (on) StartWatch();
}

// Without any state the watch counts as not started.
bool LoggerWatcher::Started() { return state.Exists() && state->queue->started; }

void LoggerWatcher::StartWatch() {
  engine::LogInfo("LoggerWatcher", "开始监听日志");
  auto& s = *state;
  // A second start would add another writer, so it ends here.
  if (s.queue->started) return;
  if (!s.queue->clock) {  // started without Initialize
    s.queue->folder = engine::Application::Current().Options().dataDir.string();
    s.queue->clock = engine::Application::Current().Options().wallClock;
    LoadRegex(*s.queue);
  }
  // Worked out on each start, before the writer exists to read it.
  s.queue->mainFile = (std::filesystem::path(s.queue->folder) / MainFileName()).string();
  // Must come before the writer starts: with an empty queue and the flag still false it would
  // return at once. Queue also drops lines until this is set.
  s.queue->started = true;
  s.handler = LogHandler::Instance();
  if (s.handlerId) s.handler->Remove(s.handlerId);
  // The handlers hold the queue itself: they run on whatever thread logs.
  s.handlerId = s.handler->Add(
      [q = s.queue](int32_t p, const std::string& tag, const std::string& m) { LibraryLine(*q, p, tag, m); });
  // Ends an earlier sink first, so that engine lines are not captured twice.
  s.engineSink.EndAll();
  // The sink passes an empty stack trace, so lines from here are written in the short form; only
  // OnEngineLine can bring a trace.
  engine::Application::Current().AddLogSink(s.engineSink, [q = s.queue](const engine::LogLine& line) {
    EngineLine(*q, static_cast<int>(line.level), line.text, "");
  });
  // Started last; lines that arrive before it runs wait in the queue.
  s.writers.emplace_back(Writer, s.queue);
}

void LoggerWatcher::StopWatch() {
  engine::LogInfo("LoggerWatcher", "停止捕捉日志");
  auto& s = *state;
  if (s.handler && s.handlerId) s.handler->Remove(s.handlerId);
  // Zero marks the handler as removed, so neither the next StartWatch nor the destructor removes
  // it again.
  s.handlerId = 0;
  s.engineSink.EndAll();
  s.queue->started = false;
  s.queue->ready.notify_all();
  for (auto& t : s.writers) t.join();
  // A thread that was joined cannot be joined again, so the list must be empty before the next
  // stop or the destructor goes through it.
  s.writers.clear();
}

// Feeds in a line without the logger's subscription; Queue still drops it while the watch is off.
void LoggerWatcher::OnLibraryLine(int32_t priority, const std::string& tag, const std::string& message) {
  LibraryLine(*state->queue, priority, tag, message);
}

void LoggerWatcher::OnEngineLine(int level, const std::string& message, const std::string& stacktrace) {
  EngineLine(*state->queue, level, message, stacktrace);
}

namespace {

void LibraryLine(WatchQueue& q, int32_t priority, const std::string& tag, const std::string& message) {
  static constexpr const char* kPrefixes[] = {"V/", "D/", "I/", "W/", "E/"};
  std::string line;
  // The priority is used as an index, so the values from kVerbose to kError must be consecutive
  // and in the order of the prefixes. An error "timeout" with tag "Net" becomes "E/Net: timeout".
  if (priority >= kVerbose && priority <= kError) {
    line = kPrefixes[priority - kVerbose] + tag + ": " + message;
  } else if (priority == kAssert) {
    // The colon follows a space here, as in "Wtf/Net :boom", which expressions for these lines
    // must allow for.
    line = "Wtf/" + tag + " :" + message;
  } else {
    return;
  }
  Queue(q, line, line);
}

void EngineLine(WatchQueue& q, int level, const std::string& message, const std::string& stacktrace) {
  const char* prefix = nullptr;
  switch (static_cast<engine::LogLevel>(level)) {
    case engine::LogLevel::Error: prefix = "E/Gunwale: "; break;
    case engine::LogLevel::Warning: prefix = "W/Gunwale: "; break;
    case engine::LogLevel::Info:
    case engine::LogLevel::Debug: prefix = "I/Gunwale: "; break;
  }
  const std::string shortText = prefix + message;
  const std::string fullText = shortText + "\n" + stacktrace;
  // The trace takes part in matching at every level but is written only for errors, and only when
  // it is not blank. A warning whose trace matches is therefore stored as its first line alone.
  const bool withTrace = static_cast<engine::LogLevel>(level) == engine::LogLevel::Error &&
                         stacktrace.find_first_not_of(" \t\r\n") != std::string::npos;
  Queue(q, fullText, withTrace ? fullText : shortText);
}

}  // namespace

// --- the status window -----------------------------------------------------------------------------------------

namespace {
constexpr const char* kNotStarted = "你必须先开启运行时助手，再运行程序才能正常监听日志！";
constexpr const char* kRestart = "我已开启运行时助手，立即退出重启";
constexpr const char* kClose = "关闭提示";
}  // namespace

void LogStateScript::Awake() {
  engine::LogInfo("LoggerWatcher", "LogStateScript ---->Call awake!");
  // Drawn over everything in the 480 x 320 reference layout, scaled to the screen.
  GetNode().Add<engine::Canvas>().sortOrder = INT_MAX;
  const engine::Vec2 screen = engine::Screen::Instance().Size();
  const Placement p = Place(screen.x, screen.y);
  auto& gui = GetNode().Add<engine::ImmediateGui>();
  gui.SetTransform(p.scale, {p.offsetX, p.offsetY});
  // Title() holds only the current state's word. Adding "开启" here, with "关闭" already part of
  // kClose, covers both states when the title changes later.
  gui.AddGlyphs(std::string(kNotStarted) + kRestart + kClose + Title() + "开启");
  gui.OnGui.Add(engine::Owner(this), [this] { Draw(); });
}

void LogStateScript::Draw() {
  // Window 0 at x 0, y 10, 160 wide; its height follows the content, and it can be dragged.
  ImGui::SetNextWindowPos({0, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({160, 0}, ImGuiCond_Always);
  // ImGui takes the window's identity from the part after "###", so the title can change with the
  // state while the window keeps its dragged position.
  const std::string title = Title() + "###LogStateScript0";
  bool close = false;
  if (ImGui::Begin(title.c_str(), nullptr, ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize)) {
    const float width = ImGui::GetContentRegionAvail().x;
    auto wrapped = [width](const char* text) {
      // A button whose label wraps its words to the window's width.
      const ImVec2 size = ImGui::CalcTextSize(text, nullptr, false, width);
      // The buttons share the label "button"; the pushed text keeps their IDs apart.
      ImGui::PushID(text);
      // The 8 extra units of height leave 4 above the text, where AddText starts, and 4 below.
      const bool pressed = ImGui::InvisibleButton("button", {width, size.y + 8});
      const ImVec2 min = ImGui::GetItemRectMin();
      ImDrawList* draw = ImGui::GetWindowDrawList();
      draw->AddRectFilled(min, ImGui::GetItemRectMax(),
                          ImGui::GetColorU32(ImGui::IsItemHovered() ? ImGuiCol_ButtonHovered : ImGuiCol_Button));
      draw->AddText(nullptr, 0, {min.x, min.y + 4}, ImGui::GetColorU32(ImGuiCol_Text), text, nullptr, width);
      ImGui::PopID();
      return pressed;
    };
    if (ShowsRestartHint()) {
      wrapped(kNotStarted);  // a hint only
      if (wrapped(kRestart)) PressRestart();
    }
    close = wrapped(kClose);
  }
  // ImGui requires End after every Begin, even when Begin returns false.
  ImGui::End();
  // Acted on after End, because it destroys the node this window is drawn from.
  if (close) PressClose();
}
void LogStateScript::OnDestroy() { engine::LogInfo("LoggerWatcher", "LogStateScript ---->Call destroy!"); }

std::string LogStateScript::Title() const {
  return std::string("当前日志监听状态:") + (LoggerWatcher::Started() ? "开启" : "关闭");
}
bool LogStateScript::ShowsRestartHint() const { return !LoggerWatcher::Started(); }

// Fits 480 x 320 into the screen at one scale and centres it along the spare side. 1080 x 1920
// gives scale 2.25 and offsetY (1920 - 720) / 2 = 600; 1920 x 1080 gives 3.375 and offsetX (1920 -
// 1620) / 2 = 150.
LogStateScript::Placement LogStateScript::Place(float w, float h) {
  if (w / h < 480.f / 320.f) {
    const float scale = w / 480.f;
    return {scale, 0, (h - 320.f * scale) / 2};
  }
  const float scale = h / 320.f;
  return {scale, (w - 480.f * scale) / 2, 0};
}

void LogStateScript::PressRestart() { engine::Application::Current().Quit(); }
void LogStateScript::PressClose() { GetNode().Destroy(); }

}  // namespace base::logging
