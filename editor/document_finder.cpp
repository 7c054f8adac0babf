/*
 * Searches a document with a compiled expression and replaces what it finds, telling the user
 * about it through an optional FindMessage. Compile has to succeed first; until then the other
 * public operations do nothing but clear their outputs. A match is left in m_offsets as byte
 * offsets into its line, from which FindNext makes the selection and MakeReplacement takes the
 * captured text, so a replacement is built before its line is edited. Replace works through
 * FindNext, while ReplaceAll and CountMatches walk the lines themselves.
 */
#include "editor/document_finder.h"

#include "document/document.h"
#include "editor/document_command_support.h"
#include "lib/string_utils.h"
#include "lib/utf8.h"
#include "platform/windows_1252.h"
#include "search/replacement_expansion.h"
#include "search/search_pattern.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <utility>

namespace {

// Sets both fields, so an empty text also clears an error left by an earlier operation. A null
// message is allowed.
void Say(FindMessage* message, std::string text, bool error = false)
{
    if (message) {
        message->text = std::move(text);
        message->error = error;
    }
}

std::string EngineErrorText(int error)
{
    return "Search stopped: " + Regex::MatchErrorText(error);
}

// The selection's ends in document order, whatever the selection mode; false without one.
bool SelectionEnds(const Document& doc, int* x1, int* y1, int* x2, int* y2)
{
    // m_selecting alone is not enough: the cursor may stand on the anchor, and that counts as no
    // selection. The outputs are then left untouched.
    if (!doc.m_selecting ||
        (doc.m_cursorX == doc.m_selectionStartX && doc.m_cursorY == doc.m_selectionStartY)) {
        return false;
    }
    *x1 = doc.m_selectionStartX;
    *y1 = doc.m_selectionStartY;
    *x2 = doc.m_cursorX;
    *y2 = doc.m_cursorY;
    if (*y2 < *y1 || (*y2 == *y1 && *x2 < *x1)) {
        std::swap(*x1, *x2);
        std::swap(*y1, *y2);
    }
    return true;
}

int LineLength(Document& doc, int y)
{
    return static_cast<int>(doc.GetLine(y).size());
}

// Replaces `length` characters at (x, y) by `text` and answers where the text ends. Within a
// line that is one undo record, whatever the lengths; a text with line breaks goes in
// character by character.
void ReplaceRange(Document& doc, int x, int y, int length, const std::string& text, int* endX,
                  int* endY)
{
    *endY = y;
    *endX = x + static_cast<int>(text.size());
    // The end set above is right for a text without line breaks. When ReplaceInLine refuses, the
    // loops below do the work and set the end again.
    if ((length == 0 && text.empty()) || doc.ReplaceInLine(x, y, length, text)) {
        return;
    }
    // Each deletion pulls the rest of the line up to x, so x stays the same.
    for (int i = 0; i < length; ++i) {
        doc.Delete(x, y);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        doc.Insert(x, y, c);
        if (c == '\r' || c == '\n') {
            ++y;
            x = 0;
        } else {
            ++x;
        }
    }
    *endX = x;
    *endY = y;
}

}  // namespace

std::string FindTextInWindows1252(const std::string& findText)
{
    if (!IsValidUtf8(findText)) {
        return findText;
    }
    std::string bytes;
    for (size_t at = 0; at < findText.size();) {
        const Utf8Char c = DecodeUtf8(findText.data() + at, findText.size() - at);
        // A negative value means the character has no byte in Windows-1252. The two bytes of "é"
        // become the single byte E9, while a Chinese character keeps its three.
        const int byte = c.codePoint < 0x80 ? static_cast<int>(c.codePoint)
                                            : ByteOfCharacter(c.codePoint);
        if (byte >= 0) {
            bytes += static_cast<char>(byte);
        } else {
            bytes.append(findText, at, static_cast<size_t>(c.length));
        }
        at += static_cast<size_t>(c.length);
    }
    return bytes;
}

bool CompileFindText(Regex& regex, const std::string& findText, bool regularExpression,
                     bool matchCase, Document::Encoding encoding)
{
    const bool utf8 = encoding == Document::Encoding::Utf8;
    // Converted before it is escaped and compiled, so that the expression holds the same bytes as
    // the document it will search.
    const std::string text = utf8 ? findText : FindTextInWindows1252(findText);
    return regex.Compile(FindTextExpression(text, regularExpression).c_str(), !matchCase, false,
                         SearchTextMode(utf8, text));
}

bool DocumentFinder::Compile(const std::string& findText, const FindOptions& options,
                             Document::Encoding encoding, FindMessage* message)
{
    Say(message, "");
    // Nothing to look for: an empty pattern would match between every two characters, and
    // Replace All would fill the document with the replacement.
    m_compiled = false;
    // m_compiled is already false here, so an empty or failing find text also retires the
    // expression compiled before it.
    if (findText.empty()) {
        return false;
    }
    if (CompileFindText(m_regex, findText, options.regularExpression, options.matchCase,
                        encoding)) {
        m_compiled = true;
        return true;
    }
    char text[512];
    snprintf(text, sizeof(text), "Regular expression compilation failed at offset %d: %s",
             m_regex.ErrorOffset(), m_regex.ErrorText());
    Say(message, text, true);
    return false;
}

int DocumentFinder::Search(Document& doc, int x, int y, bool backwards, bool wholeWord,
                           int* foundY)
{
    // The result is the number of offset pairs set, 0 for no match, or negative for an engine
    // error. The first pair is the whole match.
    const int result = doc.Find(m_regex, x, y, backwards, wholeWord, Regex::kOffsetCount,
                                m_offsets, foundY);
    m_capturedCount = std::max(result, 0);
    return result;
}

bool DocumentFinder::FindNext(Document& doc, bool backwards, bool wholeWord, FindMessage* message)
{
    Say(message, "");
    if (!IsCompiled()) {
        return false;
    }
    int startX = doc.m_cursorX;
    int startY = doc.m_cursorY;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const bool selected = SelectionEnds(doc, &x1, &y1, &x2, &y2);
    // Starting at the far end of the selection keeps the search from finding the selected match
    // again.
    if (selected) {
        startX = backwards ? x1 : x2;
        startY = backwards ? y1 : y2;
    }

    int foundY = -1;
    int result = Search(doc, startX, startY, backwards, wholeWord, &foundY);
    // An empty match at the cursor is the one found last time: step past it.
    if (result > 0 && !backwards && !selected && foundY == startY && m_offsets[0] == startX &&
        m_offsets[1] == startX) {
        // The step covers a whole character: before a two-byte "é" at offset 4 the search goes on
        // from 6. At the end of a line it goes on with the next line, and at the end of the last
        // one it counts as no match, which leads to the wrap below.
        if (startX < LineLength(doc, startY)) {
            result = Search(doc, StepPastCharacter(m_regex, doc.GetLine(startY), startX), startY,
                            false, wholeWord, &foundY);
        } else if (startY + 1 < doc.GetNumLines()) {
            result = Search(doc, 0, startY + 1, false, wholeWord, &foundY);
        } else {
            result = 0;
        }
    }
    if (result == 0) {
        Say(message, "Search wrapped");
        // The second search starts from the document's far end, so a match that is the only one is
        // found again.
        const int wrapY = backwards ? doc.GetNumLines() - 1 : 0;
        const int wrapX = backwards ? LineLength(doc, wrapY) : 0;
        result = Search(doc, wrapX, wrapY, backwards, wholeWord, &foundY);
    }
    if (result < 0) {
        Say(message, EngineErrorText(result), true);
        return false;
    }
    if (result == 0) {
        MoveCursorTo(doc, startX, startY, false);
        Say(message, "No match found");
        return false;
    }
    // The first move sets the anchor, the second extends to the match's end. An empty match
    // therefore leaves only a cursor, which the check for repeated empty matches relies on.
    MoveCursorTo(doc, m_offsets[0], foundY, false);
    MoveCursorTo(doc, m_offsets[1], foundY, true);
    return true;
}

// The converted text is kept in a member so that `typed` can refer to either string without
// copying the UTF-8 one.
bool DocumentFinder::MakeReplacement(Document& doc, int y, int capturedCount,
                                     const std::string& replacement, bool regularExpression,
                                     std::string* text, FindMessage* message)
{
    // Typed as UTF-8; a Windows-1252 document gets the bytes of its own characters.
    const std::string& typed = doc.m_encoding == Document::Encoding::Utf8
                                   ? replacement
                                   : (m_singleByteReplacement = FindTextInWindows1252(replacement));
    if (!regularExpression) {
        *text = typed;
        return true;
    }
    std::string error;
    if (!ExpandReplacement(typed, capturedCount, m_offsets, doc.GetLine(y).data(), text,
                           &error)) {
        Say(message, error, true);
        return false;
    }
    return true;
}

bool DocumentFinder::Replace(Document& doc, const std::string& replacement,
                             const FindOptions& options, FindMessage* message)
{
    Say(message, "");
    if (!IsCompiled()) {
        return false;
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    const bool selected = SelectionEnds(doc, &x1, &y1, &x2, &y2);
    // Going back to the edge where the search begins lets FindNext come upon the selected match
    // again, which fills m_offsets for it. With "foo" selected at 4 to 7, the search finds 4 to 7
    // and the match is replaced; with only "fo" selected, the whole match just becomes the
    // selection.
    if (selected) {
        MoveCursorTo(doc, options.backwards ? x2 : x1, options.backwards ? y2 : y1, false);
    }
    if (!FindNext(doc, options.backwards, options.wholeWord, message)) {
        return false;
    }
    // The first press only selects; a press on a selected match replaces it.
    const bool sameAsSelection = selected && y1 == y2 && doc.m_cursorY == y1 &&
                                 m_offsets[0] == x1 && m_offsets[1] == x2;
    if (!sameAsSelection) {
        return true;
    }
    std::string text;
    // When the replacement cannot be made, the match stays selected and the message holds the
    // reason.
    if (!MakeReplacement(doc, y1, m_capturedCount, replacement, options.regularExpression, &text,
                         message)) {
        return true;
    }
    int endX = 0;
    int endY = 0;
    {
        JoiningUndoGroup group(doc);
        ReplaceRange(doc, x1, y1, x2 - x1, text, &endX, &endY);
    }
    // Backwards, the next search starts before the replacement, so it never finds in it.
    if (options.backwards) {
        MoveCursorTo(doc, x1, y1, false);
    } else {
        MoveCursorTo(doc, endX, endY, false);
    }
    // The answer tells whether another match is selected, so false can also follow a replacement
    // that was made.
    return FindNext(doc, options.backwards, options.wholeWord, message);
}

int DocumentFinder::ReplaceAll(Document& doc, const std::string& replacement,
                               const FindOptions& options, FindMessage* message)
{
    Say(message, "");
    if (!IsCompiled()) {
        return 0;
    }
    const int cursorX = doc.m_cursorX;
    const int cursorY = doc.m_cursorY;
    // Compared after a failure to see whether anything was recorded. Without that check, Undo
    // could take back an edit made before this call.
    const int undoIndex = doc.m_undoIndex;
    // Kept apart from `message`, which may be null, because the loops stop on its error flag.
    FindMessage failure;
    std::string text;
    int count = 0;

    doc.StartUndoGroup();
    for (int y = 0; y < doc.GetNumLines() && !failure.error; ++y) {
        int x = 0;
        while (true) {
            const int result = doc.FindInLine(m_regex, y, x, false, options.wholeWord,
                                              Regex::kOffsetCount, m_offsets);
            if (result < 0) {
                Say(&failure, EngineErrorText(result), true);
                break;
            }
            if (result == 0 || !MakeReplacement(doc, y, result, replacement,
                                                options.regularExpression, &text, &failure)) {
                break;
            }
            const int start = m_offsets[0];
            const int end = m_offsets[1];
            // Moves x and y to the end of the new text, so it is not searched itself. Replacing
            // "a" by "aa" in "aba" goes on from offset 2 and gives "aabaa" with a count of 2.
            ReplaceRange(doc, start, y, end - start, text, &x, &y);
            ++count;
            // An empty match is never found twice at the same place.
            if (start == end) {
                const std::string_view line = doc.GetLine(y);
                x = x < static_cast<int>(line.size()) ? StepPastCharacter(m_regex, line, x) : x + 1;
            }
            if (x >= LineLength(doc, y)) {
                break;
            }
        }
    }
    // The group has to be closed before the single Undo below can take back all of it.
    doc.EndUndoGroup();

    if (failure.error) {
        // All or nothing: the replacements made before the failure are taken back.
        if (doc.m_undoIndex != undoIndex) {
            int undoX = 0;
            int undoY = 0;
            doc.Undo(&undoX, &undoY);
            // Otherwise Redo could bring back the unfinished replacements.
            doc.DiscardRedo();
        }
        MoveCursorTo(doc, cursorX, cursorY, false);
        Say(message, failure.text + " - the document is unchanged", true);
        return 0;
    }
    MoveCursorTo(doc, cursorX, cursorY, false);
    if (count == 0) {
        Say(message, "No match found");
    } else {
        Say(message, std::to_string(count) + " replacements made");
    }
    return count;
}

int DocumentFinder::CountMatches(Document& doc, bool wholeWord, int* selectedIndex)
{
    if (selectedIndex) {
        *selectedIndex = 0;
    }
    if (!IsCompiled()) {
        return 0;
    }
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!SelectionEnds(doc, &x1, &y1, &x2, &y2)) {
        // An empty match leaves no selection, only the cursor at it.
        x1 = x2 = doc.m_cursorX;
        y1 = y2 = doc.m_cursorY;
    }
    // A local array, so that counting leaves the offsets of the last match found as they are.
    int offsets[Regex::kOffsetCount];
    int count = 0;
    int selected = 0;
    for (int y = 0; y < doc.GetNumLines(); ++y) {
        const std::string_view line = doc.GetLine(y);
        const int length = static_cast<int>(line.size());
        // The end of the line is tried too, as an expression such as "^$" matches an empty line
        // there.
        for (int x = 0; x <= length;) {
            const int result = MatchInLine(m_regex, line.data(), length, x, offsets,
                                           Regex::kOffsetCount, wholeWord);
            if (result < 0) {
                return -1;
            }
            if (result == 0) {
                break;
            }
            ++count;
            if (y == y1 && y == y2 && offsets[0] == x1 && offsets[1] == x2) {
                selected = count;
            }
            // Each round has to move x forward or stop. For "a" in "aba" the matches are 0 to 1
            // and 2 to 3; with the second one selected, the index is 2 and the count 2.
            if (offsets[0] != offsets[1]) {
                x = offsets[1];
            } else if (offsets[1] < length) {
                x = StepPastCharacter(m_regex, line, offsets[1]);
            } else {
                break;
            }
        }
    }
    if (selectedIndex) {
        *selectedIndex = selected;
    }
    return count;
}
