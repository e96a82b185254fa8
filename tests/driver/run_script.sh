#!/usr/bin/env bash
# Runs one driver script through `herdhaul --headless` and compares standard output with the
# script's .expected file, byte for byte. A first line "#! ARGS" adds arguments (paths relative
# to the repository root). UPDATE_EXPECTED=1 rewrites the expected file instead.
set -euo pipefail
binary=$1
script=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
expected=${script%.jsonl}.expected
args=()
first=$(head -n 1 "$script")
if [[ $first == '#!'* ]]; then
  read -r -a args <<< "${first#\#!}"
fi
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
(cd "$root" && "$binary" --headless --script "$script" "${args[@]}" > "$actual" 2> "$actual.err") || {
  status=$?
  echo "herdhaul exited with $status; its standard error:"
  cat "$actual.err"
  rm -f "$actual.err"
  exit 1
}
rm -f "$actual.err"
if [[ ${UPDATE_EXPECTED:-} == 1 ]]; then
  cp "$actual" "$expected"
  echo "updated $expected"
  exit 0
fi
if ! diff -u "$expected" "$actual"; then
  echo "driver output differs from $expected (run with UPDATE_EXPECTED=1 to accept it)"
  exit 1
fi
