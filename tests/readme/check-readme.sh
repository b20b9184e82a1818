#!/usr/bin/env bash
# The README's commands as a newcomer copies them, in order, into a fresh clone
# of the committed HEAD: the play command with a Return typed at the banner,
# the replay example, then the install into a prefix and the installed game.
# The commands are read from the README itself, so the two cannot drift apart.
# Run by CI (.ci/run); needs what `scripts/install-deps.sh test` installs.
#   tests/readme/check-readme.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "check-readme: FAIL: $1" >&2
  if [ -n "${2:-}" ]; then echo "--- the last lines of $2:" >&2; tail -n 30 "$2" >&2; fi
  exit 1
}
# The screen's fatal report, whatever its message.
fatal_report=' in line 0 of module DROVAK!  at address '
question='Would you like instructions? '

head=$(git -C "$root" rev-parse HEAD)
echo "check-readme: the README's commands on a fresh clone of $head (committed work only)"
clone="$work/drovak"
git clone -q "$root" "$clone"
git -C "$clone" checkout -q --detach "$head"
readme="$clone/README.md"

# The lines of the indented code blocks of a section, unindented, in order.
commands_of() {
  awk -v heading="$1" '
    $0 == heading { inside = 1; next }
    inside && /^## / { exit }
    inside && /^    / { print substr($0, 5) }
  ' "$readme"
}
# libfaketime runs the clock of every command twenty times faster: the game's
# theme tune ends in two seconds instead of forty (what is checked is what
# follows what; the terminal's end-to-end tests hear the tunes in real time).
# The builds only compare the files' times, which stay the machine's. The
# library itself, preloaded: faketime's wrapper fails now and then on a
# semaphore that a killed one left behind.
fast_clock=()
libfaketime=$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)
[ -n "$libfaketime" ] && fast_clock=(env FAKETIME='+0 x20' FAKETIME_ONLY_CMDS=drovak LD_PRELOAD="$libfaketime")

# Runs one README command in the clone, with the given standard input, into LOG.
run() {  # run INPUT LOG COMMAND
  echo "== $3"
  # From a file, not a pipe: a command that reads nothing would leave the
  # writer of a pipe to die by SIGPIPE, and pipefail would count that.
  printf '%b' "$1" >"$work/input"
  (cd "$clone" && "${fast_clock[@]}" bash -c "$3" <"$work/input") >"$2" 2>&1
}

# 1. The play command, with a Return at the banner: the title picture, the
#    theme tune, then the instructions question, where the input ends.
play=$(commands_of "## Build and play, build and test" | grep -m1 '^scripts/play') \
  || fail "no scripts/play command in the README's first section"
play_log="$work/play.log"
run '\n' "$play_log" "$play" || fail "'$play' ended with status $?" "$play_log"
grep -q 'Building Drovak' "$play_log" || fail "the play command did not say that it builds" "$play_log"
grep -q 'Building CXX object' "$play_log" || fail "the play command hid the compiler's progress" "$play_log"
# CI's one optimised build: a warning only it sees would reach every player.
if grep -q 'warning:' "$play_log"; then
  grep -B3 -A3 'warning:' "$play_log" >&2
  fail "the play build (Release) warns"
fi
grep -qF "$fatal_report" "$play_log" && fail "the play command ended in a fatal report" "$play_log"
grep -qF "$question" "$play_log" || fail "the play command did not reach the instructions question" "$play_log"

# 2. The replay section, every command in order (a game recorded, with a
#    Return typed, then replayed): each replay written shows the title picture.
mapfile -t replay < <(commands_of "## Replaying a game for a bug report")
[ ${#replay[@]} -gt 0 ] || fail "no replay example in the README"
for i in "${!replay[@]}"; do
  line=${replay[$i]}
  log="$work/replay-$i.log"
  run '\n' "$log" "$line" || fail "'$line' ended with status $?" "$log"
  jsonl=$(grep -o '> *[^ ]*\.jsonl' <<<"$line" | tr -d '> ') || continue
  [ -s "$clone/$jsonl" ] || fail "'$line' wrote nothing to $jsonl" "$log"
  grep -q '"event":"picture","file":"DROVAK!.SCR"' "$clone/$jsonl" \
    || fail "'$line' did not show the title picture" "$clone/$jsonl"
  grep -qF "$fatal_report" "$clone/$jsonl" && fail "'$line' ended in a fatal report" "$clone/$jsonl"
  rm "$clone/$jsonl"
done

# 3. The install into a prefix, and the installed game started elsewhere: it
#    finds its pictures under the prefix.
install=$(grep -o -m1 '`cmake --install [^`]*`' "$readme" | tr -d '`') \
  || fail "no cmake --install command in the README"
prefix="$work/prefix"
install_log="$work/install.log"
run '' "$install_log" "${install//DIR/$prefix}" || fail "'$install' ended with status $?" "$install_log"
for file in games/drovak games/drovak-replay "share/games/drovak/DROVAK!.SCR" share/games/drovak/endvak.scr \
            share/man/man6/drovak.6.gz share/man/man6/drovak-replay.6.gz; do
  [ -f "$prefix/$file" ] || fail "'$install' did not install DIR/$file" "$install_log"
done
mkdir "$work/elsewhere"
game_log="$work/installed-game.log"
game_err="$work/installed-game.err"
echo "== (in an empty directory) printf '\\n' | DIR/games/drovak"
(cd "$work/elsewhere" && printf '\n' | SDL_AUDIODRIVER=dummy "${fast_clock[@]}" "$prefix/games/drovak") \
  >"$game_log" 2>"$game_err" || fail "the installed game ended with status $?" "$game_err"
grep -qF "$fatal_report" "$game_log" && fail "the installed game ended in a fatal report" "$game_log"
grep -qF "$question" "$game_log" || fail "the installed game did not reach the instructions question" "$game_log"
[ ! -s "$game_err" ] || fail "the installed game complained" "$game_err"

echo "check-readme: ok"
