#pragma once

#include "lib/cached_list.h"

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
};

// Adds the listener unless it is already there. The editor's listeners live for the whole run;
// one that goes earlier takes itself off.
void AddLineListener(LineListener* listener);
void RemoveLineListener(LineListener* listener);

// The listeners, in the order they were added; static, emptied at exit.
extern CachedList<LineListener*> g_lineListeners;
