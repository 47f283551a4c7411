# Shared by the project's scripts: sourced, not run.

# The project's root, whatever folder the script was started from.
DBFMT_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The commit that a measurement is taken on, and whether the tracked files
# differ from it, for the first line of a benchmark's output.
describe_commit() {
    local tree=clean
    [ -z "$(git -C "$DBFMT_ROOT" status --porcelain --untracked-files=no)" ] || tree="dirty: uncommitted changes"
    echo "commit $(git -C "$DBFMT_ROOT" rev-parse --short HEAD) ($tree), $(date -u '+%Y-%m-%d %H:%M UTC')"
}

# Installs the Debian packages named, those not installed yet.  As root
# with apt-get; otherwise it says what is missing and fails.
need_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "missing Debian packages: ${missing[*]} (run as root, or install them)" >&2
        return 1
    fi
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    if ! apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}" >/dev/null 2>&1; then
        apt-get -o DPkg::Lock::Timeout=600 update >/dev/null
        apt-get -o DPkg::Lock::Timeout=600 install -y "${missing[@]}" >/dev/null
    fi
}

# The packages that every build needs.
need_build_packages() {
    need_packages g++ cmake make pkg-config libgtest-dev
}

# Generates a locale when it is missing: the number tests switch to a
# decimal-comma locale, as a host may.
need_locale() {
    local name=$1 base=${1%%.*}
    locale -a 2>/dev/null | grep -qix "${base}\.utf-\?8" && return 0
    need_packages locales
    if [ "$(id -u)" -ne 0 ]; then
        echo "locale $name missing (run as root, or: localedef -i $base -f UTF-8 $name)" >&2
        return 1
    fi
    # Listed in /etc/locale.gen as well, so that a later reinstall of the
    # locales package, which rebuilds the archive from that list, keeps it.
    if [ -f /etc/locale.gen ] && ! grep -qx "$base.UTF-8 UTF-8" /etc/locale.gen; then
        echo "$base.UTF-8 UTF-8" >>/etc/locale.gen
    fi
    localedef -i "$base" -f UTF-8 "$name"
}

# Mounts a small file system (a 64 KiB tmpfs) for the full-disk tests and
# exports its folder, as PREFIX followed by the folder's path, in
# DBFMT_TEST_SMALL_FS.  As root a failed mount fails the caller; without
# root those tests skip, as tests/intended_skips.txt allows for a run
# without root.  The caller unmounts it with unmount_small_fs (e.g. from
# its EXIT trap).
mount_small_fs() {
    local prefix=${1:-}
    if [ "$(id -u)" -ne 0 ]; then
        echo "not root: no small file system, so the full-disk tests skip"
        return 0
    fi
    DBFMT_SMALL_FS_DIR=$(mktemp -d /tmp/dbfmt-small-fs.XXXXXX)
    if ! mount -t tmpfs -o size=64k,mode=1777 tmpfs "$DBFMT_SMALL_FS_DIR"; then
        echo "cannot mount a tmpfs on $DBFMT_SMALL_FS_DIR as root: the full-disk tests cannot run" >&2
        rmdir "$DBFMT_SMALL_FS_DIR"
        DBFMT_SMALL_FS_DIR=
        return 1
    fi
    export DBFMT_TEST_SMALL_FS=$prefix$DBFMT_SMALL_FS_DIR
}

unmount_small_fs() {
    [ -n "${DBFMT_SMALL_FS_DIR:-}" ] || return 0
    umount "$DBFMT_SMALL_FS_DIR" && rmdir "$DBFMT_SMALL_FS_DIR"
    DBFMT_SMALL_FS_DIR=
}

# mingw-w64 for both word sizes, LLVM's tools for dbfmt.lib, and wine to
# run what it builds (32-bit wine needs Debian's i386 architecture).
need_windows_cross() {
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        [ "$(id -u)" -eq 0 ] || { echo "32-bit wine needs the i386 architecture: run as root" >&2; return 1; }
        dpkg --add-architecture i386
        apt-get update >/dev/null
    fi
    need_packages g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix llvm-14 wine wine64 wine32:i386
    export WINEDEBUG=-all
    # No Mono or Gecko: nothing here needs them, and asking for them stalls.
    export WINEDLLOVERRIDES="mscoree,mshtml="
}

# Makes the wine prefix PREFIX for WINEARCH (win64 or win32) with the wine
# program WINE, unless it exists.
need_wine_prefix() {
    local prefix=$1 winearch=$2 wine=$3
    [ -f "$prefix/system.reg" ] && return 0
    WINEPREFIX=$prefix WINEARCH=$winearch "$wine" wineboot -i >/dev/null 2>&1
    WINEPREFIX=$prefix wineserver -w
}

# Runs ctest on the build folder BUILD with the further arguments given
# (e.g. -L LABEL).  Fails when a test fails, when no test matches
# (--no-tests=error), and when a test did not run for a reason that
# tests/intended_skips.txt does not allow (scripts/check_skips.py, which
# also counts the intended skips).  WHERE is linux or windows, the build's
# system.  ctest's JUnit file stays in BUILD/ctest-results.xml.
run_ctest() {
    local where=$1 build=$2 status=0 results
    shift 2
    results=$(cd "$build" && pwd)/ctest-results.xml
    rm -f "$results"
    # The whole output of every test goes into the JUnit file (ctest keeps
    # 1 KiB of a passed test's by default), so that the skips and wine's
    # messages at its end are there.
    ctest --test-dir "$build" --no-tests=error --output-on-failure --output-junit "$results" \
        --test-output-size-passed 16777216 --test-output-size-failed 16777216 "$@" || status=$?
    if [ ! -s "$results" ]; then
        echo "ctest wrote no results to $results" >&2
        return 1
    fi
    if [ "$where" = windows ]; then
        "$DBFMT_ROOT/scripts/check_skips.py" --where windows "$results" || status=1
    else
        "$DBFMT_ROOT/scripts/check_skips.py" "$results" || status=1
    fi
    return "$status"
}
