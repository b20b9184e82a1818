#pragma once
// An observer of what the program does, for the replay tool's event stream.
// The game's own wiring uses the silent default.

#include <span>
#include <string_view>

#include "platform/screen.h"
#include "platform/sound.h"

namespace drovak {

enum class InputKind { Line, Answer, Key };
enum class MusicMode { Foreground, Background };

class Trace {
 public:
  virtual ~Trace() = default;
  // The program starts to read from the keyboard; the screen as it stands.
  virtual void input_started(InputKind /*kind*/, const ScreenView& /*view*/) {}
  virtual void bell() {}
  virtual void picture_loaded(std::string_view /*file*/, const ScreenView& /*view*/) {}
  virtual void music_played(std::string_view /*text*/, MusicMode /*mode*/, std::span<const SoundEntry> /*entries*/) {}
  virtual void pause_started(int /*steps*/, const ScreenView& /*view*/) {}
  virtual void program_ended(int /*status*/, const ScreenView& /*view*/) {}
  // The program waits for a key and no key is left.
  virtual void input_exhausted(const ScreenView& /*view*/) {}
};

// Tells another trace everything for as long as `passes_on()` holds: the
// base of a trace that adds something to some of the events, or stops them.
class ForwardingTrace : public Trace {
 public:
  explicit ForwardingTrace(Trace& trace) : trace_(trace) {}
  void input_started(InputKind kind, const ScreenView& view) override {
    if (passes_on()) trace_.input_started(kind, view);
  }
  void bell() override {
    if (passes_on()) trace_.bell();
  }
  void picture_loaded(std::string_view file, const ScreenView& view) override {
    if (passes_on()) trace_.picture_loaded(file, view);
  }
  void music_played(std::string_view text, MusicMode mode, std::span<const SoundEntry> entries) override {
    if (passes_on()) trace_.music_played(text, mode, entries);
  }
  void pause_started(int steps, const ScreenView& view) override {
    if (passes_on()) trace_.pause_started(steps, view);
  }
  void program_ended(int status, const ScreenView& view) override {
    if (passes_on()) trace_.program_ended(status, view);
  }
  void input_exhausted(const ScreenView& view) override {
    if (passes_on()) trace_.input_exhausted(view);
  }

 protected:
  // Whether the events still go on to the other trace.
  virtual bool passes_on() const { return true; }

  Trace& trace_;
};

}  // namespace drovak
