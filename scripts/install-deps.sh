#!/usr/bin/env bash
# Installs the Debian packages a purpose needs, when they are missing, and says
# which ones it installs. Through sudo when not run as root.
#
#   scripts/install-deps.sh PURPOSE...          install what the purposes need
#   scripts/install-deps.sh --list PURPOSE...   only print the package names
#
# Purposes (each includes the ones named in its line):
#   play     building and running the game: the compiler, CMake, Ninja, ncurses' terminfo library, SDL2
#            (the sound card), nlohmann-json (the replay tool), the terminal
#            descriptions with exact colours                       (scripts/play)
#   package  play, and what builds the Debian package             (scripts/package)
#   test     package, and what the tests and benchmarks need: GoogleTest,
#            Google Benchmark, libvterm, tmux, faketime, kitty's terminal
#            description (scripts/test)
#   fuzz     play, and clang-14 with its sanitizer runtime, clang-tidy-14 and clang-format-14
#            (the fuzz preset, the static checks and the formatting check of .ci/run)
#   sound-bench  test, and PulseAudio and its command-line tools (for bench_sound_card
#            to record through a sound server)
#   web      play, and Emscripten, Node.js (with npm) and Chromium (scripts/web,
#            scripts/test-web)
#   emulators-light  play, and what runs the game in real terminal emulators under
#            Xvfb (Python 3, xdotool, xwd, xwininfo, ImageMagick, a font, libfaketime) with
#            the light ones: xterm, urxvt, st, GNU screen, tmux (scripts/test-emulators --light, CI)
#   emulators  emulators-light, and kitty, alacritty, GNOME Terminal (with D-Bus),
#            konsole and mlterm                              (scripts/test-emulators)
set -euo pipefail

# A new purpose is one more branch here (and a line in the list above and in
# the README).
packages_for() {
  case "$1" in
    play) echo cmake ninja-build g++ make pkg-config libncurses-dev libsdl2-dev nlohmann-json3-dev ncurses-term ;;
    package) packages_for play; echo file dpkg-dev ;;
    test)
      packages_for package
      echo libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux faketime kitty-terminfo
      ;;
    fuzz) packages_for play; echo clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14 ;;
    sound-bench) packages_for test; echo pulseaudio pulseaudio-utils ;;
    web)
      packages_for play
      echo emscripten nodejs chromium
      # npm comes with some builds of Node.js; Debian's only where there is none.
      command -v npm >/dev/null || echo npm
      ;;
    emulators-light)
      packages_for play
      echo python3 xvfb xdotool x11-apps x11-utils imagemagick fonts-dejavu-core xterm rxvt-unicode stterm screen tmux \
        faketime
      ;;
    emulators)
      packages_for emulators-light
      echo kitty alacritty gnome-terminal dbus-daemon konsole mlterm
      ;;
    *) return 1 ;;
  esac
}

usage() {
  echo "usage: scripts/install-deps.sh [--list] play|package|test|fuzz|sound-bench|web|emulators-light|emulators..." >&2
  exit 2
}

list_only=false
if [ "${1:-}" = --list ]; then list_only=true; shift; fi
[ $# -gt 0 ] || usage

packages=()
for purpose in "$@"; do
  names=$(packages_for "$purpose") || { echo "install-deps: unknown purpose: $purpose" >&2; usage; }
  for name in $names; do packages+=("$name"); done
done
# Each name once, in the order first given.
mapfile -t packages < <(printf '%s\n' "${packages[@]}" | awk '!seen[$0]++')

if $list_only; then
  echo "${packages[*]}"
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing the Debian packages for $*: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
echo "Updating the package lists..."
"${sudo[@]}" apt-get update -qq
# -q: apt's own lines (each package fetched, unpacked and set up), without progress bars.
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
