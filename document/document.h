#pragma once

#include "document/document_line.h"
#include "document/line_arena.h"
#include "document/text_journal.h"
#include "document/undo_record.h"
#include "lib/cached_list.h"
#include "system/file_path.h"
#include "system/file_stamp.h"
#include "system/safe_file_writer.h"

#include <memory>
#include <string>
#include <string_view>

class DocView;
class HighlighterLanguage;
class FileLoad;
class Regex;

// The text of one file as a list of lines, what is known of the file on disk, the undo
// history and the editing state a view works with. Positions are (x, y): x the character index
// within line y, both from 0. A document always has at least one line once built or loaded.
// Main thread only.
class Document : private CachedList<DocumentLine>
{
public:
    enum LineEnding { Unix = 0, Dos = 1 };
    // How the bytes are read as characters. The bytes themselves never change: a file is loaded
    // and saved byte for byte whatever its encoding.
    enum class Encoding { Utf8, Windows1252 };

    explicit Document(DocView* view = nullptr);
    ~Document();

    // Text access
    int GetNumLines() const { return Size(); }
    // Empty for a line that does not exist.
    std::string_view GetLine(int y);
    const char* GetFilename() const { return m_path.m_fullPath.c_str(); }
    // Lines x1..x2 joined with no separators; empty when a position is outside the document.
    std::string GetText(int x1, int y1, int x2, int y2);
    int GetWordStart(int x, int y);
    int GetWordEnd(int x, int y);
    std::string GetWordAt(int x, int y);

    // Positions with tabs (tab size t). A screen column counts a tab up to the next multiple
    // of t, a UTF-8 character its CharColumns (an invalid byte one); an index past the line end
    // adds the excess.
    int GetScreenColumn(int x, int y, int tabSize);
    // The index whose cell holds screen column s on line y (y clamped, s below 0 taken as 0):
    // inside a tab or a wide character, its index, with *tabRemainder (when asked for) its
    // columns before s; past the end, an index beyond the line.
    int GetIndexForScreenColumn(int s, int y, int tabSize, int* tabRemainder = nullptr);
    // The character at (x, y); 0 outside the line.
    char GetCharAt(int x, int y);
    // Character steps on line y by the document's encoding: in UTF-8 a character is a whole
    // sequence with the combining marks that follow it, or one invalid byte; in Windows-1252 it
    // is one byte. Past the line's end (column mode) a step is one index; before 0 there is 0.
    int NextCharX(int x, int y);
    int PrevCharX(int x, int y);
    // x moved back to the start of the character that holds byte x; an index at or past the
    // line's end stays.
    int CharStartX(int x, int y);
    enum class CharKind { Space, Word, Other };
    // The character at (x, y) as white space, part of a word (in UTF-8 non-ASCII letters too)
    // or anything else; Other outside the line.
    CharKind GetCharKind(int x, int y);
    // Every character a space or a tab; an empty line is blank.
    bool IsBlankLine(int y);
    // y into the document, x into 0..line length (beyond the end kept in column mode, except
    // for INT_MAX, which always means the line end) and never inside a character.
    void Clamp(int* x, int* y);
    // Moves the cursor (clamped). With `extend`, a selection starts from the old cursor unless
    // one is active; without, the selection ends. A cursor that meets its anchor ends it too.
    void SetCursor(int x, int y, bool extend);
    // The active selection's ends in order (x1, y1) before (x2, y2); in column mode the indices
    // span the smaller to the larger screen column. False without a selection or when the ends
    // coincide.
    bool GetSelectionBlock(int* x1, int* y1, int* x2, int* y2, int tabSize);
    // A column-mode selection whose cursor index equals its anchor index: a cursor on every
    // line between them.
    bool HasColumnCursor() const;
    // Characters between the selection's ends, a line break counting one; in column mode the
    // bytes inside the block on each of its lines (ColumnSpan). 0 without a selection.
    int GetSelectionLength(int tabSize);
    // The characters of line y inside screen columns from..to of a column block: indices
    // [*start, *end), with *tabColumnsBefore the columns of a tab cut by the left edge that lie
    // before it. False when the block covers no character of the line (a short line, or a
    // block inside one tab).
    bool ColumnSpan(int y, int fromColumn, int toColumn, int tabSize, int* start, int* end,
                    int* tabColumnsBefore);

    // Files. StartLoad is for a new document only; ContinueLoad then reads for about 0.1 s per
    // call and returns the percentage read, 100 when done, or -1 when the file could not be
    // read to its end (the caller discards the document: its text is incomplete).
    bool StartLoad(const char* path);
    int ContinueLoad();
    // Why the last load failed, in a few words ("Permission denied", "it is a folder").
    const std::string& LoadError() const { return m_loadError; }
    bool IsLoading() const { return m_loader != nullptr; }
    // Replaces the file whole or not at all.
    bool WriteFile(const char* path);
    bool Save();
    bool SaveAs(const char* path);
    // Why the last WriteFile, Save or SaveAs failed; empty after one that succeeded.
    const SaveFailure& LastSaveFailure() const { return m_saveFailure; }
    void SetFilename(const char* path);
    // A name that is no file ("*** Untitled ***/001"): kept as it is, not watched on disk.
    void SetUntitledName(const char* name);
    bool IsModified() const;
    // Another program changed the file, or removed it, since this document read or wrote it.
    bool IsChangedOnDisk();
    bool IsDeletedOnDisk();
    // The bytes a save would write now: the lines with the line ending between them.
    long long GetSizeOnDisk() const;
    bool IsReadOnly() const { return m_readOnly; }
    bool MakeWritable();

    // Search with a compiled pattern; results as the regular-expression engine counts them:
    // the offset pairs set, 0 for no match, or the engine's negative error code (a pattern that
    // needs too much backtracking is the user's input, so the caller reports it).
    int FindInLine(const Regex& pattern, int line, int startX, bool backwards, bool wholeWord,
                   int offsetCount, int* offsets);
    int Find(const Regex& pattern, int startX, int startY, bool backwards, bool wholeWord,
             int offsetCount, int* offsets, int* foundY);
    bool FindMatchingBrace(int x, int y, int* outX, int* outY, int maxLines);

    // Edits. A line break is one character, CR or LF, that splits a line.
    void Insert(int x, int y, char c);
    void Delete(int x, int y);
    // Deletes the character at (x, y) whole (see NextCharX), or the line break at the line's
    // end, through Delete: a run of them at one place stays one undo record.
    void DeleteChar(int x, int y);
    // The `length` characters at (x, y) become `text`, as one undoable step. The range must lie
    // within the line and the text hold no line break; otherwise nothing is done and the
    // answer is false.
    bool ReplaceInLine(int x, int y, int length, std::string_view text);
    void InsertNoUndo(int x, int y, char c);
    char DeleteNoUndo(int x, int y);
    // The `length` bytes at (x, y) become `text`, with no undo record; the range must lie
    // within the line.
    void ReplaceNoUndo(int x, int y, int length, std::string_view text);
    // Leaves one empty line, with no undo record and no line listener told: for a document
    // whose text is about to be built afresh.
    void ClearTextNoUndo();
    void StartUndoGroup();
    void EndUndoGroup();
    bool Undo(int* outX, int* outY);
    bool Redo(int* outX, int* outY);
    // Forgets the steps that Redo would do again (an operation undone because it failed).
    void DiscardRedo();
    // A run of edits on several lines at once (typing at a column cursor) undoes as one step,
    // as typing on one line does. A run is known by its kind and where its next edit goes.
    struct LinesRun {
        int kind = 0;
        int x = 0;
        int firstLine = 0;
        int lastLine = 0;
        bool operator==(const LinesRun&) const = default;
    };
    // Opens an undo group that continues the last step when that step was a run ended where
    // `run` goes on and nothing has been recorded, undone or redone since; otherwise the group
    // starts a step of its own.
    void StartLinesRun(const LinesRun& run);
    // Closes the group; a step that recorded something can go on at `next`.
    void EndLinesRun(const LinesRun& next);
    void SetLineEnding(int style);
    void RemoveTrailingSpace();
    void ConvertTabsToSpaces(int tabSize);

    bool m_dontAskToSave = false;
    FilePath m_path;
    // New documents, and files without a line feed, take the platform's line ending: LF.
    int m_lineEnding = Unix;
    // New documents, and files that are valid UTF-8, are UTF-8; any other file is Windows-1252.
    Encoding m_encoding = Encoding::Utf8;
    long long m_fileSize = 0;
    bool m_readOnly = false;
    unsigned m_modTime = 0;
    FileStamp m_diskStamp;  // the file as this document last read or wrote it

    // Grows with every change to the text, undo and redo included.
    unsigned m_changeCount = 0;
    // Told of every change to the text; may be null.
    std::unique_ptr<TextJournal> m_journal;

    bool m_forceNewUndoRecord = true;
    bool m_inUndoGroup = false;
    CachedList<UndoRecord*> m_undoRecords;
    int m_undoIndex = -1;
    int m_savedUndoIndex = -1;  // -2: the saved state can no longer be reached

    DocView* m_view;
    HighlighterLanguage* m_language = nullptr;
    int m_preferredColumn = -1;
    int m_cursorX = 0;
    int m_cursorY = 0;
    bool m_overwrite = false;
    bool m_columnMode = false;
    bool m_selecting = false;
    int m_selectionStartX = 0;
    int m_selectionStartY = 0;
    // The line Enter last indented, and m_changeCount just after: while the text is as Enter
    // left it, a cursor that leaves the line blank takes its indentation away. -1 for none.
    int m_autoIndentLine = -1;
    unsigned m_autoIndentChangeCount = 0;

private:
    DocumentLine& LineAt(int y) { return GetItem(y)->m_data; }
    void ReleaseAllLines();
    UndoRecord* NewUndoRecord(UndoRecord::Type type);
    UndoRecord* ReusableRecord(UndoRecord::Type type, int y);
    void TellLinesJoined(int y);
    void TellLineInserted(int y);

    LinesRun m_linesRun;
    int m_linesRunUndoIndex = -2;  // the record the run ended on; -2: no run to go on
    int m_linesRunStartIndex = -1;
    bool m_linesRunJoined = false;
    std::unique_ptr<FileLoad> m_loader;
    std::string m_loadError;
    LineArena m_arena;
    long long m_textBytes = 0;  // the lines' lengths summed, line endings left out
    bool m_watching = false;  // this document counts as one watcher of m_path
    SaveFailure m_saveFailure;
};

// One match of `pattern` in `text` from `start`, optionally rejecting matches inside words:
// the match count, 0 for none, or the engine's negative error code. A pattern for UTF-8 text
// sees words of every script and steps over whole characters.
int MatchInLine(const Regex& pattern, const char* text, int length, int start, int* offsets,
                int offsetCount, bool wholeWord);

// Where a search goes on one character past `at` in `text`, as the pattern reads characters:
// past a whole UTF-8 sequence, or one byte (also for an invalid byte). At most the length.
int StepPastCharacter(const Regex& pattern, std::string_view text, int at);
