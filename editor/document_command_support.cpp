#include "editor/document_command_support.h"

#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/highlighter_language.h"
#include "gui/status_bar.h"
#include "lib/utf8_cut.h"
#include "platform/windows_1252.h"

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

namespace {

SCRIVLET_PRINTF_FORMAT(2, 0)
void ShowStatus(bool error, const char* format, va_list arguments)
{
    if (!g_statusBar) {
        return;
    }
    char text[256];
    FormatUtf8Cut(text, sizeof text, format, arguments);
    if (error) {
        // The text is already formatted, so it goes through "%s": a percent sign in it must not be
        // read as another conversion.
        g_statusBar->ShowError("%s", text);
    } else {
        g_statusBar->ShowMessage("%s", text);
    }
}

}  // namespace

void ShowStatusMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ShowStatus(false, format, arguments);
    va_end(arguments);
}

void ShowStatusError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    ShowStatus(true, format, arguments);
    va_end(arguments);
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
    // Remembered for the destructor, which could not ask the document: by then a group is open in
    // either case.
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

bool ToDocumentEncoding(const Document& doc, std::string_view utf8, std::string* bytes)
{
    if (doc.m_encoding != Document::Encoding::Windows1252) {
        bytes->assign(utf8);
        return true;
    }
    std::string unwritable;
    if (!Utf8ToWindows1252(utf8, bytes, &unwritable)) {
        ShowStatusError("\"%s\" cannot be written in Windows-1252", unwritable.c_str());
        return false;
    }
    return true;
}

void InsertAt(Document& doc, int x, int y, std::string_view text)
{
    // Each byte advances x by one. "ab\nc" inserted at (5, 2) puts a at (5, 2), b at (6, 2), the
    // break at (7, 2) and c at (0, 3).
    for (const char c : text) {
        doc.Insert(x, y, c);
        if (c == '\n') {
            x = 0;
            ++y;
        } else {
            ++x;
        }
    }
}
