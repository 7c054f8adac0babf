/*
 * Keeps the list of those told about line changes and carries marks across an undone join:
 * ListenersMarking collects the holders before the join, and RestoreMarks hands the marks back
 * later.
 */
#include "document/line_listener.h"

constinit CachedList<LineListener*> g_lineListeners;

void AddLineListener(LineListener* listener)
{
    for (int i = 0; i < g_lineListeners.Size(); ++i) {
        if (g_lineListeners.GetData(i) == listener) {
            return;
        }
    }
    g_lineListeners.PutData(listener);
}

void RemoveLineListener(LineListener* listener)
{
    for (int i = 0; i < g_lineListeners.Size(); ++i) {
        if (g_lineListeners.GetData(i) == listener) {
            g_lineListeners.RemoveData(i);
            return;
        }
    }
}

std::vector<LineListener*> ListenersMarking(const char* path, int y)
{
    std::vector<LineListener*> marking;
    for (int i = 0; i < g_lineListeners.Size(); ++i) {
        LineListener* listener = g_lineListeners.GetData(i);
        if (listener->HasMark(path, y)) {
            marking.push_back(listener);
        }
    }
    return marking;
}

void RestoreMarks(const std::vector<LineListener*>& listeners, const char* path, int y)
{
    // Goes through the current list and only compares the saved pointers, without following them,
    // so a listener that was removed and destroyed since the join does no harm.
    for (int i = 0; i < g_lineListeners.Size(); ++i) {
        LineListener* listener = g_lineListeners.GetData(i);
        for (const LineListener* marking : listeners) {
            if (marking == listener) {
                listener->RestoreMark(path, y);
            }
        }
    }
}
