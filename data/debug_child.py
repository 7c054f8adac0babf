# Runs a Python program under the standard library's debugger machinery (bdb) for the
# editor's debugger (debugger.py). It is started as
#     python3 debug_child.py COMMANDS_FD EVENTS_FD PROGRAM [ARGUMENTS...]
# and reads one command a line from COMMANDS_FD:
#     break PATH:LINE, clear PATH:LINE    (LINE from 0, as the editor counts)
#     start (once the breakpoints are set), go, step, pause, detach, attach
# and writes one event a line to EVENTS_FD:
#     paused LINE PATH                    (LINE from 0)
#     running
# The program's own output goes to this process's standard output and error. When the editor
# goes away (its end of the command pipe closes) the program ends with it.

import bdb
import os
import queue
import signal
import sys
import threading
import traceback


class ProgramDebugger(bdb.Bdb):
    def __init__(self, events):
        super().__init__()
        self.events = events
        self.commands = queue.Queue()
        self.detached = False
        self.started = False
        self.may_start = threading.Event()

    def send(self, text):
        os.write(self.events, (text + '\n').encode('utf-8', 'surrogateescape'))

    # Tracing is never switched off, so that a breakpoint set while the program runs, or a
    # pause, still stops it.
    def set_continue(self):
        self._set_stopinfo(self.botframe, None, -1)

    def stop_here(self, frame):
        return not self.detached and super().stop_here(frame)

    def break_here(self, frame):
        return not self.detached and super().break_here(frame)

    def user_line(self, frame):
        path = self.canonic(frame.f_code.co_filename)
        if path.startswith('<') or path == self.canonic(__file__):
            self.set_step()
            return
        # A run stops first at a breakpoint, not at the program's first line.
        if not self.started:
            self.started = True
            if not self.get_break(path, frame.f_lineno):
                self.set_continue()
                return
        self.send('paused %d %s' % (frame.f_lineno - 1, path))
        command = self.commands.get()
        if command == 'step':
            self.set_step()
        else:
            if command == 'detach':
                self.detached = True
            self.set_continue()
        self.send('running')

    def user_call(self, frame, argument):
        pass

    def user_return(self, frame, value):
        pass

    def user_exception(self, frame, info):
        pass

    def pause(self, signal_number, frame):
        if not self.detached:
            self.set_trace(frame)

    def read_commands(self, source):
        with os.fdopen(source, 'rb') as commands:
            for line in commands:
                word, _, argument = line.decode('utf-8', 'surrogateescape').strip().partition(' ')
                if word in ('break', 'clear'):
                    path, _, number = argument.rpartition(':')
                    if word == 'break':
                        self.set_break(self.canonic(path), int(number) + 1)
                    else:
                        self.clear_break(self.canonic(path), int(number) + 1)
                elif word == 'pause':
                    os.kill(os.getpid(), signal.SIGUSR1)
                elif word == 'start':
                    self.may_start.set()
                elif word == 'attach':
                    self.detached = False
                else:
                    self.commands.put(word)
        # The editor is gone.
        os._exit(1)


def main():
    commands, events = int(sys.argv[1]), int(sys.argv[2])
    program = os.path.abspath(sys.argv[3])
    sys.argv = sys.argv[3:]
    sys.path[0] = os.path.dirname(program)
    debugger = ProgramDebugger(events)
    signal.signal(signal.SIGUSR1, debugger.pause)
    reader = threading.Thread(target=debugger.read_commands, args=(commands,), daemon=True)
    reader.start()
    with open(program, 'rb') as source:
        code = compile(source.read(), program, 'exec')
    debugger.may_start.wait()
    names = {'__name__': '__main__', '__file__': program, '__builtins__': __builtins__}
    try:
        debugger.run(code, names)
    except SystemExit:
        raise
    except BaseException as error:
        # The traceback starts at the program: the debugger's own frames are left out.
        trace = error.__traceback__
        while trace and trace.tb_frame.f_code.co_filename != program:
            trace = trace.tb_next
        traceback.print_exception(type(error), error, trace)
        sys.exit(1)


if __name__ == '__main__':
    main()
