#!/usr/bin/env bash
# `herdhaul --headless --walkthrough MODE` on the shipped game from a fresh install: every level
# of the mode is won (one "won" line per level, exit 0), and the store then holds the keys the
# levels and their success panels write. MODE "all" plays every mode in unlock order.
#   walkthrough_mode.sh HERDHAUL MODE LEVELS KEY=VALUE...
set -uo pipefail
bin=$1 mode=$2 levels=$3
shift 3
saves=$(mktemp -d)
trap 'rm -rf "$saves"' EXIT
if [[ $mode == all ]]; then
  out=$("$bin" --headless --walkthrough --data-dir "$saves" 2>/dev/null </dev/null)
  pattern='^[a-z]* *[0-9]*  won '
else
  out=$("$bin" --headless --walkthrough "$mode" --data-dir "$saves" 2>/dev/null </dev/null)
  pattern="^$mode [0-9]*  won "
fi
status=$?
echo "$out"
failures=0
if [[ $status -ne 0 ]]; then
  echo "FAIL: the walkthrough exited $status"
  failures=$((failures + 1))
fi
won=$(grep -c "$pattern" <<<"$out")
if [[ $won -ne $levels ]]; then
  echo "FAIL: $won $mode levels won, wanted $levels"
  failures=$((failures + 1))
fi
keys=$(printf '"%s",' "${@%%=*}")
values=$("$bin" --headless --data-dir "$saves" 2>/dev/null <<<"{\"cmd\":\"prefs\",\"get\":[${keys%,}]}")
for pair in "$@"; do
  key=${pair%%=*} want=${pair#*=}
  if ! grep -q "\"$key\":$want[,}]" <<<"$values"; then
    echo "FAIL: $key is not $want in the store: $values"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] && echo "walkthrough $mode: all as expected"
[[ $failures -eq 0 ]]
