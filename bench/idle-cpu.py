#!/usr/bin/env python3
"""Measures how much an idle editor costs: the CPU time and wake-ups (context switches of all
its threads) of a program that has a file open in its focused window, once it has settled, on a
private virtual X server with no window manager. The peer programs named on the command line
are measured the same way in the same run, interleaved with the editor, and a table of medians
is printed at the end.

    bench/idle-cpu.py BUILD_FOLDER [--peer geany] [--peer l3afpad] [--file PATH] ...
                      [--runs 3] [--seconds 10] [--baseline OTHER_BUILD_FOLDER]

--baseline measures a second build of the editor (an older commit's) in the same run.

Without --file a small C file is made and opened. A program has settled once a whole second
passed in which it used less than 1 % of a core, sampled every 20 ms; a program that never
settles within --quiet-timeout seconds is measured from then on and marked so.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from process_stats import cpu_seconds
from virtual_x import start_display

SAMPLE_SECONDS = 0.02
QUIET_SHARE = 0.01

SMALL_C = """#include <stdio.h>
#include <stdlib.h>

/* A small C file for the idle benchmark. */
struct point {
    int x;
    int y;
};

static int add(int a, int b)
{
    return a + b;
}

int main(int argc, char** argv)
{
    struct point p = {1, 2};
    for (int i = 0; i < argc; ++i) {
        printf("%s %d\\n", argv[i], add(p.x, p.y));
    }
    return EXIT_SUCCESS;
}
"""


def wake_ups(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def focus_window(pid, environment, timeout):
    """Gives the program's first visible window the keyboard focus and puts the pointer in
    it, as a user who just clicked there; False when no window showed."""
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(pid)], env=environment, capture_output=True, text=True,
                               timeout=timeout)
    except subprocess.TimeoutExpired:
        return False
    windows = found.stdout.split()
    if not windows:
        return False
    window = windows[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], env=environment,
                   capture_output=True, timeout=10)
    subprocess.run(["xdotool", "mousemove", "--window", window, "200", "150"],
                   env=environment, capture_output=True, timeout=10)
    return True


def wait_until_quiet(pid, timeout):
    """Seconds from now until a quiet second has passed, or None when none did in time."""
    start = time.monotonic()
    samples = []
    while time.monotonic() - start < timeout:
        samples.append((time.monotonic(), cpu_seconds(pid)))
        while samples[-1][0] - samples[0][0] > 1.0 + SAMPLE_SECONDS:
            samples.pop(0)
        (t0, c0), (t1, c1) = samples[0], samples[-1]
        if t1 - t0 >= 1.0 and (c1 - c0) / (t1 - t0) < QUIET_SHARE:
            return t1 - start
        time.sleep(SAMPLE_SECONDS)
    return None


def measure(command, environment, options):
    """One run: (CPU share of a core, wake-ups a second, seconds to quiet or None)."""
    started = time.monotonic()
    program = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        if not focus_window(program.pid, environment, options.quiet_timeout):
            return None
        quiet = wait_until_quiet(program.pid, options.quiet_timeout)
        settled = time.monotonic() - started if quiet is not None else None
        # The pointer and focus events are long handled; what follows is the idle program.
        time.sleep(options.settle)
        if program.poll() is not None:
            return None
        cpu0, wake0, t0 = cpu_seconds(program.pid), wake_ups(program.pid), time.monotonic()
        time.sleep(options.seconds)
        cpu1, wake1, t1 = cpu_seconds(program.pid), wake_ups(program.pid), time.monotonic()
        elapsed = t1 - t0
        return (100 * (cpu1 - cpu0) / elapsed, (wake1 - wake0) / elapsed, settled)
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def commands(program, options, path, work):
    if program == "scrivlet":
        return [os.path.join(options.build, "scrivlet"), path]
    if program == "baseline":
        return [os.path.join(options.baseline, "scrivlet"), path]
    if program == "geany":
        # A configuration folder of its own, and no socket shared with another geany.
        return ["geany", "--new-instance", "--no-session", "-c", os.path.join(work, "geany"),
                path]
    return [program, path]


def cell(results, index, form):
    values = [r[index] for r in results if r is not None and r[index] is not None]
    if not values:
        return "never" if results and all(r is not None for r in results) else "failed"
    return form.format(statistics.median(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--peer", action="append", default=[])
    parser.add_argument("--file", action="append", default=[])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=2)
    parser.add_argument("--quiet-timeout", type=float, default=30)
    parser.add_argument("--baseline")
    options = parser.parse_args()

    programs = ["scrivlet"] + (["baseline"] if options.baseline else [])
    for peer in options.peer:
        if shutil.which(peer):
            programs.append(peer)
        else:
            print(f"{peer}: not installed")

    server, display = start_display()
    work = tempfile.mkdtemp(prefix="scrivlet-idle-")
    try:
        files = [os.path.abspath(f) for f in options.file]
        if not files:
            small = os.path.join(work, "small.c")
            with open(small, "w") as out:
                out.write(SMALL_C)
            files = [small]
        environment = dict(os.environ, DISPLAY=display, APPDATA=work, HOME=work,
                           DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        for variable in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"):
            environment.pop(variable, None)
        results = {(p, f): [] for p in programs for f in files}
        # Interleaved, so that a busy moment of the machine falls on every program alike.
        for run in range(options.runs):
            for path in files:
                for program in programs:
                    result = measure(commands(program, options, path, work),
                                     environment, options)
                    results[(program, path)].append(result)
                    shown = ("failed" if result is None else
                             f"{result[0]:.3f} % of a core, {result[1]:.1f} wake-ups/s, quiet "
                             + ("never" if result[2] is None else f"after {result[2]:.1f} s"))
                    print(f"run {run + 1}: {program} {os.path.basename(path)}: {shown}",
                          flush=True)

        print(f"\nidle, file open in the focused window; medians of {options.runs}, "
              f"{options.seconds:.0f} s each\n")
        print("| file | figure | " + " | ".join(programs) + " |")
        print("|---|---|" + "---|" * len(programs))
        for path in files:
            name = os.path.basename(path)
            rows = [("CPU of a core", 0, "{:.2f} %"), ("wake-ups a second", 1, "{:.1f}"),
                    ("quiet after", 2, "{:.1f} s")]
            for label, index, form in rows:
                print(f"| {name} | {label} | " + " | ".join(
                    cell(results[(p, path)], index, form) for p in programs) + " |")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
