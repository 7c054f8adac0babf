"""A private virtual X server for the benchmarks that time the real editor."""

import os
import subprocess


def start_display(size="1280x1024x24"):
    """Starts Xvfb on a free display and returns the server process and its name (":N") once
    it takes connections."""
    read_end, write_end = os.pipe()
    # Without -noreset the server starts over whenever its last client leaves, turning away a
    # client that connects meanwhile.
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp",
         "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    name = ":" + number.decode().strip()
    subprocess.run(["xwininfo", "-root"], env=dict(os.environ, DISPLAY=name),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return server, name
