#!/usr/bin/env python3
"""Measures start-up time as a user sees it: from starting the process to its window showing a
drawn frame (a window whose pixels are not all one colour), on a private virtual X server.
Scenarios: the editor opening one small file, the editor restoring 20 files of the previous
run, and each peer program opening the small file.

    bench/startup-time.py BUILD_FOLDER [--runs 7] [--peer geany] [--peer l3afpad] ...

Each editor run uses the same home folder, made once by a first (unmeasured) start, so the
figures are for a returning user; the list of open files is written afresh before each run.
Each peer is started once unmeasured too; geany gets a configuration folder of its own and no
socket shared with another geany. The figures end with a table of medians, one column a program.
"""

import argparse
import ctypes
import ctypes.util
import glob
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from virtual_x import start_display

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "tools"))
from screenshot import XImage, XWindowAttributes  # noqa: E402  (the X structures)


class Screen:
    """Looks at the virtual server's top-level windows through Xlib."""

    def __init__(self, name):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(ctypes.c_char_p)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                             ctypes.POINTER(XWindowAttributes)]
        x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                              ctypes.c_int, ctypes.c_int,
                                              ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_ulong)]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        # A window may vanish between two calls; its errors are not fatal here.
        self._handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(
            lambda display, event: 0)
        x11.XSetErrorHandler(self._handler)
        self.x11 = x11
        self.display = x11.XOpenDisplay(name.encode())
        if not self.display:
            sys.exit("cannot open the display " + name)
        self.root = x11.XDefaultRootWindow(self.display)

    def windows(self, window=None):
        window = self.root if window is None else window
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children = ctypes.POINTER(ctypes.c_ulong)()
        count = ctypes.c_uint()
        if not self.x11.XQueryTree(self.display, window, ctypes.byref(root), ctypes.byref(parent),
                                   ctypes.byref(children), ctypes.byref(count)):
            return []
        found = [children[i] for i in range(count.value)]
        if children:
            self.x11.XFree(children)
        for child in list(found):
            found += self.windows(child)
        return found

    def title(self, window):
        name = ctypes.c_char_p()
        if self.x11.XFetchName(self.display, window, ctypes.byref(name)) and name.value:
            return name.value.decode("utf-8", "replace")
        return ""

    def is_drawn(self, window):
        """The window is mapped and shows more than one colour (read from the root window,
        clipped to the screen)."""
        attributes = XWindowAttributes()
        if not self.x11.XGetWindowAttributes(self.display, window, ctypes.byref(attributes)):
            return False
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(x),
                                       ctypes.byref(y), ctypes.byref(child))
        left, top = max(x.value, 0), max(y.value, 0)
        width = min(attributes.width - (left - x.value), 1024 - left)
        height = min(attributes.height - (top - y.value), 768 - top)
        if width <= 0 or height <= 0:
            return False
        image_pointer = self.x11.XGetImage(self.display, self.root, left, top, width, height,
                                           0xFFFFFFFF, 2)
        if not image_pointer:
            return False
        image = image_pointer.contents
        raw = ctypes.string_at(image.data, image.bytes_per_line * image.height)
        first = raw[0:3]
        # Every 7th pixel of every 5th row is enough to tell a drawn frame from a blank one.
        drawn = any(raw[row * image.bytes_per_line + 4 * col:
                        row * image.bytes_per_line + 4 * col + 3] != first
                    for row in range(0, image.height, 5) for col in range(0, image.width, 7))
        self.x11.XFree(image.data)
        return drawn


def time_to_drawn_window(screen, command, environment, title_part, timeout=20.0):
    """Seconds from starting the command to a window titled with `title_part` showing a drawn
    frame, and to that window existing; None when it never does."""
    before = set(screen.windows())
    start = time.monotonic()
    process = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    mapped = drawn = None
    try:
        while time.monotonic() - start < timeout and drawn is None:
            for window in screen.windows():
                if window in before or title_part not in screen.title(window):
                    continue
                mapped = mapped or time.monotonic() - start
                if screen.is_drawn(window):
                    drawn = time.monotonic() - start
                    break
            time.sleep(0.002)
    finally:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
    return mapped, drawn


def peer_command(peer, path, work):
    if peer == "geany":
        return ["geany", "--new-instance", "--no-session", "-c", os.path.join(work, "geany"),
                path]
    return [peer, path]


def median_cell(samples, index):
    values = [sample[index] for sample in samples if sample[index] is not None]
    return f"{statistics.median(values):.3f} s" if values else "never"


def report(name, samples):
    drawn = [d for _, d in samples if d is not None]
    mapped = [m for m, _ in samples if m is not None]
    if not drawn:
        print(f"{name:36} no drawn window")
        return
    print(f"{name:36} first drawn frame: median {statistics.median(drawn):.3f} s "
          f"(min {min(drawn):.3f}, max {max(drawn):.3f}); window titled: median "
          f"{statistics.median(mapped):.3f} s  [{len(drawn)} runs]")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--peer", action="append", default=[])
    arguments = parser.parse_args()
    binary = os.path.abspath(os.path.join(arguments.build, "scrivlet"))
    source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

    server, name = start_display("1024x768x24")
    work = tempfile.mkdtemp(prefix="scrivlet-startup-")
    try:
        screen = Screen(name)
        small = os.path.join(work, "small.txt")
        with open(small, "w") as out:
            out.write("int main()\n{\n    return 0;\n}\n")
        # Twenty source files of a few kilobytes each.
        files = []
        for path in sorted(glob.glob(os.path.join(source, "editor", "*.cpp")))[:20]:
            copy = os.path.join(work, "files", os.path.basename(path))
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copy(path, copy)
            files.append(copy)
        environment = dict(os.environ, DISPLAY=name, APPDATA=work, HOME=work,
                           DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        for variable in ("SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"):
            environment.pop(variable, None)
        opened = os.path.join(work, "Scrivlet", "opened_files.prj")

        def editor(restore):
            def run():
                os.makedirs(os.path.dirname(opened), exist_ok=True)
                with open(opened, "w") as out:
                    out.writelines(f"{path}, 0\n" for path in (files if restore else []))
                command = [binary] + ([] if restore else [small])
                return time_to_drawn_window(screen, command, environment, "Scrivlet")
            return run

        editor(False)()  # makes the home folder and its files
        scenarios = [("scrivlet, one small file", editor(False)),
                     (f"scrivlet, {len(files)} files restored", editor(True))]
        peers = []
        for peer in arguments.peer:
            if not shutil.which(peer):
                print(f"{peer}: not installed")
                continue
            peers.append(peer)
            run = (lambda peer=peer: time_to_drawn_window(
                screen, peer_command(peer, small, work), environment, "small.txt"))
            run()  # its configuration, as the editor's home folder above
            scenarios.append((f"{peer}, one small file", run))
        samples = {label: [] for label, _ in scenarios}
        # Interleaved, so that a busy moment of the machine falls on every program alike.
        for _ in range(arguments.runs):
            for label, run in scenarios:
                samples[label].append(run())
        for label, _ in scenarios:
            report(label, samples[label])

        small_runs = [samples["scrivlet, one small file"]] + [
            samples[f"{peer}, one small file"] for peer in peers]
        print(f"\nstart-up, medians of {arguments.runs}\n")
        print("| work | scrivlet | " + " | ".join(peers) + " |")
        print("|---|---|" + "---|" * len(peers))
        for label, index in (("start with a small file: first drawn frame", 1),
                             ("start with a small file: window titled", 0)):
            print(f"| {label} | " + " | ".join(median_cell(s, index) for s in small_runs) + " |")
        restored = samples[f"scrivlet, {len(files)} files restored"]
        print(f"| start restoring {len(files)} files: first drawn frame | "
              + median_cell(restored, 1) + " |" + " |" * len(peers))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
