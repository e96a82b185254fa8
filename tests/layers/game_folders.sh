#!/usr/bin/env bash
# The game folders include one another one way only, highest first:
#   missions > world > flow > rewards > ads
# (the mission steps reach the characters and goals, which reach the level's outcome and the
# menus, which reach the coins and clocks, which reach the ad layer). A file may include the
# headers of its own folder and of the folders below it. The includes that still go up are
# listed below by file and header; a new one fails, and so does a listed one that has gone
# (then strike it from the list).
# Usage: game_folders.sh SRC_DIR
set -euo pipefail
src=$1
order=(missions world flow rewards ads)
known_up=(
  "flow/Garage.cpp world/HorseColourChoice.h"               # the garage sells the horse's colours
  "ads/AdmobAdsManagerFullScreen.cpp rewards/RewardVideoWaitPanel.h"  # the ad shortens the wait
)
rank() {
  local i
  for i in "${!order[@]}"; do [[ ${order[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}
status=0
found=()
for folder in "${order[@]}"; do
  mine=$(rank "$folder")
  while IFS=: read -r file _ header; do
    header=${header#*\"}; header=${header%%\"*}
    theirs=$(rank "${header%%/*}")
    (( theirs >= 0 && theirs < mine )) || continue
    pair="${file#"$src"/} $header"
    found+=("$pair")
    listed=no
    for k in "${known_up[@]}"; do [[ $k == "$pair" ]] && listed=yes; done
    if [[ $listed == no ]]; then
      echo "${file#"$src"/} includes \"$header\": $folder is below ${header%%/*}" \
           "(${order[*]}, highest first)" >&2
      status=1
    fi
  done < <(grep -Hn '^#include "' "$src/$folder"/*.h "$src/$folder"/*.cpp)
done
for k in "${known_up[@]}"; do
  pair=$k
  gone=yes
  for f in "${found[@]}"; do [[ $f == "$pair" ]] && gone=no; done
  if [[ $gone == yes ]]; then
    echo "listed but no longer there (strike it from $0): $pair" >&2
    status=1
  fi
done
exit $status
