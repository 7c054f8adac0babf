#include "editor/column_edits.h"

#include "document/document.h"
#include "editor/document_command_support.h"
#include "editor/document_commands.h"

#include <algorithm>

namespace {

int FirstLine(const Document& doc)
{
    return std::min(doc.m_cursorY, doc.m_selectionStartY);
}

int LastLine(const Document& doc)
{
    return std::max(doc.m_cursorY, doc.m_selectionStartY);
}

Document::LinesRun RunAt(const Document& doc, ColumnEditStep::Kind kind)
{
    return {kind, doc.m_cursorX, FirstLine(doc), LastLine(doc)};
}

// The block goes and a column cursor stands at its left edge on each of its lines.
void CollapseBlock(Document& doc)
{
    const int first = FirstLine(doc);
    const int last = LastLine(doc);
    DeleteSelection(doc);
    const int x = doc.m_cursorX;
    MoveCursorTo(doc, x, first, false);
    MoveCursorTo(doc, x, last, true);
}

void BackspaceOnEveryLine(Document& doc)
{
    const int x = doc.m_cursorX;
    if (x == 0) {
        return;
    }
    // The cursor index steps back over the character before it on the cursor's line, or by
    // one where that line ends before it.
    const int cursorAt = doc.CharStartX(x, doc.m_cursorY);
    int newX = x - 1;
    if (cursorAt <= static_cast<int>(doc.GetLine(doc.m_cursorY).size())) {
        newX = doc.PrevCharX(cursorAt, doc.m_cursorY);
    }
    for (int y = FirstLine(doc); y <= LastLine(doc); ++y) {
        const int at = doc.CharStartX(x, y);
        if (at == 0 || at > static_cast<int>(doc.GetLine(y).size())) {
            continue;
        }
        // From the last byte back, as Backspace takes them: one record per line.
        for (int i = at - 1, from = doc.PrevCharX(at, y); i >= from; --i) {
            doc.Delete(i, y);
        }
    }
    doc.m_cursorX = newX;
    doc.m_selectionStartX = newX;
    doc.m_preferredColumn = -1;
}

void DeleteOnEveryLine(Document& doc)
{
    for (int y = FirstLine(doc); y <= LastLine(doc); ++y) {
        const int at = doc.CharStartX(doc.m_cursorX, y);
        if (at < static_cast<int>(doc.GetLine(y).size())) {
            doc.DeleteChar(at, y);
        }
    }
}

}  // namespace

bool HasColumnSelection(Document& doc)
{
    return doc.m_columnMode && doc.m_selecting && doc.m_cursorY != doc.m_selectionStartY;
}

ColumnEditStep::ColumnEditStep(Document& doc, Kind kind)
    : m_doc(doc), m_kind(kind)
{
    if (doc.HasColumnCursor()) {
        doc.StartLinesRun(RunAt(doc, kind));
    } else {
        doc.StartUndoGroup();
        CollapseBlock(doc);
    }
}

ColumnEditStep::~ColumnEditStep()
{
    m_doc.EndLinesRun(RunAt(m_doc, m_kind));
}

bool DeleteOnColumnLines(Document& doc, bool backwards)
{
    if (!doc.HasColumnCursor()) {
        return false;
    }
    ColumnEditStep step(doc, backwards ? ColumnEditStep::Backspace : ColumnEditStep::Delete);
    if (backwards) {
        BackspaceOnEveryLine(doc);
    } else {
        DeleteOnEveryLine(doc);
    }
    return true;
}
