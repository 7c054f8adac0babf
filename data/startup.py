# The functions that key bindings and menu items call through the receiver "Script": a command
# sent to "Script" calls the function of that name defined here, or in user_startup.py in your
# settings folder, with the command's argument as one str, or with none. What a function
# returns answers the command: a str as it is, an int as its digits, anything else nothing.
#
# Each function is small on purpose: copy one into user_startup.py to make your own, and bind
# it in user_keys_config.txt:
#     key=Ctrl+Alt+S  object=Script  command=sort_lines  focus=DocView
#
# Text comes from the editor as str. Bytes that are not UTF-8 (a Windows-1252 document, a
# binary file) arrive as lone surrogates and go back as the same bytes, so a function that
# moves text about never changes the bytes it does not mean to change.
#
# While a function runs the editor waits for it. Hold Esc for a moment to stop one that runs
# for more than a second: it gets a KeyboardInterrupt.

import editor
import os
import sys
import time

# The functions the debugger panel calls (Run, Go, Step, ...), from debugger.py beside this file.
from debugger import (Attach, ClearBreakpoint, Detach, GetPc, Go, IsRunning, Pause, Run,
                      SetBreakpoint, Step, Stop)


def doc(command, argument=None):
    """Sends a command to the document being edited and answers its result, or None."""
    if argument is None:
        return editor.send_command('CurrentDoc', command)
    return editor.send_command('CurrentDoc', command, argument)


def replace_selected_lines(change):
    """Selects the selected lines whole (the cursor's line when nothing is selected) and
    replaces them by change(lines), a list of lines without line breaks, in one undo step."""
    doc('SelectLines')
    text = doc('GetSelectionBlock') or ''
    ends_line = text.endswith('\n')
    lines = (text[:-1] if ends_line else text).split('\n')
    changed = '\n'.join(change(lines)) + ('\n' if ends_line else '')
    if changed != text:
        doc('Replace', changed)


def change_characters(text, change):
    """change() applied to what the text's characters are in the document's encoding. In a
    Windows-1252 document a character whose changed form Windows-1252 cannot hold stays."""
    if doc('GetEncoding') != 'Windows-1252':
        return change(text)
    characters = text.encode('utf-8', 'surrogateescape').decode('cp1252', 'surrogateescape')
    changed = []
    for character in characters:
        new = change(character)
        try:
            new.encode('cp1252')
        except UnicodeEncodeError:
            new = character
        changed.append(new)
    return ''.join(changed).encode('cp1252', 'surrogateescape').decode('utf-8', 'surrogateescape')


def sort_lines():
    """Sorts the selected lines, or does nothing to a single line."""
    replace_selected_lines(sorted)


def join_lines():
    """Joins the selected lines into one, or the cursor's line and the next: each line break
    and the indentation after it become one space."""
    if doc('GetSelectionBlock') is None:
        doc('CursorEnd')
        doc('CursorRight', 'select=true')
        doc('CursorEnd', 'select=true')
        following = doc('GetSelectionBlock')
        if following is not None:
            following = following.strip()
            doc('Replace', ' ' + following if following else '')
        return

    def join(lines):
        parts = [lines[0].rstrip()] + [line.strip() for line in lines[1:]]
        return [' '.join(part for part in parts if part)]
    replace_selected_lines(join)


def insert_date():
    """Puts today's date (2024-05-31) in place of the selection, or at the cursor."""
    doc('Replace', time.strftime('%Y-%m-%d'))


def duplicate_line():
    """Puts a copy of the cursor's line below it."""
    line = doc('GetLine') or ''
    doc('CursorEnd')
    doc('Replace', '\n' + line)


def upper_case():
    """Puts the selected text in capitals."""
    text = doc('GetSelectionBlock')
    if text:
        doc('Replace', change_characters(text, str.upper))


def lower_case():
    """Puts the selected text in small letters."""
    text = doc('GetSelectionBlock')
    if text:
        doc('Replace', change_characters(text, str.lower))


def run_python_file():
    """Saves the document and runs it with python3 in its folder; what it prints, and its
    traceback, go to the Python page. The editor waits for it: hold Esc to stop it."""
    import select
    import subprocess
    path = doc('GetFilename') or ''
    if not os.path.isabs(path):
        print('Save the document as a file before running it.')
        return
    doc('Save')
    editor.send_command('GuiManager', 'Show', 'PythonOutput')
    print('Running ' + path)
    try:
        program = subprocess.Popen(['python3', '-u', path], cwd=os.path.dirname(path),
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT)
    except OSError as error:
        print('Could not run python3: %s' % error)
        return
    output = program.stdout.fileno()
    try:
        # Short waits, so that a held Esc is seen while the program prints nothing.
        while True:
            ready, _, _ = select.select([output], [], [], 0.1)
            if ready:
                chunk = os.read(output, 65536)
                if not chunk:
                    break
                print(chunk.decode('utf-8', 'surrogateescape'), end='')
    except KeyboardInterrupt:
        program.kill()
    status = program.wait()
    program.stdout.close()
    # A last line without its line break is shown before the exit status.
    sys.stdout.flush()
    print('%s ended with exit status %d.' % (os.path.basename(path), status))


def open_file_under_cursor():
    """Opens the file whose name is under the cursor, found from the document's folder; a name
    followed by :N (file.c:12) opens it at line N."""
    import re
    line = doc('GetLine') or ''
    cursor = int(doc('GetCursorX') or 0)
    # The cursor counts bytes; the line is characters.
    cursor = len(line.encode('utf-8', 'surrogateescape')[:cursor].decode('utf-8', 'surrogateescape'))
    for match in re.finditer(r'[^\s"\'<>()\[\]{},;`|]+', line):
        if match.start() <= cursor <= match.end():
            break
    else:
        print('No file name under the cursor.')
        return
    name, number = re.match(r'(.*?)(?::(\d+))?(?::\d+)?:?$', match.group()).groups()
    folder = os.path.dirname(doc('GetFilename') or '') or os.getcwd()
    path = os.path.join(folder, os.path.expanduser(name))
    if not os.path.isfile(path):
        print('No file %s' % path)
        return
    editor.send_command('DocViewManager', 'Open', path)
    if number:
        doc('GotoLine', number)
