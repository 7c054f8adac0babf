/*
 * Runs regular-expression searches over a document's lines and pairs up braces. Find walks the
 * lines from a start position, FindInLine picks the match within one line, and MatchInLine runs
 * the pattern and drops matches that cut a word when whole words are wanted. They share one result
 * convention: positive for a match, 0 for none, negative for a failed run, which ends the search
 * at once. FindMatchingBrace works apart from these, reading the characters directly.
 */
#include "document/document.h"

#include "lib/debug_utils.h"
#include "lib/regex.h"
#include "lib/string_utils.h"
#include "lib/utf8.h"
#include "lib/word_chars.h"

#include <algorithm>
#include <cstring>

namespace {

// Whether the UTF-8 character that starts at text[at] (or ends just before it, `before`) is part
// of a word; an invalid byte is not.
bool IsUtf8WordAt(const char* text, int length, int at, bool before)
{
    const unsigned char byte = static_cast<unsigned char>(text[before ? at - 1 : at]);
    if (byte < 0x80) {
        return IsWordChar(static_cast<char>(byte));
    }
    int start = at;
    if (before) {
        // Back over the continuation bytes to the lead byte of a sequence that ends at `at`.
        start = at - 1;
        // A UTF-8 sequence has at most four bytes, so the walk back stops there. With C3 A9 ending
        // at 2, it goes from 1 to 0, and the decoded length 2 lands on 2 again.
        while (start > 0 && at - start < 4 &&
               (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
            --start;
        }
    }
    const Utf8Char c = DecodeUtf8(text + start, static_cast<size_t>(length - start));
    return c.valid && (!before || start + c.length == at) && IsWordCodePoint(c.codePoint);
}

// Whether a word continues across the position between text[at - 1] and text[at].
bool InsideWord(const Regex& pattern, const char* text, int length, int at)
{
    if (at <= 0 || at >= length) {
        return false;
    }
    if (!pattern.IsUtf8()) {
        return IsWordChar(text[at - 1]) && IsWordChar(text[at]);
    }
    return IsUtf8WordAt(text, length, at, true) && IsUtf8WordAt(text, length, at, false);
}

}  // namespace

int MatchInLine(const Regex& pattern, const char* text, int length, int start, int* offsets,
                int offsetCount, bool wholeWord)
{
    while (true) {
        int result = pattern.Execute(text, length, start, offsets, offsetCount);
        if (result == 0) {
            // A match with more groups than the offsets hold: the pairs that fit are set.
            result = offsetCount / 3;
        }
        if (result == Regex::kNoMatch || result == 0) {
            return 0;
        }
        if (result < 0 || !wholeWord) {
            return result;
        }
        // Both ends must lie on word edges: searching `cat` in `concat cat` rejects the match at 3
        // and accepts the one at 7.
        if (!InsideWord(pattern, text, length, offsets[0]) &&
            !InsideWord(pattern, text, length, offsets[1])) {
            return result;
        }
        // The retry begins one character after the rejected start, not after its end, because an
        // acceptable match may overlap the rejected one.
        start = StepPastCharacter(pattern, std::string_view(text, static_cast<size_t>(length)),
                                  offsets[0]);
        if (start >= length) {
            return 0;
        }
    }
}

// In UTF-8 mode a step covers the whole encoded character, so that no search starts inside one. At
// the end of the text the position stays put, so a loop needs its own way out.
int StepPastCharacter(const Regex& pattern, std::string_view text, int at)
{
    const int length = static_cast<int>(text.size());
    if (at >= length) {
        return length;
    }
    if (!pattern.IsUtf8() || static_cast<unsigned char>(text[static_cast<size_t>(at)]) < 0x80) {
        return at + 1;
    }
    return at + DecodeUtf8(text.data() + at, text.size() - static_cast<size_t>(at)).length;
}

int Document::FindInLine(const Regex& pattern, int line, int startX, bool backwards,
                         bool wholeWord, int offsetCount, int* offsets)
{
    const std::string_view text = GetLine(line);
    const int length = static_cast<int>(text.size());
    startX = std::clamp(startX, 0, length);

    int result;
    if (!backwards) {
        result = MatchInLine(pattern, text.data(), length, startX, offsets, offsetCount, wholeWord);
    } else {
        // The last match that starts before startX: walk the matches from the line's start.
        int from = 0;
        // Where the search that gave the latest good match began, not the match itself. A later
        // search may overwrite the offsets, so this one is run again at the end.
        int remembered = -1;
        while (true) {
            // In `abab` with pattern `ab` and startX 4, searches from 0 and 1 match at 0 and 2,
            // the one from 3 finds nothing, and the rerun from 1 restores the match at 2.
            result = MatchInLine(pattern, text.data(), length, from, offsets, offsetCount, wholeWord);
            if (result < 0) {
                return result;
            }
            if (result == 0 || offsets[0] >= startX) {
                break;
            }
            remembered = from;
            // A match at the line's end cannot be stepped past, so length + 1 ends the loop
            // instead of repeating it for ever.
            from = offsets[0] < length ? StepPastCharacter(pattern, text, offsets[0]) : length + 1;
            if (from > length) {
                break;
            }
        }
        if (remembered >= 0) {
            result = MatchInLine(pattern, text.data(), length, remembered, offsets, offsetCount,
                                 wholeWord);
        } else if (result > 0) {
            result = 0;
        }
    }
    return result;
}

int Document::Find(const Regex& pattern, int startX, int startY, bool backwards, bool wholeWord,
                   int offsetCount, int* offsets, int* foundY)
{
    const int step = backwards ? -1 : 1;
    for (int y = startY; y >= 0 && y < Size(); y += step) {
        int x = backwards ? static_cast<int>(GetLine(y).size()) : 0;
        // startX applies only to the first line searched; -1 takes that line whole. The search
        // does not wrap round at the document's ends.
        if (y == startY && startX != -1) {
            x = startX;
        }
        const int result = FindInLine(pattern, y, x, backwards, wholeWord, offsetCount, offsets);
        if (result != 0) {
            if (result > 0) {
                *foundY = y;
            }
            return result;
        }
    }
    return 0;
}

bool Document::FindMatchingBrace(int x, int y, int* outX, int* outY, int maxLines)
{
    ReleaseAssert(ValidIndex(y), "Document::FindMathingBrace: Line %d doesn't exist", y);
    if (!ValidIndex(y)) {
        return false;
    }
    std::string_view line = GetLine(y);
    const bool inLine = x >= 0 && static_cast<size_t>(x) < line.size();
    ReleaseAssert(inLine, "Document::FindMatchingBrace: String index %d out of bounds", x);
    if (!inLine) {
        return false;
    }

    const char brace = line[static_cast<size_t>(x)];
    static const char kOpeners[] = "([{";
    static const char kClosers[] = ")]}";
    const char* opener = strchr(kOpeners, brace);
    const char* closer = strchr(kClosers, brace);
    // strchr also finds a string's terminating zero, so a NUL byte in the line would otherwise
    // pass as a brace.
    const bool isBrace = brace != '\0' && (opener || closer);
    ReleaseAssert(isBrace, "Document::FindMatchingBrace: start position does not contain a brace");
    if (!isBrace) {
        return false;
    }
    const bool forwards = opener != nullptr;
    const char partner = forwards ? kClosers[opener - kOpeners] : kOpeners[closer - kClosers];

    // Only the starting kind of brace is counted. The scan begins on the brace itself, so depth is
    // 1 before the next character: in `(a(b))` it runs 1, 2, 1, 0 and stops at index 5.
    int depth = 0;
    int linesExamined = 1;
    while (true) {
        const int length = static_cast<int>(line.size());
        for (; x >= 0 && x < length; x += forwards ? 1 : -1) {
            const char c = line[static_cast<size_t>(x)];
            if (c == brace) {
                ++depth;
            } else if (c == partner) {
                --depth;
            }
            if (depth == 0) {
                *outX = x;
                *outY = y;
                return true;
            }
        }
        y += forwards ? 1 : -1;
        if (!ValidIndex(y) || linesExamined >= maxLines) {
            return false;
        }
        ++linesExamined;
        line = GetLine(y);
        x = forwards ? 0 : static_cast<int>(line.size()) - 1;
    }
}
