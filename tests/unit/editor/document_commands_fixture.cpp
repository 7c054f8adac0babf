/*
 * Converts between a string with "|" and "^" marks and a live document with its cursor and
 * selection, so a test can state both sides of a command as text. Open builds the document, Send
 * and Type act on it, and Show writes the result in the notation Open reads.
 */
#include "unit/editor/document_commands_fixture.h"

#include "command/command_result.h"
#include "editor/document_commands.h"

DocumentCommandsFixture::DocumentCommandsFixture()
{
    // Lets Status return an empty string until a command reports something.
    m_status.m_message[0] = '\0';
}

void DocumentCommandsFixture::Open(const std::string& marked)
{
    std::string text;
    // Marks are left out of the text and do not advance x or y: "a^b|c" loads "abc" with anchor 1
    // and cursor 2. An anchorX of -1 means no selection.
    int cursorX = 0, cursorY = 0, anchorX = -1, anchorY = -1;
    int x = 0, y = 0;
    for (const char c : marked) {
        if (c == '|') {
            cursorX = x;
            cursorY = y;
        } else if (c == '^') {
            anchorX = x;
            anchorY = y;
        } else {
            text += c;
            x = c == '\n' ? 0 : x + 1;
            y += c == '\n' ? 1 : 0;
        }
    }
    m_doc = std::make_unique<Document>();
    ASSERT_TRUE(LoadText(*m_doc, text));
    if (anchorX >= 0) {
        m_doc->SetCursor(anchorX, anchorY, false);
        m_doc->SetCursor(cursorX, cursorY, true);
    } else {
        m_doc->SetCursor(cursorX, cursorY, false);
    }
}

std::string DocumentCommandsFixture::Show()
{
    std::string shown;
    for (int y = 0; y < m_doc->GetNumLines(); ++y) {
        const std::string line(m_doc->GetLine(y));
        // Runs one past the last character so that marks at a line's end are shown too.
        for (int x = 0; x <= static_cast<int>(line.size()); ++x) {
            if (m_doc->m_selecting && Anchor() == std::make_pair(x, y)) {
                shown += '^';
            }
            if (Cursor() == std::make_pair(x, y)) {
                shown += '|';
            }
            if (x < static_cast<int>(line.size())) {
                shown += line[static_cast<size_t>(x)];
            }
        }
        if (y + 1 < m_doc->GetNumLines()) {
            shown += '\n';
        }
    }
    return shown;
}

std::string DocumentCommandsFixture::Send(const char* command, const char* arguments)
{
    const OwnedCommandResult result(HandleDocumentCommand(*m_doc, "test", command, arguments));
    return result ? std::string(result.get()) : "(null)";
}

void DocumentCommandsFixture::Type(const std::string& text)
{
    for (const char c : text) {
        InsertChar(*m_doc, c);
    }
}

std::string DocumentCommandsFixture::Status() const
{
    return (m_status.m_isError ? "error: " : "") + std::string(m_status.m_message);
}
