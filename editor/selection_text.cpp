#include "editor/selection_text.h"

#include "document/document.h"
#include "editor/document_command_support.h"
#include "lib/utf8.h"
#include "platform/clipboard.h"
#include "platform/windows_1252.h"

#include <algorithm>
#include <string_view>

namespace {

// Characters from..to of the line; a position past the line's end (possible in column mode)
// gives a space.
void AppendSpan(std::string& text, std::string_view line, int from, int to)
{
    for (int x = from; x < to; ++x) {
        text += x < static_cast<int>(line.size()) ? line[static_cast<size_t>(x)] : ' ';
    }
}

// The selection from its start to its end, the lines joined by `lineBreak`.
std::string StreamText(Document& doc, int x1, int y1, int x2, int y2, std::string_view lineBreak)
{
    std::string text;
    if (y1 == y2) {
        AppendSpan(text, doc.GetLine(y1), x1, x2);
        return text;
    }
    const std::string_view first = doc.GetLine(y1);
    AppendSpan(text, first, x1, static_cast<int>(first.size()));
    for (int y = y1 + 1; y < y2; ++y) {
        text += lineBreak;
        text += doc.GetLine(y);
    }
    text += lineBreak;
    AppendSpan(text, doc.GetLine(y2), 0, x2);
    return text;
}

// Screen columns from..to of the line: a character wholly inside them as it is, and a space for
// every column of a tab, or of a wide character the edges cut, so text right of it keeps its
// place; the columns past the line's end give spaces.
std::string ColumnCells(std::string_view line, int from, int to, int tabSize, bool utf8)
{
    std::string cells;
    int column = 0;
    int filled = 0;
    const int size = static_cast<int>(line.size());
    for (int i = 0; i < size && column < to;) {
        const auto lead = static_cast<unsigned char>(line[static_cast<size_t>(i)]);
        const bool tab = lead == '\t';
        int next = i + 1;
        int width = tab ? tabSize - column % tabSize : 1;
        if (utf8 && !tab) {
            next = NextCharIndex(line, i);
            const Utf8Char c = DecodeUtf8(line.data() + i, line.size() - static_cast<size_t>(i));
            width = c.valid ? CharColumns(c.codePoint) : 1;
        }
        const int start = std::max(column, from);
        const int end = std::min(column + width, to);
        if (start < end) {
            if (!tab && start == column && end == column + width) {
                cells += line.substr(static_cast<size_t>(i), static_cast<size_t>(next - i));
            } else {
                cells.append(static_cast<size_t>(end - start), ' ');
            }
            filled += end - start;
        }
        column += width;
        i = next;
    }
    cells.append(static_cast<size_t>(to - from - filled), ' ');
    return cells;
}

std::string ColumnText(Document& doc, int x1, int y1, int x2, int y2, int tabSize)
{
    const int from = doc.GetScreenColumn(x1, y1, tabSize);
    const int to = std::max(doc.GetScreenColumn(x2, y2, tabSize), from);
    std::string text;
    for (int y = y1; y <= y2; ++y) {
        if (y > y1) {
            text += "\r\n";
        }
        text += ColumnCells(doc.GetLine(y), from, to, tabSize,
                            doc.m_encoding == Document::Encoding::Utf8);
    }
    return text;
}

}  // namespace

bool GetSelectionAsUtf8(Document& doc, std::string* text)
{
    const int tabSize = GetTabSize(doc);
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!doc.GetSelectionBlock(&x1, &y1, &x2, &y2, tabSize)) {
        return false;
    }
    *text = doc.m_columnMode ? ColumnText(doc, x1, y1, x2, y2, tabSize)
                             : StreamText(doc, x1, y1, x2, y2, "\r\n");
    // The clipboard holds UTF-8.
    if (doc.m_encoding == Document::Encoding::Windows1252) {
        *text = Windows1252ToUtf8(*text);
    }
    return true;
}

void CopySelection(Document& doc)
{
    std::string text;
    if (GetSelectionAsUtf8(doc, &text)) {
        g_clipboard.SetText(text.c_str(), static_cast<int>(text.size()) + 1);
    }
}

bool GetSelectedText(Document& doc, std::string* text)
{
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!doc.GetSelectionBlock(&x1, &y1, &x2, &y2, GetTabSize(doc))) {
        return false;
    }
    *text = StreamText(doc, x1, y1, x2, y2, "\n");
    return true;
}
