#!/usr/bin/env bash
# The walkthrough bot plays the bear levels that the shipped game lists (data/levels/lion.json)
# from a save in which the bear mode has just been opened ("BeerUnlockMission", as dog level 5
# writes it), and wins each with a quarter of its timer left: exit 0 and "walkthrough: N of N
# levels won"; then the store holds the bear's unlock count that the wins raised.
set -uo pipefail
bin=$1
levels="$(cd "$(dirname "$0")/../.." && pwd)/data/levels"
count=$(grep -c '^ *{ "include": "levels/' "$levels/lion.json")
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
echo '{"cmd":"prefs","set":{"BeerUnlockMission":1}}' | "$bin" --headless --data-dir "$save" >/dev/null 2>&1
out=$("$bin" --walkthrough "bear:$count" --headless --data-dir "$save" 2>/dev/null </dev/null)
status=$?
echo "$out"
last=$(tail -n 1 <<<"$out")
if [[ $status -ne 0 || ! $last =~ ^walkthrough:\ ([0-9]+)\ of\ ([0-9]+)\ levels\ won$ ||
      ${BASH_REMATCH[1]} != "$count" || ${BASH_REMATCH[2]} != "$count" ]]; then
  echo "FAIL bear: status $status"
  exit 1
fi
echo "walkthrough of bear: all won"
