#!/usr/bin/env bash
# The walkthrough bot plays the levels of the camel, tiger and goat-and-sheep modes that the
# shipped game lists (data/levels/MODE.json), each mode from a save in which that mode has just
# been opened (its unlock flag set, as the mode before it writes it), up to its last listed level,
# and wins each with a quarter of its timer left: exit 0 and "walkthrough: N of N levels won".
set -uo pipefail
bin=$1
failures=0
levels="$(cd "$(dirname "$0")/../.." && pwd)/data/levels"
for entry in camel:cow:CamelUnlockMission tiger:deer:TigerUnlockMission goat:sheep:SheepUnlockMission; do
  IFS=: read -r mode file flag <<<"$entry"
  count=$(grep -c '^ *{ "include": "levels/' "$levels/$file.json")
  save=$(mktemp -d)
  echo "{\"cmd\":\"prefs\",\"set\":{\"$flag\":1}}" | "$bin" --headless --data-dir "$save" >/dev/null 2>&1
  out=$("$bin" --walkthrough "$mode:$count" --headless --data-dir "$save" 2>/dev/null </dev/null)
  status=$?
  rm -rf "$save"
  echo "$out"
  last=$(tail -n 1 <<<"$out")
  if [[ $status -ne 0 || ! $last =~ ^walkthrough:\ ([0-9]+)\ of\ ([0-9]+)\ levels\ won$ ||
        ${BASH_REMATCH[1]} != "$count" || ${BASH_REMATCH[2]} != "$count" ]]; then
    echo "FAIL $mode: status $status"
    failures=$((failures + 1))
  fi
done
[[ $failures -eq 0 ]] && echo "walkthrough of camel, tiger and goat: all won"
exit $((failures > 0))
