#!/usr/bin/env bash
# Progress on a full and on a read-only disk, end to end through `herdhaul --headless`: the saves
# are read and never set aside, the driver's writes fail with the reason instead of a false
# success, the game's own writes wait in memory (one log line) and are saved once the disk has
# room again. The saves live on a small tmpfs, so this needs root; without, it exits 77 (skipped).
set -uo pipefail
bin=$1
disk=$(mktemp -d)
if ! mount -t tmpfs -o size=512k hh-small-disk "$disk" 2>/dev/null; then
  echo "cannot mount a small tmpfs here (needs root): skipped"
  rmdir "$disk"
  exit 77
fi
err=$(mktemp)
trap 'umount -l "$disk"; rmdir "$disk"; rm -f "$err"' EXIT
saves=$disk/saves
failures=0

play() {  # play COMMAND...: one headless run on the saves, its answers on standard output
  printf '%s\n' "$@" | "$bin" --headless --data-dir "$saves" 2>"$err"
}
expect() {  # expect NAME ACTUAL WANTED
  if [[ $2 != "$3" ]]; then
    echo "FAIL $1:"
    echo "  got:    $2"
    echo "  wanted: $3"
    echo "  stderr: $(cat "$err")"
    failures=$((failures + 1))
  fi
}
fill() { dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null; }

dump='{"cmd":"prefs","dump":true}'
progress='{"ok":true,"values":{"HUnlockLevels":4,"Name":"Bessie"}}'
play '{"cmd":"prefs","set":{"HUnlockLevels":4,"Name":"Bessie"}}' > /dev/null

fill
expect full.read "$(play "$dump")" "$progress"
written=$(play '{"cmd":"prefs","set":{"HUnlockLevels":5}}' "$dump")
expect full.write "${written%%(*}" '{"ok":false,"error":"\"set\": the preferences file cannot be written '
expect full.write.nothing "$(tail -1 <<< "$written")" "$progress"

# Agreeing to the privacy terms writes "PP" while the disk is full; room comes back mid-run.
agree=$(play '{"cmd":"boot"}' '{"cmd":"log"}' \
  '{"cmd":"until","path":"Canvas/PrivacyPanel/Agree","active":true,"timeout":5}' \
  '{"cmd":"click","path":"Canvas/PrivacyPanel/Agree"}' '{"cmd":"step"}' '{"cmd":"log"}' \
  '{"cmd":"prefs","get":["PP"]}' '{"cmd":"quit"}')
grep -q '"errors":\[[^]]*could not save' <<< "$agree" || {
  echo "FAIL full.play: no log line about the unsaved write: $agree"
  failures=$((failures + 1))
}
expect full.play.memory "$(sed -n 7p <<< "$agree")" '{"ok":true,"values":{"PP":1}}'
expect full.untouched "$(ls "$saves" | grep -c damaged)" 0

rm "$disk/filler"
retried=$(play '{"cmd":"prefs","set":{"HUnlockLevels":5}}' "$dump")
expect freed.write "$retried" '{"ok":true,"values":{}}
{"ok":true,"values":{"HUnlockLevels":5,"Name":"Bessie"}}'

# The game keeps a write the disk refused and saves it when a later frame finds room.
fill
later=$(
  {
    printf '%s\n' '{"cmd":"boot"}' '{"cmd":"until","path":"Canvas/PrivacyPanel/Agree","active":true}' \
      '{"cmd":"click","path":"Canvas/PrivacyPanel/Agree"}'
    sleep 0.5
    rm "$disk/filler"
    printf '%s\n' '{"cmd":"step","frames":120}' '{"cmd":"log"}'
  } | "$bin" --headless --data-dir "$saves" 2>"$err" | tail -1
)
grep -q 'is saved again' <<< "$later" || {
  echo "FAIL freed.retry: no line about saving again: $later"
  failures=$((failures + 1))
}
get='{"cmd":"prefs","get":["HUnlockLevels","Name","PP"]}'
saved='{"ok":true,"values":{"HUnlockLevels":5,"Name":"Bessie","PP":1}}'
expect freed.retry.saved "$(play "$get")" "$saved"

mount -o remount,ro "$disk"
expect readonly.read "$(play "$get")" "$saved"
expect readonly.write "$(play '{"cmd":"prefs","set":{"Name":"Daisy"}}')" \
  '{"ok":false,"error":"\"set\": the preferences file cannot be written (the file is read-only)"}'
mount -o remount,rw "$disk"
expect readonly.untouched "$(ls "$saves" | grep -c damaged)" 0

[[ $failures -eq 0 ]] && echo "disk trouble: all as expected"
exit $((failures > 0))
