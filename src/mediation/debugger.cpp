// The mediation debugger: the ad-monitor mode, held placements, the configuration report and the command
// handler behind the native library's bridge.
#include "mediation/debugger.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/run_local.h"
#include "engine/io/env.h"
#include "mediation/halyard_mediation.h"
#include "mediation/log.h"
#include "mediation/platform_settings.h"
#include "mediation/prefs.h"
#include "mediation/threading.h"

namespace mediation {

namespace {
struct DebuggerState {
  std::optional<AdMonitorMode> monitorMode;  // read once a run
  std::mutex lock;                           // the placement map: commands may come from another thread
  std::map<std::string, MediationDebugger::PlacementRequestStateControl::State> placements;
  bool bridgeInitialized = false;
};
engine::RunLocal<DebuggerState> debugger;
using State = MediationDebugger::PlacementRequestStateControl::State;
}  // namespace

AdMonitorMode AdMonitorHelper::MonitorMode() {
  auto& d = *debugger;
  if (!d.monitorMode) d.monitorMode = AdPrefs::GetAdMonitorMode();
  return *d.monitorMode;
}

bool AdMonitorHelper::IsMonitorAdOn() {
  if (!HalyardMediation::Instance().TestModeOrNot()) return false;
  const auto mode = MonitorMode();
  return mode == AdMonitorMode::SimulatedAd || mode == AdMonitorMode::NormalAd;
}

bool AdMonitorHelper::UseSimulatedAd() {
  return HalyardMediation::Instance().TestModeOrNot() && MonitorMode() == AdMonitorMode::SimulatedAd;
}

void MediationDebugger::ForceShowLog() { L::ForceShowLog(); }

void MediationDebugger::ChangeAdMonitorMode(AdMonitorMode monitorMode) { AdPrefs::SetAdMonitorMode(monitorMode); }

std::optional<Response> MediationDebugger::GetPhoneMonitorConfig() {
  auto& env = engine::Application::Current().Environment();
  const auto text = env.Read(HalyardMediation::Instance().PhoneMonitorConfigFilePath());
  if (!text || text->empty()) return std::nullopt;
  return ParseResponse(*text);
}

engine::Task<std::optional<std::string>> MediationDebugger::GetPhoneMonitorConfigAsync() {
  auto env = engine::Application::Current().Options().env;
  const auto path = HalyardMediation::Instance().PhoneMonitorConfigFilePath();
  if (!env->Exists(path)) co_return std::nullopt;
  co_return co_await engine::Worker([env, path] { return env->Read(path); });
}

std::string MediationDebugger::ReadMediationConfig() {
  using nlohmann::json;
  auto& facade = HalyardMediation::Instance();
  auto& env = engine::Application::Current().Environment();
  auto asJson = [](const std::optional<Response>& r) { return r ? json::parse(ToJson(*r)) : json(nullptr); };
  std::optional<Response> defaults;
  if (auto text = LoadTextResourceSync(HalyardMediation::ControllerFileName)) defaults = ParseResponse(*text);
  std::optional<Response> cached;
  if (auto text = env.Read(facade.CacheFilePath()); text && !text->empty()) cached = ParseResponse(*text);
  json info{
      {"log_on", L::ShowLog()},
      {"ads_app_id", facade.AppId()},
      {"ad_monitor_mode", static_cast<int32_t>(AdMonitorHelper::MonitorMode())},
      {"version_code", HalyardMediation::VersionCode},
      {"version_name", std::string(HalyardMediation::VersionName)},
      {"ad_config",
       {{"default_", asJson(defaults)},
        {"cached", asJson(cached)},
        {"monitor", asJson(GetPhoneMonitorConfig())},
        {"monitor_file_path", facade.PhoneMonitorConfigFilePath().string()}}},
  };
  return info.dump();
}

bool MediationDebugger::PlacementRequestStateControl::IsPauseState(const std::string& placementId) {
  auto& d = *debugger;
  std::lock_guard guard(d.lock);
  auto it = d.placements.find(placementId);
  return it != d.placements.end() && it->second == State::Pause;
}
bool MediationDebugger::PlacementRequestStateControl::IsResumeState(const std::string& placementId) {
  return !IsPauseState(placementId);
}
bool MediationDebugger::PlacementRequestStateControl::IsResumeOnceState(const std::string& placementId) {
  auto& d = *debugger;
  std::lock_guard guard(d.lock);
  auto it = d.placements.find(placementId);
  return it != d.placements.end() && it->second == State::ResumeOnce;
}
void MediationDebugger::PlacementRequestStateControl::ChangeToPauseState(const std::string& placementId) {
  auto& d = *debugger;
  std::lock_guard guard(d.lock);
  d.placements[placementId] = State::Pause;
}
void MediationDebugger::PlacementRequestStateControl::ChangeToResumeState(const std::string& placementId,
                                                                          bool forever) {
  auto& d = *debugger;
  std::lock_guard guard(d.lock);
  d.placements[placementId] = forever ? State::ResumeForever : State::ResumeOnce;
}

// --- commands -------------------------------------------------------------------------------------------------

void BaseCommandBridge::Init() {
  auto& d = *debugger;
  if (d.bridgeInitialized) return;
  d.bridgeInitialized = true;
  OnInit();
}

std::optional<std::string> BaseCommandBridge::SendCmdToAndroid(const std::string& command) {
  L::D("CommandBridge -> Gunwale send message to android, command = [" + command + "]");
  return OnSendCmdToAndroid(command);
}

std::optional<std::string> BaseCommandBridge::ExecuteCmdFromAndroid(const std::string& command) {
  return OnExecuteCmdFromAndroid(command);
}

namespace {
struct Uri {
  std::string path;
  std::map<std::string, std::string> query;
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
std::string Decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
      out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// "hl://cmd/path?key=value": the path and the decoded query of a command, none for any other address.
std::optional<Uri> ParseCommand(const std::string& command) {
  const auto schemeEnd = command.find("://");
  if (schemeEnd == std::string::npos || schemeEnd == 0) return std::nullopt;
  const std::string scheme = command.substr(0, schemeEnd);
  const auto rest = std::string_view(command).substr(schemeEnd + 3);
  const auto authorityEnd = rest.find_first_of("/?#");
  const std::string authority(rest.substr(0, authorityEnd));
  if (scheme != "hl" || authority != "cmd" || authorityEnd == std::string_view::npos) return std::nullopt;
  auto tail = rest.substr(authorityEnd);
  if (auto hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
  Uri uri;
  const auto q = tail.find('?');
  uri.path = Decode(tail.substr(0, q));
  if (uri.path.empty() || uri.path == "/") return std::nullopt;
  if (q != std::string_view::npos) {
    auto query = tail.substr(q + 1);
    while (!query.empty()) {
      const auto amp = query.find('&');
      const auto pair = query.substr(0, amp);
      const auto eq = pair.find('=');
      if (eq != std::string_view::npos) uri.query.emplace(Decode(pair.substr(0, eq)), Decode(pair.substr(eq + 1)));
      if (amp == std::string_view::npos) break;
      query = query.substr(amp + 1);
    }
  }
  return uri;
}

engine::Task<> ReloadMonitorConfig() {
  try {
    co_await HalyardMediation::Instance().LoadMonitorConfig();
  } catch (const std::exception& e) {
    L::E(e.what());
  }
}

std::optional<std::string> Execute(const std::string& command) {
  const auto uri = ParseCommand(command);
  if (!uri) return std::nullopt;
  if (uri->path == "/show_log") {
    MediationDebugger::ForceShowLog();
  } else if (uri->path == "/cs_level_indexes") {
    // Known to the debugging tool; this build has nothing to do or answer for it.
  } else if (uri->path == "/read_mediation_config") {
    return MediationDebugger::ReadMediationConfig();
  } else if (uri->path == "/change_ad_monitor_mode") {
    int32_t type = -1;
    auto it = uri->query.find("type");
    bool ok = it != uri->query.end();
    if (ok) {
      auto [end, ec] = std::from_chars(it->second.data(), it->second.data() + it->second.size(), type);
      ok = ec == std::errc() && end == it->second.data() + it->second.size() && type >= 0 && type <= 2;
    }
    if (!ok) throw std::invalid_argument("Please check " + command + " for type.");
    MediationDebugger::ChangeAdMonitorMode(static_cast<AdMonitorMode>(type));
  } else if (uri->path == "/change_placement_request_state") {
    auto id = uri->query.find("placement_id");
    auto state = uri->query.find("state");
    if (id == uri->query.end() || state == uri->query.end()) return std::nullopt;
    using Control = MediationDebugger::PlacementRequestStateControl;
    if (state->second == "0") Control::ChangeToPauseState(id->second);
    if (state->second == "1") Control::ChangeToResumeState(id->second, true);
    if (state->second == "2") Control::ChangeToResumeState(id->second, false);
  } else if (uri->path == "/reload_mediation_config") {
    engine::Start(engine::Owner(MediationBehavior::Instance()), ReloadMonitorConfig());
  }
  return std::nullopt;
}
}  // namespace

std::optional<std::string> BaseCommandBridge::OnExecuteCmdFromAndroid(const std::optional<std::string>& command) {
  L::D("CommandBridge -> Gunwale receive message from android, command = [" + command.value_or("") + "]");
  if (!command || command->empty()) return command;
  try {
    return Execute(*command);
  } catch (const std::exception& e) {
    // The native library's callback must never see an exception.
    L::E(e.what());
    return std::nullopt;
  }
}

// --- the native library ---------------------------------------------------------------------------------------

namespace {
using CommandHandler = const char* (*)(const char*);
using SetCommandHandler = void (*)(CommandHandler);
using SendCmd = char* (*)(const char*);

void* NativeLibrary() {
  // Only a library the application itself has loaded: this never brings new code into the process.
  return dlopen("libmediation.so", RTLD_NOW | RTLD_NOLOAD);
}

const char* HandleNativeCommand(const char* command) {
  // The answer must outlive the call: the native side copies it before the next command.
  thread_local std::string answer;
  std::optional<std::string> result;
  const std::string text = command ? command : "";
  if (IsMainThread()) {
    result = BaseCommandBridge::OnExecuteCmdFromAndroid(text);
  } else {
    // Off the main thread only the placement map may be touched safely; the rest goes to the main thread.
    PostToMainThread([text] { BaseCommandBridge::OnExecuteCmdFromAndroid(text); });
    return nullptr;
  }
  if (!result) return nullptr;
  answer = *result;
  return answer.c_str();
}
}  // namespace

void CommandBridge::OnInit() {
  void* library = NativeLibrary();
  if (!library) return;
  if (auto set = reinterpret_cast<SetCommandHandler>(dlsym(library, "setCommandHandler"))) set(&HandleNativeCommand);
}

std::optional<std::string> CommandBridge::OnSendCmdToAndroid(const std::string& cmd) {
  void* library = NativeLibrary();
  if (!library) return std::nullopt;
  auto send = reinterpret_cast<SendCmd>(dlsym(library, "sendCmd2Android"));
  if (!send) return std::nullopt;
  char* answer = send(cmd.c_str());
  if (!answer) return std::nullopt;
  std::string text(answer);
  std::free(answer);
  return text;
}

std::unique_ptr<ICommandBridge> CommandBridgeImpl::Create() { return std::make_unique<CommandBridge>(); }

}  // namespace mediation
