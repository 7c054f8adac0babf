#!/usr/bin/env python3
"""Measures what opening a large file costs as a user sees it: the seconds from starting the
editor with the file to the moment it rests, and its peak memory, beside vim -es reading the same
file and quitting, in the same run on a private virtual X server; the GUI peers named with --peer
are measured as the editor is. Prints a table of medians.

    bench/open-file-cost.py BUILD_FOLDER FILE [--runs 3] [--peer geany] ...
                            [--baseline OTHER_BUILD_FOLDER]

--baseline measures a second build of the editor (an older commit's) in the same run.

A program rests from the first moment after which a whole second passes with less than 1 % of a
core used, its CPU time sampled every 5 ms from the start; vim -es ends when it is done.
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

SAMPLE_SECONDS = 0.005
QUIET_SECONDS = 1.0
QUIET_SHARE = 0.01


def memory(pid):
    """Peak, anonymous and file-backed resident memory in bytes."""
    figures = {}
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            name, _, value = line.partition(":")
            if name in ("VmHWM", "RssAnon", "RssFile"):
                figures[name] = int(value.split()[0]) * 1024
    return figures.get("VmHWM"), figures.get("RssAnon"), figures.get("RssFile")


def measure_window(command, environment, timeout):
    """(seconds until the program rests, peak, anonymous, file-backed) or None."""
    start = time.monotonic()
    program = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        trace = []
        while time.monotonic() - start < timeout:
            now = time.monotonic() - start
            try:
                trace.append((now, cpu_seconds(program.pid)))
            except (FileNotFoundError, ProcessLookupError):
                return None
            # The earliest sample from which a whole second stayed quiet.
            while len(trace) > 1 and trace[-1][0] - trace[1][0] >= QUIET_SECONDS:
                (t0, c0), (t1, c1) = trace[0], trace[-1]
                if c1 - c0 < QUIET_SHARE * (t1 - t0):
                    return (t0,) + memory(program.pid)
                trace.pop(0)
            time.sleep(SAMPLE_SECONDS)
        return None
    finally:
        program.terminate()
        try:
            program.wait(10)
        except subprocess.TimeoutExpired:
            program.kill()
            program.wait()


def measure_vim(path):
    start = time.monotonic()
    pid = subprocess.Popen(["vim", "-u", "NONE", "-i", "NONE", "-N", "-n", "-es", "-c", "q",
                            path], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).pid
    _, _, usage = os.wait4(pid, 0)
    return (time.monotonic() - start, usage.ru_maxrss * 1024, None, None)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("file")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--peer", action="append", default=[])
    parser.add_argument("--timeout", type=float, default=120)
    parser.add_argument("--baseline")
    options = parser.parse_args()
    path = os.path.abspath(options.file)
    size = os.path.getsize(path)

    server, display = start_display()
    work = tempfile.mkdtemp(prefix="scrivlet-open-")
    try:
        environment = dict(os.environ, DISPLAY=display, APPDATA=work, HOME=work,
                           DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        for variable in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"):
            environment.pop(variable, None)
        programs = {"scrivlet": lambda: measure_window(
            [os.path.join(options.build, "scrivlet"), path], environment, options.timeout)}
        if options.baseline:
            programs["baseline"] = lambda: measure_window(
                [os.path.join(options.baseline, "scrivlet"), path], environment, options.timeout)
        for peer in options.peer:
            command = [peer, path]
            if peer == "geany":
                command = ["geany", "--new-instance", "--no-session", "-c",
                           os.path.join(work, "geany"), path]
            programs[peer] = (lambda command=command: measure_window(
                command, environment, options.timeout))
        if shutil.which("vim"):
            programs["vim -es"] = lambda: measure_vim(path)
        with open(path, "rb") as warm:  # the page cache holds the file for every program
            while warm.read(1 << 24):
                pass
        for run in programs.values():
            run()  # home folders and configuration made, libraries in the cache
        results = {name: [] for name in programs}
        # Interleaved, so that a busy moment of the machine falls on every program alike.
        for number in range(options.runs):
            for name, run in programs.items():
                result = run()
                results[name].append(result)
                shown = "failed" if result is None else (
                    f"rests after {result[0]:.3f} s, peak {result[1] / 1e6:.1f} MB"
                    + ("" if result[2] is None else
                       f" (at rest {result[2] / 1e6:.1f} MB anonymous, "
                       f"{result[3] / 1e6:.1f} MB of mapped files)"))
                print(f"run {number + 1}: {name}: {shown}", flush=True)

        def cell(name, index, form):
            values = [r[index] for r in results[name] if r is not None]
            return form(statistics.median(values)) if values else "failed"

        name = os.path.basename(path)
        print(f"\n{name}, {size / 1e6:.1f} MB; medians of {options.runs}\n")
        print("| work | " + " | ".join(programs) + " |")
        print("|---|" + "---|" * len(programs))
        print(f"| open {name}: until idle | "
              + " | ".join(cell(p, 0, lambda v: f"{v:.3f} s") for p in programs) + " |")
        print(f"| open {name}: peak memory | " + " | ".join(
            cell(p, 1, lambda v: f"{v / 1e6:.0f} MB ({v / size:.2f}x the file)")
            for p in programs) + " |")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
