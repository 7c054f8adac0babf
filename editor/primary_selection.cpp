/*
 * Watches each document's selection and offers it to the desktop as text made on demand. A single
 * source object points at the document that offered last, and a map keeps one mark per document to
 * tell whether its selection has changed. Both hold plain document pointers, so
 * ForgetPrimaryDocument must run before a document is destroyed.
 */
#include "editor/primary_selection.h"

#include "document/document.h"
#include "editor/document_command_support.h"
#include "editor/document_commands.h"
#include "editor/selection_text.h"
#include "platform/clipboard.h"

#include <map>
#include <string>

namespace {

// The selection as it stood at the last look.
struct SelectionMark {
    bool selecting = false;
    int anchorX = 0;
    int anchorY = 0;
    int cursorX = 0;
    int cursorY = 0;
    bool operator==(const SelectionMark&) const = default;
};

SelectionMark MarkOf(const Document& doc)
{
    const bool selecting = doc.m_selecting && (doc.m_selectionStartX != doc.m_cursorX ||
                                               doc.m_selectionStartY != doc.m_cursorY);
    // A selection whose ends meet counts as none, and all such states give the same mark, so
    // moving the cursor without selecting changes nothing.
    if (!selecting) {
        return {};
    }
    return {true, doc.m_selectionStartX, doc.m_selectionStartY, doc.m_cursorX, doc.m_cursorY};
}

// The document whose selection the primary selection offers.
class DocumentSelectionSource : public PrimarySource
{
public:
    std::string PrimaryText() override
    {
        std::string text;
        if (m_doc == nullptr || !GetSelectionAsUtf8(*m_doc, &text)) {
            return {};
        }
        return text;
    }

    Document* m_doc = nullptr;
};

DocumentSelectionSource g_source;
std::map<const Document*, SelectionMark> g_lastMarks;

}  // namespace

void OfferSelectionAsPrimary(Document& doc)
{
    const SelectionMark mark = MarkOf(doc);
    // A document seen for the first time gets an empty mark here, so its first real selection
    // differs and is offered.
    SelectionMark& last = g_lastMarks[&doc];
    if (mark == last) {
        return;
    }
    last = mark;
    if (mark.selecting) {
        g_source.m_doc = &doc;
        g_clipboard.OfferPrimary(&g_source);
    }
}

void ForgetPrimaryDocument(Document& doc)
{
    // Without this, a new document at the same address would inherit the old mark.
    g_lastMarks.erase(&doc);
    if (g_source.m_doc == &doc) {
        g_clipboard.WithdrawPrimary(&g_source);
        g_source.m_doc = nullptr;
    }
}

void PastePrimaryAt(Document& doc, int x, int y)
{
    // Taken before the cursor moves: the primary selection may be this document's own.
    const std::string primary = g_clipboard.GetPrimaryText();
    std::string text;
    if (primary.empty() || !ToDocumentEncoding(doc, primary, &text)) {
        return;
    }
    UndoGroup group(doc);
    MoveCursorTo(doc, x, y, false);
    InsertText(doc, text.c_str());
}
