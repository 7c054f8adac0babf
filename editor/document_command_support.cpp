#include "editor/document_command_support.h"

#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "gui/status_bar.h"

#include <cstdarg>
#include <cstdio>

int GetTabSize(const Document& doc)
{
    return g_prefsManager->GetInt("TabSize", doc.m_language);
}

bool GetTabsAsSpaces(const Document& doc)
{
    return g_prefsManager->GetInt("TabsAsSpaces", doc.m_language) != 0;
}

void MoveCursorTo(Document& doc, int x, int y, bool extend)
{
    doc.m_preferredColumn = -1;
    doc.SetCursor(x, y, extend);
}

void SetViewCursorMargin(Document& doc, float fraction)
{
    if (doc.m_view) {
        doc.m_view->SetCursorMargin(fraction);
    }
}

void ShowStatusMessage(const char* format, ...)
{
    if (!g_statusBar) {
        return;
    }
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    g_statusBar->ShowMessage("%s", text);
}

void ShowStatusError(const char* format, ...)
{
    if (!g_statusBar) {
        return;
    }
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    g_statusBar->ShowError("%s", text);
}

UndoGroup::UndoGroup(Document& doc)
    : m_doc(doc)
{
    m_doc.StartUndoGroup();
}

UndoGroup::~UndoGroup()
{
    m_doc.EndUndoGroup();
}

JoiningUndoGroup::JoiningUndoGroup(Document& doc)
    : m_doc(doc), m_opened(!doc.m_inUndoGroup)
{
    if (m_opened) {
        m_doc.StartUndoGroup();
    }
}

JoiningUndoGroup::~JoiningUndoGroup()
{
    if (m_opened) {
        m_doc.EndUndoGroup();
    }
}
