#!/usr/bin/env bash
# `herdhaul --walkthrough` on the toy game (tests/fixtures/walkthrough): from a fresh install it
# wins horse level 1 (the horse led to the farm) and exits 0 with one line for it; asked for
# level 2, whose route cannot win, it reports that level as stuck and exits 1. Standard output
# holds those lines alone.
set -uo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
data="$root/tests/fixtures/walkthrough"
source "$(dirname "$0")/check_run.sh"
check wins 0 "horse 1  won        12.4 s  timer 2:33 of 2:40
walkthrough: 1 of 1 levels won" -- --walkthrough horse:1 --headless --game-data "$data"
check cannot_win 1 "horse 1  won        12.4 s  timer 2:33 of 2:40
horse 2  stuck      20.5 s  timer 2:20 of 2:40  (step 1 (drive): not done after 20 s: 8.6 m from its target)
walkthrough: 1 of 2 levels won" -- --walkthrough horse:2 --headless --game-data "$data"
[[ $failures -eq 0 ]] && echo "walkthrough: all as expected"
exit $((failures > 0))
