#!/usr/bin/env bash
# Adding a level as docs/architecture.md tells it: one new file (levels/horse/7.json) and one
# line in the mode's level list, in a copy of the shipped data, and no change to the program.
# The bot reaches the new level after winning the one before it (from a save in which horse
# level 6 is the newest open one) and wins it; from a save in which it is open it wins it from
# its own button on the level panel. Being the mode's last level now, it is the one whose next
# opens the camels.
set -uo pipefail
bin=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$root/data" "$work/data"
data=$work/data
last=$(grep -c '^ *{ "include": "levels/horse/' "$data/levels/horse.json")
next=$((last + 1))
cat > "$data/levels/horse/$next.json" <<LEVEL
{ "objects": [
  { "name": "Level$next", "active": false,
    "components": [
      {"type": "LevelStart", "steps": [
         {"do": "mission", "text": "Drive truck to the flag."},
         {"do": "timer", "minutes": 2, "seconds": 0},
         {"do": "show", "object": "Truck"},
         {"do": "free", "object": "Truck"},
         {"do": "hide", "object": "Canvas/HUD/Controls/Horse"},
         {"do": "show", "object": "Canvas/HUD/Controls/Drive"},
         {"do": "show", "object": "VehicleCamera"},
         {"do": "enable", "object": "VehicleCamera", "component": "FollowCamera"},
         {"do": "show", "object": "Truck/Body/Hitch/Trailer"},
         {"do": "arrow", "to": "Modes/HorseMode/Levels/Level$next/Finish"}
       ]},
      {"type": "WalkthroughRoute", "mode": "horse", "level": $next, "timer": "Canvas/HUD/Timer",
       "steps": [
         {"do": "wait", "until": "Canvas/HUD/Controls/Drive"},
         {"do": "drive", "to": [-2, 0, -86], "within": 1.5, "speed": 8, "stop": false},
         {"do": "wait", "until": "Modes/HorseMode/Levels/Level$next/Finish/Done", "timeout": 30}
       ]}
    ],
    "children": [
      { "name": "Start", "position": [-2, 1.1, -120] },
      { "name": "Finish", "tag": "Finish", "position": [-2, 0, -80],
        "components": [{"type": "BoxCollider", "isTrigger": true, "center": [0, 1.5, 0], "size": [5, 3, 8]},
                       {"type": "TruckZone", "marksYellow": true, "completesLevel": true}],
        "children": [
          { "name": "Done", "active": false, "position": [0, 3, 0] },
          { "name": "Flag", "position": [2.8, 1.5, 3.5] },
          { "name": "Marker", "position": [0, 0.03, 0], "scale": [5, 0.02, 8],
            "components": [{"type": "MeshRenderer", "shape": "box", "color": [0.3, 0.55, 0.95]}] }
        ] }
    ] }
] }
LEVEL
sed -i "s|^\( *\){ \"include\": \"levels/horse/$last.json\" }|&,\n\1{ \"include\": \"levels/horse/$next.json\" }|" \
  "$data/levels/horse.json"
failures=0
play() {  # play NAME UNLOCKED EXPECTED_LEVELS...
  local name=$1 unlocked=$2
  shift 2
  local saves=$work/saves-$name
  mkdir -p "$saves"
  echo "{\"cmd\":\"prefs\",\"set\":{\"HUnlockLevels\":$unlocked}}" |
    "$bin" --headless --game-data "$data" --data-dir "$saves" >/dev/null 2>&1
  local out
  out=$("$bin" --headless --walkthrough "horse:$next" --game-data "$data" --data-dir "$saves" \
          2>&1 </dev/null)
  local status=$?
  local levels
  levels=$(sed -n 's/^horse \([0-9]*\)  won .*/\1/p' <<<"$out" | tr '\n' ' ')
  local store
  store=$(echo '{"cmd":"prefs","get":["HUnlockLevels","CamelUnlockMission"]}' |
            "$bin" --headless --game-data "$data" --data-dir "$saves" 2>/dev/null)
  if [[ $status -ne 0 || $levels != "$* " || $store != *'"HUnlockLevels":'$next* ||
        $store != *'"CamelUnlockMission":1'* ]]; then
    echo "FAIL $name: status $status, levels won: $levels(wanted $*), store: $store"
    echo "$out"
    failures=$((failures + 1))
  fi
}
play after_the_level_before "$last" "$last" "$next"
play from_its_button "$next" "$next"
[[ $failures -eq 0 ]] && echo "adding a level: won after level $last and from its button"
exit $((failures > 0))
