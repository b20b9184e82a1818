// The child-process runner the end-to-end tests stand on: it must report
// what the child did, never hang the test run, and set up what it was asked.

#include "tests/support/child_process.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace drovak::test {
namespace {

using namespace std::chrono_literals;

// The 30 s limit replaces the default of 120 s, so a script that sticks fails its test sooner.
ChildSetup shell(const std::string& script) {
  ChildSetup setup;
  setup.arguments = {"sh", "-c", script};
  setup.time_limit = 30s;
  return setup;
}

TEST(ChildProcess, ItsInputOutputsAndStatusComeBackWhole) {
  // More than a pipe holds, both ways, so that feeding and draining must interleave.
  const std::string input(300000, 'x');
  ChildSetup setup = shell("cat; echo to-err >&2; exit 3");
  setup.input_text = input;
  const ChildResult result = run_child(setup);
  ASSERT_TRUE(result.started);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 3);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.out, input);
  EXPECT_EQ(result.err, "to-err\n");
}

TEST(ChildProcess, ReadingStopsWhenTheChildEndsThoughADaemonHoldsItsOutput) {
  // The background sleep inherits both output pipes and holds them open after the shell has gone,
  // so waiting for end of file would take its full 30 s.
  const ChildResult result = run_child(shell("echo started; sleep 30 & echo $!"));
  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_EQ(result.exit_status, 0);
  ASSERT_EQ(result.out.rfind("started\n", 0), 0u) << result.out;
  // "started\n" is 8 characters; the daemon's process id, printed by echo $!, follows.
  const pid_t daemon = std::stoi(result.out.substr(8));
  // Signal 0 delivers nothing and only tells whether the process exists.
  EXPECT_EQ(::kill(daemon, 0), 0) << "it waited for the daemon's end";
  ::kill(daemon, SIGKILL);
}

TEST(ChildProcess, AHangIsKilledAtTheTimeLimit) {
  // With exec the sleep takes over the shell's process, so the kill at the limit hits the sleep
  // itself and leaves nothing behind.
  ChildSetup setup = shell("exec sleep 20");
  setup.time_limit = 1s;
  const ChildResult result = run_child(setup);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.signal, 0) << "a killed hang must not pass for a child ended by a signal";
}

TEST(ChildProcess, TheSurroundingsAreAsAskedAndSigpipeIsTheDefault) {
  // The sed command prints the child's mask of ignored signals, in hexadecimal.
  ChildSetup setup = shell("echo \"$DROVAK_CHILD_TEST\"; pwd; sed -n 's/^SigIgn:[[:space:]]*//p' /proc/self/status");
  setup.environment = {{"DROVAK_CHILD_TEST", "over"}, {"PATH", "/usr/bin:/bin"}};
  setup.directory = "/";
  ::setenv("DROVAK_CHILD_TEST", "under", 1);  // replaced, not shadowed by a second entry
  const ChildResult result = run_child(setup);
  ::unsetenv("DROVAK_CHILD_TEST");
  // "over\n/\n" is 7 characters, so the mask starts at offset 7. Signal n is bit n - 1 in it:
  // SIGPIPE, 13 on Linux, is 0x1000.
  ASSERT_EQ(result.out.substr(0, 7), "over\n/\n") << result.out;
  const unsigned long long ignored = std::stoull(result.out.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << "the child ignores SIGPIPE, as the test does";

  ChildSetup closed = shell("cat; echo status=$?");
  closed.input = Input::Closed;
  // cat fails on the missing descriptor 0 and so reports a status other than 0; an empty input
  // would have given 0.
  EXPECT_NE(run_child(closed).out, "status=0\n") << "reading a closed standard input succeeded";

  // The read can return only on a line or end of file, so running into the limit shows that
  // neither came.
  ChildSetup silent = shell("read line; echo read=$?");
  silent.input = Input::OpenSilent;
  silent.time_limit = 1s;
  EXPECT_TRUE(run_child(silent).timed_out) << "an open silent input ended";

  // The shell's own echo raises SIGPIPE, which ends the shell before it can report a status.
  ChildSetup unread = shell("sleep 0.2; echo lost; echo status=$? >&2");
  unread.output = Output::ClosedPipe;
  const ChildResult broken = run_child(unread);
  EXPECT_EQ(broken.out, "");
  EXPECT_EQ(broken.signal, SIGPIPE) << describe(broken);
}

TEST(ChildProcess, AProgramThatCannotStartIsSaidSo) {
  EXPECT_FALSE(run({"/no/such/program"}).started);
  // The bare name goes through the PATH search, while the one above is used as a path.
  EXPECT_EQ(describe(run({"no-such-program-on-path"})).rfind("did not start", 0), 0u);
  ChildSetup setup;
  setup.arguments = {"/no/such/program"};
  Child missing(setup);
  EXPECT_FALSE(missing.started());
}

TEST(ChildProcess, AnInteractiveChildIsTalkedToAndEnded) {
  // The second read waits until close_input gives it end of file, so status 4 also shows that the
  // closing reached the child.
  Child child(shell("read line; echo \"got $line\"; read rest; exit 4"));
  ASSERT_TRUE(child.started());
  child.write_input("hello\n");
  EXPECT_EQ(child.read_output(10, 10s), "got hello\n");
  child.close_input();
  EXPECT_EQ(child.wait(10s), 4);

  Child hang(shell("exec sleep 20"));
  // A limit of zero still looks once, finds the sleep running and kills it.
  EXPECT_EQ(hang.wait(0s), std::nullopt) << "a hang was not reported";
}

}  // namespace
}  // namespace drovak::test
