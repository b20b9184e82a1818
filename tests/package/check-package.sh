#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks what it holds.
# Usage: check-package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/drovak_*.deb)
dpkg-deb -c "$deb" | awk '{print $NF}' >"$work/files"

status=0
for want in games/drovak games/drovak-replay "share/games/drovak/DROVAK!.SCR" \
            share/games/drovak/endvak.scr share/man/man6/drovak.6.gz \
            share/man/man6/drovak-replay.6.gz share/doc/drovak/copyright; do
  grep -q "/$want\$" "$work/files" || { echo "missing from the package: $want"; status=1; }
done
# Nothing from the build or test tree may slip in.
if grep -Eq 'gtest|gmock|benchmark|/include/|\.a$' "$work/files"; then
  echo "the package holds development files:"; grep -E 'gtest|gmock|benchmark|/include/|\.a$' "$work/files"
  status=1
fi
dpkg-deb -f "$deb" Section | grep -qx games || { echo "the package is not in section games"; status=1; }
# The display reads the terminal descriptions through ncurses' tinfo library.
dpkg-deb -f "$deb" Depends | grep -q libtinfo || { echo "the package does not depend on libtinfo"; status=1; }
# SDL2 is loaded only when the game looks for a sound card: recommended, not required.
if dpkg-deb -f "$deb" Depends | grep -q libsdl2; then echo "the package depends on libsdl2"; status=1; fi
dpkg-deb -x "$deb" "$work/root"
game="$work/root$(grep '/games/drovak$' "$work/files" | sed 's/^\.//')"
readelf -d "$game" >"$work/dynamic"
if grep -q 'NEEDED.*SDL' "$work/dynamic"; then
  echo "the game is linked against SDL2: it would load it, and all it brings, before its first screen"; status=1
fi
[ $status -eq 0 ] && echo "package ok: $(wc -l <"$work/files") entries"
exit $status
