# The script side of the editor's debugger: the functions the receiver "Debugger" calls through
# "Script". "Run" starts the current document's Python program in a child process under the
# standard library's debugger (debug_child.py beside this file), so the editor never waits
# while the program runs; the two talk over a pair of pipes.
#
# The editor polls "IsRunning" and "GetPc" once a second. They only read what the child has
# already sent and never wait for it; the program's output reaches the Python page at the same
# time.

import editor
import os
import select
import subprocess
import sys
import threading

_CHILD = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'debug_child.py')


class _Session:
    """One debugged program: the child, its pipes and what it last reported."""

    def __init__(self, path):
        commands_read, self.commands = os.pipe()
        self.events, events_write = os.pipe()
        self.path = path
        self.child = subprocess.Popen(
            ['python3', '-u', _CHILD, str(commands_read), str(events_write), path],
            cwd=os.path.dirname(path), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.STDOUT, pass_fds=(commands_read, events_write))
        os.close(commands_read)
        os.close(events_write)
        # The program's output is collected by a thread of its own, so that the child never
        # waits on a full pipe, detached or not; it is printed on the main thread.
        self.output = []
        self.output_lock = threading.Lock()
        self.collector = threading.Thread(target=self.collect_output, daemon=True)
        self.collector.start()
        os.set_blocking(self.events, False)
        self.partial_event = b''
        self.running = True
        self.pc = None

    def send(self, text):
        try:
            os.write(self.commands, (text + '\n').encode('utf-8', 'surrogateescape'))
        except OSError:
            pass

    def collect_output(self):
        output = self.child.stdout.fileno()
        while True:
            chunk = os.read(output, 65536)
            if not chunk:
                return
            with self.output_lock:
                self.output.append(chunk)

    def read_output(self):
        with self.output_lock:
            chunks, self.output = self.output, []
        if chunks:
            sys.stdout.write(b''.join(chunks).decode('utf-8', 'surrogateescape'))

    def read_events(self):
        while True:
            try:
                chunk = os.read(self.events, 65536)
            except BlockingIOError:
                break
            if not chunk:
                break
            self.partial_event += chunk
        *lines, self.partial_event = self.partial_event.split(b'\n')
        for line in lines:
            word, _, rest = line.decode('utf-8', 'surrogateescape').partition(' ')
            if word == 'paused':
                number, _, path = rest.partition(' ')
                self.running = False
                self.pc = '%s@%s' % (path, number)
            elif word == 'running':
                self.running = True

    def wait_for_event(self, seconds):
        select.select([self.events], [], [], seconds)
        self.read_events()

    def update(self):
        """Reads what the child sent; True once the program has ended, which is then reported."""
        self.read_output()
        self.read_events()
        status = self.child.poll()
        if status is None:
            return False
        # The last output may still be on its way through the collecting thread.
        self.collector.join(0.5)
        self.read_output()
        sys.stdout.flush()
        name = os.path.basename(self.path)
        if status < 0:
            ending = 'stopped by signal %d' % -status
        else:
            ending = 'exit status %d' % status
        print('%s ended: %s.' % (name, ending))
        for descriptor in (self.commands, self.events):
            os.close(descriptor)
        editor.send_command('Debugger', 'ProgramEnded', ending)
        return True

    def stop(self):
        self.child.kill()
        self.child.wait()
        self.update()


_session = None
_breakpoints = set()  # (path, line from 0) for the next run


def _live_session():
    """The session whose program still runs, after reading what it sent."""
    global _session
    if _session and _session.update():
        _session = None
    return _session


def _change_breakpoint(where, word):
    """Hands the breakpoint to the running program, or keeps it for the next run."""
    path, _, line = where.rpartition(':')
    session = _live_session()
    if session:
        session.send('%s %s:%d' % (word, path, int(line)))
    elif word == 'break':
        _breakpoints.add((path, int(line)))
    else:
        _breakpoints.discard((path, int(line)))


def SetBreakpoint(where):
    _change_breakpoint(where, 'break')


def ClearBreakpoint(where):
    _change_breakpoint(where, 'clear')


def Run():
    """Saves the current document and runs it as a Python program under the debugger."""
    global _session
    if _live_session():
        print('A program is already running: stop it first.')
        return
    path = editor.send_command('CurrentDoc', 'GetFilename') or ''
    if not os.path.isabs(path):
        print('Save the document as a file before running it.')
        editor.send_command('Debugger', 'ProgramEnded', 'not started')
        return
    editor.send_command('CurrentDoc', 'Save')
    editor.send_command('GuiManager', 'Show', 'PythonOutput')
    print('Running ' + path)
    try:
        _session = _Session(path)
    except OSError as error:
        print('Could not run python3: %s' % error)
        editor.send_command('Debugger', 'ProgramEnded', 'not started')
        return
    for breakpoint_path, line in sorted(_breakpoints):
        _session.send('break %s:%d' % (breakpoint_path, line))
    _breakpoints.clear()
    # The program starts once it has its breakpoints.
    _session.send('start')


def Attach():
    """Attaches to the program started by the last Run, which stops at breakpoints again."""
    session = _live_session()
    if session:
        session.send('attach')


def Detach():
    """Lets the program run to its end without stopping."""
    session = _live_session()
    if session:
        session.send('detach')


def Stop():
    """Ends the program."""
    global _session
    session = _live_session()
    if session:
        session.stop()
        _session = None


def Pause():
    session = _live_session()
    if session and session.running:
        session.send('pause')
        session.wait_for_event(0.5)


def Go():
    session = _live_session()
    if session and not session.running:
        session.send('go')
        session.running = True


def Step():
    """Runs one line, into calls; waits a moment for where that leads."""
    session = _live_session()
    if session and not session.running:
        session.send('step')
        session.running = True
        session.wait_for_event(0.5)


def IsRunning():
    session = _live_session()
    return '1' if session and session.running else '0'


def GetPc():
    session = _live_session()
    return session.pc if session and not session.running else None
