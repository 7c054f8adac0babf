// The edit box on screen: blinking, selecting with the mouse and drawing.

#include "gui/edit_box.h"

#include "config/widget_history.h"
#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/key_codes.h"
#include "lib/profile_section.h"
#include "lib/utf8.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "platform/window_manager.h"

#include <algorithm>
#include <vector>

namespace {

// Runs the edit box's cursor blink and mouse selection, and paints the result. Update turns
// pointer positions into character boundaries and from them moves the cursor and the anchor; Draw
// reads both, with the blink flag, to place the selection and the cursor bar. The two share
// m_scroll: Draw corrects it after painting, and the next Draw and the next mouse lookup work from
// the new value.
constexpr double kBlinkHalfPeriod = 0.5;
// The mouse picks the character boundary this far right of the pointer.
constexpr int kMouseOffset = 8;
constexpr int kTextLeft = 4;
constexpr int kTextTop = 2;
// One pixel left of the text, so the bar sits on the boundary between two characters; selection
// edges use the same offset.
constexpr int kCursorLeft = 3;
constexpr int kCursorWidth = 2;
constexpr int kSelectionTop = 3;
// The scroll keeps the cursor at least this far from either end of the box.
constexpr int kScrollMargin = 40;
// Above kMaxLength, so a full box is still drawn to its end.
constexpr int kMaxDrawnCharacters = 9999;

}  // namespace

int EditBox::IndexAtMouse(int mouseX) const
{
    // The first character boundary whose prefix is wider than the distance, or the length.
    // Prefix widths only grow with the index, so halving the range of boundaries finds it.
    const int distance = mouseX - m_left + m_scroll - kMouseOffset;
    std::vector<int> boundaries;
    for (int i = 0; i < Length(); i = NextCharIndex(m_text, i)) {
        boundaries.push_back(i);
    }
    // The loop stops short of the end, so it is added here; an empty text thus has the one
    // boundary 0 and the search returns at once.
    boundaries.push_back(Length());
    size_t low = 0;
    size_t high = boundaries.size() - 1;
    // With characters 10 pixels wide, "abc" and a distance of 15: boundary 1 (10) is not wider,
    // boundary 2 (20) is, so the answer is 2.
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (g_propFont.GetTextWidth(m_text.c_str(), boundaries[middle]) > distance) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return boundaries[low];
}

void EditBox::Update()
{
    if (!g_inputManager) {
        return;
    }
    const InputManager& input = *g_inputManager;

    if (IsFocused()) {
        if (input.m_numKeysTyped > 0) {
            RestartBlink();
            if (g_widgetHistory) {
                g_widgetHistory->SetString(m_historyKey.c_str(), m_text.c_str());
            }
        } else {
            const double now = GetHighResTime();
            if (now > m_blinkTime) {
                m_blinkTime = now + kBlinkHalfPeriod;
                m_cursorVisible = !m_cursorVisible;
            }
            // Comes after the toggle, so the time handed over is that of the next change.
            RequestBlinkAt(m_blinkTime, m_left, m_top, m_width, m_height);
        }
    }

    // A drag goes on selecting after the pointer has left the box.
    if (ContainsPoint(input.m_mouseX, input.m_mouseY) || m_dragSelecting) {
        if (g_guiManager) {
            g_guiManager->m_cursor.RequestCursor(MouseCursorState::IBeam);
        }
        if (!m_wordSelected) {
            if (input.m_lmbDoubleClicked) {
                // WordStart and WordEnd work from the cursor, so it goes to the pointer first,
                // then to the word's start, which drops the selection, and last to the end with
                // the anchor left behind.
                MoveCursor(IndexAtMouse(input.m_mouseX), false);
                MoveCursor(WordStart(), false);
                MoveCursor(WordEnd(), true);
                // Otherwise the button, still held in the next frame, would pull the selection's
                // end to the pointer.
                m_wordSelected = true;
            } else if (input.m_lmbClicked) {
                MoveCursor(IndexAtMouse(input.m_mouseX), g_keys[KeyCode::Shift] != 0);
                m_dragSelecting = true;
            } else if (input.m_lmb) {
                MoveCursor(IndexAtMouse(input.m_mouseX), true);
            }
        }
    }

    // Outside the test for the pointer's place, so a release anywhere ends the drag.
    if (!input.m_lmb) {
        m_wordSelected = false;
        m_dragSelecting = false;
    }
}

void EditBox::Draw(bool showFocus)
{
    ProfileSection section("EditBox");
    if (!g_guiManager || !g_windowManager) {
        return;
    }
    const Colour* palette = g_guiManager->m_colours;
    const bool focused = showFocus && g_inputManager && g_inputManager->m_windowHasFocus &&
                         IsFocused();
    const Colour textColour =
        palette[focused ? GuiColour::TextNormal : GuiColour::FrameContrast1];
    const Colour edgeColour =
        palette[focused ? GuiColour::FrameInverse : GuiColour::FrameContrast2];

    int clipLeft = 0;
    int clipTop = 0;
    int clipWidth = 0;
    int clipHeight = 0;
    g_windowManager->GetClipRect(&clipLeft, &clipTop, &clipWidth, &clipHeight);
    const int left = std::max(clipLeft, m_left);
    const int top = std::max(clipTop, m_top);
    const int right = std::min(clipLeft + clipWidth, m_left + m_width);
    const int bottom = std::min(clipTop + clipHeight, m_top + m_height);
    // A box wholly outside the current clip gives a negative size, which becomes an empty clip.
    ScopedClip clip(left, top, std::max(0, right - left), std::max(0, bottom - top));

    const char* text = m_text.c_str();
    const int lineHeight = g_propFont.m_charHeight;
    const int origin = m_left - m_scroll;

    if (focused && HasSelection()) {
        const auto edge = [&](int index) {
            const int x = g_propFont.GetTextWidth(text, index) + origin + kCursorLeft;
            // Ends scrolled out of sight are held at the box's edges.
            return std::min(std::max(x, m_left + kCursorLeft), m_left + m_width);
        };
        const int x1 = edge(std::min(m_cursor, m_anchor));
        const int x2 = edge(std::max(m_cursor, m_anchor));
        DrawFilledBox(x1, m_top + kSelectionTop, x2 - x1 + 1, lineHeight - 1,
                      palette[GuiColour::SelectionBlock]);
    }

    SetTextColour(textColour);
    g_propFont.DrawText(static_cast<float>(origin + kTextLeft),
                        static_cast<float>(m_top + kTextTop), text, kMaxDrawnCharacters);

    if (focused && m_cursorVisible) {
        const int cursorX = g_propFont.GetTextWidth(text, m_cursor) + origin + kCursorLeft;
        DrawFilledBox(cursorX, m_top + kTextTop, kCursorWidth, lineHeight,
                      palette[GuiColour::TextNormal]);
        // Takes effect at the next Draw, as origin is already fixed. In a box 200 wide, a cursor
        // at 180 is 20 from the right, so the scroll grows by 20 and the cursor lands at 160.
        if (cursorX - m_left < kScrollMargin) {
            m_scroll += cursorX - m_left - kScrollMargin;
        } else if (m_left + m_width - cursorX < kScrollMargin) {
            m_scroll += kScrollMargin - (m_left + m_width - cursorX);
        }
        // Near the text's start the left margin cannot be kept, and the scroll stays at 0.
        m_scroll = std::max(m_scroll, 0);
    }

    DrawVLine(m_left, m_top + 1, m_height - 2, edgeColour);
    DrawHLine(m_left, m_top + m_height - 1, m_width, edgeColour);
}
