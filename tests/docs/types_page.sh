#!/usr/bin/env bash
# docs/types.md is the output of `herdhaul --list-types`, byte for byte.
# Usage: types_page.sh HERDHAUL PAGE
set -euo pipefail
herdhaul=$1 page=$2
listed=$(mktemp)
trap 'rm -f "$listed"' EXIT
"$herdhaul" --list-types > "$listed"
if ! diff -u "$page" "$listed" | head -40; then :; fi
if ! cmp -s "$page" "$listed"; then
  echo "docs/types.md differs from \`herdhaul --list-types\` (above: - the page, + the types);" \
       "regenerate it: build/bin/herdhaul --list-types > docs/types.md" >&2
  exit 1
fi
