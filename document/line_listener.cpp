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
