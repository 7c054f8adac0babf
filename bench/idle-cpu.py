#!/usr/bin/env python3
"""Measures how much CPU an idle editor uses: the process's CPU time and wake-ups (context
switches of all its threads) over a stretch of seconds after start-up, on a private virtual X
server. Other programs named on the command line are measured the same way, for comparison.

    bench/idle-cpu.py BUILD_FOLDER [--seconds 20] [--peer l3afpad] ...
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from virtual_x import start_display

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def wake_ups(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def measure(name, command, environment, settle, seconds):
    program = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        time.sleep(settle)
        if program.poll() is not None:
            print(f"{name}: ended early with {program.returncode}")
            return
        cpu0, wake0, t0 = cpu_seconds(program.pid), wake_ups(program.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, wake1, t1 = cpu_seconds(program.pid), wake_ups(program.pid), time.monotonic()
        elapsed = t1 - t0
        print(f"{name:>10}: {100 * (cpu1 - cpu0) / elapsed:5.2f}% of a core, "
              f"{(wake1 - wake0) / elapsed:6.1f} wake-ups/s over {elapsed:.0f} s")
    finally:
        program.terminate()
        program.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=4)
    parser.add_argument("--peer", action="append", default=[])
    options = parser.parse_args()

    server, display = start_display()
    home = tempfile.mkdtemp()
    try:
        environment = dict(os.environ, DISPLAY=display, APPDATA=home, HOME=home,
                           DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        environment.pop("SDL_VIDEODRIVER", None)
        environment.pop("WAYLAND_DISPLAY", None)
        measure("scrivlet", [os.path.join(options.build, "scrivlet")], environment,
                options.settle, options.seconds)
        for peer in options.peer:
            if shutil.which(peer):
                measure(peer, [peer], environment, options.settle, options.seconds)
            else:
                print(f"{peer}: not installed")
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
