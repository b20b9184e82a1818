#pragma once
// The page's side of the browser back ends, as C++ sees it: functions of
// programs/web/page_library.js, which hand over to the page's own script
// (programs/web/page.js) that holds the canvas, the keys and the audio.

#include <cstdint>

extern "C" {

// Milliseconds on the page's steady clock (performance.now()).
double drovak_page_now();
// Yields to the browser until the page has news (a key, a click, the audio
// starting) or `milliseconds` have passed; below zero, until news only.
void drovak_page_sleep(double milliseconds);
// True when a test harness runs the page on virtual time: waits take none.
int drovak_page_virtual_time();
// The visitor's local time: hour, minute, second, millisecond.
void drovak_page_local_time(int* fields);

// Copies the rectangle of the screen's RGBA pixels (640 wide) to the canvas.
void drovak_page_show(const std::uint8_t* rgba, int x, int y, int width, int height);
// Whether anything on the screen blinks: the page times the blink phases.
void drovak_page_blinking(int characters_blink, int cursor_shown);

// News for the page's lines for screen readers: a SpokenEvent's kind (0 a new
// turn, 1 a line, 2 the line being typed, 3 a picture's name) and its UTF-8 text.
void drovak_page_spoken(int kind, const char* utf8);

// Seconds on the audio clock, below zero while the audio is not running
// (before the first key or click of the visit).
double drovak_page_audio_now();
int drovak_page_audio_rate();
// Plays `frames` mono samples from `at` seconds on the audio clock.
void drovak_page_audio_play(const float* samples, int frames, double at);

// The program has started to read a key (for the tests' view) or ended.
void drovak_page_input_started(int seq);
void drovak_page_program_ended(int status);
// A watched record stopped where it no longer replays: the one line that says so.
void drovak_page_watch_diverged(const char* utf8);
}
