#!/usr/bin/env bash
# `herdhaul --prove` on the toy game (tests/fixtures/walkthrough): each wrong way of horse level 1
# is played in a game of its own and judged. Four hold; one that wins where it must not, one that
# wins but leaves the store short of what it names, one whose route cannot be played and one that
# asks for more of the bot's route than there is are each BROKEN with what happened instead, and
# the run exits 1. Two go as the bot does for its three steps first. A level without wrong ways
# fails too.
set -uo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
data="$root/tests/fixtures/walkthrough"
source "$(dirname "$0")/check_run.sh"
check verdicts 1 "horse 1  stop halfway                         not won  held
horse 1  win                                  won      held
horse 1  wait it out                          time up  held
horse 1  pause and go home                    not won  held
horse 1  win, said not to                     not won  BROKEN (the level was won after 6.9 s of play)
horse 1  more of the bot than it has          won      BROKEN ('botSteps' is 4 but the bot's route has 3 steps)
horse 1  win, unlocking too much              won      BROKEN (\"HUnlockLevels\" reads 2, not 3)
horse 1  walk through the wall                not won  BROKEN (the route got stuck: step 2 (walk): not done after 15 s: 16.1 m from its target)
prover: 4 of 8 wrong ways held" -- --prove horse:1 --game-data "$data"
check none 1 "horse 2  no wrong ways in its data
prover: 0 of 0 wrong ways held; 1 level has none" -- --prove horse:2 --game-data "$data"
check bad_request 64 "" -- --prove llama --game-data "$data"
[[ $failures -eq 0 ]] && echo "prover: all as expected"
exit $((failures > 0))
