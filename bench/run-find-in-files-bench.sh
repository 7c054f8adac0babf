#!/bin/sh
# Find in files in the running editor (scrivlet_find_in_files_bench, on a virtual X server)
# beside grep -rn and ripgrep on one thread (rg -j1 -n), on the same folder in the same run,
# warm cache, medians of 5 runs. Builds nothing; a Release build with the benchmarks:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCRIVLET_BENCH=ON
#   cmake --build build-release --target scrivlet_find_in_files_bench
# Usage: bench/run-find-in-files-bench.sh BUILD_FOLDER [FOLDER]
#   FOLDER defaults to /tmp/corpus/tree (../shared/bench/make-corpus.sh /tmp/corpus makes it);
#   BENCH_DISPLAY picks the virtual display's number (71).
set -eu
build=${1:?usage: run-find-in-files-bench.sh BUILD_FOLDER [FOLDER]}
tree=${2:-/tmp/corpus/tree}
runs=5
bench="$build/bench/scrivlet_find_in_files_bench"

if [ ! -x "$bench" ]; then
    echo "no $bench: configure with -DSCRIVLET_BENCH=ON and build it" >&2
    exit 1
fi
if [ ! -d "$tree" ]; then
    echo "no $tree: make it with make-corpus.sh" >&2
    exit 1
fi
if ! command -v rg > /dev/null; then
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y ripgrep > /dev/null
    else
        sudo apt-get install -y ripgrep > /dev/null
    fi
fi

now() {
    date +%s.%N
}

# Runs the searcher `runs` times; prints its median seconds and the lines it printed.
time_lines() {
    times=""  # one a line
    lines=0
    i=0
    while [ "$i" -lt "$runs" ]; do
        start=$(now)
        lines=$("$@" | wc -l)
        end=$(now)
        times="$times$(awk "BEGIN { printf \"%.3f\", $end - $start }")
"
        i=$((i + 1))
    done
    median=$(printf '%s' "$times" | sort -n | sed -n "$(((runs + 1) / 2))p")
    echo "$median $lines"
}

# The page cache holds the whole folder before anything is timed.
find "$tree" -type f -exec cat {} + > /dev/null

results=$(mktemp /tmp/scrivlet-fif-bench-XXXXXX)
trap 'rm -f "$results"' EXIT

echo "== the editor: $runs runs of each search over $tree"
env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    xvfb-run -n "${BENCH_DISPLAY:-71}" -s "-screen 0 1920x1200x24" \
    "$bench" "$tree" "$runs" | tee "$results"

echo
printf '%-8s %17s %9s %9s %9s\n' search "hits editor/grep" "editor s" "grep s" "rg -j1 s"
status=0
for search in rare common regex; do
    case "$search" in
    rare) pattern=quokka_frobnicate grep_flags=-rn ;;
    common) pattern=return grep_flags=-rn ;;
    regex) pattern='[A-Za-z_]+_t\s*\*' grep_flags=-rnE ;;
    esac
    editor_hits=$(awk -v s="$search" '$1 == s { print $2 }' "$results")
    editor_s=$(awk -v s="$search" '$1 == s { print $3 }' "$results")
    timed=$(time_lines grep "$grep_flags" "$pattern" "$tree")
    grep_s=${timed% *} grep_hits=${timed#* }
    timed=$(time_lines rg -j1 -n "$pattern" "$tree")
    rg_s=${timed% *}
    mark=""
    if [ "$editor_hits" != "$grep_hits" ]; then
        mark="  (hits differ)"
        status=1
    fi
    printf '%-8s %17s %9s %9s %9s%s\n' "$search" "$editor_hits/$grep_hits" "$editor_s" \
        "$grep_s" "$rg_s" "$mark"
done
exit $status
