// The bench's X server and the watch for the window's map.
#include "display.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <vector>

namespace bench {

// Runs a headless X server as a child process and, over a separate client connection, notes when a
// first window appears on it. The server reports its display number through a pipe, and that
// number becomes the name a watch connects to. The watch listens on its own thread, which is
// joined before its result is read.
std::unique_ptr<VirtualDisplay> VirtualDisplay::Start() {
  int ready[2];
  if (pipe(ready) != 0) return nullptr;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, ready[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // -displayfd: the server takes a free display number and writes it there once it listens.
  std::vector<std::string> args{"Xvfb",      "-displayfd", std::to_string(ready[1]), "-screen", "0", "600x1067x24",
                                "-nolisten", "tcp"};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's copy of the write end closed, a server that exits early ends the read below
  // at once.
  close(ready[1]);
  if (spawned != 0) {
    close(ready[0]);
    return nullptr;
  }
  auto display = std::unique_ptr<VirtualDisplay>(new VirtualDisplay(pid));
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  // Waits up to 10 seconds for each byte; "99" and a newline give the name ":99".
  for (char c = 0; poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n';) number += c;
  close(ready[0]);
  // The process already has its owner, so returning here also terminates and reaps it.
  if (number.empty()) return nullptr;
  display->name_ = ":" + number;
  return display;
}

VirtualDisplay::~VirtualDisplay() {
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

MapWatch::MapWatch(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
  if (!x_) return;
  XSelectInput(x_, DefaultRootWindow(x_), SubstructureNotifyMask);
  // The server has handled the selection before the constructor returns, so a window mapped
  // afterwards is not missed.
  XSync(x_, False);
  thread_ = std::thread([this] {
    pollfd wait{ConnectionNumber(x_), POLLIN, 0};
    while (!stop_ && !mapped_) {
      // Drains Xlib's own queue before polling, since events already read from the socket would
      // not wake the poll.
      while (!mapped_ && XPending(x_) > 0) {
        XEvent event;
        XNextEvent(x_, &event);
        if (event.type == MapNotify) mapped_ = std::chrono::steady_clock::now();
      }
      // The 100 ms limit lets the loop notice a stop while no events come.
      if (!mapped_) poll(&wait, 1, 100);
    }
  });
}

void MapWatch::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

MapWatch::~MapWatch() {
  Stop();
  if (x_) XCloseDisplay(x_);
}

std::optional<std::chrono::steady_clock::time_point> MapWatch::Mapped() {
  // Joining first makes the unguarded time safe to read.
  Stop();
  return mapped_;
}

}  // namespace bench
