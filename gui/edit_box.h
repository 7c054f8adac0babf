#pragma once

#include "gui/widget.h"

#include <string>
#include <vector>

// A single line of editable text with a selection and a history of the last ten entries, kept
// in the widget history under the owner's name followed by the box's name. It belongs to a
// panel (the command line, the find bar, ...) that places it, calls Update from its Advance
// and Draw from its Render, and passes on the commands it does not handle itself.
class EditBox : public Widget
{
public:
    static constexpr int kMaxLength = 4096;
    static constexpr int kHistoryLength = 10;

    // Loads the history and shows its newest entry, with the cursor at its end.
    EditBox(const char* name, Widget* owner);

    // Cursor blink, saving the text being typed, and selecting with the mouse.
    void Update();
    // Selection, text and cursor, scrolling so that the cursor stays in sight.
    void Draw(bool showFocus);

    // The text, after putting it into the history if it changed.
    const std::string& GetText();
    // Replaces the text and selects all of it; the new text goes into the history.
    void SetText(const char* text);
    void SelectAll();

    // A typed character: backspace (8), return (13: "EditBoxReturn" to the owner) or a
    // character to insert over the selection. Tab and 127 are ignored.
    void TypeChar(char character);
    // Inserts at the cursor up to kMaxLength characters in all; reaching the limit reports the
    // truncation in the status bar.
    void InsertText(const char* text);

    // The start and end of the word at the cursor, as a double click selects it.
    int WordStart() const;
    int WordEnd() const;

    // Whether the GuiManager's focus is on the owner.
    bool IsFocused() const;

    // "cursor..." moves (with select=true extending the selection), "cut", "copy", "paste",
    // "delete", "insert_text", "selectAll", "HistoryPrev" and "HistoryNext". Other commands
    // are answered without effect, except unknown cursor moves, which are not handled.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;

    double m_blinkTime = 0.0;  // when the cursor next shows or hides
    bool m_cursorVisible = false;
    std::string m_text;
    bool m_modified = false;   // changed since it last went into the history
    std::string m_historyKey;  // owner's name + box name; widget-history keys add 0..9
    int m_cursor = 0;
    int m_anchor = 0;          // the selection's other end; m_cursor when nothing is selected
    int m_scroll = 0;          // pixels
    bool m_dragSelecting = false;
    std::vector<std::string> m_history;  // oldest first
    int m_historyIndex = -1;   // the entry last recalled
    bool m_wordSelected = false;  // a double click took a word; the mouse selects no more

private:
    int Length() const { return static_cast<int>(m_text.size()); }
    bool HasSelection() const { return m_cursor != m_anchor; }
    // The code point of the character that starts at `index`, before `index` or after the one
    // at `index`; NUL outside the text. Indexes are character boundaries.
    char32_t CodePointAt(int index) const;
    char32_t CodePointBefore(int index) const;
    char32_t CodePointAfterNext(int index) const;
    // Whether the character `c` (NUL: outside the text) ends a word of `reference`s.
    static bool IsBoundary(char32_t reference, char32_t c);
    int WordLeft() const;
    int WordRight() const;

    // Clamps the position; without `select` the selection collapses. The blink restarts hidden.
    void MoveCursor(int position, bool select);
    // False for a move the box does not know.
    bool MoveCursorBy(const char* move, bool select);
    void RestartBlink();
    void DeleteSelection();
    void DeleteForward();
    void Copy();
    void Paste();

    void AddToHistory();
    void Recall(int index);

    int IndexAtMouse(int mouseX) const;
};
