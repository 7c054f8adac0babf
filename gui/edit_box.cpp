/*
 * Edits a short UTF-8 text and remembers earlier texts across runs. HandleCommand turns command
 * words into cursor moves, edits, clipboard transfers and steps through the history. m_cursor and
 * m_anchor are byte offsets, and the selection is the span between them, whichever comes first.
 * Edits set m_modified; AddToHistory acts only when it is set and clears it, which is why it can
 * be called freely before the text is read or replaced.
 */
#include "gui/edit_box.h"

#include "command/command_arguments.h"
#include "command/command_result.h"
#include "command/command_sender.h"
#include "config/widget_history.h"
#include "gui/gui_manager.h"
#include "gui/status_bar.h"
#include "lib/string_utils.h"
#include "lib/utf8.h"
#include "platform/clipboard.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr char kBackspace = 8;
constexpr char kTab = 9;
constexpr char kReturn = 13;
constexpr char kDeleteCharacter = 127;

void ReportTruncation()
{
    if (g_statusBar) {
        g_statusBar->ShowError("Edit box truncated (Max 4096 chars");
    }
}

}  // namespace

// The history key joins both names: owner "CommandLine" and box "EditBox" give
// "CommandLineEditBox0" for the oldest line, then 1 and so on.
EditBox::EditBox(const char* name, Widget* owner)
    : Widget(name, owner, 20, 20), m_historyKey(std::string(owner ? owner->GetName() : "") + name)
{
    if (g_widgetHistory) {
        for (int i = 0; i < kHistoryLength; ++i) {
            const std::string key = m_historyKey + std::to_string(i);
            const char* entry = g_widgetHistory->GetString(key.c_str(), nullptr);
            // Absent and empty entries are skipped, so the loaded list has no gaps.
            if (entry && entry[0] != '\0') {
                m_history.emplace_back(entry);
            }
        }
    }
    m_historyIndex = static_cast<int>(m_history.size()) - 1;
    if (!m_history.empty()) {
        m_text = m_history.back();
    }
    m_cursor = Length();
    m_anchor = m_cursor;
}

bool EditBox::IsFocused() const
{
    if (!g_guiManager || !g_guiManager->m_focus || !m_parent) {
        return false;
    }
    // The focus is given to the owner, so the box counts as focused when the widget found under
    // its owner's name has it.
    return g_guiManager->GetWidgetByName(m_parent->GetName()) == g_guiManager->m_focus;
}

const std::string& EditBox::GetText()
{
    // Reading the text also enters it in the history if it was edited. The reference returned
    // follows later edits, so callers that need the old text must copy it.
    AddToHistory();
    return m_text;
}

void EditBox::SetText(const char* text)
{
    // Saves what the user had typed before it is overwritten; the second call below stores the new
    // text as an entry of its own.
    AddToHistory();
    m_modified = true;
    m_text = text ? text : "";
    m_anchor = 0;
    m_cursor = Length();
    AddToHistory();
}

void EditBox::SelectAll()
{
    m_anchor = 0;
    m_cursor = Length();
}

void EditBox::RestartBlink()
{
    m_cursorVisible = false;
    m_blinkTime = 0.0;
}

void EditBox::MoveCursor(int position, bool select)
{
    m_cursor = std::clamp(position, 0, Length());
    // When selecting, the anchor stays behind and the selection grows or shrinks with the cursor.
    if (!select) {
        m_anchor = m_cursor;
    }
    RestartBlink();
}

bool EditBox::MoveCursorBy(const char* move, bool select)
{
    if (StringEqualsNoCase(move, "left")) {
        MoveCursor(PrevCharIndex(m_text, m_cursor), select);
    } else if (StringEqualsNoCase(move, "right")) {
        MoveCursor(NextCharIndex(m_text, m_cursor), select);
    } else if (StringEqualsNoCase(move, "wordleft")) {
        MoveCursor(WordLeft(), select);
    } else if (StringEqualsNoCase(move, "wordright")) {
        MoveCursor(WordRight(), select);
    } else if (StringEqualsNoCase(move, "home")) {
        MoveCursor(0, select);
    } else if (StringEqualsNoCase(move, "end")) {
        MoveCursor(Length(), select);
    } else {
        return false;
    }
    return true;
}

void EditBox::DeleteSelection()
{
    // The cursor may lie on either side of the anchor: cursor 2 and anchor 5 erase three bytes
    // from 2 and leave both at 2. Setting m_modified is left to the callers.
    const int start = std::min(m_cursor, m_anchor);
    const int end = std::max(m_cursor, m_anchor);
    m_text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
    m_cursor = start;
    m_anchor = start;
}

void EditBox::DeleteForward()
{
    if (HasSelection()) {
        DeleteSelection();
    } else if (m_cursor < Length()) {
        // Erases a whole character, which may be several bytes: two for "é".
        m_text.erase(static_cast<size_t>(m_cursor),
                     static_cast<size_t>(NextCharIndex(m_text, m_cursor) - m_cursor));
    }
    m_modified = true;
}

void EditBox::TypeChar(char character)
{
    switch (character) {
    case kBackspace:
        m_modified = true;
        if (HasSelection()) {
            DeleteSelection();
        } else if (m_cursor > 0) {
            const int end = m_cursor;
            m_cursor = PrevCharIndex(m_text, m_cursor);
            m_text.erase(static_cast<size_t>(m_cursor), static_cast<size_t>(end - m_cursor));
        }
        m_anchor = m_cursor;
        break;
    case kTab:
    case kDeleteCharacter:
        break;
    case kReturn:
        // Set even if nothing was typed, so that a line recalled from the history and sent again
        // becomes the newest entry, unless it already is.
        m_modified = true;
        AddToHistory();
        SendCommandAndDiscard("EditBox", m_parent ? m_parent->GetName() : "", "EditBoxReturn",
                              nullptr);
        break;
    default: {
        m_modified = true;
        if (HasSelection()) {
            DeleteSelection();
        }
        const char text[2] = {character, '\0'};
        InsertText(text);
        break;
    }
    }
}

// Inserts at the cursor and then drops the selection without erasing it, so callers delete
// selected text first. The limit counts bytes, not characters.
void EditBox::InsertText(const char* text)
{
    // Whole characters only: one that does not fit is left out with all that follows it.
    const std::string_view insert(text);
    size_t fits = 0;
    // With three bytes of room, "aéé" is measured as 1, 3 and 5 bytes; the last is too long, so
    // "aé" goes in.
    while (fits < insert.size()) {
        const size_t next = static_cast<size_t>(NextCharIndex(insert, static_cast<int>(fits)));
        if (static_cast<size_t>(Length()) + next > static_cast<size_t>(kMaxLength)) {
            break;
        }
        fits = next;
    }
    if (fits > 0) {
        m_text.insert(static_cast<size_t>(m_cursor), insert.substr(0, fits));
        m_cursor += static_cast<int>(fits);
        m_modified = true;
    }
    if (fits < insert.size() || Length() >= kMaxLength) {
        ReportTruncation();
    }
    m_anchor = m_cursor;
    RestartBlink();
}

void EditBox::Copy()
{
    if (!HasSelection()) {
        return;
    }
    const int start = std::min(m_cursor, m_anchor);
    const std::string selected = m_text.substr(static_cast<size_t>(start),
                                               static_cast<size_t>(std::abs(m_cursor - m_anchor)));
    // The length includes the terminating zero, so three selected bytes are passed as 4.
    g_clipboard.SetText(selected.c_str(), static_cast<int>(selected.size()) + 1);
}

void EditBox::Paste()
{
    if (HasSelection()) {
        DeleteSelection();
    }
    if (const char* text = g_clipboard.GetText()) {
        InsertText(text);
    }
}

void EditBox::AddToHistory()
{
    if (!m_modified) {
        return;
    }
    m_modified = false;
    // Only a repeat of the newest entry is dropped; an older equal line stays and the text is
    // added again.
    if (!m_history.empty() && m_history.back() == m_text) {
        return;
    }
    m_history.push_back(m_text);
    if (static_cast<int>(m_history.size()) > kHistoryLength) {
        m_history.erase(m_history.begin());
    }
    m_historyIndex = static_cast<int>(m_history.size()) - 1;
    if (g_widgetHistory) {
        // Dropping the oldest entry shifts all the others down by one, so every key is written
        // anew.
        for (size_t i = 0; i < m_history.size(); ++i) {
            const std::string key = m_historyKey + std::to_string(i);
            g_widgetHistory->SetString(key.c_str(), m_history[i].c_str());
        }
    }
}

// The index must be valid, which the callers check. m_modified is not set, so stepping through the
// history adds nothing to it.
void EditBox::Recall(int index)
{
    m_historyIndex = index;
    m_text = m_history[static_cast<size_t>(index)];
    m_cursor = Length();
    m_anchor = m_cursor;
}

// The words HandleCommand acts on; it answers "nothing" to most others as well.
bool EditBox::HandlesCommand(const char* command)
{
    if (StringStartsWithNoCase(command, "cursor")) {
        // sizeof counts the terminating zero, hence the - 1: "cursorwordleft" leaves "wordleft".
        return IsAmong(command + sizeof "cursor" - 1,
                       {"left", "right", "wordleft", "wordright", "home", "end"});
    }
    return IsAmong(command, {"cut", "copy", "insert_text", "paste", "delete", "selectAll",
                             "HistoryPrev", "HistoryNext"});
}

char* EditBox::HandleCommand(const char*, const char* command, const char* arguments)
{
    static constexpr char kCursorPrefix[] = "cursor";
    if (StringStartsWithNoCase(command, kCursorPrefix)) {
        const bool select = GetBoolArg(arguments, "select", false);
        if (!MoveCursorBy(command + sizeof kCursorPrefix - 1, select)) {
            return nullptr;
        }
    } else if (StringEqualsNoCase(command, "cut")) {
        Copy();
        DeleteForward();
    } else if (StringEqualsNoCase(command, "copy")) {
        Copy();
    } else if (StringEqualsNoCase(command, "insert_text")) {
        // The key bindings send one character, a UTF-8 one as its bytes; an empty argument
        // has none to type.
        const size_t length = arguments ? strlen(arguments) : 0;
        const int characterLength = length > 0 ? DecodeUtf8(arguments, length).length : 0;
        // TypeChar takes a single byte, so longer characters go straight to InsertText. Single
        // bytes pass through TypeChar because it also acts on Backspace and Return.
        if (characterLength > 1) {
            if (HasSelection()) {
                DeleteSelection();
            }
            InsertText(std::string(arguments, static_cast<size_t>(characterLength)).c_str());
        } else if (characterLength == 1) {
            TypeChar(arguments[0]);
        }
    } else if (StringEqualsNoCase(command, "paste")) {
        Paste();
    } else if (StringEqualsNoCase(command, "delete")) {
        DeleteForward();
    } else if (StringEqualsNoCase(command, "selectAll")) {
        SelectAll();
    } else if (StringEqualsNoCase(command, "HistoryPrev")) {
        // Unsaved typing becomes the newest entry first, so stepping back does not lose it. With
        // three entries and room for more, the typed line becomes index 3, and index 2 is
        // recalled.
        AddToHistory();
        if (m_historyIndex > 0) {
            Recall(m_historyIndex - 1);
        }
    } else if (StringEqualsNoCase(command, "HistoryNext")) {
        // An edited line stored here becomes the newest entry, which leaves nothing to step
        // forward to.
        AddToHistory();
        if (m_historyIndex < static_cast<int>(m_history.size()) - 1) {
            Recall(m_historyIndex + 1);
        }
    }
    return g_nothing;
}
