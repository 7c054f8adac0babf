#!/bin/sh
# Builds the editor optimised and starts it with the given arguments (relative file names are
# taken from the folder you run this in). Expects the packages of tools/install-deps.sh.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCRIVLET_TESTS=OFF
cmake --build "$root/build"
exec "$root/build/scrivlet" "$@"
