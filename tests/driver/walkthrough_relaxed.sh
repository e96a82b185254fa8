#!/usr/bin/env bash
# The walkthrough bot plays all 31 levels from an install set to the relaxed game: with half as
# much time again on every clock (each level's clock then reads its time and a half), and with no
# clock at all (every level won, each line saying so).
#   walkthrough_relaxed.sh HERDHAUL
set -uo pipefail
bin=$1
failures=0
for relaxed in 1 2; do
  saves=$(mktemp -d)
  "$bin" --headless --data-dir "$saves" >/dev/null 2>&1 <<<"{\"cmd\":\"prefs\",\"set\":{\"Relaxed\":$relaxed}}"
  out=$("$bin" --headless --walkthrough --data-dir "$saves" 2>/dev/null </dev/null)
  status=$?
  rm -rf "$saves"
  echo "Relaxed $relaxed:"
  echo "$out"
  if [[ $status -ne 0 ]]; then
    echo "FAIL: the walkthrough exited $status"
    failures=$((failures + 1))
  fi
  won=$(grep -c '^[a-z]* *[0-9]*  won ' <<<"$out")
  if [[ $won -ne 31 ]]; then
    echo "FAIL: $won levels won, wanted 31"
    failures=$((failures + 1))
  fi
  if [[ $relaxed == 1 ]] && ! grep -q '^horse 1  won .* of 4:00$' <<<"$out"; then
    echo "FAIL: horse 1's 2:40 clock did not run 4:00"
    failures=$((failures + 1))
  fi
  if [[ $relaxed == 2 ]] && [[ $(grep -c '(no clock)$' <<<"$out") -ne 31 ]]; then
    echo "FAIL: not every level was played without a clock"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] && echo "walkthrough relaxed: all as expected"
[[ $failures -eq 0 ]]
