#pragma once

#include "lib/debug_utils.h"

#include <string>
#include <string_view>

class Document;

// What the document commands share: the document's tab settings, cursor jumps, undo groups and
// the view and status bar effects, each of which is skipped when there is no view or status bar
// (a document on its own, as in tests).

// "TabSize" and "TabsAsSpaces" for the document's language.
int GetTabSize(const Document& doc);
bool GetTabsAsSpaces(const Document& doc);

// Moves the cursor through the document's cursor setter and forgets the screen column that
// vertical moves return to: every move but up and down is a jump for them.
void MoveCursorTo(Document& doc, int x, int y, bool extend);

// Inserts the text at (x, y) through Document::Insert, the cursor left where it is; after a
// line break in it the text goes on at the start of the next line.
void InsertAt(Document& doc, int x, int y, std::string_view text);

// Asks the view to keep this fraction of its lines between the cursor and its edges.
void SetViewCursorMargin(Document& doc, float fraction);

void ShowStatusMessage(const char* format, ...) SCRIVLET_PRINTF_FORMAT(1, 2);
void ShowStatusError(const char* format, ...) SCRIVLET_PRINTF_FORMAT(1, 2);

// Brackets the edits made during its life into one undo step. Groups do not nest: closing this
// one also closes a group that was open before it.
class UndoGroup
{
public:
    explicit UndoGroup(Document& doc);
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    Document& m_doc;
};

// An undo group that joins the open one when there is one (a played macro, a paste) and
// otherwise opens and closes its own.
class JoiningUndoGroup
{
public:
    explicit JoiningUndoGroup(Document& doc);
    ~JoiningUndoGroup();
    JoiningUndoGroup(const JoiningUndoGroup&) = delete;
    JoiningUndoGroup& operator=(const JoiningUndoGroup&) = delete;

private:
    Document& m_doc;
    bool m_opened;
};

// Text from outside the document (typed, pasted, the primary selection), which is UTF-8, in the
// document's encoding: as it is for UTF-8, converted for Windows-1252. False, with a status
// error naming the first character Windows-1252 cannot hold, when it cannot be written.
bool ToDocumentEncoding(const Document& doc, std::string_view utf8, std::string* bytes);
