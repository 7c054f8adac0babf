// The lines, the cursor and the commands of a results view.

#include "editor/results_view.h"

#include "command/command_arguments.h"
#include "command/command_result.h"
#include "config/prefs_manager.h"
#include "editor/traceback_link.h"
#include "gui/hscroll_bar.h"
#include "gui/icon_button.h"
#include "gui/menu.h"
#include "gui/smooth_scroll.h"
#include "gui/vscroll_bar.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/string_utils.h"
#include "platform/clipboard.h"
#include "platform/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Seconds a moved cursor stays shown before its first blink; the drawing code has its own constant
// for the blinks after that.
constexpr double kBlinkPeriod = 0.5;
// The names that may follow "Cursor" in a cursor command.
constexpr const char* kCursorNames[] = {
    "Up", "Down", "Left", "Right", "WordLeft", "WordRight", "Home", "End", "Top", "Bottom"};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

ResultsView::ResultsView(const char* name, Widget* parent)
    : Widget(name, parent, 20, 20),
      m_lineHeight(std::max(1, g_mainFont.m_charHeight)),
      m_closeButton(std::make_unique<IconButton>("Close", "close_16x16.bmp", this)),
      m_hScrollBar(std::make_unique<HScrollBar>(this)),
      m_vScrollBar(std::make_unique<VScrollBar>(this)),
      m_contextMenu(std::make_unique<Menu>("ResultsView Context Menu", this))
{
    // The view keeps at least one line: MoveCursor clamps to 0 .. NumLines() - 1, a range that
    // would be upside down for an empty list.
    m_lines.emplace_back();
    if (g_prefsManager) {
        m_tabSize = g_prefsManager->GetInt("TabSize");
    }
    if (m_tabSize < 1 || m_tabSize > 20) {
        printf("TabSize of %d is invalid: must be between 1 and 20\n", m_tabSize);
    }
    m_vScrollBar->m_wheelStep = 30 * g_propFont.m_charHeight;
    m_contextMenu->AddItem("Copy", name, "Copy", nullptr, 0);
}

// Defined here because the unique_ptr members need the complete widget types, which the header
// only declares.
ResultsView::~ResultsView() = default;

// The pointer leads into m_paths, so it holds only until Clear or until AddLine stores another
// path; a caller that may run frames in between has to copy it first.
const char* ResultsView::PathOf(int index) const
{
    const int path = Line(index).m_pathIndex;
    return path >= 0 ? m_paths[static_cast<size_t>(path)].c_str() : nullptr;
}

void ResultsView::Clear()
{
    m_lines.clear();
    // Must come before SetCursor below, which looks up the length of the line it lands on.
    m_lines.emplace_back();
    m_paths.clear();
    m_selecting = false;
    SetCursor(0, 0, false);
    RequestFrameAt(0.0);
}

void ResultsView::AddLine(const char* text, const char* path, int lineNumber)
{
    ResultLine line;
    // Callers count from 1 and the view from 0, so 12 is stored as 11 and 1 as 0. A 0 is stored
    // unchanged and so also means the first line, while -1 goes on meaning none.
    line.m_lineNumber = lineNumber > 0 ? lineNumber - 1 : lineNumber;
    // Only the latest path is compared: results in a.txt, b.txt and a.txt again store three paths.
    // Without a path the line keeps index -1, which PathOf turns into null.
    if (path) {
        // A find in files gives many lines of one file in a row.
        if (m_paths.empty() ||
            (m_paths.back() != path && !StringEqualsNoCase(m_paths.back().c_str(), path))) {
            m_paths.emplace_back(path);
        }
        line.m_pathIndex = NumPaths() - 1;
    }
    // Line breaks are dropped, and each run of blanks becomes one space.
    const auto isBreak = [](char c) { return c == '\r' || c == '\n'; };
    const char* c = text ? text : "";
    line.m_text.reserve(strlen(c));
    // Each round copies a run of ordinary characters and then deals with what ended it. "a \t
    // b\r\nc" becomes "a bc": the blanks shrink to one space, while the break between b and c
    // vanishes without leaving one.
    while (*c != '\0') {
        const char* run = c;
        while (*c != '\0' && !IsBlank(*c) && !isBreak(*c)) {
            ++c;
        }
        line.m_text.append(run, static_cast<size_t>(c - run));
        if (isBreak(*c)) {
            ++c;
        } else if (IsBlank(*c)) {
            if (line.m_text.empty() || line.m_text.back() != ' ') {
                line.m_text += ' ';
            }
            // Breaks that touch the blanks are swallowed with them, so "a \n b" gives one space
            // rather than two.
            while (IsBlank(*c) || isBreak(*c)) {
                ++c;
            }
        }
    }
    // The empty line made by the constructor or Clear stays in front, so the first line added has
    // index 1.
    m_lines.push_back(std::move(line));
    // Lines come from searches and scripts as well as from input.
    RequestFrameAt(0.0);
}

void ResultsView::MoveCursor(int x, int line, bool select)
{
    // The line is clamped before the column because the column's limit is that line's length. The
    // old column is not remembered: going from column 30 to a line of 10 characters leaves the
    // cursor at 10.
    line = std::clamp(line, 0, NumLines() - 1);
    x = std::clamp(x, 0, LineLength(line));
    // The anchor is set only as a selection begins; later moves with `select` leave it, so the
    // selection can shrink and turn round it.
    if (select && !m_selecting) {
        m_anchorX = m_cursorX;
        m_anchorLine = m_cursorLine;
    }
    m_selecting = select;
    m_cursorX = x;
    m_cursorLine = line;
    // Shown at once with a fresh blink period, so the cursor does not vanish while it is being
    // moved.
    m_cursorVisible = true;
    m_blinkTime = GetHighResTime() + kBlinkPeriod;
}

void ResultsView::SetCursor(int x, int line, bool select)
{
    MoveCursor(x, line, select);
    FollowCursor();
}

// Keeps the cursor's line inside the view and its column inside the text area.
void ResultsView::FollowCursor()
{
    const double lineHeight = m_lineHeight;
    const int top = static_cast<int>(std::ceil(m_vScroll / lineHeight));
    const int bottom = static_cast<int>(
        std::floor((m_height - HScrollBarHeight() + m_vScroll) / lineHeight + 1.0));
    if (m_cursorLine < top) {
        m_vScrollTarget = std::max(0.0, m_cursorLine * lineHeight);
    } else if (m_cursorLine > bottom - 2) {
        m_vScrollTarget = (m_cursorLine - (bottom - 2 - top)) * lineHeight;
    }

    if (m_textAreaWidth > 0) {
        const int p = PixelOfColumn(m_cursorLine, m_cursorX);
        if (p - 3 < m_hScrollTarget) {
            m_hScrollTarget = p - 3;
        } else if (p + 3 > m_hScrollTarget + m_textAreaWidth) {
            // Keeps 3 pixels free beside the cursor: at pixel 500 in an area 300 wide the target
            // becomes 203, which puts the cursor at 297.
            m_hScrollTarget = p - m_textAreaWidth + 3;
        }
        // Close to the line's start, p - 3 can fall below zero.
        m_hScrollTarget = std::max(m_hScrollTarget, 0.0);
    }
}

bool ResultsView::IsCursorCommand(const char* command)
{
    if (!StringStartsWithNoCase(command, "Cursor")) {
        return false;
    }
    const char* name = command + strlen("Cursor");
    return std::any_of(std::begin(kCursorNames), std::end(kCursorNames),
                       [name](const char* known) { return StringEqualsNoCase(name, known); });
}

bool ResultsView::HandlesCommand(const char* command)
{
    return IsCursorCommand(command) ||
           IsAmong(command, {"InsertLine", "Copy", "PageUp", "PageDown", "HScroll", "VScroll",
                             "VScrollLine", "SelectAll", "ShowResult", "NextResult",
                             "PrevResult"});
}

char* ResultsView::HandleCommand(const char*, const char* command, const char* arguments)
{
    // Null tells the caller that the command is not this view's; a handled one answers g_nothing
    // even when it changed nothing.
    if (!HandlesCommand(command)) {
        return nullptr;
    }
    const char* const text = arguments ? arguments : "";
    const bool select = GetBoolArg(arguments, "select", false);
    if (IsCursorCommand(command)) {
        RunCursorCommand(command + strlen("Cursor"), select);
    } else if (StringEqualsNoCase(command, "InsertLine")) {
        // Script output: a traceback's "File" lines link to the file and line they name.
        // While the last line is in view, the view follows the output as a terminal does.
        const double visible = m_height - (IsHScrollBarShown() ? HScrollBarHeight() : 0);
        // Asked before the line is added, since the new line would itself lie below the view. The
        // target is used, not the current scroll, so output that arrives during a smooth scroll is
        // still followed.
        const bool followsEnd =
            static_cast<double>(NumLines()) * m_lineHeight <= m_vScrollTarget + visible;
        std::string path;
        int lineNumber = 0;
        if (FindTracebackLink(text, &path, &lineNumber)) {
            AddLine(text, path.c_str(), lineNumber);
        } else {
            AddLine(text, nullptr, -1);
        }
        if (followsEnd) {
            // With 10 lines of 10 pixels filling 100, an 11th moves the target to 10. The maximum
            // keeps a view already scrolled further down from jumping back.
            m_vScrollTarget = std::max(
                m_vScrollTarget, static_cast<double>(NumLines()) * m_lineHeight - visible);
            RequestFrames();
        }
    } else if (StringEqualsNoCase(command, "Copy")) {
        Copy();
    } else if (StringEqualsNoCase(command, "PageUp") || StringEqualsNoCase(command, "PageDown")) {
        PageUpOrDown(StringEqualsNoCase(command, "PageDown"), select);
    } else if (RunScrollCommand(command, text, m_lineHeight, m_hScrollTarget, m_vScrollTarget)) {
    } else if (StringEqualsNoCase(command, "SelectAll")) {
        // Ends any earlier selection and leaves the cursor at the top, where the selecting move
        // below then takes its anchor.
        SetCursor(0, 0, false);
        RunCursorCommand("Bottom", true);
    } else if (StringEqualsNoCase(command, "ShowResult")) {
        ShowResult(m_cursorLine);
    } else if (StringEqualsNoCase(command, "NextResult")) {
        StepToResult(1);
    } else if (StringEqualsNoCase(command, "PrevResult")) {
        StepToResult(-1);
    }
    return g_nothing;
}

void ResultsView::RunCursorCommand(const char* name, bool select)
{
    const auto is = [name](const char* known) { return StringEqualsNoCase(name, known); };
    if (is("Up") || is("Down")) {
        SetCursor(m_cursorX, m_cursorLine + (is("Up") ? -1 : 1), select);
    } else if (is("Left")) {
        CursorLeft(select);
    } else if (is("Right")) {
        CursorRight(select);
    } else if (is("WordLeft")) {
        CursorWordLeft(select);
    } else if (is("WordRight")) {
        CursorWordRight(select);
    } else if (is("Home") || is("End")) {
        SetCursor(is("Home") ? 0 : LineLength(m_cursorLine), m_cursorLine, select);
    } else if (is("Top")) {
        SetCursor(0, 0, select);
    } else if (is("Bottom")) {
        SetCursor(LineLength(NumLines() - 1), NumLines() - 1, select);
    }
}

char ResultsView::CharBeforeCursor() const
{
    return m_cursorX > 0 ? Line(m_cursorLine).m_text[static_cast<size_t>(m_cursorX - 1)] : '\0';
}

char ResultsView::CharAtCursor() const
{
    return m_cursorX < LineLength(m_cursorLine)
               ? Line(m_cursorLine).m_text[static_cast<size_t>(m_cursorX)]
               : '\0';
}

void ResultsView::CursorLeft(bool select)
{
    if (m_cursorX > 0) {
        SetCursor(m_cursorX - 1, m_cursorLine, select);
    } else if (m_cursorLine > 0) {
        SetCursor(LineLength(m_cursorLine - 1), m_cursorLine - 1, select);
    } else {
        // Nowhere to go, but the call still ends the selection when `select` is false and restarts
        // the blink.
        SetCursor(0, 0, select);
    }
}

void ResultsView::CursorRight(bool select)
{
    if (m_cursorX < LineLength(m_cursorLine)) {
        SetCursor(m_cursorX + 1, m_cursorLine, select);
    } else if (m_cursorLine + 1 < NumLines()) {
        SetCursor(0, m_cursorLine + 1, select);
    } else {
        SetCursor(m_cursorX, m_cursorLine, select);
    }
}

// Back over white space, then back until the word of the character that was before the
// cursor ends; from a line's start that is the end of the line before.
void ResultsView::CursorWordLeft(bool select)
{
    while (IsSpace(CharBeforeCursor())) {
        CursorLeft(select);
    }
    // Read after the white space is passed, so it is the last character of the word to cross; it
    // stays fixed while the cursor moves.
    const char before = CharBeforeCursor();
    do {
        CursorLeft(select);
    } while (!IsWordBoundary(before, Line(m_cursorLine).m_text.c_str(), m_cursorX - 1));
}

// Past the rest of the word at the cursor, then past the white space after it.
void ResultsView::CursorWordRight(bool select)
{
    const char at = CharAtCursor();
    // Moves before it tests, so the command gets at least one step even when the cursor already
    // stands at a boundary.
    do {
        CursorRight(select);
    } while (!IsWordBoundary(at, Line(m_cursorLine).m_text.c_str(), m_cursorX));
    // A start on white space has already been carried to that space's end by the loop above.
    if (!IsSpace(at)) {
        while (IsSpace(CharAtCursor())) {
            CursorRight(select);
        }
    }
}

// The view scrolls by whole pages and the cursor goes with it, so it needs no following.
void ResultsView::PageUpOrDown(bool down, bool select)
{
    const int lines = m_height / m_lineHeight;
    const int step = down ? lines : -lines;
    // Scroll and cursor move by the same whole lines: a height of 105 with lines of 10 gives 10
    // lines, or 100 pixels. The cursor is clamped to the text by MoveCursor; the scroll target is
    // not limited here.
    m_vScrollTarget += static_cast<double>(step) * m_lineHeight;
    MoveCursor(m_cursorX, m_cursorLine + step, select);
}

void ResultsView::SelectionEnds(int* startX, int* startLine, int* endX, int* endLine) const
{
    *startX = m_anchorX;
    *startLine = m_anchorLine;
    *endX = m_cursorX;
    *endLine = m_cursorLine;
    // A selection made upwards or leftwards has its anchor after the cursor; swapping both pairs
    // lets callers walk from start to end.
    if (*startLine > *endLine || (*startLine == *endLine && *startX > *endX)) {
        std::swap(*startX, *endX);
        std::swap(*startLine, *endLine);
    }
}

std::string ResultsView::SelectedText() const
{
    std::string text;
    if (!m_selecting) {
        return text;
    }
    int startX = 0;
    int startLine = 0;
    int endX = 0;
    int endLine = 0;
    SelectionEnds(&startX, &startLine, &endX, &endLine);
    for (int line = startLine; line <= endLine; ++line) {
        const std::string& whole = Line(line).m_text;
        const size_t from = line == startLine ? static_cast<size_t>(startX) : 0;
        // Lines between the ends are taken whole. From column 3 of "hello" to column 2 of "world"
        // below it, the result is "lo", CR LF, "wo".
        const size_t to = line == endLine ? static_cast<size_t>(endX) : whole.size();
        // Cannot go below zero: the ends come in order, MoveCursor clamped their columns, and a
        // line's text does not change once added.
        text.append(whole, from, to - from);
        if (line != endLine) {
            text += "\r\n";
        }
    }
    return text;
}

void ResultsView::Copy() const
{
    if (!m_selecting) {
        return;
    }
    const std::string text = SelectedText();
    // The size passed includes the closing zero.
    g_clipboard.SetText(text.c_str(), static_cast<int>(text.size()) + 1);
}
