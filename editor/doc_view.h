#pragma once

#include "editor/line_renderer.h"
#include "gui/widget.h"

#include <algorithm>
#include <memory>

class Document;
class Menu;
class HScrollBar;
class IconButton;
class Texture;
class VScrollBar;

// One entry of the view's context menu: it sends its command to the view.
struct DocViewMenuEntry {
    const char* m_label;
    const char* m_command;
    int m_hotkeyIndex;  // the underlined letter of the label
};

// Shows and edits one Document: gutter with bookmark, breakpoint and current-line icons, the
// current-line band, selection, coloured text, brace marks and a blinking cursor; mouse clicks
// and drags move the cursor, smooth scrolling keeps it in view. Every command the view does
// not handle itself goes to its Document's command handler. Every view is named "DocView".
//
// Positions on screen are back-buffer pixels; scroll offsets are pixels of the whole text, 0
// at its top-left corner. A screen column is a character index with tabs expanded.
class DocView : public Widget
{
public:
    explicit DocView(Widget* parent);
    ~DocView() override;

    bool HasFocus() override;
    char* HandleCommand(const char* sender, const char* command, const char* arguments) override;
    // Its own commands and the Document's.
    bool HandlesCommand(const char* command) override;
    void SetRect(int left, int top, int width, int height) override;
    void Advance() override;
    void Render() override;

    // Keeps this fraction of the visible lines between the cursor and the edges (0.035..0.5);
    // it relaxes back to the smallest once the cursor rests.
    void SetCursorMargin(float fraction) { m_cursorMargin = std::clamp(fraction, 0.035f, 0.5f); }

    Document& GetDocument() { return *m_doc; }

    // Where a screen column and a line are drawn.
    int ScreenXOfColumn(int column) const;
    int ScreenYOfLine(int line) const;
    // Lines that fit above the horizontal scroll bar (when it is needed), in fractions.
    float VisibleLines() const;
    int VisibleColumns() const;
    bool IsHScrollBarNeeded() const;
    // The document position under a point, reaching further the farther the point lies
    // outside the view; clamped into the document unless it is in column mode. A caret goes
    // between the characters nearest the point; a cell is the character the point is on.
    enum class Hit { Caret, Cell };
    void HitTest(int mouseX, int mouseY, int* index, int* line, Hit hit = Hit::Caret);

    // The entries of the popup menu the right button and the menu key open.
    static const DocViewMenuEntry kContextMenu[3];

    float m_cursorMargin = 0.035f;

    double m_hScroll = 0.0;
    double m_vScroll = 0.0;
    double m_hScrollTarget = 0.0;
    double m_vScrollTarget = 0.0;
    // Column mode switched on by an Alt-click, which the next plain click, or the next cursor
    // movement without Shift while a selection is active, switches off again.
    bool m_altColumnMode = false;
    int m_widestLine = 0;  // pixels, of the lines drawn by the last Render
    int m_lineHeight = 0;
    int m_charWidth = 0;
    int m_gutterWidth = 15;
    int m_textAreaWidth = 0;
    // Where the context menu was last asked to open, in window pixels, for the menu bar to
    // place the popup there; -1 before.
    int m_contextMenuX = -1;
    int m_contextMenuY = -1;

private:
    std::unique_ptr<Menu> m_contextMenu;
    int TabSize() const;
    // Whether the focus is outside this view's container or the window lacks the keyboard
    // focus: the band and the selection are then drawn faded.
    bool IsFaded() const;
    // The cursor's screen column, found without walking a long line character by character.
    int ScreenColumn(int index, int line) const;
    void RequestRedraw() const;
    // The close gadget and the scroll bars follow the view's rectangle and the scroll state.
    void PlaceChildren();
    bool IsMouseOverScrollBar(int mouseX, int mouseY) const;

    // Commands.
    static bool IsViewCommand(const char* command);
    struct CursorAndSelection {
        int m_cursorX = 0;
        int m_cursorY = 0;
        bool m_selecting = false;
        int m_anchorX = 0;
        int m_anchorY = 0;
    };
    char* ForwardToDocument(const char* sender, const char* command, const char* arguments);
    void PageUpOrDown(bool down, bool select);
    CursorAndSelection CurrentCursorAndSelection() const;
    // After a cursor command without "select" moved the cursor from `before`: the Shift key
    // of the key press that sent it decides the selection.
    void TrackKeyboardSelection(const CursorAndSelection& before);

    // Per-frame steps of Advance.
    void HandleMouse();
    void FollowCursor();
    void OpenContextMenuIfAsked();
    void OpenContextMenu(int x, int y);
    void LimitScrollTargets();
    void SmoothScroll();

    // Parts of Render.
    void DrawColumnGuides();
    void DrawCurrentLineBand();
    // The find bar's last matches in the visible lines, in the current view only.
    void DrawSearchMarks();
    void DrawSelection();
    void DrawColumnSelection(int x1, int y1, int x2, int y2, Colour colour);
    void DrawStreamSelection(int x1, int y1, int x2, int y2, Colour colour);
    int LastLineInView() const;
    void DrawText();
    LineColourState StateAtLine(int line);
    void DrawBraceMarks();
    void DrawCursor();
    void DrawGutter(bool focused);
    void DrawGutterIcons();
    void DrawScrollBars(bool focused);

    std::unique_ptr<Document> m_doc;
    double m_cursorBlinkTime = 0.0;
    bool m_cursorVisible = true;
    int m_lastCursorX = 0;
    int m_lastCursorY = 0;
    double m_lastLineChangeTime = 0.0;
    std::unique_ptr<IconButton> m_closeGadget;
    std::unique_ptr<HScrollBar> m_hScrollBar;
    std::unique_ptr<VScrollBar> m_vScrollBar;
    LineRenderer m_lineRenderer;
    Texture* m_bookmarkIcon = nullptr;
    Texture* m_breakpointIcon = nullptr;
    Texture* m_currentLineIcon = nullptr;
};
