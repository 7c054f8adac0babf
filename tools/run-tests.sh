#!/bin/sh
# Builds the editor and its tests with the address and undefined-behaviour sanitisers and runs
# every test. Expects the packages of tools/install-deps.sh.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRIVLET_SANITIZE=ON -DSCRIVLET_WERROR=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure --timeout 300
