#pragma once

#include "lib/cached_list.h"

#include <vector>

// Told when an edit splits or joins lines, so marks kept by line number (bookmarks,
// breakpoints) can follow the text. `path` is the document's full path.
class LineListener
{
public:
    virtual ~LineListener() = default;

    // Line y + 1 was appended to line y and removed.
    virtual void LinesJoined(const char* path, int y) = 0;
    // Line y was split; a new line now follows it at y + 1.
    virtual void LineInserted(const char* path, int y) = 0;

    // Whether line y holds a mark, asked before an undoable join takes it (LinesJoined).
    virtual bool HasMark(const char* /*path*/, int /*y*/) { return false; }
    // Undo has split line y again after a join that took its mark: the mark comes back.
    virtual void RestoreMark(const char* /*path*/, int /*y*/) {}
};

// Adds the listener unless it is already there. The editor's listeners live for the whole run;
// one that goes earlier takes itself off.
void AddLineListener(LineListener* listener);
void RemoveLineListener(LineListener* listener);

// The listeners holding a mark on line y; marks given back to those of them still listening.
std::vector<LineListener*> ListenersMarking(const char* path, int y);
void RestoreMarks(const std::vector<LineListener*>& listeners, const char* path, int y);

// The listeners, in the order they were added; static, emptied at exit.
extern CachedList<LineListener*> g_lineListeners;
