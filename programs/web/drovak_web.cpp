// The game in a web browser: the web back ends wired to the same program as
// the terminal's. It plays, leaves the last screen standing, and plays again
// when the page's button says so. Every game is written down as it is
// played, in the record format of drovak --record, for the page's "Save
// game"; a seed the visitor chose (?seed=N) plays that seed's game; a record
// the page was given (a file, a link) is watched first.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chosen_seed_clock.h"
#include "platform/files/disk_files.h"
#include "platform/platform.h"
#include "platform/record/check_recording_trace.h"
#include "platform/record/game_record.h"
#include "platform/record/recording_clock.h"
#include "platform/record/recording_keyboard.h"
#include "platform/web/page_loop.h"
#include "platform/web/browser_keys.h"
#include "platform/web/page.h"
#include "platform/web/page_loop.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_display.h"
#include "platform/web/web_keyboard.h"
#include "platform/web/web_speaker.h"
#include "game/screens/program.h"
#include "programs/web/page_watch.h"

namespace drovak {
namespace {

// What a screen reader says for each of the program's pictures.
std::string picture_words(std::string_view file) {
  const auto is = [file](std::string_view name) {
    return std::equal(file.begin(), file.end(), name.begin(), name.end(), [](char a, char b) {
      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
  };
  if (is("DROVAK!.SCR")) return "The title picture";
  if (is("endvak.scr")) return "The closing picture";
  return "A picture";
}

// Tells the page each time the program starts to read, the count the
// replay's "wait" events carry, and the screen reader's lines when an input
// starts and a picture is shown.
class PageTrace final : public Trace {
 public:
  explicit PageTrace(SpokenLines& spoken) : spoken_(spoken) {}
  void input_started(InputKind /*kind*/, const ScreenView& /*view*/) override {
    spoken_.input_started();
    drovak_page_input_started(++inputs_);
  }
  void picture_loaded(std::string_view file, const ScreenView& /*view*/) override {
    spoken_.picture_shown(picture_words(file));
  }
  void reset() { inputs_ = 0; }
  int inputs() const { return inputs_; }

 private:
  SpokenLines& spoken_;
  int inputs_ = 0;
};

// The record of the game on the page, kept whole as it is written.
class TextRecord final : public RecordOutput {
 public:
  void write(std::string_view text) override { text_ += text; }
  void clear() { text_.clear(); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The screen the page showed at each input wait, for the tests' view on
// virtual time: the first present after the wait starts is its screen.
class WaitsShown final : public Display {
 public:
  WaitsShown(Display& display, const PageTrace& trace) : display_(display), trace_(trace) {}

  void present(const ScreenView& view) override {
    display_.present(view);
    if (!noting_ || trace_.inputs() == noted_) return;
    noted_ = trace_.inputs();
    for (const Cell& cell : view.cells) shown_.insert(shown_.end(), {cell.code, cell.attr});
    shown_.insert(shown_.end(),
                  {static_cast<std::uint8_t>(view.cursor_row), static_cast<std::uint8_t>(view.cursor_column)});
  }
  void wrote_char(std::uint8_t code) override { display_.wrote_char(code); }
  void wrote_line_end() override { display_.wrote_line_end(); }
  void showed_picture(const ScreenView& view) override { display_.showed_picture(view); }
  bool is_console() const override { return display_.is_console(); }

  void start(bool noting) {
    noting_ = noting;
    noted_ = 0;
    shown_.clear();
  }
  // Each wait's cells (code, attribute) and the cursor's row and column.
  const std::vector<std::uint8_t>& shown() const { return shown_; }

 private:
  Display& display_;
  const PageTrace& trace_;
  bool noting_ = false;
  int noted_ = 0;
  std::vector<std::uint8_t> shown_;
};

struct Page {
  PageLoop loop;
  WebDisplay display;
  WebKeyboard keyboard{loop};
  WebClock clock{loop};
  WebSpeaker speaker{loop};
  // The page fetched the pictures into this directory before the program started.
  DiskFiles files{"/pictures"};
  PageTrace trace{display.spoken()};
  bool play_again = false;
  std::vector<std::uint32_t> notes;
  std::string screen_text;
  TextRecord record;
  PageWatchWaiter watch_waiter{loop, drovak_page_virtual_time() != 0};
  WaitsShown waits_shown{display, trace};
};

Page* g_page = nullptr;
// The seed the visitor chose for every game of the visit; nothing: the clock's.
std::optional<std::uint8_t> g_seed;
// The record the page was given to watch before the first game, and its text.
std::optional<GameRecord> g_to_watch;
std::string g_to_watch_text;
std::string g_refusal;
bool g_watching = false;

// The record given to watch, on the page's display and speaker; its status
// (3 when it no longer replays, the line that says so told to the page).
int watch_given(Page& page) {
  const GameRecord record = std::move(*g_to_watch);
  g_to_watch.reset();
  page.record.clear();
  page.record.write(g_to_watch_text);
  g_to_watch_text.clear();
  page.waits_shown.start(drovak_page_virtual_time() != 0);
  g_watching = true;
  const PageWatched watched =
      watch_on_page(record, {page.waits_shown, page.speaker, page.files, page.trace}, page.watch_waiter);
  g_watching = false;
  if (!watched.diverged) return watched.status;
  drovak_page_watch_diverged(watched.diverged->c_str());
  return 3;
}

// One game played on the page, written down as it is read: the keys, the
// clock's seed and times of day, the screen at each input wait.
int play_recorded(Page& page) {
  page.record.clear();
  RecordWriter writer{page.record, DROVAK_VERSION};
  std::optional<ChosenSeedClock> seeded;
  Clock& clock = g_seed ? static_cast<Clock&>(seeded.emplace(page.clock, *g_seed)) : page.clock;
  RecordingKeyboard keyboard{page.keyboard, writer};
  RecordingClock recording_clock{clock, writer};
  CheckRecordingTrace trace{page.trace, writer};
  Platform platform{page.display, keyboard, recording_clock, page.speaker, page.files, trace};
  return run_program(platform);
}

}  // namespace
}  // namespace drovak

using drovak::g_page;

extern "C" {

// A keydown event's `key` and modifiers (1 Ctrl, 2 Alt, 4 Meta, 8 Shift):
// 1 when the game takes it (the page then keeps it from the browser).
EMSCRIPTEN_KEEPALIVE int drovak_web_key(const char* key, int modifiers) {
  if (g_page == nullptr) return 0;
  const auto game_key = drovak::key_from_browser(key, drovak::KeyModifiers{(modifiers & 1) != 0, (modifiers & 2) != 0,
                                                                           (modifiers & 4) != 0, (modifiers & 8) != 0});
  if (!game_key) return 0;
  // While a record is watched the keys are watching's; the rest are the browser's.
  if (drovak::g_watching) return g_page->watch_waiter.key(*game_key) ? 1 : 0;
  g_page->keyboard.type(*game_key);
  return 1;
}

// Text that came whole: a paste, a phone's keyboard.
EMSCRIPTEN_KEEPALIVE void drovak_web_text(const char* utf8) {
  if (g_page == nullptr) return;
  for (const drovak::Key key : drovak::keys_from_text(utf8)) {
    if (drovak::g_watching) g_page->watch_waiter.key(key);
    else g_page->keyboard.type(key);
  }
}

EMSCRIPTEN_KEEPALIVE void drovak_web_blink(int characters_shown, int cursor_shown) {
  if (g_page != nullptr) g_page->display.blink(characters_shown != 0, cursor_shown != 0);
}

// The whole screen for a screen reader to say again, as UTF-8 lines.
EMSCRIPTEN_KEEPALIVE const char* drovak_web_screen_text() {
  if (g_page == nullptr) return "";
  g_page->screen_text = g_page->display.spoken().screen_text(g_page->display.shown_cells());
  return g_page->screen_text.c_str();
}

// The visitor's ?seed=N, before the first game: 1 when it is a seed (0 to
// 255 in decimal digits), which every game of the visit then plays.
EMSCRIPTEN_KEEPALIVE int drovak_web_choose_seed(const char* text) {
  drovak::g_seed = drovak::parse_seed(text);
  return drovak::g_seed ? 1 : 0;
}

// A record to watch before the first game, `size` bytes of UTF-8 (a key of
// code 0 is a NUL in it): "" when it will be, else why not, in words (the
// line, and the column for a fault in a key).
EMSCRIPTEN_KEEPALIVE const char* drovak_web_watch(const char* bytes, int size) {
  const std::string_view text{bytes, static_cast<std::size_t>(std::max(size, 0))};
  drovak::ParsedRecord parsed = drovak::parse_record(text);
  if (parsed.error) {
    auto& refusal = drovak::g_refusal;
    refusal = "line " + std::to_string(parsed.error->line);
    if (parsed.error->column > 0) refusal += ", column " + std::to_string(parsed.error->column);
    refusal += ": " + parsed.error->message;
    return refusal.c_str();
  }
  // A record cut short inside its last line is watched up to the line before, as drovak --watch does.
  drovak::g_to_watch = std::move(parsed.record);
  drovak::g_to_watch_text = text;
  return "";
}

// The record of the game being played, so far, or of the last one once it
// has ended: UTF-8 text of drovak_web_record_size() bytes, valid until the
// game reads again.
EMSCRIPTEN_KEEPALIVE const char* drovak_web_record() { return g_page != nullptr ? g_page->record.text().data() : ""; }

EMSCRIPTEN_KEEPALIVE int drovak_web_record_size() {
  return g_page != nullptr ? static_cast<int>(g_page->record.text().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE void drovak_web_play_again() {
  if (g_page != nullptr) g_page->play_again = true;
}

// The tests' read-only view: the cells the canvas shows (code, attribute,
// row by row), the cursor (row << 16 | column << 8 | shape), whether the
// game waits for a key, and the notes taken (kind, ticks, hz, sample).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* drovak_web_cells() {
  static_assert(sizeof(drovak::Cell) == 2);
  return g_page != nullptr ? reinterpret_cast<const std::uint8_t*>(g_page->display.shown_cells().data()) : nullptr;
}

EMSCRIPTEN_KEEPALIVE int drovak_web_cursor() {
  if (g_page == nullptr) return 0;
  const auto& d = g_page->display;
  return (d.cursor_row() << 16) | (d.cursor_column() << 8) | static_cast<int>(d.cursor());
}

// The screens shown at the input waits of the record being watched, on
// virtual time: 4002 bytes each (code and attribute of each cell, then the
// cursor's row and column).
EMSCRIPTEN_KEEPALIVE const std::uint8_t* drovak_web_waits_shown(int* count) {
  if (g_page == nullptr) return nullptr;
  const auto& shown = g_page->waits_shown.shown();
  *count = static_cast<int>(shown.size() / 4002);
  return shown.data();
}

EMSCRIPTEN_KEEPALIVE int drovak_web_waiting_for_key() {
  return g_page != nullptr && g_page->keyboard.waiting() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* drovak_web_notes(int* count) {
  if (g_page == nullptr) return nullptr;
  auto& notes = g_page->notes;
  const auto& taken = g_page->speaker.taken();
  notes.clear();
  for (const auto& t : taken) {
    notes.insert(notes.end(), {static_cast<std::uint32_t>(t.entry.kind), t.entry.ticks, t.entry.hz,
                               static_cast<std::uint32_t>(t.sample)});
  }
  *count = static_cast<int>(taken.size());
  return notes.data();
}

EMSCRIPTEN_KEEPALIVE int drovak_web_sample_rate() { return g_page != nullptr ? g_page->speaker.sample_rate() : 0; }
}

int main() {
  static drovak::Page page;
  g_page = &page;
  for (;;) {
    const int status = drovak::g_to_watch ? drovak::watch_given(page) : drovak::play_recorded(page);
    page.speaker.silence();
    drovak_page_program_ended(status);
    // The last screen stays until the visitor asks for another game.
    page.loop.wait_until([] { return g_page->play_again; });
    page.play_again = false;
    page.keyboard.discard_typed();
    page.trace.reset();
  }
}
