#pragma once

#include "document/document.h"
#include "gui/status_bar.h"
#include "support/document_fixture.h"
#include "support/gui_fixture.h"

#include <memory>
#include <string>
#include <utility>

// A document driven through its command handler, with the settings, window (for the
// clipboard), GuiManager and status bar the commands reach. Texts mark the cursor with "|" and,
// for a selection, its anchor with "^".
class DocumentCommandsFixture : public GuiFixture, protected DocumentFixture
{
protected:
    DocumentCommandsFixture();

    // A new document holding the marked text (lines broken by "\n") with its cursor and anchor
    // placed.
    void Open(const std::string& marked);
    // The text with the cursor and anchor marked as Open takes them.
    std::string Show();
    std::string Text() { return AllText(*m_doc); }
    std::pair<int, int> Cursor() const { return {m_doc->m_cursorX, m_doc->m_cursorY}; }
    std::pair<int, int> Anchor() const
    {
        return {m_doc->m_selectionStartX, m_doc->m_selectionStartY};
    }

    // The command's result as text: "(null)" for no result, "nothing" for the plain answer.
    std::string Send(const char* command, const char* arguments = nullptr);
    // Each character as the view hands typed characters on.
    void Type(const std::string& text);
    void SetSetting(const char* name, int value) { m_prefs->SetInt(name, value); }

    // The status bar's text, with "error: " in front of an error.
    std::string Status() const;

    StatusBar m_status{nullptr};
    std::unique_ptr<Document> m_doc = std::make_unique<Document>();
};
