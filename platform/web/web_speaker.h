#pragma once
// The PC speaker through Web Audio: the sound card's synthesis (ToneSynth)
// renders the note queue in short chunks, each played at its exact time on
// the audio clock, back to back, so a tune never drifts. The game thread
// feeds it whenever it wakes (PageLoop), a chunk ahead of what is heard.
// Before the first key or click of the visit the browser holds the audio
// back; what is queued meanwhile plays once it starts. On the test
// harness's virtual time every entry is rendered at once, without sound.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/audio/tone_synth.h"
#include "platform/speaker.h"
#include "platform/web/page_loop.h"

namespace drovak {

class WebSpeaker final : public Speaker {
 public:
  // Frames a chunk: about 21 ms at 48 kHz.
  static constexpr int kChunkFrames = 1024;

  explicit WebSpeaker(PageLoop& loop);

  void attach(SoundSource* source) override;
  void start() override;
  bool play_on() override;
  void bell() override;
  void silence() override;

  // Every entry taken from the queue, with the sample of the synth's own
  // time at which it began: for the tests, which check a tune's notes and
  // that they follow each other to the sample.
  struct Taken {
    SoundEntry entry;
    std::uint64_t sample;
  };
  const std::vector<Taken>& taken() const { return taken_; }
  int sample_rate() const { return synth_.sample_rate(); }

 private:
  // Forwards the queue to the synth and notes each entry it takes.
  class TakingSource final : public SoundSource {
   public:
    explicit TakingSource(WebSpeaker& speaker) : speaker_(speaker) {}
    std::optional<SoundEntry> next_entry() override;
    void entry_progress(std::uint32_t ticks_left) override { speaker_.source_->entry_progress(ticks_left); }
    void drop_all() override { speaker_.source_->drop_all(); }
    void wait_until_played() override { speaker_.source_->wait_until_played(); }

   private:
    WebSpeaker& speaker_;
  };

  std::optional<double> pump();
  void render_chunk();

  PageLoop& loop_;
  ToneSynth synth_;
  TakingSource taking_{*this};
  SoundSource* source_ = nullptr;
  bool virtual_time_;
  bool active_ = false;       // the synth has something to play
  double scheduled_end_ = 0;  // seconds on the audio clock up to which chunks are queued
  std::uint64_t chunks_ = 0;  // chunks rendered so far
  std::uint32_t lookahead_ticks_;
  std::vector<float> chunk_;
  std::vector<Taken> taken_;
};

}  // namespace drovak
