#pragma once
// A small headless platform for the game's tests: scripted keys, a display that
// shows nothing, a clock that never waits and reports a chosen tick byte.

#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace drovak::testing {

class ScriptedKeyboard : public Keyboard {
 public:
  // Each character is typed as its key, '\n' as Enter.
  void type(std::string_view keys) {
    for (char c : keys) {
      keys_.push_back(c == '\n' ? Key::named(KeyName::Enter)
                                : Key::character(static_cast<std::uint8_t>(c)));
    }
  }
  std::optional<Key> read_key() override {
    if (keys_.empty()) return std::nullopt;
    Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void discard_typed() override {}

 private:
  std::deque<Key> keys_;
};

class BlindDisplay : public Display {
 public:
  void present(const ScreenView&) override {}
};

class FixedClock : public Clock {
 public:
  std::uint8_t tick = 0;
  std::uint8_t tick_byte() override { return tick; }
  TimeOfDay time_of_day() override { return TimeOfDay{12, 0, 0, 0}; }
  void wait(std::chrono::microseconds) override {}
};

class MuteSpeaker : public Speaker {
 public:
  void bell() override {}
  void silence() override {}
};

class NoFiles : public Files {
 public:
  FileRead read_picture(std::string_view, std::size_t) override { return FileRead{}; }
};

// Remembers the counting pauses and the screen at the start of each.
class PauseTrace : public Trace {
 public:
  struct Pause {
    int steps;
    CellGrid cells;
  };
  std::vector<Pause> pauses;
  void pause_started(int steps, const ScreenView& view) override {
    pauses.push_back(Pause{steps, view.cells});
  }
};

struct FakePlatform {
  ScriptedKeyboard keyboard;
  BlindDisplay display;
  FixedClock clock;
  MuteSpeaker speaker;
  NoFiles files;
  PauseTrace trace;
  Platform platform{display, keyboard, clock, speaker, files, trace};
};

}  // namespace drovak::testing
