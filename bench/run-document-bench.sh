#!/bin/sh
# Loads, edits and searches the shared corpus with the document model and the find bar's engine,
# beside vim and grep on the same files in the same run. Build first:
#   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCRIVLET_TESTS=OFF -DSCRIVLET_BENCH=ON
#   cmake --build build-bench
# Usage: bench/run-document-bench.sh CORPUS_FOLDER [BUILD_FOLDER]
set -eu
corpus=${1:?corpus folder, made by make-corpus.sh}
build=${2:-build-bench}
bench="$build/bench/scrivlet_document_bench"
big="$corpus/big.txt"

timed() {
    # wall seconds and peak resident memory of one command
    /usr/bin/time -f "    %e s wall, peak %M KB" "$@"
}

cat "$big" > /dev/null  # warm the page cache
echo "== load $big"
timed "$bench" load "$big"
if command -v vim > /dev/null; then
    echo "vim -u NONE -i NONE -N -n -es -c q:"
    timed vim -u NONE -i NONE -N -n -es -c q "$big"
fi

echo "== edit: 1,000,000 characters typed at the end, undo all, redo all"
timed "$bench" edit "$big" 1000000

echo "== search"
timed "$bench" find "$big" quokka_frobnicate
echo "grep -c quokka_frobnicate:"
timed grep -c quokka_frobnicate "$big"
timed "$bench" regex "$big" '[A-Za-z_]+_t\s*\*'
echo "grep -cP '[A-Za-z_]+_t\\s*\\*':"
timed grep -cP '[A-Za-z_]+_t\s*\*' "$big"

# The find bar on a copy of big.txt with a word no line holds ("q" is not in the corpus'
# vocabulary) added at the very end, and Replace All on a copy vim may rewrite.
copy=$(mktemp /tmp/scrivlet-bench-XXXXXX)
trap 'rm -f "$copy"' EXIT
cp "$big" "$copy"
printf '\nquokka_lastword\n' >> "$copy"
echo "== find bar: Find Next of a word on the last line, from the start (times include loading)"
timed "$bench" findnext "$copy" quokka_lastword
if command -v vim > /dev/null; then
    echo "vim -es -c /quokka_lastword -c q:"
    timed vim -u NONE -i NONE -N -n -es -c /quokka_lastword -c q "$copy" || true
fi

echo "== find bar: the match count of return (\"3 of 17\")"
timed "$bench" count "$big" return

echo "== find bar: Replace All of return by yield (times include loading)"
timed "$bench" replaceall "$big" return yield
if command -v vim > /dev/null; then
    cp "$big" "$copy"
    echo "vim -es -c '%s/return/yield/g' -c wq:"
    timed vim -u NONE -i NONE -N -n -es -c '%s/return/yield/g' -c wq "$copy" || true
fi

echo "== crash recovery: one line of big.txt changed, then a snapshot of its whole text"
"$build/bench/scrivlet_recovery_bench" "$big"
