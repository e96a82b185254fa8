#!/usr/bin/env bash
# Runs a command on an X display of its own: a fresh Xvfb that picks a free display number itself
# (-displayfd), so window tests running side by side, or next to other X servers, never share a
# display or race for one. The server goes when the command ends.
#   own_display.sh COMMAND [ARGS...]
set -uo pipefail
number=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp -noreset 3>"$number" 2>/dev/null &
server=$!
# The server is asked to go, and made to after 5 s: a server that hangs on its way out must not
# hold the test (and the suite) for ever.
stop_server() {
  kill "$server" 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$number"
}
trap stop_server EXIT
for _ in $(seq 100); do
  [[ -s $number ]] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [[ ! -s $number ]]; then
  echo "own_display.sh: Xvfb did not start" >&2
  exit 1
fi
DISPLAY=:$(head -1 "$number") "$@"
