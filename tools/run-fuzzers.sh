#!/bin/sh
# Runs fuzz targets built with -DSCRIVLET_FUZZ=ON, each for the given seconds, over its seeds:
# the hand-made cases in tests/fuzz/corpus/<target>/ and the shipped files that target reads.
# What a run finds new is kept in <build>/fuzz-corpus/<target>/, and an input that fails lands
# in <build>/fuzz-findings/ and ends the run with a failure.
#
#   tools/run-fuzzers.sh BUILD_DIR SECONDS [TARGET ...]     (no target: every one)
#   tools/run-fuzzers.sh build-fuzz 600 settings regex      (ten minutes each)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
    echo "usage: $0 BUILD_DIR SECONDS [TARGET ...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
if [ $# -eq 0 ]; then
    set -- $(cd "$root/tests/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||')
fi

# The shipped files a target reads, beside its hand-made cases.
shipped_seeds() {
    case $1 in
        key_file) echo "$root/data/config_keys.txt" ;;
        menu_file) echo "$root/data/config_menus.txt" ;;
        syntax_file) echo "$root/data/syntax" ;;
        bitmap) echo "$root/data/icons" ;;
        document_load) echo "$root/data/syntax" ;;
    esac
}

status=0
for target in "$@"; do
    binary="$build/tests/fuzz/fuzz_$target"
    if [ ! -x "$binary" ]; then
        echo "run-fuzzers: no fuzz target $binary" >&2
        exit 2
    fi
    corpus="$build/fuzz-corpus/$target"
    findings="$build/fuzz-findings"
    mkdir -p "$corpus" "$findings"
    # The shipped files are copied into a folder of their own: the fuzzer reads folders.
    shipped="$build/fuzz-seeds/$target"
    rm -rf "$shipped"
    mkdir -p "$shipped"
    for seed in $(shipped_seeds "$target"); do
        if [ -d "$seed" ]; then
            cp "$seed"/* "$shipped"/
        else
            cp "$seed" "$shipped"/
        fi
    done
    dictionary=""
    case $target in
        key_file | menu_file) dictionary="-dict=$root/tests/fuzz/keys_and_menus.dict" ;;
    esac
    echo "run-fuzzers: $target for $seconds s"
    # shellcheck disable=SC2086
    if ! SDL_VIDEODRIVER=offscreen "$binary" -max_total_time="$seconds" -timeout=20 \
        -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" $dictionary \
        "$corpus" "$root/tests/fuzz/corpus/$target" "$shipped"; then
        echo "run-fuzzers: $target failed; the input is in $findings" >&2
        status=1
    fi
done
exit $status
