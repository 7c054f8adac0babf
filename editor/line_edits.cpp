/*
 * Turns the selection, or the cursor's line, into a range of line numbers, changes those lines
 * through the document inside an UndoGroup, and puts the cursor and the anchor back on their text.
 * Edits within a line do the last step with FollowEdit, right after the deletion or insertion.
 * Edits that move whole lines use ShiftCursorAndSelection instead, once their group has closed.
 * The range is worked out before the first change, because the positions of the later deletions
 * and insertions are derived from it.
 */
#include "editor/line_edits.h"

#include "document/document.h"
#include "editor/block_indent.h"
#include "editor/document_command_support.h"
#include "editor/highlighter_language.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

namespace {

struct LineRange {
    int first = 0;
    int last = 0;
};

// m_selecting alone is not enough: GetSelectionBlock can still return false, and SelectedLines
// then falls back to the cursor's line. The outputs are written only on success.
bool HasSelectionBlock(Document& doc, int* x2 = nullptr, LineRange* range = nullptr)
{
    int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    if (!doc.m_selecting || !doc.GetSelectionBlock(&bx1, &by1, &bx2, &by2, GetTabSize(doc))) {
        return false;
    }
    if (x2) {
        *x2 = bx2;
    }
    if (range) {
        *range = {by1, by2};
    }
    return true;
}

LineRange SelectedLines(Document& doc)
{
    int x2 = 0;
    LineRange range;
    if (!HasSelectionBlock(doc, &x2, &range)) {
        return {doc.m_cursorY, doc.m_cursorY};
    }
    if (x2 == 0 && range.last > range.first) {
        --range.last;
    }
    return range;
}

// Selects the lines from the start of the first to the start of the line after the last (on
// the last line, to its end).
void SelectLineRange(Document& doc, LineRange lines)
{
    doc.SetCursor(0, lines.first, false);
    if (lines.last + 1 < doc.GetNumLines()) {
        doc.SetCursor(0, lines.last + 1, true);
    } else {
        doc.SetCursor(INT_MAX, lines.last, true);
    }
}

// Keeps the cursor and the anchor on their text when `count` characters are inserted at
// (x, y), or -count characters deleted there. A position at x itself stays, so that a
// selection of whole lines stays one.
void FollowEdit(Document& doc, int x, int y, int count)
{
    for (auto [px, py] : {std::pair{&doc.m_cursorX, doc.m_cursorY},
                          std::pair{&doc.m_selectionStartX, doc.m_selectionStartY}}) {
        if (py == y && *px > x) {
            *px = std::max(x, *px + count);
        }
    }
}

// Deletes at one fixed place, since the text behind slides into it. A line break counts as one
// deletion, which MoveLines relies on to take a line out whole.
void DeleteAt(Document& doc, int x, int y, int count)
{
    for (int i = 0; i < count; ++i) {
        doc.Delete(x, y);
    }
}

// The result is an index into the line, not a screen column. A line of nothing but spaces and tabs
// counts in full.
int IndentationLength(std::string_view line)
{
    const size_t end = line.find_first_not_of(" \t");
    return static_cast<int>(end == std::string_view::npos ? line.size() : end);
}

// The cursor and the anchor go `lines` lines down (up when negative), the selection kept. A
// position that would fall below the last line goes to the document's end.
void ShiftCursorAndSelection(Document& doc, int lines)
{
    const int lastLine = doc.GetNumLines() - 1;
    auto shifted = [lines, lastLine](int x, int y) {
        return y + lines > lastLine ? std::pair{INT_MAX, lastLine} : std::pair{x, y + lines};
    };
    const bool selecting = doc.m_selecting;
    const auto [anchorX, anchorY] = shifted(doc.m_selectionStartX, doc.m_selectionStartY);
    const auto [cursorX, cursorY] = shifted(doc.m_cursorX, doc.m_cursorY);
    if (selecting) {
        doc.SetCursor(anchorX, anchorY, false);
    }
    doc.SetCursor(cursorX, cursorY, selecting);
}

}  // namespace

void ToggleCommentLines(Document& doc)
{
    if (!doc.m_language || !doc.m_language->m_lineComment ||
        doc.m_language->m_lineComment->m_text.empty()) {
        return;
    }
    const std::string marker = doc.m_language->m_lineComment->m_text;
    const LineRange lines = SelectedLines(doc);
    const int tabSize = GetTabSize(doc);
    // The first pass only measures. One uncommented line is enough for the whole range to get a
    // marker. The smallest indentation is kept as a screen column so that tabs and spaces compare:
    // with a tab size of 4, a line led by one tab and one led by eight spaces give column 4, which
    // is index 1 in the first and index 4 in the second.
    bool anyText = false;
    bool allCommented = true;
    int column = INT_MAX;
    for (int y = lines.first; y <= lines.last; ++y) {
        if (doc.IsBlankLine(y)) {
            continue;
        }
        const std::string_view line = doc.GetLine(y);
        const int indentation = IndentationLength(line);
        anyText = true;
        allCommented = allCommented && line.substr(static_cast<size_t>(indentation))
                                               .starts_with(marker);
        column = std::min(column, doc.GetScreenColumn(indentation, y, tabSize));
    }
    // Returns before the group opens, so a range of blank lines starts no undo step.
    if (!anyText) {
        return;
    }

    UndoGroup group(doc);
    for (int y = lines.first; y <= lines.last; ++y) {
        if (doc.IsBlankLine(y)) {
            continue;
        }
        if (allCommented) {
            const int x = IndentationLength(doc.GetLine(y));
            const int markerEnd = x + static_cast<int>(marker.size());
            // At most one space goes with the marker, the one that commenting adds, so further
            // indentation inside the comment survives.
            const int count = static_cast<int>(marker.size()) +
                              (doc.GetCharAt(markerEnd, y) == ' ' ? 1 : 0);
            DeleteAt(doc, x, y, count);
            FollowEdit(doc, x, y, -count);
        } else {
            const int x = doc.GetIndexForScreenColumn(column, y, tabSize);
            InsertAt(doc, x, y, marker + " ");
            FollowEdit(doc, x, y, static_cast<int>(marker.size()) + 1);
        }
    }
}

void UnindentLines(Document& doc)
{
    if (HasSelectionBlock(doc)) {
        UnindentBlock(doc);
        return;
    }
    const int y = doc.m_cursorY;
    const std::string_view line = doc.GetLine(y);
    // With a tab size of 4, two leading spaces give 2 and six give 4.
    int count = 0;
    if (line.starts_with('\t')) {
        count = 1;
    } else {
        const int tabSize = GetTabSize(doc);
        while (count < tabSize && count < static_cast<int>(line.size()) &&
               line[static_cast<size_t>(count)] == ' ') {
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    UndoGroup group(doc);
    DeleteAt(doc, 0, y, count);
    FollowEdit(doc, 0, y, -count);
    doc.m_preferredColumn = -1;
}

void DuplicateLines(Document& doc)
{
    const LineRange lines = SelectedLines(doc);
    std::string copy;
    for (int y = lines.first; y <= lines.last; ++y) {
        copy += '\n';
        copy += doc.GetLine(y);
    }
    {
        UndoGroup group(doc);
        InsertAt(doc, static_cast<int>(doc.GetLine(lines.last).size()), lines.last, copy);
    }
    ShiftCursorAndSelection(doc, lines.last - lines.first + 1);
}

void MoveLines(Document& doc, int direction)
{
    const LineRange lines = SelectedLines(doc);
    if (direction < 0 ? lines.first == 0 : lines.last + 1 >= doc.GetNumLines()) {
        return;
    }
    {
        UndoGroup group(doc);
        // Only the neighbouring line is taken out and put back; the selected lines are never
        // rewritten. Its text is copied to a string first, because the deletion removes it from
        // the document.
        if (direction < 0) {
            // The line above, with its line break, goes below the lines.
            const std::string above(doc.GetLine(lines.first - 1));
            DeleteAt(doc, 0, lines.first - 1, static_cast<int>(above.size()) + 1);
            // The deletion has moved the lines up by one.
            const int last = lines.last - 1;
            InsertAt(doc, static_cast<int>(doc.GetLine(last).size()), last, "\n" + above);
        } else {
            // The line below, with the line break before it, goes above the lines.
            const std::string below(doc.GetLine(lines.last + 1));
            DeleteAt(doc, static_cast<int>(doc.GetLine(lines.last).size()), lines.last,
                     static_cast<int>(below.size()) + 1);
            InsertAt(doc, 0, lines.first, below + "\n");
        }
    }
    ShiftCursorAndSelection(doc, direction);
}

// Where a line follows, the new selection ends at that line's start, which SelectedLines leaves
// out, so a later edit takes the same lines again.
void SelectLines(Document& doc)
{
    SelectLineRange(doc, SelectedLines(doc));
    doc.m_preferredColumn = -1;
}

void SelectWholeLine(Document& doc, int y)
{
    // An out-of-range y gives the nearest line. The document must have at least one line, or the
    // bounds of the clamp would cross.
    y = std::clamp(y, 0, doc.GetNumLines() - 1);
    SelectLineRange(doc, {y, y});
}
