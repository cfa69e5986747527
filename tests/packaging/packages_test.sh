#!/usr/bin/env bash
# The Debian packages build with `cpack -G DEB` in the build folder, hold what an install needs,
# and their programs run from the unpacked packages: the service answers --help, the game finds
# its assets beside itself and draws its first frames headless. The unit passes systemd's check
# where systemd-analyze is installed.
#   packages_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/snake-packages-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "packages_test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
game=$(ls "$scratch"/out/snake_*.deb) || fail "no snake package"
service=$(ls "$scratch"/out/snake-service_*.deb) || fail "no snake-service package"
[ "$(dpkg-deb -f "$game" Package)" = snake ] || fail "game package name"
[ "$(dpkg-deb -f "$service" Package)" = snake-service ] || fail "service package name"
dpkg-deb -f "$service" Depends | grep -q adduser || fail "the service package must depend on adduser"

# What each package holds.
dpkg-deb -c "$game" > "$scratch/game.list"
dpkg-deb -c "$service" > "$scratch/service.list"
for path in ./usr/lib/snake/snake ./usr/lib/snake/assets/settings.json ./usr/lib/snake/assets/snake.sqlite \
            ./usr/share/applications/snake.desktop ./usr/share/icons/hicolor/256x256/apps/snake.png; do
    grep -q " $path\$" "$scratch/game.list" || fail "game package lacks $path"
done
grep -q " ./usr/bin/snake -> ../lib/snake/snake\$" "$scratch/game.list" || fail "no snake on the PATH"
for path in ./usr/bin/snake-service ./usr/lib/systemd/system/snake-service.service ./etc/snake-service/service.conf; do
    grep -q " $path\$" "$scratch/service.list" || fail "service package lacks $path"
done
dpkg-deb --ctrl-tarfile "$service" | tar -t | grep -q conffiles || fail "service.conf is no conffile"

# The programs from the unpacked packages.
root="$scratch/root"
dpkg-deb -x "$game" "$root"
dpkg-deb -x "$service" "$root"
"$root/usr/bin/snake-service" --help | grep -q "^usage: snake-service" || fail "snake-service --help"
(cd "$scratch" && HOME="$scratch/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 \
    "$root/usr/bin/snake" --headless --frames 10 --writable "$scratch/writable/" > "$scratch/game.log" 2>&1) ||
    { cat "$scratch/game.log" >&2; fail "the packaged game did not run"; }
if grep -q "is not a directory" "$scratch/game.log"; then cat "$scratch/game.log" >&2; fail "assets not found"; fi

if command -v systemd-analyze > /dev/null; then
    # The unit as installed, its program where it was unpacked.
    sed "s#/usr/bin/snake-service#$root/usr/bin/snake-service#" \
        "$root/usr/lib/systemd/system/snake-service.service" > "$scratch/snake-service.service"
    report=$(systemd-analyze verify "$scratch/snake-service.service" 2>&1) || fail "unit: $report"
    [ -z "$report" ] || fail "unit: $report"
fi
echo "packages_test: $(basename "$game") and $(basename "$service") build and run"
