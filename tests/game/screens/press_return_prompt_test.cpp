// The press-Return prompt in its three forms: what each writes, in which
// colours, and that only an empty reply lets it go on.

#include "game/screens/press_return_prompt.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/program_end.h"
#include "tests/game/screens/test_platform.h"

namespace drovak::testing {
namespace {

struct FormCase {
  PromptForm form;
  std::string name;
  std::string written;      // the whole form as it stands before the reply
  std::string prompt_text;  // what read_answer writes again after "Redo from start"
  int frame_colour;         // the colour of the words around Return
  int return_colour;        // the colour of the word Return
  int reply_colour;         // the colour the reply is typed in
};

const FormCase kForms[] = {
    {PromptForm::Banner, "Banner", " Please press [Return] to continue", "] to continue", 15, 13, 15},
    {PromptForm::Page, "Page", "Press [Return] to continue...", "] to continue...", 14, 4, 14},
    {PromptForm::LastPage, "LastPage", "Press [Return] to continue...", "", 14, 4, 13},
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const FormCase& form, std::ostream* out) { *out << form.name; }

class PressReturnPrompt : public ::testing::TestWithParam<FormCase> {};

// Runs the prompt on a cleared screen with these keys; the input then ends.
std::vector<Event> run_prompt(PromptForm form, const std::string& keys) {
  TestPlatform test(keys);
  Console console(test.platform);
  console.clear_screen();
  press_return_prompt(console, form);
  return test.trace.events;
}

TEST_P(PressReturnPrompt, GoesOnAtOnceAfterAReplyThatReadsAsEmpty) {
  for (const std::string keys : {"\n", "    \n", "\"\"\n", "  \"\"  \n"}) {
    SCOPED_TRACE(keys);
    std::vector<Event> events;
    ASSERT_NO_THROW(events = run_prompt(GetParam().form, keys));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].input, InputKind::Answer);
  }
}

TEST_P(PressReturnPrompt, WritesItsFormInItsColours) {
  const FormCase& form = GetParam();
  const std::vector<Event> events = run_prompt(form.form, "\n");
  const Snapshot& screen = events.at(0).screen;
  EXPECT_EQ(screen.trimmed_row(1), form.written);
  EXPECT_EQ(screen.cursor_row, 1);
  EXPECT_EQ(screen.cursor_column, static_cast<int>(form.written.size()) + 1);

  const auto word = form.written.find("Return");
  EXPECT_EQ(screen.attr(1, 1), form.frame_colour);
  EXPECT_EQ(screen.attr(1, static_cast<int>(word) + 1), form.return_colour);
  EXPECT_EQ(screen.attr(1, static_cast<int>(word) + 7), form.frame_colour);  // the "]"
}

TEST_P(PressReturnPrompt, ARefusedReplyWritesTheWholeFormAgainOnTheNextLine) {
  const FormCase& form = GetParam();
  const std::vector<Event> events = run_prompt(form.form, "x\n  go on \n\n");
  ASSERT_EQ(events.size(), 3u);

  const Snapshot& screen = events[2].screen;
  EXPECT_EQ(screen.trimmed_row(1), form.written + "x");
  EXPECT_EQ(screen.trimmed_row(2), form.written + "  go on");
  EXPECT_EQ(screen.trimmed_row(3), form.written);
  EXPECT_EQ(screen.cursor_row, 3);
  const int reply_column = static_cast<int>(form.written.size()) + 1;
  EXPECT_EQ(screen.attr(1, reply_column), form.reply_colour);
}

TEST_P(PressReturnPrompt, RedoFromStartRepeatsOnlyThePromptText) {
  const FormCase& form = GetParam();
  const std::vector<Event> events = run_prompt(form.form, "a,b\n\n");
  ASSERT_EQ(events.size(), 2u);

  const Snapshot& screen = events[1].screen;
  EXPECT_EQ(screen.trimmed_row(1), form.written + "a,b");
  EXPECT_EQ(screen.trimmed_row(2), "");
  EXPECT_EQ(screen.trimmed_row(3), "Redo from start");
  EXPECT_EQ(screen.trimmed_row(4), form.prompt_text);
  EXPECT_EQ(screen.cursor_row, 4);
  EXPECT_EQ(screen.cursor_column, static_cast<int>(form.prompt_text.size()) + 1);
}

TEST_P(PressReturnPrompt, WaitsOnForAnEmptyReplyUntilTheInputEnds) {
  try {
    run_prompt(GetParam().form, "x\ny\n");
    FAIL() << "the prompt went on after refused replies";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, ProgramEnd::Reason::EndOfInput);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, PressReturnPrompt, ::testing::ValuesIn(kForms),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drovak::testing
