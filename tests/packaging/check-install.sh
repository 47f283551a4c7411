#!/usr/bin/env bash
# Builds the project afresh with BUILD_TESTING=OFF and installs it into a
# new prefix, then builds the host of host/ against that install with
# find_package and with pkg-config, as C++11 with warnings as errors, and
# runs both.
# Usage: check-install.sh cmake source-dir host-dir c++-compiler
set -euo pipefail
cmake=$1 source=$2 host=$3 cxx=$4

work=$(mktemp -d "${TMPDIR:-/tmp}/dbfmt-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
jobs=2

echo "== library alone, BUILD_TESTING=OFF"
# With the GoogleTest package hidden, a build that still wanted GoogleTest
# would compile it from its sources and show its targets.
"$cmake" -S "$source" -B "$work/library" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
if "$cmake" --build "$work/library" --target help | grep -qiE 'gtest|gmock'; then
    echo "BUILD_TESTING=OFF still brings in GoogleTest" >&2
    exit 1
fi
"$cmake" --build "$work/library" -j "$jobs" >/dev/null
"$cmake" --install "$work/library" --prefix "$prefix" >/dev/null

[ -e "$prefix/include/dbfmt.h" ] || { echo "install lacks include/dbfmt.h" >&2; exit 1; }

# The host must load the library from the prefix, not from anywhere else.
loads_from_prefix() {
    ldd "$1" | grep -q "libdbfmt.so.1 => $prefix/" || {
        echo "$1 does not load libdbfmt.so.1 from $prefix:" >&2
        ldd "$1" >&2
        return 1
    }
}

echo "== host with find_package(dbfmt)"
"$cmake" -S "$host" -B "$work/host-cmake" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null
"$cmake" --build "$work/host-cmake" >/dev/null
loads_from_prefix "$work/host-cmake/dbfmt-host"
mkdir "$work/out-cmake"
"$work/host-cmake/dbfmt-host" "$work/out-cmake"

echo "== host with pkg-config"
pc=$(find "$prefix" -name dbfmt.pc)
[ -n "$pc" ] || { echo "install lacks dbfmt.pc" >&2; exit 1; }
PKG_CONFIG_PATH=$(dirname "$pc")
export PKG_CONFIG_PATH
libdir=$(pkg-config --variable=libdir dbfmt)
# shellcheck disable=SC2046  # the flags are words
"$cxx" -std=c++11 -Wall -Wextra -Wpedantic -Werror "$host/host.cpp" -o "$work/host-pc" \
    $(pkg-config --cflags --libs dbfmt) "-Wl,-rpath,$libdir"
loads_from_prefix "$work/host-pc"
mkdir "$work/out-pc"
"$work/host-pc" "$work/out-pc"

echo "both hosts built and ran"
