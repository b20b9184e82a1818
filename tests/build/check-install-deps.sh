#!/usr/bin/env bash
# scripts/install-deps.sh installs per purpose, each purpose a superset of the
# one it builds on: read from the script itself (the purposes its list
# answers, what each one's line in its header names first), never retyped
# here. The header, the usage line and the branches name the same purposes;
# each name is listed once; what a purpose adds reaches no purpose that does
# not build on it; an unknown purpose, or none, is refused.
#   check-install-deps.sh SOURCE_DIR
set -euo pipefail
deps="$1/scripts/install-deps.sh"
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
list() { "$deps" --list "$@"; }
has() { [[ " $1 " == *" $2 "* ]]; }

# The purposes as the script's branches answer them ("    play) ..." inside packages_for).
mapfile -t purposes < <(sed -n '/^packages_for() {/,/^}/p' "$deps" | sed -n 's/^    \([a-z][a-z-]*\))\( .*\)\?$/\1/p')
[ ${#purposes[@]} -ge 2 ] || fail "no purposes read from $deps"
# Each purpose's line in the header: "#   NAME  BASE, and ..." or "#   NAME  description".
header=$(sed -n '/^# Purposes/,/^set -euo/p' "$deps")
declare -A base
for p in "${purposes[@]}"; do
  line=$(grep -E "^#   $p +" <<<"$header" || true)
  [ -n "$line" ] || { fail "the header does not describe the purpose $p"; continue; }
  first=$(sed -E "s/^#   $p +([a-z-]+),? .*/\1/" <<<"$line")
  for q in "${purposes[@]}"; do [ "$q" = "$first" ] && [[ $line == *"$first, and"* ]] && base[$p]=$q; done
  usage=$(grep -F 'usage: scripts/install-deps.sh' "$deps")
  [[ $usage == *"$p|"* || $usage == *"|$p..."* ]] || fail "the usage line does not name $p"
done
[ ${#base[@]} -ge 1 ] || fail "no purpose builds on another, by the header"

declare -A names
for p in "${purposes[@]}"; do
  names[$p]=$(list "$p") || { fail "the purpose $p is refused"; continue; }
  [ -n "${names[$p]}" ] || fail "the purpose $p installs nothing"
  [ "$(tr ' ' '\n' <<<"${names[$p]}" | sort | uniq -d)" = "" ] || fail "$p lists a name twice"
done

# builds_on P Q: P is Q or builds on it, through the header's chain.
builds_on() {
  local p=$1
  while [ -n "$p" ]; do
    [ "$p" = "$2" ] && return 0
    p=${base[$p]:-}
  done
  return 1
}
for p in "${!base[@]}"; do
  b=${base[$p]}
  for name in ${names[$b]}; do has "${names[$p]}" "$name" || fail "$p lacks $name of $b, which it builds on"; done
done
# One purpose builds on none, and every other one on it: playing pulls in
# none of what the other purposes add.
roots=()
for p in "${purposes[@]}"; do [ -z "${base[$p]:-}" ] && roots+=("$p"); done
[ ${#roots[@]} -eq 1 ] || fail "not one purpose at the root: ${roots[*]}"
root=${roots[0]:-}
for p in "${purposes[@]}"; do
  builds_on "$p" "$root" || fail "$p does not build on $root"
  b=${base[$p]:-}
  [ -n "$b" ] || continue
  for name in ${names[$p]}; do
    has "${names[$b]}" "$name" || ! has "${names[$root]}" "$name" || fail "$root installs $name, which $p adds"
  done
done
# Two purposes given together are their names joined, each once.
for p in "${!base[@]}"; do
  b=${base[$p]}
  [[ $(list "$b" "$p") == "${names[$p]}" ]] || fail "$b and $p together are not $p, each name once"
done

if out=$("$deps" web-of-lies 2>&1); then fail "an unknown purpose was accepted"; fi
[[ $out == *"unknown purpose: web-of-lies"* ]] || fail "an unknown purpose is not named: $out"
if "$deps" >/dev/null 2>&1; then fail "no purpose at all was accepted"; fi
[ $status -eq 0 ] && echo "ok: ${#purposes[@]} purposes, ${#base[@]} of them built on another"
exit $status
