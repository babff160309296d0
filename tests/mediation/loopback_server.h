// A real HTTPS server on the loopback address for the configuration request: OpenSSL's s_server with a
// certificate made for 127.0.0.1 when the server starts, fed the HTTP answer a test chooses (or none at all).
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

// Starts an openssl s_server process and works it through pipes on its standard streams. The
// constructor makes the certificate, picks a port, spawns the process and returns once the server
// reports that it listens. A reader thread collects all the server prints, picks the request line
// out of it and writes the chosen answer to the server's input. The collected output, the request
// line and the answered flag are shared between that thread and the test under one mutex. The
// destructor ends the process first, because only that lets the reader finish.
extern char** environ;

namespace mediation::testing {

// Takes a single connection (-naccept 1), so a test needs a new server for each request it wants
// answered.
class LoopbackServer {
 public:
  // `answer`: the body of a 200 answer to the first request; none: the request is never answered.
  LoopbackServer(const std::filesystem::path& dir, std::optional<std::string> answer) : answer_(std::move(answer)) {
    std::filesystem::create_directories(dir);
    cert_ = dir / "cert.pem";
    const auto key = dir / "key.pem";
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost "
        "-addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
        key.string() + "' -out '" + cert_.string() + "' >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) throw std::runtime_error("openssl could not make a certificate");
    port_ = FreePort();
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The server reads its input from one pipe and sends both standard output and standard error
    // into the other, so the reader sees its messages and the request in one stream.
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, out[1], 2);
    // If the child kept the writing end of its own input, it would never see the end of that
    // input.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string accept = "127.0.0.1:" + std::to_string(port_);
    // posix_spawnp takes pointers to mutable characters, so the strings live in an array that
    // outlasts the call.
    std::string args[] = {"openssl",      "s_server", "-accept",    accept,     "-cert",
                          cert_.string(), "-key",     key.string(), "-naccept", "1"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), args[4].data(), args[5].data(),
                    args[6].data(), args[7].data(), args[8].data(), args[9].data(), nullptr};
    if (posix_spawnp(&pid_, "openssl", &actions, nullptr, argv, environ) != 0)
      throw std::runtime_error("openssl s_server did not start");
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the child's ends. With out[1] still open here, the reader would never
    // see the end of the output and the join in the destructor would hang.
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];
    // The descriptor is copied into the thread, since the array it comes from ends with the
    // constructor.
    reader_ = std::thread([this, fd = out[0]] { Read(fd); });
    std::unique_lock lock(lock_);
    if (!changed_.wait_for(lock, std::chrono::seconds(10),
                           [this] { return output_.find("ACCEPT") != std::string::npos; }))
      throw std::runtime_error("s_server is not listening");
  }

  ~LoopbackServer() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    // The reader ends with the server's output and may close the server's input itself: join it first.
    reader_.join();
    // Still open only if no answer was written; the reader sets it to -1 when it closes it.
    if (stdin_ >= 0) close(stdin_);
  }

  std::string Host() const { return "127.0.0.1:" + std::to_string(port_); }
  // The certificate is self-signed, so a client verifies it against the certificate itself.
  const std::filesystem::path& CaFile() const { return cert_; }

  // The request line of the first request, once it came; empty after `seconds` without one.
  std::string RequestLine(double seconds = 10) {
    std::unique_lock lock(lock_);
    changed_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !requestLine_.empty(); });
    return requestLine_;
  }

 private:
  // The address asks for port 0, which makes the kernel choose a free one; getsockname then tells
  // which.
  static int FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
    close(s);
    return ntohs(address.sin_port);
  }

  void Read(int fd) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      std::lock_guard guard(lock_);
      // A request can arrive split over several reads, so each search runs over everything
      // collected so far and not over the last chunk.
      output_.append(buffer, static_cast<size_t>(n));
      const auto get = output_.find("GET ");
      if (requestLine_.empty() && get != std::string::npos) {
        const auto end = output_.find("\r\n", get);
        if (end != std::string::npos) requestLine_ = output_.substr(get, end - get);
      }
      // The answer waits for the blank line that ends the request's headers. The output only
      // grows, so the position found for the request line stays valid.
      if (!answered_ && !requestLine_.empty() && output_.find("\r\n\r\n", get) != std::string::npos) {
        // Set even when there is no answer to give, so this branch runs once.
        answered_ = true;
        if (answer_) {
          const std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                       std::to_string(answer_->size()) + "\r\nConnection: close\r\n\r\n" + *answer_;
          [[maybe_unused]] auto written = write(stdin_, response.data(), response.size());
          // Gives the server the end of its input right after the response.
          close(stdin_);
          stdin_ = -1;
        }
      }
      changed_.notify_all();
    }
    close(fd);
  }

  std::optional<std::string> answer_;
  std::filesystem::path cert_;
  int port_ = 0;
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::thread reader_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::string output_;
  std::string requestLine_;
  bool answered_ = false;
};

}  // namespace mediation::testing
