#pragma once

#include <functional>

class Widget;

// What the status bar shows about the document of the current view.
struct DocumentStatus {
    int m_cursorLine = 0;         // from 0
    int m_cursorColumn = 0;       // screen column from 0, tabs expanded with the document's size
    bool m_hasFileTime = false;   // the document was read from or written to a file
    unsigned m_fileTime = 0;      // seconds since 1970, low 32 bits
    bool m_deletedOnDisk = false;  // another program removed the file since it was read
    int m_sizeBytes = 0;          // what a save would write now
    bool m_overwrite = false;
    bool m_readOnly = false;
    bool m_dosLineEndings = false;
    bool m_windows1252 = false;   // the document is read as Windows-1252, not UTF-8
    int m_numLines = 0;
    bool m_hasSelection = false;
    int m_selectionBytes = 0;
    int m_selectionLines = 0;     // last line - first line + 1
};

// Describes the document shown by a document view; the document views fill it in. While it is
// empty the status bar shows nothing about documents.
extern std::function<DocumentStatus(Widget& docView)> g_describeDocumentStatus;

// The debugger's state text while it is active, otherwise null; the debugger fills it in.
extern std::function<const char*()> g_debuggerStatusText;
