#pragma once

class Document;

// Without arguments (null or empty) asks for a line number on the command line, whose answer
// comes back as this command. With a 1-based line number the cursor goes to that line's start;
// anything else is reported on the status bar. Either way the focus then goes to the current
// document view.
void GotoLine(Document& doc, const char* arguments);

// To the next bookmarked line of this file after the cursor's, wrapping round to the first.
void GotoBookmark(Document& doc);
// Marks or unmarks the cursor's line.
void ToggleBookmark(Document& doc);
