#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the installed game run from another folder:
# it finds the data installed beside it (not the source tree's), plays its headless demo as the
# built game does (the same lines, the same exit status), and, in the windowed build, its
# .desktop file passes desktop-file-validate and names the installed binary (by its full path)
# and icons, and the metainfo passes appstreamcli validate. The manual page is installed.
#   install_test.sh BUILD_DIR WINDOWED(ON|OFF)
set -uo pipefail
build=$1
windowed=$2
prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
fail() {
  echo "FAIL install: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" > "$elsewhere/install.log" 2>&1 ||
  { cat "$elsewhere/install.log"; fail "cmake --install"; }
bin=$prefix/bin/herdhaul
[[ -x $bin ]] || fail "no $bin"
cd "$elsewhere" || fail "cd"

version=$("$bin" --version) || fail "--version: $version"
grep -qx "game data: $prefix/share/herdhaul" <<< "$version" ||
  fail "the installed game does not use its own data: $version"
expected=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/bin/herdhaul" --demo 2>&1)
expectedStatus=$?
demo=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --demo 2>&1)
status=$?
[[ $status -eq $expectedStatus && $demo == "$expected" ]] ||
  fail "the installed demo (exit $status) differs from the built one (exit $expectedStatus): $demo"
grep -q "scene Gameplay" <<< "$demo" || fail "the demo did not reach a level: $demo"
[[ $status -eq 0 ]] || fail "the demo hit failed steps (exit $status): $demo"

[[ -s $prefix/share/man/man6/herdhaul.6.gz ]] || fail "no manual page"

if [[ $windowed == ON ]]; then
  command -v desktop-file-validate > /dev/null ||
    fail "desktop-file-validate is missing (scripts/setup installs desktop-file-utils)"
  desktop=$prefix/share/applications/com.herdandhaul.HerdHaul.desktop
  [[ -f $desktop ]] || fail "no $desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
  exec=$(sed -n 's/^Exec=//p' "$desktop")
  [[ $exec == "$bin" ]] || fail "Exec=$exec is not the installed binary's full path"
  metainfo=$prefix/share/metainfo/com.herdandhaul.HerdHaul.metainfo.xml
  appstreamcli validate --no-net "$metainfo" > "$elsewhere/validate.log" 2>&1 ||
    { cat "$elsewhere/validate.log"; fail "appstreamcli validate $metainfo"; }
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  for size in 48x48 128x128 256x256; do
    [[ -s $prefix/share/icons/hicolor/$size/apps/$icon.png ]] || fail "no $size icon $icon.png"
  done
  [[ -s $prefix/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon"
fi
echo "install: all as expected"
