// The game in a web browser: the web back ends wired to the same program as
// the terminal's. It plays, leaves the last screen standing, and plays again
// when the page's button says so. Every game is written down as it is
// played, in the record format of drovak --record, for the page's "Save
// game"; a seed the visitor chose (?seed=N) plays that seed's game.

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
#include "platform/web/browser_keys.h"
#include "platform/web/page.h"
#include "platform/web/page_loop.h"
#include "platform/web/web_clock.h"
#include "platform/web/web_display.h"
#include "platform/web/web_keyboard.h"
#include "platform/web/web_speaker.h"
#include "screens/program.h"

namespace drovak {
namespace {

// What a screen reader says for each of the program's pictures.
std::string picture_words(std::string_view file) {
  const auto is = [file](std::string_view name) {
    return std::equal(file.begin(), file.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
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

struct Page {
  PageLoop loop;
  WebDisplay display;
  WebKeyboard keyboard{loop};
  WebClock clock{loop};
  WebSpeaker speaker{loop};
  // The page fetched the pictures into this directory before the program started.
  DirectoryFiles files{"/pictures"};
  PageTrace trace{display.spoken()};
  bool play_again = false;
  std::vector<std::uint32_t> notes;
  std::string screen_text;
  TextRecord record;
};

Page* g_page = nullptr;
// The seed the visitor chose for every game of the visit; nothing: the clock's.
std::optional<std::uint8_t> g_seed;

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
  const auto game_key = drovak::key_from_browser(
      key, drovak::KeyModifiers{(modifiers & 1) != 0, (modifiers & 2) != 0, (modifiers & 4) != 0, (modifiers & 8) != 0});
  if (!game_key) return 0;
  g_page->keyboard.type(*game_key);
  return 1;
}

// Text that came whole: a paste, a phone's keyboard.
EMSCRIPTEN_KEEPALIVE void drovak_web_text(const char* utf8) {
  if (g_page == nullptr) return;
  for (const drovak::Key key : drovak::keys_from_text(utf8)) g_page->keyboard.type(key);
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

// The record of the game being played, so far, or of the last one once it
// has ended (UTF-8 text, valid until the game reads again).
EMSCRIPTEN_KEEPALIVE const char* drovak_web_record() {
  return g_page != nullptr ? g_page->record.text().c_str() : "";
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
    const int status = drovak::play_recorded(page);
    page.speaker.silence();
    drovak_page_program_ended(status);
    // The last screen stays until the visitor asks for another game.
    page.loop.wait_until([] { return g_page->play_again; });
    page.play_again = false;
    page.keyboard.discard_typed();
    page.trace.reset();
  }
}
