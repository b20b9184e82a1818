#!/usr/bin/env bash
# A packager's plain configuration keeps the warnings but does not make them
# errors (a newer compiler's new warning must not stop their build); asking
# for DROVAK_WERROR, as the presets CI uses do, makes them errors.
#   check-warning-options.sh SOURCE_DIR
set -euo pipefail
src=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

configure() {  # configure BUILD_DIR [CMAKE ARGS...]
  local build=$1; shift
  cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >"$build.log" 2>&1 \
    || { cat "$build.log"; echo "FAIL: cmake $* did not configure" >&2; exit 1; }
}

configure "$dir/plain"
grep -q -e '-Wall' "$dir/plain/compile_commands.json" \
  || { echo "FAIL: the plain build compiles without the project's warnings" >&2; exit 1; }
if grep -q -e '-Werror' "$dir/plain/compile_commands.json"; then
  echo "FAIL: the plain build treats warnings as errors" >&2; exit 1
fi

configure "$dir/strict" -DDROVAK_WERROR=ON
grep -q -e '-Werror' "$dir/strict/compile_commands.json" \
  || { echo "FAIL: DROVAK_WERROR=ON does not treat warnings as errors" >&2; exit 1; }
echo "ok: warnings are errors only with DROVAK_WERROR"
