#!/bin/sh
# Builds the editor and its tests with the address and undefined-behaviour sanitisers and runs
# every test; then builds the fuzz targets with clang and runs each a few seconds over its
# seeds. Expects the packages of tools/install-deps.sh.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSCRIVLET_SANITIZE=ON -DSCRIVLET_WERROR=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure --timeout 300
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DSCRIVLET_FUZZ=ON -DSCRIVLET_TESTS=OFF -DSCRIVLET_WERROR=ON
cmake --build build-fuzz --target scrivlet_fuzz_targets
ctest --test-dir build-fuzz --output-on-failure --timeout 120 -j 4
