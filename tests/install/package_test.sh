#!/usr/bin/env bash
# The Debian package: `cpack -G DEB` of the build, its control data (the library dependencies
# found by dpkg-shlibdeps), then the package unpacked into a scratch root (dpkg -x) and the game
# run from there: it finds the data unpacked beside it and plays the headless demo as the built
# game does. Its manual page lists every flag of --help; in the windowed build its desktop entry
# and metainfo pass desktop-file-validate and appstreamcli validate. lintian, where installed,
# reports nothing but the one tag the README explains for a build whose binary is not in games/.
#   package_test.sh BUILD_DIR WINDOWED(ON|OFF)
set -uo pipefail
build=$(cd "$1" && pwd)
windowed=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL package: $*"
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work"/out/herdhaul_*_"$(dpkg --print-architecture)".deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "no herdhaul_VERSION_ARCH.deb: $(ls "$work/out")"
deb=${debs[0]}
version=$("$build/bin/herdhaul" --version | sed -n 's/^herdhaul //p')
[[ $(basename "$deb") == "herdhaul_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "$(basename "$deb") is not named after version $version"

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libc6 libstdc++6 libsqlite3-0 libbullet fonts-dejavu-core; do
  grep -q "$needed" <<< "$depends" || fail "Depends lacks $needed: $depends"
done
if [[ $windowed == ON ]]; then
  grep -q libsdl2 <<< "$depends" || fail "Depends lacks SDL2: $depends"
fi
[[ $(dpkg-deb -f "$deb" Section) == games ]] || fail "not in section games"

root=$work/root
dpkg -x "$deb" "$root" || fail "dpkg -x"
bin=$(find "$root/usr/bin" "$root/usr/games" -name herdhaul -type f 2> /dev/null | head -1)
[[ -x $bin ]] || fail "no herdhaul in usr/bin or usr/games"
cd "$work" || fail "cd"
"$bin" --version | grep -qx "game data: $root/usr/share/herdhaul" ||
  fail "the unpacked game does not use its own data: $("$bin" --version)"
expected=$(env -u DISPLAY -u WAYLAND_DISPLAY "$build/bin/herdhaul" --demo 2>&1)
demo=$(env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --demo 2>&1)
status=$?
[[ $status -eq 0 && $demo == "$expected" ]] ||
  fail "the unpacked game's demo (exit $status) differs from the built one: $demo"
printf '%s\n' '{"cmd":"boot"}' '{"cmd":"wait","seconds":1}' |
  env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --headless > "$work/headless.out" 2>&1 ||
  fail "the unpacked game's headless driver: $(cat "$work/headless.out")"

man=$root/usr/share/man/man6/herdhaul.6.gz
[[ -s $man ]] || fail "no manual page in section 6"
page=$(zcat "$man")
grep -q '^\.TH HERDHAUL "6"' <<< "$page" || fail "the manual page is not of section 6"
for flag in $("$bin" --help | grep -o '^  --[a-z-]*'); do
  grep -qF -- "${flag//-/\\-}" <<< "$page" || fail "the manual page lacks $flag"
done
for doc in copyright changelog.gz; do
  [[ -s $root/usr/share/doc/herdhaul/$doc ]] || fail "no usr/share/doc/herdhaul/$doc"
done

if [[ $windowed == ON ]]; then
  desktop=$root/usr/share/applications/com.herdandhaul.HerdHaul.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
  exec=$(sed -n 's/^Exec=//p' "$desktop")
  [[ $exec == "${bin#"$root"}" ]] || fail "Exec=$exec is not the packaged binary's path"
  metainfo=$root/usr/share/metainfo/com.herdandhaul.HerdHaul.metainfo.xml
  appstreamcli validate --no-net "$metainfo" > "$work/validate.log" 2>&1 ||
    { cat "$work/validate.log"; fail "appstreamcli validate"; }
  grep -q '<release .*version="'"$version"'"' "$metainfo" || fail "no release notes of $version"
fi

if command -v lintian > /dev/null; then
  suppress=()
  [[ $bin == */usr/games/* ]] || suppress=(--suppress-tags package-section-games-but-contains-no-game)
  report=$(lintian "${suppress[@]}" "$deb" 2>&1 | grep -v 'running with root privileges')
  [[ -z $report ]] || fail "lintian: $report"
fi
echo "package: all as expected"
