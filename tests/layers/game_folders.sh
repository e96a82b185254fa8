#!/usr/bin/env bash
# The game folders include one another one way only, highest first:
#   missions > world > flow > rewards > ads
# (the mission steps reach the characters and goals, which reach the level's outcome and the
# menus, which reach the coins and clocks, which reach the ad layer). A file may include the
# headers of its own folder and of the folders below it; where a lower folder must reach a
# higher one's object, it names an interface of its own that the higher class implements.
# Usage: game_folders.sh SRC_DIR
set -euo pipefail
src=$1
order=(missions world flow rewards ads)
rank() {
  local i
  for i in "${!order[@]}"; do [[ ${order[$i]} == "$1" ]] && { echo "$i"; return; }; done
  echo -1
}
status=0
for folder in "${order[@]}"; do
  mine=$(rank "$folder")
  while IFS=: read -r file _ header; do
    header=${header#*\"}; header=${header%%\"*}
    theirs=$(rank "${header%%/*}")
    (( theirs >= 0 && theirs < mine )) || continue
    echo "${file#"$src"/} includes \"$header\": $folder is below ${header%%/*}" \
         "(${order[*]}, highest first)" >&2
    status=1
  done < <(grep -Hn '^#include "' "$src/$folder"/*.h "$src/$folder"/*.cpp)
done
exit $status
