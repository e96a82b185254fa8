#!/usr/bin/env bash
# Progress on a full and on a read-only disk, end to end through `herdhaul --headless`: the saves
# are read and never set aside, the driver's writes fail with the reason instead of a false
# success, the game's own writes wait in memory (one log line) and are saved once the disk has
# room again. Then a read-only start after a kill (the newest value in the write-ahead log only),
# a saves folder removed while the game runs, and links in the saves folder, which are never
# followed. The saves live on a small tmpfs, so this needs root; without, it exits 77 (skipped).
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

# A confirmed write, then a kill: the value is in the write-ahead log only. The next start finds
# the disk read-only; it turns writable during that run, and the game writes again.
out=$(mktemp)
( printf '%s\n' '{"cmd":"prefs","set":{"DogUnlockLevels":3}}'; sleep 5 ) |
  "$bin" --headless --data-dir "$saves" > "$out" 2>"$err" &
pid=$!
for _ in $(seq 100); do [[ -s $out ]] && break; sleep 0.05; done
kill -9 "$pid"
wait "$pid" 2>/dev/null
expect crash.acknowledged "$(cat "$out")" '{"ok":true,"values":{}}'
rm -f "$out"
[[ -s $saves/prefs.sqlite-wal ]] || {
  echo "FAIL crash.log: the write is not waiting in the write-ahead log"
  failures=$((failures + 1))
}
mount -o remount,ro "$disk"
after=$(
  {
    printf '%s\n' '{"cmd":"prefs","get":["DogUnlockLevels"]}' '{"cmd":"boot"}' \
      '{"cmd":"until","path":"Canvas/PrivacyPanel/Agree","active":true}' \
      '{"cmd":"click","path":"Canvas/PrivacyPanel/Agree"}'
    sleep 0.5
    mount -o remount,rw "$disk"
    printf '%s\n' '{"cmd":"step","frames":120}' '{"cmd":"prefs","unsaved":true}'
  } | "$bin" --headless --data-dir "$saves" 2>"$err"
)
expect crash.readonly.read "$(head -1 <<< "$after")" '{"ok":true,"values":{"DogUnlockLevels":3}}'
expect crash.readonly.saved "$(tail -1 <<< "$after")" '{"ok":true,"unsaved":0,"values":{}}'
expect crash.readonly.kept "$(play '{"cmd":"prefs","get":["DogUnlockLevels","PP"]}')" \
  '{"ok":true,"values":{"DogUnlockLevels":3,"PP":1}}'

# The saves folder removed while the game runs: the next write makes it again, with every value.
removed=$(
  {
    printf '%s\n' '{"cmd":"prefs","set":{"Name":"Clover"}}'
    # The folder goes once the game has answered its first write (a slow start, as under a
    # sanitizer, must not find it gone before it opened the store).
    for _ in $(seq 300); do [ -s "$saves.answers" ] && break; sleep 0.1; done
    rm -rf "$saves"
    printf '%s\n' '{"cmd":"prefs","set":{"Coins":7}}' '{"cmd":"log"}' '{"cmd":"quit"}'
  } | "$bin" --headless --data-dir "$saves" 2>"$err" | tee "$saves.answers"
)
rm -f "$saves.answers"
expect removed.write "$(sed -n 2p <<< "$removed")" '{"ok":true,"values":{}}'
grep -q '"errors":\[[^]]*was removed or moved away' <<< "$removed" || {
  echo "FAIL removed.said: no log line about the removed file: $removed"
  failures=$((failures + 1))
}
expect removed.quit "$(tail -1 <<< "$removed")" '{"ok":true}'
expect removed.kept "$(play '{"cmd":"prefs","get":["Coins","DogUnlockLevels","Name","PP"]}')" \
  '{"ok":true,"values":{"Coins":7,"DogUnlockLevels":3,"Name":"Clover","PP":1}}'

# Links in the saves folder to another program's files: never followed, for reading or writing.
links=$disk/links
mkdir -p "$links"
printf 'another program\n' > "$disk/theirs.txt"
cp "$saves/prefs.sqlite" "$disk/theirs.db"
before=$(md5sum < "$disk/theirs.db")
ln -s "$disk/theirs.db" "$links/prefs.sqlite"
ln -s "$disk/theirs.db" "$links/analytics.sqlite"
linked=$(printf '%s\n' '{"cmd":"prefs","get":["Name"]}' '{"cmd":"prefs","set":{"Name":"Daisy"}}' \
  '{"cmd":"boot"}' '{"cmd":"step","frames":60}' '{"cmd":"quit"}' |
  "$bin" --headless --data-dir "$links" 2>"$err")
expect link.read "$(head -1 <<< "$linked")" '{"ok":true,"values":{"Name":0}}'
expect link.write "$(sed -n 2p <<< "$linked")" \
  "{\"ok\":false,\"error\":\"\\\"set\\\": the preferences file cannot be written (\\\"$links/prefs.sqlite\\\" is a symbolic link, which the game never follows)\"}"
grep -q 'symbolic link' "$err" || {
  echo "FAIL link.said: nothing on standard error about the link: $(cat "$err")"
  failures=$((failures + 1))
}
expect link.untouched "$(md5sum < "$disk/theirs.db")" "$before"
expect link.nothing.beside "$(ls "$disk" | grep -c 'theirs.db-')" 0
expect link.still "$(find "$links" -type l | wc -l)" 2

[[ $failures -eq 0 ]] && echo "disk trouble: all as expected"
exit $((failures > 0))
