#pragma once

#include "document/document.h"
#include "lib/regex.h"

#include <string>

// The find bar's options, as its tick boxes hold them.
struct FindOptions {
    bool matchCase = false;
    bool backwards = false;
    bool wholeWord = false;
    bool regularExpression = false;
};

// What an operation has to tell the user on the status bar; empty text for nothing.
struct FindMessage {
    std::string text;
    bool error = false;
};

// A find text (UTF-8 as typed) compiled for documents in `encoding`: into *expression as it
// stands for a regular expression, otherwise escaped, and read by *mode as such a document's
// characters are. For Windows-1252 every character that has a byte there becomes that byte; a
// find text that is not UTF-8 is taken as the bytes it is. False when it does not compile.
bool CompileFindText(Regex& regex, const std::string& findText, bool regularExpression,
                     bool matchCase, Document::Encoding encoding);

// A text typed as UTF-8 in the bytes of a Windows-1252 document: each character that has a byte
// there becomes that byte, any other keeps its UTF-8 bytes; a text that is not UTF-8 is
// already bytes and stays as it is.
std::string FindTextInWindows1252(const std::string& text);

// Find, replace and replace-all in one document, with the expression the find text compiles
// to. The find bar drives it; it knows nothing of widgets. Main thread only.
class DocumentFinder
{
public:
    // Compiles the find text: as it stands for a regular expression, otherwise with every
    // character the engine treats specially escaped; caseless unless matchCase. On failure the
    // message is "Regular expression compilation failed at offset %d: %s" (an error) and the
    // answer false. An empty find text is nothing to look for: false with no message. The
    // expression is for documents in `encoding` (see FindTextIn).
    bool Compile(const std::string& findText, const FindOptions& options,
                 Document::Encoding encoding, FindMessage* message);
    bool IsCompiled() const { return m_compiled; }

    // Selects the next match from the selection (its start backwards, its end forwards) or the
    // cursor, wrapping once round the document ("Search wrapped"); "No match found" leaves the
    // cursor where the search started. An expression the engine gives up on (too much
    // backtracking) is reported as an error and changes nothing. True when a match is selected.
    bool FindNext(Document& doc, bool backwards, bool wholeWord, FindMessage* message);

    // The first press selects the next match; a press while that match is selected replaces it
    // (the replacement expanded for a regular expression) and selects the next one.
    bool Replace(Document& doc, const std::string& replacement, const FindOptions& options,
                 FindMessage* message);

    // Every match of the document replaced as one undo step; the cursor stays where it was.
    // "%d replacements made" or "No match found"; on an engine error or a bad back-reference
    // the document is left as it was and the error is reported. Returns the count made.
    int ReplaceAll(Document& doc, const std::string& replacement, const FindOptions& options,
                   FindMessage* message);

    // How many matches the document holds, and which of them (from 1) is the one selected now
    // (0 when none is): the find bar shows "3 of 17". -1 after an engine error.
    int CountMatches(Document& doc, bool wholeWord, int* selectedIndex);


private:
    // One search from (x, y) in the document; the match's offsets into line *foundY are kept.
    int Search(Document& doc, int x, int y, bool backwards, bool wholeWord, int* foundY);
    // The replacement for the match just found on line y; false (message set) when it cannot
    // be made.
    bool MakeReplacement(Document& doc, int y, int capturedCount, const std::string& replacement,
                         bool regularExpression, std::string* text, FindMessage* message);

    Regex m_regex;
    bool m_compiled = false;
    int m_offsets[Regex::kOffsetCount] = {};
    int m_capturedCount = 0;  // the offset pairs the last match set
    std::string m_singleByteReplacement;
};
