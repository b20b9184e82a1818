#!/usr/bin/env bash
# scripts/install-deps.sh installs per purpose: playing pulls in none of the
# test or fuzz tools, each larger purpose holds what it builds on, and an
# unknown purpose is refused.
#   check-install-deps.sh SOURCE_DIR
set -euo pipefail
deps="$1/scripts/install-deps.sh"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
list() { "$deps" --list "$@"; }
has() { [[ " $1 " == *" $2 "* ]]; }

play=$(list play); package=$(list package); test=$(list test); fuzz=$(list fuzz)
for tool in libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux faketime clang-14 libclang-rt-14-dev dpkg-dev; do
  has "$play" "$tool" && fail "play installs $tool"
done
for tool in libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux faketime; do
  has "$fuzz" "$tool" && fail "fuzz installs $tool"
done
has "$fuzz" clang-14 || fail "fuzz does not install clang-14"
has "$fuzz" libclang-rt-14-dev || fail "fuzz does not install clang's sanitizer runtime"
has "$package" dpkg-dev || fail "package does not install dpkg-dev"
for tool in libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux faketime; do
  has "$test" "$tool" || fail "test does not install $tool"
done
for name in $play; do
  has "$package" "$name" || fail "package lacks $name of play"
  has "$fuzz" "$name" || fail "fuzz lacks $name of play"
done
for name in $package; do has "$test" "$name" || fail "test lacks $name of package"; done
[[ $(list play fuzz) == "$fuzz" ]] || fail "play and fuzz together are not fuzz, each name once"
web=$(list web)
for name in $play; do has "$web" "$name" || fail "web lacks $name of play"; done
for tool in emscripten chromium nodejs; do has "$web" "$tool" || fail "web does not install $tool"; done
for tool in libgtest-dev libvterm-dev tmux clang-14; do has "$web" "$tool" && fail "web installs $tool"; done
sound_bench=$(list sound-bench)
for name in $test; do has "$sound_bench" "$name" || fail "sound-bench lacks $name of test"; done
has "$sound_bench" pulseaudio || fail "sound-bench does not install pulseaudio"
has "$test" pulseaudio && fail "test installs pulseaudio"
light=$(list emulators-light); emulators=$(list emulators)
for name in $play $light; do has "$emulators" "$name" || fail "emulators lacks $name of emulators-light or play"; done
for tool in xvfb xdotool xterm stterm; do has "$light" "$tool" || fail "emulators-light does not install $tool"; done
for tool in kitty gnome-terminal konsole; do has "$light" "$tool" && fail "emulators-light installs $tool"; done

if out=$("$deps" web-of-lies 2>&1); then fail "an unknown purpose was accepted"; fi
[[ $out == *"unknown purpose: web-of-lies"* ]] || fail "an unknown purpose is not named: $out"
if "$deps" >/dev/null 2>&1; then fail "no purpose at all was accepted"; fi
[ $status -eq 0 ] && echo "ok: play $(wc -w <<<"$play") packages, test $(wc -w <<<"$test"), fuzz $(wc -w <<<"$fuzz")"
exit $status
