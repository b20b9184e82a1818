#include "platform/audio/tone_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drovak {
namespace {

constexpr double kHighPassHz = 120.0;
constexpr double kLowPassHz = 5000.0;
constexpr double kFadeSeconds = 0.001;

// The correction of a band-limited step at phase t for a step size of dt
// (polynomial BLEP): it smooths the edge over one sample either side.
double blep(double t, double dt) {
  if (t < dt) {
    const double x = t / dt;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

double ToneSynth::Biquad::step(double x) {
  const double y = b0 * x + z1;
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  // In silence the state decays towards denormal numbers, which the CPU
  // handles a hundred times slower; far below any sample's resolution, it is 0.
  constexpr double kInaudible = 1e-20;
  if (std::fabs(z1) < kInaudible) z1 = 0;
  if (std::fabs(z2) < kInaudible) z2 = 0;
  return y;
}

ToneSynth::ToneSynth(int sample_rate)
    : sample_rate_(sample_rate),
      sample_length_(kTimerInputHz),
      tick_length_(static_cast<std::int64_t>(kTicksDivisor) * sample_rate),
      gain_step_(1.0 / (kFadeSeconds * sample_rate)) {
  // Second-order Butterworth sections (bilinear transform, Q = 1/sqrt 2).
  const double q = std::numbers::sqrt2 / 2.0;
  const auto design = [&](double hz, bool high) {
    const double w = 2.0 * std::numbers::pi * hz / sample_rate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    Biquad f;
    f.b0 = (high ? (1.0 + c) : (1.0 - c)) / 2.0 / a0;
    f.b1 = (high ? -(1.0 + c) : (1.0 - c)) / a0;
    f.b2 = f.b0;
    f.a1 = -2.0 * c / a0;
    f.a2 = (1.0 - alpha) / a0;
    return f;
  };
  high_pass_ = design(kHighPassHz, true);
  low_pass_ = design(std::min(kLowPassHz, 0.45 * sample_rate), false);
}

void ToneSynth::ring_bell() { bell_pending_ = true; }

void ToneSynth::cut() {
  entry_.reset();
  entry_left_ = 0;
  bell_pending_ = false;
  gain_target_ = 0;
}

std::uint32_t ToneSynth::ticks_left() const {
  if (!entry_ || entry_left_ <= 0) return 0;
  return static_cast<std::uint32_t>((entry_left_ + tick_length_ - 1) / tick_length_);
}

void ToneSynth::begin(const SoundEntry& entry, bool bell) {
  entry_ = entry;
  entry_is_bell_ = bell;
  entry_left_ += static_cast<std::int64_t>(entry.ticks) * tick_length_;
  if (entry.kind == SoundEntry::Kind::Note && entry.hz > 0) {
    // The phase runs on, so one tone passes into the next without a jump.
    phase_step_ = sounded_hz(entry.hz) / sample_rate_;
    gain_target_ = 1;
  } else {
    gain_target_ = 0;
  }
}

void ToneSynth::next_entry(SoundSource* source) {
  entry_.reset();
  if (bell_pending_) {
    bell_pending_ = false;
    begin(SoundEntry{SoundEntry::Kind::Note, kBellTicks, kBellHz}, true);
    return;
  }
  if (source != nullptr) {
    if (const auto entry = source->next_entry()) {
      begin(*entry, false);
      return;
    }
  }
  // Idle: what was left over of the last entry's time does not carry.
  entry_left_ = 0;
  gain_target_ = 0;
}

double ToneSynth::oscillator() {
  if (gain_ == 0 && gain_target_ == 0) return 0;
  const double dt = phase_step_;
  double value = phase_ < 0.5 ? 1.0 : -1.0;
  value += blep(phase_, dt);
  value -= blep(std::fmod(phase_ + 0.5, 1.0), dt);
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return value;
}

void ToneSynth::render(std::span<float> out, SoundSource* source) {
  bool may_ask = true;  // an idle synth asks the source once per call
  for (float& sample : out) {
    if (entry_left_ <= 0 && (entry_ || may_ask)) {
      next_entry(source);
      if (!entry_) may_ask = false;
    }
    if (entry_) {
      entry_left_ -= sample_length_;
      ++samples_played_;
    }
    if (gain_ < gain_target_) gain_ = std::min(gain_target_, gain_ + gain_step_);
    if (gain_ > gain_target_) gain_ = std::max(gain_target_, gain_ - gain_step_);
    const double raw = kLevel * gain_ * oscillator();
    const double shaped = low_pass_.step(high_pass_.step(raw));
    sample = static_cast<float>(std::clamp(shaped, -1.0, 1.0));
  }
}

}  // namespace drovak
