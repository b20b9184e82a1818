#pragma once
// The PC speaker as a sound card hears it: note queue entries turned into
// mono PCM. A tone is a square wave at the timer divisor's frequency with
// band-limited edges; rests and gaps are silence. Every entry lasts its ticks
// to the sample, the fraction carried into the next entry, so a tune never
// drifts against the tick clock. A gentle band-pass like a small speaker's
// (high-pass near 120 Hz, low-pass near 5 kHz) takes the edge off and keeps
// the output free of DC; tones fade in and out over a millisecond so that no
// note boundary clicks.

#include <cstdint>
#include <optional>
#include <span>

#include "platform/sound_source.h"

namespace drovak {

class ToneSynth {
 public:
  // The square wave's level before the filters: the tunes peak near -12 dBFS.
  static constexpr double kLevel = 0.15;
  // The bell: 896 Hz (divisor 1331) for 87 ticks, about 0.15 s.
  static constexpr std::uint32_t kBellHz = 896;
  static constexpr std::uint32_t kBellTicks = 87;

  explicit ToneSynth(int sample_rate);

  // Fills `out`, taking each next entry from `source` (may be null) as the one
  // before ends. An idle synth asks the source once per call.
  void render(std::span<float> out, SoundSource* source);

  // Rings the bell next, before any further entry of the source.
  void ring_bell();
  // Drops the entry being played and fades out at once.
  void cut();

  // True while an entry taken from the source is being played.
  bool playing_from_source() const { return entry_ && !entry_is_bell_; }
  // Whole ticks left of the entry being played (rounded up).
  std::uint32_t ticks_left() const;
  bool idle() const { return !entry_ && !bell_pending_; }
  // Samples that belonged to entries since the synth was made.
  std::uint64_t samples_played() const { return samples_played_; }
  int sample_rate() const { return sample_rate_; }

 private:
  struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;
    double step(double x);
  };

  void begin(const SoundEntry& entry, bool bell);
  void next_entry(SoundSource* source);
  double oscillator();

  int sample_rate_;
  // Time is counted in 1 / (kTimerInputHz * sample_rate) s, in which a
  // sample is kTimerInputHz and a tick kTicksDivisor * sample_rate: exact.
  std::int64_t sample_length_;
  std::int64_t tick_length_;
  std::int64_t entry_left_ = 0;  // time until the entry being played ends
  std::optional<SoundEntry> entry_;
  bool entry_is_bell_ = false;
  bool bell_pending_ = false;

  double phase_ = 0;       // 0..1 through the square wave's period
  double phase_step_ = 0;  // per sample; 0 while silent
  double gain_ = 0;        // the fade, 0..1
  double gain_target_ = 0;
  double gain_step_;
  Biquad high_pass_;
  Biquad low_pass_;
  std::uint64_t samples_played_ = 0;
};

}  // namespace drovak
