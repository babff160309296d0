// The mediation debugger of test builds: text commands ("hl://cmd/...") carried by the native library
// "mediation" between the game and a debugging tool switch the log on, report the running configuration, choose
// the ad-monitor mode and hold or release single placements' loads. Commands open no socket of their own.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/task.h"
#include "mediation/config.h"

namespace mediation {

enum class AdMonitorMode : int32_t { None = 0, SimulatedAd = 1, NormalAd = 2 };

struct AdMonitorHelper {
  // Read once a run from the stored mode; a change takes effect at the next start.
  static AdMonitorMode MonitorMode();
  static bool IsMonitorAdOn();
  static bool UseSimulatedAd();
  static AdMonitorMode GetAdMonitorMode() { return MonitorMode(); }
};

struct MediationDebugger {
  static void ForceShowLog();
  static void ChangeAdMonitorMode(AdMonitorMode monitorMode);
  // The JSON report of "read_mediation_config".
  static std::string ReadMediationConfig();
  static std::optional<Response> GetPhoneMonitorConfig();
  // The monitor file's text, read on a worker; none when there is no file.
  static engine::Task<std::optional<std::string>> GetPhoneMonitorConfigAsync();

  // Placements whose loads a test build holds. Commands may arrive on another thread: the map is locked.
  struct PlacementRequestStateControl {
    enum class State : int32_t { Pause = 0, ResumeOnce = 1, ResumeForever = 2 };
    static bool IsPauseState(const std::string& placementId);
    static bool IsResumeState(const std::string& placementId);
    static bool IsResumeOnceState(const std::string& placementId);
    static void ChangeToPauseState(const std::string& placementId);
    static void ChangeToResumeState(const std::string& placementId, bool forever);
  };
};

class ICommandBridge {
 public:
  virtual ~ICommandBridge() = default;
  virtual void Init() = 0;
  virtual std::optional<std::string> SendCmdToAndroid(const std::string& command) = 0;
  virtual std::optional<std::string> ExecuteCmdFromAndroid(const std::string& command) = 0;
};

class BaseCommandBridge : public ICommandBridge {
 public:
  void Init() override;  // once a run
  std::optional<std::string> SendCmdToAndroid(const std::string& command) override;
  std::optional<std::string> ExecuteCmdFromAndroid(const std::string& command) override;
  // The command handler: the answer, or none. A failure inside it is logged and answered with none.
  static std::optional<std::string> OnExecuteCmdFromAndroid(const std::optional<std::string>& command);

 protected:
  virtual void OnInit() = 0;
  virtual std::optional<std::string> OnSendCmdToAndroid(const std::string& cmd) = 0;
};

// Binds the command handler to the native library "mediation" when the process has it ("setCommandHandler",
// "sendCmd2Android"); without it, as on the desktop, it does nothing and answers none.
class CommandBridge : public BaseCommandBridge {
 protected:
  void OnInit() override;
  std::optional<std::string> OnSendCmdToAndroid(const std::string& cmd) override;
};

// Where no native library exists.
class SimulatedCommandBridge final : public BaseCommandBridge {
 protected:
  void OnInit() override {}
  std::optional<std::string> OnSendCmdToAndroid(const std::string&) override { return std::nullopt; }
};

struct CommandBridgeImpl {
  static std::unique_ptr<ICommandBridge> Create();
};

}  // namespace mediation
