/*
 * Changes a document's text and keeps the undo history that can reverse each recorded step.
 * Insert, Delete and ReplaceInLine write an undo record and leave the change itself to the NoUndo
 * methods, which also keep the byte total, the change count and the journal up to date. Undo and
 * Redo replay records through those same NoUndo methods, so replaying records nothing new.
 * Neighbouring edits share a record, and records share a step through their group-start flag, both
 * steered by m_forceNewUndoRecord and m_inUndoGroup.
 */
#include "document/document.h"

#include "document/line_listener.h"
#include "lib/debug_utils.h"
#include "lib/string_utils.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;

bool IsLineBreak(char c)
{
    return c == kCarriageReturn || c == kLineFeed;
}

}  // namespace

// Called once line y + 1 is already gone; y is the line that took its text.
void Document::TellLinesJoined(int y)
{
    for (int i = 0; i < g_lineListeners.Size(); ++i) {
        g_lineListeners.GetData(i)->LinesJoined(GetFilename(), y);
    }
}

void Document::TellLineInserted(int y)
{
    for (int i = 0; i < g_lineListeners.Size(); ++i) {
        g_lineListeners.GetData(i)->LineInserted(GetFilename(), y);
    }
}

// The redo steps go first, so the new record is the last one and m_undoIndex can point at it. It
// starts a group when forced to or when no group is open; later records of an open group carry no
// start flag and are undone together with the first.
UndoRecord* Document::NewUndoRecord(UndoRecord::Type type)
{
    DiscardRedo();
    m_undoRecords.PutData(new UndoRecord(type, m_forceNewUndoRecord || !m_inUndoGroup));
    m_undoIndex = m_undoRecords.Size() - 1;
    return m_undoRecords.GetData(m_undoIndex);
}

// The current record when the next edit of `type` on line y may extend it.
UndoRecord* Document::ReusableRecord(UndoRecord::Type type, int y)
{
    // After an undo the current record is no longer the last: extending it would put the records
    // after it out of step with the text.
    if (m_forceNewUndoRecord || m_undoIndex < 0 || m_undoIndex != m_undoRecords.Size() - 1) {
        return nullptr;
    }
    UndoRecord* record = m_undoRecords.GetData(m_undoIndex);
    return record->m_type == type && record->m_y == y ? record : nullptr;
}

// The record's m_x is the position of its last character. Typing "ab" at 3 opens a record with m_x
// 3, and the b at 4 extends it because 4 is m_x + 1.
void Document::Insert(int x, int y, char c)
{
    const bool lineExists = y >= 0 && y < Size();
    ReleaseAssert(lineExists, "Document::Insert called with invalid 'y' argument");
    ReleaseAssert(x >= 0, "Document::Insert specified column < 0");
    if (!lineExists || x < 0) {
        return;
    }

    // A run that ends with a line break is closed: what follows its position on the same line
    // is no longer next to it, and undoing would delete the wrong characters.
    UndoRecord* record = ReusableRecord(UndoRecord::Inserted, y);
    if (!record || x != record->m_x + 1 ||
        IsLineBreak(record->GetChar(record->NumChars() - 1))) {
        record = NewUndoRecord(UndoRecord::Inserted);
        m_forceNewUndoRecord = false;
    }
    // A character beyond the end of the line is preceded by filler spaces that undo with it.
    for (int length = LineAt(y).Length(); length < x; length = LineAt(y).Length()) {
        // With a line of length 2 and x 5, spaces go in at 2, 3 and 4 and the character at 5; the
        // record then holds four characters and Undo deletes at 5, 4, 3 and 2.
        record->PushBack(' ');
        record->m_x = length;
        InsertNoUndo(length, y, ' ');
    }
    record->PushBack(c);
    record->m_x = x;
    record->m_y = y;
    InsertNoUndo(x, y, c);
}

bool Document::ReplaceInLine(int x, int y, int length, std::string_view text)
{
    // Checked before anything is recorded, so a refused call leaves the undo history and the redo
    // steps as they were.
    if (y < 0 || y >= Size() || x < 0 || length < 0 || x + length > LineAt(y).Length() ||
        std::any_of(text.begin(), text.end(), IsLineBreak)) {
        return false;
    }
    UndoRecord* record = NewUndoRecord(UndoRecord::Replaced);
    m_forceNewUndoRecord = false;
    record->m_x = x;
    record->m_y = y;
    // The old text has to reach the record before ReplaceNoUndo overwrites it in the line.
    record->SetReplacement(LineAt(y).Text().substr(static_cast<size_t>(x),
                                                   static_cast<size_t>(length)),
                           text);
    ReplaceNoUndo(x, y, length, text);
    return true;
}

void Document::ReplaceNoUndo(int x, int y, int length, std::string_view text)
{
    LineAt(y).Replace(x, length, text);
    // The cast keeps the difference signed, so a shorter text lowers the total: 2 bytes in place
    // of 5 add -3.
    m_textBytes += static_cast<long long>(text.size()) - length;
    ++m_changeCount;
    if (m_journal) {
        m_journal->Replaced(x, y, length, text);
    }
}

void Document::ClearTextNoUndo()
{
    ReleaseAllLines();
    PutData(DocumentLine());
    ++m_changeCount;
}

// An x past the end is taken as the end. A line break is not stored but splits the line: "abcd"
// broken at 2 becomes "ab" and "cd", and m_textBytes stays the same because it leaves line endings
// out.
void Document::InsertNoUndo(int x, int y, char c)
{
    ++m_changeCount;
    DocumentLine& line = LineAt(y);
    x = std::min(x, line.Length());
    if (!IsLineBreak(c)) {
        line.Insert(x, c);
        ++m_textBytes;
    } else {
        // The tail must be taken before Truncate cuts it off the line.
        const DocumentLine tail =
            DocumentLine::FromText(line.Text().substr(static_cast<size_t>(x)));
        line.Truncate(x);
        PutDataAtIndex(tail, y + 1);
        TellLineInserted(y);
    }
    if (m_journal) {
        m_journal->Inserted(x, y, c);
    }
}

// At the line's end this joins the next line on. At the end of the last line nothing is deleted
// and nothing recorded.
void Document::Delete(int x, int y)
{
    ReleaseAssert(x >= -1, "Document::Delete specified column < -1");
    if (x < -1 || y < 0 || y >= Size() || x > LineAt(y).Length()) {
        return;
    }
    // A join takes the marks of line y (bookmarks): the record keeps them for undo.
    std::vector<LineListener*> marks;
    // Collected before the deletion, because DeleteNoUndo tells the listeners of the join.
    if (x == LineAt(y).Length() && y + 1 < Size()) {
        marks = ListenersMarking(GetFilename(), y);
    }
    const char deleted = DeleteNoUndo(x, y);
    if (deleted == 0) {
        return;
    }

    UndoRecord* record = ReusableRecord(UndoRecord::Deleted, y);
    // The Delete key repeats the same x, while Backspace comes one lower each time; any other
    // position opens a new record.
    if (!record || (record->m_x != x && record->m_x != x + 1)) {
        record = NewUndoRecord(UndoRecord::Deleted);
        m_forceNewUndoRecord = false;
    }
    // Kept in reverse document order: Delete-key runs grow at the front, Backspace runs at the
    // back, so inserting them one by one at the run's position restores the text.
    const bool front = x == record->m_x;
    // Delete pressed twice at the start of "abc" records b, a; Backspace pressed twice at its end
    // records c, b. Undo inserts each at the same m_x, pushing the earlier ones right, and gets
    // "abc" both times.
    if (front) {
        record->PushFront(deleted);
    } else {
        record->PushBack(deleted);
    }
    if (!marks.empty()) {
        record->NoteTakenMarks(front, std::move(marks));
    }
    record->m_x = x;
    record->m_y = y;
}

void Document::DeleteChar(int x, int y)
{
    if (y < 0 || y >= Size()) {
        return;
    }
    // Fixed before the loop, since each deletion pulls the rest of the line to x. A three-byte
    // character at 5 gives an end of 8 and three deletions at 5.
    const int end = x < LineAt(y).Length() ? NextCharX(x, y) : x + 1;
    for (int i = x; i < end; ++i) {
        Delete(x, y);
    }
}

// Returns the character removed, or 0 when there was nothing to remove.
char Document::DeleteNoUndo(int x, int y)
{
    ReleaseAssert(x >= 0, "Document::DeleteNoUndo called with negative idx");
    if (x < 0 || y < 0 || y >= Size()) {
        return 0;
    }
    ++m_changeCount;
    DocumentLine& line = LineAt(y);
    const int length = line.Length();
    if (x == length && y + 1 < Size()) {
        DocumentLine next = LineAt(y + 1);
        // The next line's text is appended before that line is released and its entry removed.
        LineAt(y).Append(next.Text());
        next.Release();
        RemoveData(y + 1);
        TellLinesJoined(y);
        if (m_journal) {
            m_journal->Deleted(x, y);
        }
        // Stands for the join whatever the file's line ending; put back through InsertNoUndo, it
        // splits the line again.
        return kCarriageReturn;
    }
    if (x >= length) {
        return 0;
    }
    --m_textBytes;
    const char erased = line.Erase(x);
    if (m_journal) {
        m_journal->Deleted(x, y);
    }
    return erased;
}

// Groups do not nest: the first EndUndoGroup closes the group, however many starts came before it.
void Document::StartUndoGroup()
{
    m_forceNewUndoRecord = true;
    m_inUndoGroup = true;
}

void Document::EndUndoGroup()
{
    // Keeps the next edit from extending the group's last record.
    m_forceNewUndoRecord = true;
    m_inUndoGroup = false;
}

// Takes records back until it has undone one that starts a group. The position given out is that
// of the last record undone; a change of line ending sets none, so the caller's values may come
// back untouched.
bool Document::Undo(int* outX, int* outY)
{
    if (m_undoIndex == -1) {
        return false;
    }
    UndoRecord* record;
    do {
        record = m_undoRecords.GetData(m_undoIndex--);
        const int count = record->NumChars();
        switch (record->m_type) {
        case UndoRecord::LineEndingChanged:
            // For this type m_x holds the old style and m_y the new one.
            m_lineEnding = record->m_x;
            break;
        case UndoRecord::Deleted:
            for (int i = 0; i < count; ++i) {
                InsertNoUndo(record->m_x, record->m_y, record->GetChar(i));
                if (const std::vector<LineListener*>* marks = record->TakenMarks(i)) {
                    RestoreMarks(*marks, GetFilename(), record->m_y);
                }
            }
            *outX = record->m_x + count;
            *outY = record->m_y;
            break;
        case UndoRecord::Replaced:
            // The added text is what stands in the line now, so its size is the length to replace.
            ReplaceNoUndo(record->m_x, record->m_y, static_cast<int>(record->Added().size()),
                          record->Removed());
            *outX = record->m_x + static_cast<int>(record->Removed().size());
            *outY = record->m_y;
            break;
        case UndoRecord::Inserted:
            // Deleting from the run's last character back leaves m_x on its first one.
            for (int i = 0; i < count; ++i) {
                DeleteNoUndo(record->m_x, record->m_y);
                // The last round does not step back: "abc" typed at 4 has m_x 6, is deleted at 6,
                // 5 and 4, and leaves m_x at 4 for Redo to start from.
                if (i < count - 1) {
                    --record->m_x;
                }
            }
            *outX = record->m_x;
            *outY = record->m_y;
            break;
        }
    } while (!record->m_groupStart && m_undoIndex >= 0);
    return true;
}

bool Document::Redo(int* outX, int* outY)
{
    bool redone = false;
    while (m_undoIndex < m_undoRecords.Size() - 1) {
        UndoRecord* record = m_undoRecords.GetData(++m_undoIndex);
        // The next step's first record is met only after moving onto it, so the index steps back.
        // With records 0 and 1 in one group and 2 starting another, a redo from -1 ends at 1.
        if (record->m_groupStart && redone) {
            --m_undoIndex;
            return true;
        }
        redone = true;
        const int count = record->NumChars();
        switch (record->m_type) {
        case UndoRecord::LineEndingChanged:
            m_lineEnding = record->m_y;
            break;
        case UndoRecord::Deleted:
            for (int i = 0; i < count; ++i) {
                *outX = record->m_x;
                *outY = record->m_y;
                // m_x is the run's lowest position, so deleting there again and again removes the
                // whole run, whether Delete or Backspace made it.
                DeleteNoUndo(record->m_x, record->m_y);
            }
            break;
        case UndoRecord::Replaced:
            ReplaceNoUndo(record->m_x, record->m_y, static_cast<int>(record->Removed().size()),
                          record->Added());
            *outX = record->m_x + static_cast<int>(record->Added().size());
            *outY = record->m_y;
            break;
        case UndoRecord::Inserted:
            // Inserting from the run's first position forward leaves m_x on its last one.
            for (int i = 0; i < count; ++i) {
                const char c = record->GetChar(i);
                *outX = record->m_x;
                *outY = record->m_y;
                InsertNoUndo(record->m_x, record->m_y, c);
                if (i < count - 1) {
                    ++record->m_x;
                }
                if (IsLineBreak(c)) {
                    *outX = 0;
                    ++*outY;
                } else {
                    ++*outX;
                }
            }
            break;
        }
    }
    return redone;
}

void Document::DiscardRedo()
{
    // If the save was at 5 and undo went back to 3, records 4 and 5 are lost. Without the -2, new
    // edits reaching index 5 would pass for the saved text.
    if (m_savedUndoIndex > m_undoIndex) {
        m_savedUndoIndex = -2;
    }
    while (m_undoRecords.Size() > m_undoIndex + 1) {
        const int last = m_undoRecords.Size() - 1;
        delete m_undoRecords.GetData(last);
        m_undoRecords.RemoveData(last);
    }
}

void Document::StartLinesRun(const LinesRun& run)
{
    // The run joins only if it goes on where the last one ended, that run's record is still
    // current and no redo steps follow it.
    m_linesRunJoined = run == m_linesRun && m_linesRunUndoIndex == m_undoIndex &&
                       m_undoIndex == m_undoRecords.Size() - 1;
    // Lets EndLinesRun see whether the group recorded anything.
    m_linesRunStartIndex = m_undoIndex;
    m_inUndoGroup = true;
    // Without the forced start, the group's first record is no group start: undo runs on into
    // the step before.
    m_forceNewUndoRecord = !m_linesRunJoined;
}

void Document::EndLinesRun(const LinesRun& next)
{
    EndUndoGroup();
    // A first edit that recorded nothing leaves no step to go on: the next one would join
    // whatever step came before it.
    if (m_linesRunJoined || m_undoIndex != m_linesRunStartIndex) {
        m_linesRun = next;
        m_linesRunUndoIndex = m_undoIndex;
    } else {
        // Matches no undo index, as those start at -1.
        m_linesRunUndoIndex = -2;
    }
}

void Document::SetLineEnding(int style)
{
    // Choosing the current style records nothing, so the document does not become modified and its
    // redo steps survive.
    if (style == m_lineEnding) {
        return;
    }
    UndoRecord* record = NewUndoRecord(UndoRecord::LineEndingChanged);
    record->m_x = m_lineEnding;
    record->m_y = style;
    m_lineEnding = style;
}

void Document::RemoveTrailingSpace()
{
    StartUndoGroup();
    for (int y = 0; y < Size(); ++y) {
        // Going from the end down looks like Backspace to Delete, so each line's spaces share one
        // record. As x stays below the length, no lines are joined.
        for (int x = LineAt(y).Length() - 1; x >= 0 && IsSpace(GetLine(y)[static_cast<size_t>(x)]);
             --x) {
            Delete(x, y);
        }
    }
    EndUndoGroup();
}

void Document::ConvertTabsToSpaces(int tabSize)
{
    // A tab size of 0 would make the remainder below a division by zero.
    tabSize = std::max(tabSize, 1);
    StartUndoGroup();
    for (int y = 0; y < Size(); ++y) {
        for (int x = 0; x < LineAt(y).Length();) {
            if (GetLine(y)[static_cast<size_t>(x)] != '\t') {
                ++x;
                continue;
            }
            Delete(x, y);
            // Earlier tabs on the line are already spaces, so x counts them in full. At tab size
            // 4, a tab at 0 becomes four spaces and one at 5 becomes three.
            const int spaces = tabSize - x % tabSize;
            for (int i = 0; i < spaces; ++i) {
                Insert(x + i, y, ' ');
            }
            x += spaces;
        }
    }
    EndUndoGroup();
}
