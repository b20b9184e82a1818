#!/usr/bin/env bash
# Runs in the emulator's window, for the harness (drive.py):
#   inside.sh STATE GAME [ARG...]
# Shows each page the harness wrote before the game (STATE/page-1, page-2,
# ...), telling it by a file STATE/at-page-N and waiting for its word on the
# FIFO STATE/go; plays the game in STATE; where the game left the cursor
# prints STATE/mark, as the shell's prompt would, and writes the game's exit
# status to STATE/exit; then, at the harness's word, shows the pages for after
# the game (STATE/after-1, ...) the same way.
state=$1
shift
# The harness's word: a line on the FIFO. Its last word's end can still reach a new
# open of the FIFO, as an end of file without a line: the FIFO is opened again.
wait_for_word() {
  until read -r _ <"$state/go"; do :; done
}
show_pages() {
  local page
  for page in $(ls "$state" | grep "^$1-" | sort -t- -k2 -n); do
    cat "$state/$page"
    : >"$state/at-$page"
    wait_for_word
  done
}
stty size >"$state/size"
printf '%s\n' "${TERM-}" >"$state/term"
show_pages page
cd "$state" || exit 1
# Ctrl+C ends the game, not this script: as a shell's prompt, it goes on after the game.
trap : INT
"$@"
status=$?
cat "$state/mark"
echo "$status" >"$state/exit"
wait_for_word
show_pages after
exec sleep 3600
