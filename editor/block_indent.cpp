/*
 * Indents, unindents or comments the lines a selection covers. Each command reads the selection
 * through GetBlock and edits from the first line down inside one undo group, so that the lines
 * change as one step. The two indenting commands then rebuild the selection by moving the cursor
 * to its start and extending it to its end.
 */
#include "editor/block_indent.h"

#include "document/document.h"
#include "editor/document_command_support.h"
#include "editor/highlighter_language.h"

#include <string>
#include <string_view>

namespace {

struct Block {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

bool GetBlock(Document& doc, Block* block)
{
    return doc.m_selecting &&
           doc.GetSelectionBlock(&block->x1, &block->y1, &block->x2, &block->y2, GetTabSize(doc));
}

// The last line a whole-line edit touches: a block ending at a line's start stops above it.
int LastLineOf(const Block& block)
{
    return block.x2 == 0 ? block.y2 - 1 : block.y2;
}

bool StartsWith(std::string_view line, std::string_view prefix)
{
    return line.substr(0, prefix.size()) == prefix;
}

}  // namespace

void IndentBlock(Document& doc)
{
    Block block;
    if (!GetBlock(doc, &block) || (block.x1 != 0 && block.y1 == block.y2)) {
        return;
    }
    const int tabSize = GetTabSize(doc);
    int endX = block.x2;
    int endY = block.y2;
    if (endX != 0) {
        if (endY < doc.GetNumLines() - 1) {
            endX = 0;
            ++endY;
        } else {
            // On the last line the end stays at the line's end, which the indentation pushes on.
            endX = static_cast<int>(doc.GetLine(endY).size()) + tabSize;
        }
    }
    const int lastLine = endX == 0 ? endY - 1 : endY;
    const std::string indentation = GetTabsAsSpaces(doc) ? std::string(tabSize, ' ') : "\t";
    {
        UndoGroup group(doc);
        for (int y = block.y1; y <= lastLine; ++y) {
            if (!doc.GetLine(y).empty()) {
                InsertAt(doc, 0, y, indentation);
            }
        }
    }
    MoveCursorTo(doc, 0, block.y1, false);
    MoveCursorTo(doc, endX, endY, true);
}

void UnindentBlock(Document& doc)
{
    Block block;
    if (!GetBlock(doc, &block)) {
        return;
    }
    const int tabSize = GetTabSize(doc);
    {
        UndoGroup group(doc);
        for (int y = block.y1; y <= LastLineOf(block); ++y) {
            if (doc.GetCharAt(0, y) == '\t') {
                doc.Delete(0, y);
                continue;
            }
            // Stops at the first other character: with a tab size of 4, two spaces before the text
            // lose just those two.
            for (int i = 0; i < tabSize && doc.GetCharAt(0, y) == ' '; ++i) {
                doc.Delete(0, y);
            }
        }
    }
    // Read after the edits, because the last line may have become shorter.
    const int endX = block.x2 == 0 ? 0 : static_cast<int>(doc.GetLine(block.y2).size());
    MoveCursorTo(doc, 0, block.y1, false);
    MoveCursorTo(doc, endX, block.y2, true);
}

void ToggleComment(Document& doc)
{
    Block block;
    if (!doc.m_language || !doc.m_language->m_lineComment || !GetBlock(doc, &block)) {
        return;
    }
    const std::string marker = doc.m_language->m_lineComment->m_text;
    const int lastLine = LastLineOf(block);
    if (marker.empty() || lastLine < block.y1) {
        return;
    }
    UndoGroup group(doc);
    if (!StartsWith(doc.GetLine(block.y1), marker)) {
        for (int y = block.y1; y <= lastLine; ++y) {
            InsertAt(doc, 0, y, marker + " ");
        }
        return;
    }
    for (int y = block.y1; y <= lastLine; ++y) {
        // Lines without the marker stay as they are, so a mixed block loses only the markers it
        // has.
        if (!StartsWith(doc.GetLine(y), marker)) {
            continue;
        }
        for (size_t i = 0; i < marker.size(); ++i) {
            doc.Delete(0, y);
        }
        if (doc.GetCharAt(0, y) == ' ') {
            doc.Delete(0, y);
        }
    }
}
