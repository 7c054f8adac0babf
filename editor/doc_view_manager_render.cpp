// Drawing the file list: selection highlights, folder labels and file names with their
// modified and changed-on-disk marks.

#include "document/document.h"
#include "editor/doc_view.h"
#include "editor/doc_view_manager.h"
#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "gui/tooltip.h"
#include "gui/vscroll_bar.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/profile_section.h"
#include "platform/drawing.h"
#include "platform/font.h"

#include <algorithm>
#include <cmath>

namespace {

// The casts keep only the low eight bits, so level has to lie in 0 to 255; 256 would come out as
// black.
Colour Grey(int level)
{
    return Colour{static_cast<uint8_t>(level), static_cast<uint8_t>(level),
                  static_cast<uint8_t>(level), 255};
}

// A selected row that is not the current document gets a quieter highlight.
Colour Dimmed(Colour colour)
{
    // Between the two conversions the fields hold HSV, so halving g and b lowers saturation and
    // value while the hue in r stays.
    colour.ConvertToHSV();
    colour.g = static_cast<uint8_t>(colour.g / 2);
    colour.b = static_cast<uint8_t>(colour.b / 2);
    colour.ConvertToRGB();
    return colour;
}

}  // namespace

void DocViewManager::RenderPathLabel(int x, int y, int maxWidth, const std::string& text)
{
    ProfileSection section("RenderPathLabel");
    bool shortened = false;
    // The label is measured with the same font that draws it below, so what fits here also fits on
    // the screen.
    const std::string label = ShortenPathLabel(
        text, maxWidth,
        [](const std::string& s) { return g_propFont.GetTextWidth(s.c_str(), 9999); },
        &shortened);
    SetTextColour(Grey(255));
    const int width = g_propFont.DrawText(static_cast<float>(x), static_cast<float>(y),
                                          label.c_str(), 9999);
    // A row partly scrolled above the top edge still draws its label but sets no tooltip.
    if (shortened && y >= m_top) {
        g_tooltip.SetTooltip(x, y, width, Grey(255), text.c_str());
    }
}

void DocViewManager::Render()
{
    ProfileSection section("DocViewManager");
    if (g_guiManager) {
        g_guiManager->FillBackground(m_left, m_top, m_width, m_height, HasFocus());
    }
    const int h = std::max(1, g_propFont.m_charHeight);
    const Colour selection =
        g_guiManager ? g_guiManager->m_colours[GuiColour::SelectionBlock] : Grey(128);
    for (const FileListRow& row : m_rows) {
        // Folder rows carry a negative m_docIndex, so they must be left out before GetDocument is
        // called with it.
        if (!row.m_selected || row.m_docIndex < 0) {
            continue;
        }
        Document& doc = GetDocument(row.m_docIndex);
        const int y = m_top + row.m_y - static_cast<int>(m_scroll);
        // The marks get fixed allowances here: a name 100 pixels wide with both marks gives w =
        // 117, a fill of 125 and an outline of 127.
        int w = g_propFont.GetTextWidth(row.m_text.c_str(), 9999);
        w += doc.IsChangedOnDisk() ? 8 : 0;
        w += doc.IsModified() ? 9 : 0;
        const Colour fill = row.m_docIndex == m_current ? selection : Dimmed(selection);
        DrawFilledBox(m_left + 14, y + 1, w + 8, h - 2, fill);
        Colour outline = fill * 1.1f;
        outline.AddToRGB(35, 35, 35);
        DrawOutlineBox(m_left + 13, y, w + 10, h, outline);
    }

    {
        // The clip ends with this block, so the scroll bar further down is drawn outside it.
        ScopedClip clip(m_left, m_top, m_width - 4, m_height);
        const bool barShown = !m_scrollBar->IsHidden();
        const int labelWidth = m_width - 8 - (barShown ? m_scrollBar->m_width : 0);
        const double now = GetHighResTime();
        const bool blinkOn = static_cast<int>(now * 1.5) % 2 == 0;
        for (const FileListRow& row : m_rows) {
            const int y = m_top + row.m_y - static_cast<int>(m_scroll);
            // A row up to one height above the top is kept, since its lower part or descenders may
            // still show.
            if (y < m_top - h) {
                continue;
            }
            if (row.m_docIndex < 0) {
                RenderPathLabel(m_left + 4, y, labelWidth, row.m_text);
            } else {
                Document& doc = GetDocument(row.m_docIndex);
                SetTextColour(Grey(row.m_docIndex == m_current ? 190 : 165));
                float x = static_cast<float>(m_left + 18);
                if (doc.IsModified()) {
                    g_propFont.DrawText(x, static_cast<float>(y + 2), "*", 9999);
                    x += static_cast<float>(g_propFont.GetTextWidth("*", 9999) + 3);
                }
                if (doc.IsChangedOnDisk()) {
                    // The mark turns on or off each time the clock passes a multiple of 2/3 s.
                    const int markWidth = g_propFont.GetTextWidth("!", 9999);
                    // Asked for in the off phase too, or the mark would not come back by itself.
                    // At now = 1.0 the product is 1.5, so the next change is at 2 / 1.5 = 1.33 s.
                    RequestBlinkAt((std::floor(now * 1.5) + 1.0) / 1.5, static_cast<int>(x) - 2,
                                   y, markWidth + 4, h + 2);
                    if (blinkOn) {
                        g_propFont.DrawText(x, static_cast<float>(y), "!", 9999);
                    }
                    // Advances even while the mark is off, so the name does not jump sideways as
                    // it blinks.
                    x += static_cast<float>(markWidth + 3);
                }
                g_propFont.DrawText(x, static_cast<float>(y), row.m_text.c_str(), 9999);
            }
            // Stopping here relies on m_rows being ordered by m_y; a row out of order after this
            // one would not be drawn.
            if (y > m_top + m_height + 4) {
                break;
            }
        }
    }
    if (!m_scrollBar->IsHidden()) {
        ProfileSection bars("Scrollbars");
        // The bar shows m_scrollTarget, while the rows above are placed by m_scroll, so the two
        // can differ while a scroll is under way.
        m_scrollBar->SetPosition(static_cast<int>(m_scrollTarget));
        m_scrollBar->Render();
    }
}
