#!/usr/bin/env bash
# The executable's exit statuses and messages for wrong arguments, malformed data, a damaged
# save and help; and the temporary folder a run with its own saves folder leaves untouched.
set -uo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
failures=0
expect() {  # expect NAME STATUS PATTERN -- ARGS...
  local name=$1 status=$2 pattern=$3
  shift 4
  local err
  err=$("$bin" "$@" 2>&1 >/dev/null </dev/null)
  local got=$?
  if [[ $got -ne $status ]] || ! grep -q -- "$pattern" <<< "$err"; then
    echo "FAIL $name: status $got (wanted $status), stderr: $err"
    failures=$((failures + 1))
  fi
}
expect unknown_flag 64 "unknown argument '--frobnicate'" -- --frobnicate
expect missing_value 64 "--script needs a value" -- --headless --script
expect bad_frame_dt 64 "--frame-dt wants" -- --headless --frame-dt abc
expect bad_seed 64 "--seed wants" -- --headless --seed -4
expect malformed_scene 65 "Broken.json:3: unknown component type 'Txet'" -- \
  --headless --game-data "$root/tests/fixtures/malformed"
expect missing_model 65 "Herd.json:3: field .model. of .MeshRenderer.: model .nowhere.: .*nowhere.glb: no such model file" -- \
  --headless --game-data "$root/tests/fixtures/missing_model"
expect malformed_model 65 "Herd.json:4: .*broken.glb: not a glTF 2.0 binary model" -- \
  --headless --game-data "$root/tests/fixtures/malformed_model"
expect missing_build_list 65 "build.json: cannot be read" -- --headless --game-data /nonexistent
expect bad_walkthrough 64 "--walkthrough wants MODE or MODE:LEVEL" -- --walkthrough llama --headless
horses=$(grep -c '^ *{ "include": "levels/horse/' "$root/data/levels/horse.json")
dogs=$(grep -c '^ *{ "include": "levels/dog/' "$root/data/levels/dog.json")
expect bad_walkthrough_level 64 "horse has levels 1 to $horses, not '$((horses + 1))'" -- \
  --walkthrough "horse:$((horses + 1))"
expect bad_walkthrough_level0 64 "horse has levels from 1 on, not '0'" -- --walkthrough horse:0
expect bad_prove 64 "--prove wants MODE or MODE:LEVEL" -- --prove llama
expect levels_without_monkey 64 "--levels is for the monkey" -- --levels dog
expect bad_monkey_levels 64 "dog has levels 1 to $dogs, not '$((dogs + 1))'" -- \
  --monkey 1 --levels "dog:$((dogs + 1))"
expect missing_script 64 "cannot be read" -- --headless --script /nonexistent.jsonl
expect data_dir_is_a_file 64 "--data-dir $root/README.md cannot be used" -- \
  --headless --data-dir "$root/README.md"

if ! "$bin" --help | grep -q -- "--headless"; then
  echo "FAIL help: --help does not list --headless"
  failures=$((failures + 1))
fi

# A damaged save is set aside and the game starts on a fresh store.
saves=$(mktemp -d)
echo "this is not a database" > "$saves/prefs.sqlite"
out=$(printf '{"cmd":"prefs","dump":true}\n' | "$bin" --headless --data-dir "$saves" 2>"$saves/err")
if [[ $out != '{"ok":true,"values":{}}' ]] || [[ ! -f $saves/prefs.sqlite.damaged ]] ||
   ! grep -q "damaged" "$saves/err"; then
  echo "FAIL damaged_save: out=$out err=$(cat "$saves/err")"
  failures=$((failures + 1))
fi
rm -rf "$saves"

# A --data-dir that reads like an SQLite URI is a folder name like any other: both stores land in
# that folder, none beside it.
work=$(mktemp -d)
mkdir "$work/elsewhere"
abs=$(realpath "$bin")
(cd "$work" && "$abs" --headless --data-dir "file:$work/elsewhere" </dev/null 2>/dev/null)
if [[ -e $work/elsewhere/analytics.sqlite ]] || [[ -e $work/elsewhere/prefs.sqlite ]] ||
   [[ ! -f "$work/file:$work/elsewhere/analytics.sqlite" ]] ||
   [[ ! -f "$work/file:$work/elsewhere/prefs.sqlite" ]]; then
  echo "FAIL uri_data_dir: $(cd "$work" && find . -name '*.sqlite')"
  failures=$((failures + 1))
fi
rm -rf "$work"
# A run given its saves folder leaves the temporary folder as it found it.
tmp=$(mktemp -d)
saves=$(mktemp -d)
printf '%s\n' '{"cmd":"quit"}' | TMPDIR=$tmp "$bin" --headless --data-dir "$saves" > /dev/null 2>&1
if [[ -n $(ls -A "$tmp") ]]; then
  echo "FAIL temp_folder: a run with --data-dir left $(ls -A "$tmp") in the temporary folder"
  failures=$((failures + 1))
fi
rm -rf "$tmp" "$saves"

[[ $failures -eq 0 ]] && echo "exit codes: all as expected"
exit $((failures > 0))
