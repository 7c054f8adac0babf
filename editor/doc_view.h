#pragma once

#include "gui/widget.h"

#include <algorithm>
#include <memory>

class Document;

// Shows and edits one Document: gutter with bookmark, breakpoint and current-line icons, the
// current-line band, selection, coloured text, brace marks and a blinking cursor; mouse clicks
// and drags move the cursor, smooth scrolling keeps it in view. Every command the view does
// not handle itself goes to its Document's command handler. Every view is named "DocView".
class DocView : public Widget
{
public:
    explicit DocView(Widget* parent);
    ~DocView() override;

    bool HasFocus() override;
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    void SetRect(int left, int top, int width, int height) override;
    void Advance() override;
    void Render() override;

    // Keeps this fraction of the visible lines between the cursor and the edges (0.035..0.5);
    // it relaxes back to the smallest once the cursor rests.
    void SetCursorMargin(float fraction) { m_cursorMargin = std::clamp(fraction, 0.035f, 0.5f); }

    Document& GetDocument() { return *m_doc; }

    float m_cursorMargin = 0.035f;

private:
    std::unique_ptr<Document> m_doc;
};
