// The text of the visible lines, coloured from the comment and string state that the lines
// above leave.

#include "editor/doc_view.h"

#include "config/prefs_manager.h"
#include "document/document.h"
#include "editor/highlighter_language.h"
#include "gui/gui_manager.h"
#include "platform/back_buffer.h"
#include "platform/drawing.h"
#include "platform/font.h"

#include <cmath>

namespace {

// Lines above the first visible one that are read for the comment and string state.
constexpr int kStateLines = 2000;

// The fallback stands in only for an absent preferences manager; when there is one, its answer is
// taken as it comes.
int ReadIntSetting(const char* name, const HighlighterLanguage* language, int fallback)
{
    return g_prefsManager ? g_prefsManager->GetInt(name, language) : fallback;
}

}  // namespace

LineColourState DocView::StateAtLine(int line)
{
    const Colour* palette = g_guiManager->m_colours;
    LineColourState state;
    const HighlighterLanguage* language = m_doc->m_language;
    if (language) {
        for (int y = std::max(line - kStateLines, 0); y < line; ++y) {
            const std::string_view text = m_doc->GetLine(y);
            const int change = language->BlockCommentChange(text);
            // Zero leaves the comment state as it was, 1 leaves it open and any other value closes
            // it.
            if (change != 0) {
                state.m_inComment = change == 1;
            }
            // The string state is flipped, not set, so two such lines cancel each other out.
            if (language->TogglesString(text) != 0) {
                state.m_inString = !state.m_inString;
            }
        }
    }
    // A comment takes precedence when both states are set.
    state.m_colour = palette[state.m_inComment  ? GuiColour::TextComment
                             : state.m_inString ? GuiColour::TextString
                                                : GuiColour::TextNormal];
    return state;
}

void DocView::DrawText()
{
    const int lastLine = m_doc->GetNumLines() - 1;
    // m_vScroll is in pixels. With a line height of 16, a scroll of 40 and a view height of 100,
    // first is 2 and last is 9; the extra line covers one cut off by the lower edge. Both stop at
    // the document's last line.
    const int first = std::min(static_cast<int>(m_vScroll / m_lineHeight), lastLine);
    const int last =
        std::min(static_cast<int>((m_height + m_vScroll) / m_lineHeight + 1), lastLine);
    // A frame that draws only inside a blinking cursor's rectangle changes no line: the widths
    // stay as the last whole frame found them.
    const bool measure = !g_backBuffer.IsLimited();
    if (measure) {
        m_widestLine = 0;
    }

    const HighlighterLanguage* language = m_doc->m_language;
    const Colour* palette = g_guiManager->m_colours;
    LineDrawSettings settings;
    settings.m_language = language;
    settings.m_encoding = m_doc->m_encoding;
    settings.m_tabSize = TabSize();
    // 0: never; 1: when tabs are turned into spaces, so that a stray tab shows; 2: always.
    const int displayTabs = ReadIntSetting("DisplayTabs", language, 0);
    settings.m_showTabs =
        displayTabs == 2 || (displayTabs == 1 && ReadIntSetting("TabsAsSpaces", language, 1) != 0);
    settings.m_showTrailingSpace = ReadIntSetting("DisplayTrailingSpace", language, 0) != 0;
    settings.m_charWidth = m_charWidth;
    settings.m_lineHeight = m_lineHeight;
    settings.m_clipLeft = m_left + m_gutterWidth;
    settings.m_clipRight = m_left + m_width;
    settings.m_normal = palette[GuiColour::TextNormal];
    settings.m_comment = palette[GuiColour::TextComment];
    settings.m_keyword = palette[GuiColour::TextKeyword];
    settings.m_string = palette[GuiColour::TextString];
    settings.m_number = palette[GuiColour::TextNumber];
    settings.m_marker = palette[GuiColour::Background];
    settings.m_marker.AddToRGB(70, 70, 70);
    settings.m_measureWidth = measure;
    m_lineRenderer.SetSettings(settings);

    LineColourState state = StateAtLine(first);
    // Paired with ReleaseSelection after the loop, so no return may be added between the two.
    g_mainFont.HoldSelection();
    const int x = static_cast<int>(m_left + m_gutterWidth - m_hScroll + 3);
    // The first line may begin above the view: a scroll of 40 with lines of 16 starts it 8 pixels
    // over m_top.
    int y = m_top - static_cast<int>(std::floor(m_vScroll)) % m_lineHeight;
    for (int line = first; line <= last; ++line) {
        const int width = m_lineRenderer.DrawLine(m_doc->GetLine(line), x, y, state, line < last);
        m_widestLine = std::max(m_widestLine, width);
        y += m_lineHeight;
    }
    g_mainFont.ReleaseSelection();
    // Here y has already moved past the last line, so the rule marks the end of the document.
    if (last == lastLine) {
        DrawHLine(m_left + m_gutterWidth, y + 2, m_textAreaWidth,
                  palette[GuiColour::FrameContrast2]);
    }
}
