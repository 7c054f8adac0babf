#!/bin/sh
# Times one full frame of document text: drawing it into the back buffer and showing it in a
# 1920x1080 window on a virtual X server; and the document view's frame of ASCII text beside its
# frame of UTF-8 text, and that beside a frame of ASCII text laid out like it.
#   bench/run-frame-bench.sh BUILD_FOLDER
set -eu
build=${1:?usage: run-frame-bench.sh BUILD_FOLDER}
exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    xvfb-run -a -s "-screen 0 1920x1200x24" \
    "$build/bench/scrivlet_bench" \
    --benchmark_filter='Frame$|DocViewFrame(DeepInBigFile|OfUtf8Text|OfAsciiText)$' \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
