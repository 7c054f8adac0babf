#pragma once

#include "editor/search_results_sink.h"
#include "gui/widget.h"

#include <memory>
#include <string>
#include <vector>

class HScrollBar;
class IconButton;
class Menu;
class VScrollBar;

// One line of a results view: its text and, for a result, the file and the 0-based line in it
// that the line leads to.
struct ResultLine {
    std::string m_text;
    int m_pathIndex = -1;   // into the view's path list; -1 for a line without a link
    int m_lineNumber = -1;  // 0-based; -1 for none
};

// A read-only, scrolling list of lines with a cursor and a stream selection, such as the
// results of a file search or the output of scripts. A line may link to a file and a line in
// it: a double click, "ShowResult" and "NextResult" open the file there. Never empty: it holds
// at least one (empty) line.
class ResultsView : public Widget, public SearchResultsSink
{
public:
    ResultsView(const char* name, Widget* parent);
    ~ResultsView() override;

    // The cursor commands ("CursorUp" ... "CursorBottom", with "select"), "InsertLine",
    // "Copy", "PageUp", "PageDown", "HScroll", "VScroll", "VScrollLine", "SelectAll",
    // "ShowResult", "NextResult" and "PrevResult"; each answers "nothing", any other word null.
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    bool HandlesCommand(const char* command) override;
    void SetRect(int left, int top, int width, int height) override;
    void Advance() override;
    void Render() override;

    // Leaves one empty line, no paths and no selection, the cursor at the top.
    void Clear() override;
    // Appends a line; runs of spaces and tabs become one space and line breaks are left out.
    // `path` (or null for none) is shared with the line before when it names the same file.
    // `lineNumber` counts from 1; 0 and below are kept as they are.
    void AddLine(const char* text, const char* path, int lineNumber) override;
    // Moves the cursor, clamped into the text, and scrolls it into view. With `select` the
    // selection grows from where the cursor was (or from its anchor); without, it ends.
    void SetCursor(int x, int line, bool select) override;
    // Opens the file the line links to at its line, in the document manager.
    void ShowResult(int index);
    // From the cursor's line on, forwards (+1) or backwards (-1) and round: the next line that
    // links to a file is shown. Once round to the start without one, nothing is opened.
    void StepToResult(int direction);

    int NumLines() const { return static_cast<int>(m_lines.size()); }
    const ResultLine& Line(int index) const { return m_lines[static_cast<size_t>(index)]; }
    int NumPaths() const { return static_cast<int>(m_paths.size()); }
    // The path the line links to; null for none.
    const char* PathOf(int index) const;
    // The selected text, lines separated by CR LF; empty without a selection.
    std::string SelectedText() const;

    int m_cursorX = 0;
    int m_cursorLine = 0;
    bool m_selecting = false;
    int m_anchorX = 0;
    int m_anchorLine = 0;
    double m_hScroll = 0.0;
    double m_vScroll = 0.0;
    double m_hScrollTarget = 0.0;
    double m_vScrollTarget = 0.0;
    int m_widestLine = 0;  // pixels, of the lines drawn by the last Render
    int m_lineHeight = 1;
    int m_tabSize = 4;
    int m_textAreaWidth = 0;

private:
    // Cursor moves (results_view.cpp; showing results in results_view_links.cpp).
    static bool IsCursorCommand(const char* command);
    void RunCursorCommand(const char* name, bool select);
    // SetCursor without scrolling.
    void MoveCursor(int x, int line, bool select);
    // The anchor and the cursor, the earlier first.
    void SelectionEnds(int* startX, int* startLine, int* endX, int* endLine) const;
    void FollowCursor();
    void CursorLeft(bool select);
    void CursorRight(bool select);
    void CursorWordLeft(bool select);
    void CursorWordRight(bool select);
    void PageUpOrDown(bool down, bool select);
    void Copy() const;
    int LineLength(int line) const { return static_cast<int>(Line(line).m_text.size()); }
    // The character before / at the cursor; 0 for none.
    char CharBeforeCursor() const;
    char CharAtCursor() const;

    // Geometry shared by input and drawing (results_view_input.cpp).
    int CharWidth() const;
    int TabSize() const;
    // Pixels from the text's left edge to the column of the character at `x` on the line.
    int PixelOfColumn(int line, int x) const;
    int HScrollBarHeight() const;
    bool IsHScrollBarShown() const;
    bool IsOverScrollBar(int x, int y) const;

    // Per-frame steps of Advance (results_view_input.cpp).
    void HandleMouse();
    void OpenContextMenuIfAsked();
    void LimitScrollTargets();
    void SmoothScroll();

    // Parts of Render (results_view_render.cpp).
    void DrawCurrentLineBand();
    void DrawSelection();
    void DrawText();
    void DrawCursor();
    void DrawScrollBars(bool focused);
    // The line with its tabs expanded, at most kMaxExpanded characters.
    const std::string& Expanded(int line);

    std::vector<ResultLine> m_lines;
    std::vector<std::string> m_paths;
    double m_blinkTime = 0.0;
    bool m_cursorVisible = true;
    std::string m_expandBuffer;
    std::unique_ptr<IconButton> m_closeButton;
    std::unique_ptr<HScrollBar> m_hScrollBar;
    std::unique_ptr<VScrollBar> m_vScrollBar;
    std::unique_ptr<Menu> m_contextMenu;
};
