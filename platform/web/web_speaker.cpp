#include "platform/web/web_speaker.h"

#include <algorithm>

#include "platform/web/chunk_schedule.h"
#include "platform/web/page.h"

namespace drovak {
namespace {

// A chunk is rendered once less than this is queued ahead of what is heard:
// room for a busy moment of the page, and the game's screen runs at most this
// much ahead of the sound.
constexpr double kAheadSeconds = 0.1;
constexpr int kVirtualRate = 48000;

int sample_rate_for(bool virtual_time) {
  if (virtual_time) return kVirtualRate;
  const int rate = drovak_page_audio_rate();
  return rate > 0 ? rate : kVirtualRate;
}

}  // namespace

std::optional<SoundEntry> WebSpeaker::TakingSource::next_entry() {
  auto entry = speaker_.source_->next_entry();
  if (entry) speaker_.taken_.push_back({*entry, speaker_.synth_.samples_played()});
  return entry;
}

WebSpeaker::WebSpeaker(PageLoop& loop)
    : loop_(loop),
      synth_(sample_rate_for(drovak_page_virtual_time() != 0)),
      virtual_time_(drovak_page_virtual_time() != 0),
      chunk_(kChunkFrames) {
  // The ticks a chunk lasts, rounded up: the game hears of an entry's end a
  // chunk early, so it queues its next text before that chunk is rendered.
  const auto rate = static_cast<std::uint64_t>(synth_.sample_rate());
  lookahead_ticks_ = static_cast<std::uint32_t>(
      (kChunkFrames * std::uint64_t{kTimerInputHz} + kTicksDivisor * rate - 1) / (kTicksDivisor * rate));
  loop_.set_pump([this] { return pump(); });
}

void WebSpeaker::attach(SoundSource* source) {
  source_ = source;
  synth_.cut();
}

void WebSpeaker::start() {
  active_ = true;
  // On virtual time the game's next wait plays it: a foreground text chunk
  // by chunk, as in real time, so the next text follows it without a break.
  if (!virtual_time_) loop_.pump();
}

bool WebSpeaker::play_on() {
  if (source_ == nullptr) return false;
  active_ = true;
  if (virtual_time_) {
    render_chunk();
    return true;
  }
  const std::uint64_t before = chunks_;
  loop_.wait_until([&] { return chunks_ != before; });
  return true;
}

void WebSpeaker::bell() {
  if (source_ != nullptr) source_->wait_until_played();
  synth_.ring_bell();
  active_ = true;
  loop_.pump();
}

void WebSpeaker::silence() {
  if (source_ != nullptr) source_->drop_all();
  synth_.cut();
  active_ = false;
}

void WebSpeaker::render_chunk() {
  synth_.render(chunk_, source_ != nullptr ? &taking_ : nullptr);
  ++chunks_;
  if (source_ != nullptr && synth_.playing_from_source()) {
    const std::uint32_t left = synth_.ticks_left();
    source_->entry_progress(left > lookahead_ticks_ ? left - lookahead_ticks_ : 0);
  }
  if (synth_.idle()) active_ = false;
}

std::optional<double> WebSpeaker::pump() {
  if (!active_) return std::nullopt;
  if (virtual_time_) {
    // No clock to keep, and the game waits for something else (a key): it
    // queues nothing meanwhile, so everything queued is played at once.
    while (active_) render_chunk();
    return std::nullopt;
  }
  const double now = drovak_page_audio_now();
  // The audio has not started yet: the page wakes the game when it does.
  if (now < 0) return std::nullopt;
  scheduled_end_ = next_chunk_start(scheduled_end_, now);
  if (scheduled_end_ - now < kAheadSeconds) {
    render_chunk();
    drovak_page_audio_play(chunk_.data(), kChunkFrames, scheduled_end_);
    scheduled_end_ += static_cast<double>(kChunkFrames) / synth_.sample_rate();
    if (!active_) return std::nullopt;
  }
  return std::max(0.0, (scheduled_end_ - kAheadSeconds - now) * 1000.0);
}

}  // namespace drovak
