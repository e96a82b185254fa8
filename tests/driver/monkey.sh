#!/usr/bin/env bash
# A short run of the seeded monkey: a few seeds whose every action keeps the game's invariants,
# the same seed playing the same game twice, and a broken invariant ending the run with 70.
set -uo pipefail
bin=$1
failures=0
fail() {
  echo "FAIL $1"
  failures=$((failures + 1))
}
for seed in 1 2 3; do
  out=$("$bin" --headless --monkey "$seed" --actions 3000 2>/dev/null) ||
    fail "seed $seed: $out"
done
[[ $("$bin" --headless --monkey 7 --actions 500 2>&1) == $("$bin" --headless --monkey 7 --actions 500 2>&1) ]] ||
  fail "seed 7 played two different games"

saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
printf '{"cmd":"prefs","set":{"HUnlockLevels":9}}\n' | "$bin" --headless --data-dir "$saves" >/dev/null 2>&1
out=$("$bin" --headless --monkey 1 --actions 10 --data-dir "$saves" 2>/dev/null)
status=$?
[[ $status -eq 70 && $out == *'"HUnlockLevels" reads 9'* ]] || fail "out-of-range key: status $status: $out"
[[ $failures -eq 0 ]] && echo "monkey: all as expected"
exit $((failures > 0))
