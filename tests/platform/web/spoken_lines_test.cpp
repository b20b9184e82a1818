// The screen reader's lines, from a real console's writing and line editor:
// what each present brings to say, in reading order.

#include "platform/web/spoken_lines.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using Kind = SpokenEvent::Kind;

}  // namespace

// GoogleTest finds this printer by the event's own namespace, so it stands outside the unnamed
// one. The names are indexed by the kind's value and must keep the order of the enum.
void PrintTo(const SpokenEvent& event, std::ostream* out) {
  static constexpr const char* kKinds[] = {"turn", "line", "typing", "picture"};
  *out << kKinds[static_cast<int>(event.kind)] << " \"" << event.text << '"';
}

namespace {

// A display and a trace that hand the console's presents and inputs to the
// lines, as the page's back ends do, keeping all they said.
struct SpeakingDisplay final : Display {
  // Events pile up over all presents, so a test can compare everything said from start to end,
  // repeats and omissions included.
  void present(const ScreenView& view) override {
    for (auto& event : lines.present(view)) said.push_back(std::move(event));
  }
  SpokenLines lines;
  std::vector<SpokenEvent> said;
};

// Holds a reference to the display's lines, so that inputs and pictures reach the same object as
// the presents. The display has to outlive it.
struct SpeakingTrace final : Trace {
  explicit SpeakingTrace(SpokenLines& lines) : lines(lines) {}
  void input_started(InputKind /*kind*/, const ScreenView& /*view*/) override { lines.input_started(); }
  void picture_loaded(std::string_view file, const ScreenView& /*view*/) override {
    lines.picture_shown("The picture " + std::string(file));
  }
  SpokenLines& lines;
};

// The order of the members matters: the trace refers to the display's lines, the fakes take
// pointers to both, and the last two are shorthands into the fakes. Members are built from the top
// down.
struct Rig {
  SpeakingDisplay display;
  SpeakingTrace trace{display.lines};
  testing::ConsoleRig fakes{{.display = &display, .trace = &trace}};
  Console& console = fakes.console;
  testing::FakeKeyboard& keyboard = fakes.keyboard;
};

// What is typed is of no interest here, only what is said meanwhile. When the keys have run out,
// the read leaves by ProgramEnd.
void prompt(Console& console) {
  console.write_text("Command> ");
  (void)console.read_line();
}

// Writes "old 1", "old 2" and so on, each different, so that a line said twice or left out shows
// in the comparison. A count of 23 brings the cursor close enough to the bottom for the next few
// lines to scroll.
void fill_lines(Console& console, int count) {
  for (int i = 1; i <= count; ++i) {
    console.write_text("old " + std::to_string(i));
    console.end_line();
  }
}

// One run of a console: the keys are queued first, then the script writes and reads, and the
// events of all its presents must equal the expected list.
struct SpokenCase {
  const char* name;
  std::function<void(testing::FakeKeyboard&)> keys;
  std::function<void(Console&)> script;
  std::vector<SpokenEvent> expected;
};

SpokenEvent turn() { return {Kind::Turn, {}}; }
SpokenEvent line(std::string text) { return {Kind::Line, std::move(text)}; }
SpokenEvent typing(std::string text) { return {Kind::Typing, std::move(text)}; }

TEST(SpokenLines, EachPresentSaysWhatIsNewInReadingOrder) {
  const std::vector<SpokenCase> cases = {
      {"a turn: the lines, then the prompt as it is typed, then the next turn's news",
       [](testing::FakeKeyboard& k) {
         // Each edit says the whole line again: "g", "gu", back to "g", then "gn". Return adds no
         // typing event; the next thing said is a new turn.
         k.type("gu");
         k.press(KeyName::Backspace);
         k.type("n\n");
       },
       [](Console& c) {
         c.write_text("Strength = 150");
         c.end_line();
         // Leaves an empty row, for which no event is expected.
         c.end_line();
         prompt(c);
         c.write_text("You fire.");
         c.end_line();
         // No keys are left for this read, yet its prompt is said before the program ends. The
         // blank after the prompt is dropped.
         c.write_text("Command> ");
         (void)c.read_answer("");
       },
       {turn(), line("Strength = 150"), typing("Command>"), typing("Command> g"), typing("Command> gu"),
        typing("Command> g"), typing("Command> gn"), turn(), line("You fire."), typing("Command>")}},
      {"scrolling: only the new lines, not the old ones moved up",
       [](testing::FakeKeyboard& k) { k.type("\n"); },
       [](Console& c) {
         fill_lines(c, 23);
         // Says the old lines once. When the writing below moves them up, they must not come
         // again.
         c.present();
         c.write_text("new one");
         c.end_line();
         c.write_text("new two");
         c.end_line();
         prompt(c);
         c.write_text("after");
         c.end_line();
         c.present();
       },
       {turn(),          line("old 1"),   line("old 2"),      line("old 3"),  line("old 4"),  line("old 5"),
        line("old 6"),   line("old 7"),   line("old 8"),      line("old 9"),  line("old 10"), line("old 11"),
        line("old 12"),  line("old 13"),  line("old 14"),     line("old 15"), line("old 16"), line("old 17"),
        line("old 18"),  line("old 19"),  line("old 20"),     line("old 21"), line("old 22"), line("old 23"),
        line("new one"), line("new two"), typing("Command>"), turn(),         line("after")}},
      {"the bottom line written first is read last, below the prompt",
       [](testing::FakeKeyboard&) {},
       [](Console& c) {
         c.clear_screen();
         // The bottom row is written before the others but expected last: the order follows the
         // place on the screen, not the time of writing.
         c.move_cursor(25, 1);
         c.write_text("Your commands are: Walk End");
         c.end_line();
         c.move_cursor(1, 1);
         c.write_text("Strength = 150");
         c.end_line();
         c.end_line();
         prompt(c);
       },
       {turn(), line("Strength = 150"), typing("Command>"), line("Your commands are: Walk End")}},
      {"rules drawn with line characters and blank lines say nothing",
       [](testing::FakeKeyboard&) {},
       [](Console& c) {
         // This row is all line characters and the next all blanks, so neither is said. The title
         // row mixes line characters with letters and is said whole, its frame included.
         c.write_chars(std::string(79, '\xCD'));
         c.end_line();
         c.write_chars("   ");
         c.end_line();
         c.write_chars("\xC9\xCD Title \xCD\xBB");
         c.end_line();
         prompt(c);
       },
       {turn(), line("╔═ Title ═╗"), typing("Command>")}},
      {"a screen cleared after a prompt: its lines are news, also where the prompt's line stood",
       [](testing::FakeKeyboard& k) { k.type("y\n"); },
       [](Console& c) {
         c.write_text("Answer?");
         (void)c.read_answer(" ");
         // The new page starts where the answered prompt stood. Its first line must still count as
         // news, not as a change to the typed line.
         c.clear_screen();
         c.write_text("Page one");
         c.end_line();
         c.write_text("Press Return");
         (void)c.read_answer("");
       },
       {turn(), typing("Answer?"), typing("Answer? y"), turn(), line("Page one"), typing("Press Return")}},
      {"a key awaited without a line: its prompt is a line, and the key ends the turn",
       [](testing::FakeKeyboard& k) { k.type("k"); },
       [](Console& c) {
         c.write_text("Hit any key to return to system");
         // This wait has no line being edited, so the text before it is expected as a line and not
         // as typing.
         c.await_any_key();
         c.end_line();
         c.write_text("gone");
         c.end_line();
         c.present();
       },
       {turn(), line("Hit any key to return to system"), turn(), line("gone")}},
  };
  // Each case gets a fresh rig, so neither screen contents nor events carry over to the next.
  for (const SpokenCase& test : cases) {
    Rig rig;
    test.keys(rig.keyboard);
    try {
      test.script(rig.console);
    } catch (const ProgramEnd&) {
      // the keys ran out at the last prompt
    }
    // Compared also after ProgramEnd, since the events were gathered as the script ran.
    EXPECT_EQ(rig.display.said, test.expected) << test.name;
  }
}

// A typed line longer than the screen's width, at the bottom: each present
// says the whole line from its prompt on, also once its start has scrolled up.
TEST(SpokenLines, ALongTypedLineIsSaidWholeAsItScrolls) {
  Rig rig;
  // Starts the prompt low on the screen, so that the typed line scrolls when it wraps.
  fill_lines(rig.console, 23);
  rig.console.present();
  // With the nine characters of the prompt this makes 109, more than one row holds.
  const std::string typed(100, 'x');
  rig.keyboard.type(typed + "\n");
  prompt(rig.console);
  std::vector<std::string> typings;
  for (const auto& event : rig.display.said) {
    if (event.kind == Kind::Typing) typings.push_back(event.text);
  }
  // One event for the bare prompt and one for each x, 101 in all. The loop below indexes by this
  // count, so a mismatch has to stop the test here.
  ASSERT_EQ(typings.size(), typed.size() + 1);
  for (std::size_t i = 0; i <= typed.size(); ++i) {
    // The bare prompt is said without its trailing blank; from the first x on, that blank stands
    // inside the line.
    EXPECT_EQ(typings[i], i == 0 ? "Command>" : "Command> " + typed.substr(0, i)) << i;
  }
}

TEST(SpokenLines, APictureIsSaidByItsNameAndStandsForTheScreenUntilTheScreenChanges) {
  Rig rig;
  rig.keyboard.type("\n");
  rig.console.write_text("Press Return");
  (void)rig.console.read_answer("");
  // The cells are filled before the picture is announced, and both come before the present, which
  // then finds the picture's name to say in place of the rows.
  rig.console.writable_cells().fill(Cell{219, 0x1E});
  rig.console.picture_loaded("TITLE.SCR");
  rig.console.present();
  EXPECT_EQ(rig.display.lines.screen_text(rig.console.view().cells), "The picture TITLE.SCR");
  // The cells stay as they are, so the name still stands for the screen, and the list below
  // expects the picture just once.
  rig.console.wait(std::chrono::microseconds{1});  // the tune plays: the picture stands
  EXPECT_EQ(rig.display.lines.screen_text(rig.console.view().cells), "The picture TITLE.SCR");
  rig.console.clear_screen();
  rig.console.write_text("Welcome");
  rig.console.end_line();
  rig.console.end_line();
  // Written without a read, so it is expected as a line, where "Press Return" above was typing.
  rig.console.write_text("Ready?");
  rig.console.present();
  const std::vector<SpokenEvent> expected = {turn(),          typing("Press Return"),
                                             turn(),          {Kind::Picture, "The picture TITLE.SCR"},
                                             line("Welcome"), line("Ready?")};
  EXPECT_EQ(rig.display.said, expected);
  // The empty row between the two lines is left out of the text as well.
  EXPECT_EQ(rig.display.lines.screen_text(rig.console.view().cells), "Welcome\nReady?");
}

TEST(SpokenLines, ARowSaysItsGlyphsAsUnicodeWithoutTrailingBlanks) {
  CellGrid cells{};
  // The two leading blanks are kept, while the unused cells after "ok" add nothing.
  const std::string row = "  caf\x82 \x03 ok";
  for (std::size_t i = 0; i < row.size(); ++i) cells[i].code = static_cast<std::uint8_t>(row[i]);
  // The grid is one run of cells, so index kScreenColumns is the first cell of row 2; spoken_row
  // counts rows from 1. Row 3 is left untouched and says nothing.
  cells[kScreenColumns].code = 0;
  cells[kScreenColumns + 1].code = 177;
  EXPECT_EQ(spoken_row(cells, 1), "  café ♥ ok");
  EXPECT_EQ(spoken_row(cells, 2), "");  // a shade alone is drawing
  EXPECT_EQ(spoken_row(cells, 3), "");
}

}  // namespace
}  // namespace drovak
