#!/usr/bin/env bash
# Every file of the project is compiled with the compiler's warnings on, in a
# packager's plain configuration and in the strict one alike; the strict one
# (DROVAK_WERROR, as the presets CI uses) makes them errors in every file, the
# plain one in none (a newer compiler's new warning must not stop a
# packager's build). Read from the compile commands of both configurations.
#   check-warning-options.sh SOURCE_DIR
set -euo pipefail
src=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

configure() {  # configure BUILD_DIR [CMAKE ARGS...]
  local build=$1; shift
  cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@" >"$build.log" 2>&1 \
    || { cat "$build.log"; echo "FAIL: cmake $* did not configure" >&2; exit 1; }
}

# The files of a configuration's compile commands that lack FLAG, one a line.
without() {  # without BUILD_DIR FLAG
  awk -v flag=" $2 " '
    /"command":/ { command = $0 " " }
    /"file":/ { if (index(command, flag) == 0) print $0 }' "$1/compile_commands.json"
}
# How many files a configuration compiles.
files() { grep -c '"file":' "$1/compile_commands.json"; }
with_werror() { awk '/"command":/ && / -Werror /' "$1/compile_commands.json"; }

configure "$dir/plain"
configure "$dir/strict" -DDROVAK_WERROR=ON
for config in plain strict; do
  [ "$(files "$dir/$config")" -gt 0 ] || fail "the $config build compiles nothing"
  missing=$(without "$dir/$config" -Wall; without "$dir/$config" -Wextra)
  [ -z "$missing" ] || fail "the $config build compiles without the warnings:"$'\n'"$missing"
done
[ -z "$(with_werror "$dir/plain")" ] || fail "the plain build treats warnings as errors"
missing=$(without "$dir/strict" -Werror)
[ -z "$missing" ] || fail "DROVAK_WERROR=ON leaves warnings as warnings in:"$'\n'"$missing"
[ $status -eq 0 ] && echo "ok: $(files "$dir/strict") files with the warnings, errors only with DROVAK_WERROR"
exit $status
