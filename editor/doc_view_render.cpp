// The view's picture, back to front: background, star field, column guides, current-line band,
// selection, text, brace marks, cursor, close gadget, gutter and scroll bars.

#include "editor/doc_view.h"

#include "document/document.h"
#include "editor/star_field.h"
#include "gui/gui_manager.h"
#include "gui/hscroll_bar.h"
#include "gui/icon_button.h"
#include "gui/scoped_clip.h"
#include "gui/vscroll_bar.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/profile_section.h"
#include "platform/drawing.h"
#include "platform/input_manager.h"

#include <cmath>
#include <cstring>

namespace {

constexpr char kStarFieldLine[] = "Elite Coder";
// Seconds between toggles, so a full on and off cycle takes one second.
constexpr double kBlinkPeriod = 0.5;
constexpr char kBraces[] = "{}[]()";

bool IsBrace(char c)
{
    // strchr also finds the terminating zero of kBraces, so without the first test a zero
    // character would count as a brace.
    return c != '\0' && strchr(kBraces, c) != nullptr;
}

// Dereferences g_guiManager unchecked; Render returns early when it is null, so the drawing
// helpers may rely on it.
Colour Palette(GuiColour::Index index)
{
    return g_guiManager->m_colours[index];
}

}  // namespace

void DocView::Render()
{
    ProfileSection section("DocView");
    if (!g_guiManager) {
        return;
    }
    const bool focused = HasFocus();
    // Nothing the view draws reaches outside its rectangle.
    ScopedClip clip(m_left, m_top, m_width, m_height);
    g_guiManager->FillBackground(m_left, m_top, m_width, m_height, focused);
    if (m_doc->GetLine(0) == kStarFieldLine) {
        DrawStarField(m_left, m_top, m_width, m_height, Palette(GuiColour::Background),
                      g_advanceTime);
        // The star field moves with g_advanceTime, so each frame has to ask for the next one to
        // keep it running.
        RequestRedraw();
    }
    if (m_doc->m_columnMode) {
        DrawColumnGuides();
    }
    // The band comes before the search marks and the selection, which would otherwise be hidden
    // beneath its fill.
    DrawCurrentLineBand();
    DrawSearchMarks();
    {
        ProfileSection selection("SelectionBlock");
        DrawSelection();
    }
    {
        ProfileSection text("Text");
        DrawText();
    }
    if (focused) {
        DrawBraceMarks();
        // Brace marks need only the view's focus; the cursor also disappears when the whole window
        // loses focus.
        if (!g_inputManager || g_inputManager->m_windowHasFocus) {
            DrawCursor();
        }
    }
    {
        ProfileSection gadget("CloseGadget");
        PlaceChildren();
        m_closeGadget->Render();
    }
    DrawGutter(focused);
    DrawScrollBars(focused);
}

void DocView::DrawColumnGuides()
{
    const Colour background = Palette(GuiColour::Background);
    // Weighted luminance, from 0 to 255. Near black both guide shades go lighter and near white
    // both go darker; in between, one goes each way. The limits 24 and 231 leave room for a step
    // of 24 on a grey background: 24 - 24 = 0 and 231 + 24 = 255.
    const int brightness = static_cast<int>(0.3 * background.r + 0.59 * background.g +
                                            0.11 * background.b);
    Colour outer = background;
    Colour centre = background;
    if (brightness < 24) {
        outer.AddToRGB(24, 24, 24);
        centre.AddToRGB(48, 48, 48);
    } else if (brightness > 231) {
        outer.AddToRGB(-24, -24, -24);
        centre.AddToRGB(-48, -48, -48);
    } else {
        outer.AddToRGB(-24, -24, -24);
        centre.AddToRGB(24, 24, 24);
    }
    // Needs a positive m_charWidth, or the loop would not end. The bound leaves out the gutter, so
    // the last guides can fall beyond the right edge, where Render's clip cuts them off.
    for (int k = 1; 2 + k * m_charWidth < m_width; ++k) {
        const int x = m_left + m_gutterWidth + 2 + k * m_charWidth;
        DrawVLine(x - 1, m_top, m_height, outer);
        DrawVLine(x, m_top, m_height, centre);
        DrawVLine(x + 1, m_top, m_height, outer);
    }
}

void DocView::DrawCurrentLineBand()
{
    const int first = static_cast<int>(m_vScroll / m_lineHeight);
    const int last = std::min(first + static_cast<int>(VisibleLines() + 1),
                              m_doc->GetNumLines() - 1);
    const int line = m_doc->m_cursorY;
    if (line < first || line > last) {
        return;
    }
    const double lines = m_vScroll / m_lineHeight;
    const int partial = static_cast<int>((lines - std::floor(lines)) * m_lineHeight);
    const int y = static_cast<int>((line - first) * m_lineHeight + m_top - partial) + 1;
    Colour fill = Palette(GuiColour::Highlight);
    Colour outline = Palette(GuiColour::StrongHighlight);
    if (IsFaded()) {
        const Colour background = Palette(GuiColour::Background);
        // A faded view keeps 30 percent of each highlight colour and takes the rest from the
        // background.
        fill = background * 0.7f + fill * 0.3f;
        outline = background * 0.7f + outline * 0.3f;
    }
    DrawFilledBox(m_left + m_gutterWidth, y, m_textAreaWidth, m_lineHeight, fill);
    DrawOutlineBox(m_left + m_gutterWidth, y, m_textAreaWidth, m_lineHeight, outline);
}

void DocView::DrawBraceMarks()
{
    const Document& doc = *m_doc;
    int x = doc.m_cursorX;
    const int y = doc.m_cursorY;
    char c = m_doc->GetCharAt(x, y);
    // In insert mode the cursor sits between two characters, so the one before it is tried when
    // the one after is no brace. In overwrite mode only the character under the cursor counts.
    if (!IsBrace(c) && !doc.m_overwrite) {
        --x;
        c = m_doc->GetCharAt(x, y);
    }
    if (!IsBrace(c)) {
        return;
    }
    const Colour colour = Palette(GuiColour::TextNormal);
    const auto mark = [&](int index, int line) {
        // The top of the following line is used as y, which puts the three-pixel bar just under
        // the brace.
        DrawFilledBox(static_cast<int>(ScreenXOfColumn(ScreenColumn(index, line)) +
                                       m_charWidth * 0.5),
                      ScreenYOfLine(line + 1), m_charWidth - 1, 3, colour);
    };
    // Marked before the search, so a brace without a partner still gets its own bar.
    mark(x, y);
    int partnerX = 0;
    int partnerY = 0;
    if (m_doc->FindMatchingBrace(x, y, &partnerX, &partnerY, static_cast<int>(VisibleLines()))) {
        mark(partnerX, partnerY);
    }
}

void DocView::DrawCursor()
{
    const double now = GetHighResTime();
    if (now > m_cursorBlinkTime) {
        // Counted from now rather than from the missed time, so a long pause between frames causes
        // one toggle and not a run of them.
        m_cursorBlinkTime = now + kBlinkPeriod;
        m_cursorVisible = !m_cursorVisible;
    }
    const Document& doc = *m_doc;
    const int column = ScreenColumn(doc.m_cursorX, doc.m_cursorY);
    int firstLine = doc.m_cursorY;
    int lines = 1;
    if (m_doc->HasColumnCursor()) {
        firstLine = std::min(doc.m_cursorY, doc.m_selectionStartY);
        lines = std::abs(doc.m_cursorY - doc.m_selectionStartY) + 1;
    }
    const int y =
        static_cast<int>(m_top - m_vScroll + static_cast<double>(m_lineHeight) * firstLine + 1);
    const double x =
        m_left + m_gutterWidth - m_hScroll + static_cast<double>(m_charWidth) * column;
    // The next blink repaints the cursor's cell, whichever shape it has; a cursor scrolled out
    // of the view changes nothing on the screen.
    const int blinkTop = std::max(y, m_top);
    const int blinkBottom = std::min(y + lines * m_lineHeight, m_top + m_height);
    if (blinkBottom > blinkTop) {
        // Requested before the visibility test below, so a hidden cursor still gets the repaint
        // that shows it again. The width covers both shapes: the overwrite box ends at x + 3 +
        // m_charWidth, the area at x + 5 + m_charWidth.
        RequestBlinkAt(m_cursorBlinkTime, static_cast<int>(x) + 1, blinkTop, m_charWidth + 4,
                       blinkBottom - blinkTop);
    }
    if (!m_cursorVisible) {
        return;
    }
    const Colour colour = Palette(GuiColour::TextNormal);
    if (doc.m_overwrite) {
        DrawStippleBox(static_cast<int>(x + 3), y, m_charWidth, lines * m_lineHeight, colour);
    } else {
        DrawFilledBox(static_cast<int>(x + 2), y, 2, lines * m_lineHeight, colour);
    }
}

void DocView::DrawScrollBars(bool focused)
{
    ProfileSection section("Scrollbars");
    // Positions the bars before their sizes and places are used below.
    PlaceChildren();
    const int barWidth = m_vScrollBar->m_width;
    if (IsHScrollBarNeeded()) {
        m_hScrollBar->Render();
    }
    m_vScrollBar->Render();
    // Fills the corner where the two bars meet. It is drawn after the vertical bar and so covers
    // its lowest part, even when the horizontal bar is not needed.
    DrawFilledBox(m_left + m_width - barWidth, m_top + m_height - barWidth, barWidth,
                  barWidth - 1,
                  Palette(focused ? GuiColour::FocusedBackground : GuiColour::Background));
}
