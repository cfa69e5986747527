#!/usr/bin/env bash
# The two Debian packages on a fresh machine: a minimal Debian made by debootstrap in a temporary
# folder, both packages installed there with apt (which brings their dependencies), then the
# service started the way its unit starts it (its user, its state directory, its command line)
# and asked for /health from outside the root; the game draws its first frames headless there.
#
# Opt-in, as it downloads a minimal Debian (about 100 MB) and takes minutes:
#   SNAKE_FRESH_ROOT_TEST=1 fresh_root_test.sh BUILD_DIR
# Skipped (exit 77) unless asked, when not root, without debootstrap (scripts/setup), or when
# the mirror (SNAKE_DEBIAN_MIRROR, default deb.debian.org) cannot be reached.
set -euo pipefail
skip() { echo "fresh_root_test: skipped: $*"; exit 77; }
fail() { echo "fresh_root_test: $*" >&2; exit 1; }

[ "${SNAKE_FRESH_ROOT_TEST:-}" = 1 ] || skip "set SNAKE_FRESH_ROOT_TEST=1 to run it (it downloads a minimal Debian)"
[ "$(id -u)" = 0 ] || skip "needs root (debootstrap, chroot)"
command -v debootstrap > /dev/null || skip "debootstrap is not installed (scripts/setup)"
command -v curl > /dev/null || skip "curl is not installed"
mirror=${SNAKE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
timeout 20 curl -sfI "$mirror/dists/$suite/Release" > /dev/null || skip "the mirror $mirror cannot be reached"

build=$(cd "$1" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/snake-fresh-root-XXXXXX")
root="$scratch/root"
service_pid=""
cleanup() {
    [ -n "$service_pid" ] && kill "$service_pid" 2> /dev/null && wait "$service_pid" 2> /dev/null || true
    for mounted in "$root/dev/pts" "$root/dev" "$root/proc"; do
        mountpoint -q "$mounted" 2> /dev/null && umount "$mounted"
    done
    # Never into the host's /proc or /dev should one of them still be mounted there.
    rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
# Signatures checked (the download runs as root), and every step ends well inside ctest's
# time-out, so that this script, not a kill, unmounts what it mounted.
timeout 420 debootstrap --force-check-gpg --variant=minbase "$suite" "$root" "$mirror" > "$scratch/debootstrap.log" 2>&1 ||
    { tail -20 "$scratch/debootstrap.log" >&2; fail "debootstrap failed"; }
mount --bind /proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$scratch"/out/snake_*.deb "$root/tmp/snake.deb"
cp "$scratch"/out/snake-service_*.deb "$root/tmp/snake-service.deb"
in_root() { timeout 180 chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
{ in_root apt-get update && in_root apt-get install -y --no-install-recommends /tmp/snake-service.deb /tmp/snake.deb; } \
    > "$scratch/install.log" 2>&1 || { tail -30 "$scratch/install.log" >&2; fail "the packages did not install"; }

# What the packages' scripts and files set up.
in_root getent passwd snake-service > /dev/null || fail "no snake-service user after the install"
[ -f "$root/etc/snake-service/service.conf" ] || fail "no /etc/snake-service/service.conf"
unit="$root/usr/lib/systemd/system/snake-service.service"
[ -f "$unit" ] || fail "no unit installed"

# No systemd in a chroot: the service starts as its unit says (its user, its state directory made
# as systemd makes it), on a loopback port of the test's choosing.
user=$(sed -n 's/^User=//p' "$unit")
exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
[ -n "$user" ] && [ -n "$exec_start" ] || fail "the unit names no User or ExecStart"
install -d -m 0750 -o "$(in_root id -u "$user")" -g "$(in_root id -g "$user")" "$root/var/lib/snake-service"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# shellcheck disable=SC2086  # the unit's command line is split into words, as systemd splits it
chroot "$root" setpriv --reuid="$user" --regid="$user" --init-groups env -i HOME=/var/lib/snake-service PATH=/usr/bin:/bin \
    $exec_start --listen "127.0.0.1:$port" > "$scratch/service.log" 2>&1 &
service_pid=$!
health=""
for _ in $(seq 150); do
    health=$(curl -sf --max-time 1 "http://127.0.0.1:$port/health" 2> /dev/null) && break
    kill -0 "$service_pid" 2> /dev/null || { cat "$scratch/service.log" >&2; fail "the installed service stopped"; }
    sleep 0.2
done
[[ "$health" == *'"storage":"ok"'* ]] || { cat "$scratch/service.log" >&2; fail "/health answered '$health'"; }
uid=$(in_root id -u "$user")
find "$root/var/lib/snake-service" -mindepth 1 -uid "$uid" | grep -q . ||
    fail "the service kept nothing of its own in its state directory"

# The installed game finds its assets and draws its first frames headless.
mkdir -p "$root/tmp/game"
in_root env HOME=/tmp/game SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 \
    /usr/bin/snake --headless --frames 10 --writable /tmp/game/ > "$scratch/game.log" 2>&1 ||
    { cat "$scratch/game.log" >&2; fail "the installed game did not run"; }
echo "fresh_root_test: both packages install on a fresh $suite root; the service answers /health: $health"
