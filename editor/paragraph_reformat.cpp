#include "editor/paragraph_reformat.h"

#include "document/document.h"
#include "editor/document_command_support.h"
#include "editor/document_commands.h"
#include "editor/highlighter_language.h"
#include "lib/string_utils.h"

#include <algorithm>
#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kLineWidth = 79;

bool Contains(std::string_view line, std::string_view marker)
{
    return !marker.empty() && line.find(marker) != std::string_view::npos;
}

std::string_view TrimStart(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && IsSpace(text[start])) {
        ++start;
    }
    return text.substr(start);
}

std::string_view TrimEnd(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsSpace(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

// The lines of the paragraph: the selected ones, else the run of lines holding the comment
// marker when the cursor's line holds it, else the run of non-blank lines.
void FindParagraph(Document& doc, std::string_view marker, int* first, int* last)
{
    const int y = doc.m_cursorY;
    if (doc.m_selecting) {
        *first = std::min(y, doc.m_selectionStartY);
        *last = std::max(y, doc.m_selectionStartY);
        return;
    }
    const bool comment = Contains(doc.GetLine(y), marker);
    auto belongs = [&doc, marker, comment](int line) {
        return comment ? Contains(doc.GetLine(line), marker) : !doc.IsBlankLine(line);
    };
    *first = y;
    while (*first > 0 && belongs(*first - 1)) {
        --*first;
    }
    *last = y;
    while (*last < doc.GetNumLines() - 1 && belongs(*last + 1)) {
        ++*last;
    }
}

// The words of `text` in lines of at most `width` characters, broken at the last space that
// fits (the space dropped); a word longer than the width is cut at the width and goes on in the
// next line.
std::vector<std::string> WrapText(std::string_view text, int width)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        if (static_cast<int>(text.size()) <= width) {
            lines.emplace_back(text);
            break;
        }
        // The last space at which a line of at most `width` characters can end.
        const size_t space = text.substr(1, static_cast<size_t>(width)).rfind(' ');
        if (space == std::string_view::npos) {
            lines.emplace_back(text.substr(0, static_cast<size_t>(width)));
            text.remove_prefix(static_cast<size_t>(width));
        } else {
            lines.emplace_back(text.substr(0, space + 1));
            text.remove_prefix(space + 2);
        }
    }
    return lines;
}

}  // namespace

void ReformatParagraph(Document& doc)
{
    if (doc.m_columnMode) {
        ShowStatusError("ReformatParagraph is not available in column mode");
        return;
    }
    if (doc.IsBlankLine(doc.m_cursorY)) {
        return;
    }
    const HighlighterToken* lineComment = doc.m_language ? doc.m_language->m_lineComment.get()
                                                         : nullptr;
    const std::string marker = lineComment ? lineComment->m_text : std::string();
    int first = 0;
    int last = 0;
    FindParagraph(doc, marker, &first, &last);

    const std::string_view templateLine = doc.GetLine(last > first ? first + 1 : first);
    const std::string prefix(
        templateLine.substr(0, templateLine.size() - TrimStart(templateLine).size()));
    const bool commented = Contains(templateLine, marker);

    // The words of every line, without indentation, comment markers and trailing white space.
    // A line left empty adds nothing, so no double space comes of it.
    std::string words;
    for (int y = first; y <= last; ++y) {
        std::string_view rest = TrimStart(doc.GetLine(y));
        if (!marker.empty() && rest.starts_with(marker)) {
            rest = TrimStart(rest.substr(marker.size()));
        }
        rest = TrimEnd(rest);
        if (!rest.empty()) {
            if (!words.empty()) {
                words += ' ';
            }
            words += rest;
        }
    }
    // Lines holding nothing but markers are left as they are rather than removed.
    if (words.empty()) {
        return;
    }

    const std::string linePrefix = commented ? prefix + marker + " " : prefix;
    const int width = std::max(kLineWidth - static_cast<int>(linePrefix.size()), 1);
    std::string text;
    for (const std::string& line : WrapText(words, width)) {
        if (!text.empty()) {
            text += '\n';
        }
        text += linePrefix;
        text += line;
    }

    UndoGroup group(doc);
    MoveCursorTo(doc, 0, first, false);
    MoveCursorTo(doc, INT_MAX, last, true);
    DeleteSelection(doc);
    InsertText(doc, text.c_str());
}
