#pragma once
// A small platform for the picture tests: picture files held in memory (or a
// real Files back end), output redirected so a fatal report needs no key, and
// a display and trace that record what they were told of pictures.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/platform.h"

namespace drovak::testing {

class MemoryFiles final : public Files {
 public:
  FileRead read_picture(std::string_view name, std::size_t max_bytes) override {
    asked_max_bytes = max_bytes;
    const auto it = files.find(std::string(name));
    if (it == files.end()) return FileRead{};
    FileRead read = it->second;
    if (read.bytes.size() > max_bytes) read.bytes.resize(max_bytes);
    return read;
  }
  void add(const std::string& name, std::vector<std::uint8_t> bytes) {
    files[name] = FileRead{FileRead::Status::Ok, std::move(bytes)};
  }

  std::map<std::string, FileRead> files;
  std::size_t asked_max_bytes = 0;
};

class RecordingDisplay final : public Display {
 public:
  void present(const ScreenView&) override {}
  void wrote_char(std::uint8_t code) override { written.push_back(static_cast<char>(code)); }
  void wrote_line_end() override { written.push_back('\n'); }
  void showed_picture(const ScreenView&) override { ++pictures_shown; }
  bool is_console() const override { return false; }

  std::string written;
  int pictures_shown = 0;
};

class NoKeys final : public Keyboard {
 public:
  std::optional<Key> read_key() override { return std::nullopt; }
  void discard_typed() override {}
  bool is_console() const override { return false; }
};

class StillClock final : public Clock {
 public:
  std::uint8_t tick_byte() override { return 0; }
  TimeOfDay time_of_day() override { return {}; }
  void wait(std::chrono::microseconds) override {}
};

class QuietSpeaker final : public Speaker {
 public:
  void bell() override {}
  void silence() override {}
};

class PictureTrace final : public Trace {
 public:
  void picture_loaded(std::string_view file, const ScreenView& view) override {
    files.emplace_back(file);
    cells_at_event = view.cells;
  }
  std::vector<std::string> files;
  std::optional<CellGrid> cells_at_event;
};

// One console over the recording platform, reading pictures from `files`.
struct PictureRig {
  explicit PictureRig(Files& picture_files)
      : platform{display, keyboard, clock, speaker, picture_files, trace}, console(platform) {}

  RecordingDisplay display;
  NoKeys keyboard;
  StillClock clock;
  QuietSpeaker speaker;
  PictureTrace trace;
  Platform platform;
  Console console;
};

}  // namespace drovak::testing
