#pragma once
// For the benchmarks that need sound around the game: a private PulseAudio
// server (a null sink, recorded from its monitor), the child processes it
// takes, and the run's scratch directory.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace drovak::bench {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kRate = 48000;

// The run's files (recordings, the server's socket), removed at its end.
struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("drovak-sound-bench-" + std::to_string(getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
};
inline fs::path scratch_directory() {
  static const Scratch scratch;
  return scratch.dir;
}

// A program of ours run as a child, ended by its pid.
class Child {
 public:
  Child(std::vector<std::string> argv, const fs::path& output = {}) {
    pid_ = fork();
    if (pid_ == 0) {
      if (!output.empty()) {
        const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDOUT_FILENO);
      }
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, STDERR_FILENO);
      std::vector<char*> args;
      for (auto& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
  }
  ~Child() { stop(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  // False once it has ended (a program that could not be started ends at once).
  bool running() {
    if (pid_ <= 0) return false;
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) pid_ = -1;
    return pid_ > 0;
  }
  void stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

inline bool on_path(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    if (access((dirs.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// A private PulseAudio server whose only sink is a null one at the game's
// format, so that its monitor records exactly what the game plays. The server
// runs in real time, as a desktop's does, and so does the recorder, so that
// the load falls on the game and not on the recording.
class SoundServer {
 public:
  SoundServer() {
    if (!on_path("pulseaudio") || !on_path("parec") || !on_path("chrt")) return;
    dir_ = scratch_directory() / "pulse";
    fs::create_directories(dir_);
    socket_ = dir_ / "native";
    // Its runtime files and cookie in the scratch directory, not the user's.
    for (const char* name : {"XDG_RUNTIME_DIR", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
      setenv(name, dir_.c_str(), 1);
    }
    server_ = std::make_unique<Child>(std::vector<std::string>{
        "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=yes",
        "--high-priority=yes", "-L", "module-null-sink sink_name=bench format=float32le rate=48000 channels=1", "-L",
        "module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string()});
    for (int i = 0; i < 100 && !fs::exists(socket_); ++i) std::this_thread::sleep_for(20ms);
    if (!fs::exists(socket_) || !server_->running()) {
      server_.reset();
      return;
    }
    setenv("PULSE_SERVER", ("unix:" + socket_.string()).c_str(), 1);
  }
  ~SoundServer() {
    unsetenv("PULSE_SERVER");
    server_.reset();
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  bool running() const { return server_ != nullptr; }

  // Records the sink's monitor into `file` while it lives.
  std::unique_ptr<Child> record(const fs::path& file) const {
    auto recorder = std::make_unique<Child>(
        std::vector<std::string>{"chrt", "-f", "20", "parec", "-d", "bench.monitor", "--raw", "--format=float32le",
                                 "--rate=48000", "--channels=1", "--latency-msec=20"},
        file);
    // Until it records: half a second of the idle sink's silence is in.
    for (int i = 0; i < 500; ++i) {
      std::error_code error;
      if (fs::file_size(file, error) >= kRate / 2 * sizeof(float) && !error) break;
      std::this_thread::sleep_for(10ms);
    }
    return recorder;
  }

 private:
  fs::path dir_;
  fs::path socket_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
  std::unique_ptr<Child> server_;
};

// The environment in which the game finds no sound server: an empty runtime
// directory, and a server address where nothing listens.
inline std::vector<std::string> no_sound_server_env() {
  const fs::path empty = scratch_directory() / "no-server";
  fs::create_directories(empty);
  return {"XDG_RUNTIME_DIR=" + empty.string(), "PULSE_SERVER=unix:" + (empty / "none").string()};
}

// Starts the private server into `server`; false (the benchmark skipped) where
// it cannot run.
inline bool start_sound_server(benchmark::State& state, std::optional<SoundServer>& server) {
  server.emplace();
  if (server->running()) return true;
  state.SkipWithError("no sound server: apt-get install pulseaudio pulseaudio-utils");
  return false;
}

}  // namespace drovak::bench
