// The desktop's address opener: xdg-open started with an argument vector, never a shell. Under test or the driver
// (a strict run) it opens nothing and only records the address. Children are reaped on the next call.
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>

#include "device/desktop/outside_services.h"
#include "device/desktop/standin_journal.h"
#include "device/url_opener.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/run_local.h"

extern char** environ;

namespace device {

namespace {

engine::RunLocal<std::vector<std::string>> opened;

// "scheme:..." with a scheme of letters, digits, '+', '-' or '.', starting with a letter. Anything else (a bare
// path, or a text that xdg-open would read as an option) is not an address.
bool IsAddress(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (char c : url.substr(0, colon))
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
  return true;
}

class SystemUrlOpener final : public UrlOpener {
 public:
  ~SystemUrlOpener() override { Reap(); }

  bool Open(std::string_view url) override {
    Reap();
    if (!IsAddress(url)) {
      engine::LogWarning("device", "not an address, not opened: {}", url);
      return false;
    }
    opened->emplace_back(url);
    NoteSent("system", "open_url", url);
    if (engine::Application::Current().Options().strict) return true;
    std::string program = "xdg-open";
    std::string argument(url);
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (int error = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); error != 0) {
      engine::LogWarning("device", "xdg-open could not start (error {})", error);
      return false;
    }
    children_.push_back(pid);
    return true;
  }

 private:
  void Reap() {
    std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
  }
  std::vector<pid_t> children_;
};

}  // namespace

const std::vector<std::string>& OpenedUrls() { return *opened; }

void InstallUrlOpener(engine::Application& app) { app.Provide<UrlOpener>(std::make_shared<SystemUrlOpener>()); }

}  // namespace device
