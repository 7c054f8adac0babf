#include "gui/profile_window.h"

#include "lib/debug_utils.h"
#include "lib/profile_section.h"
#include "lib/main_loop_link.h"
#include "lib/profiled_element.h"
#include "lib/profiler.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kF6 = 117;
constexpr int kRowHeight = 12;
constexpr int kNameColumns = 24;
constexpr Colour kPaper{255, 255, 255, 255};
constexpr Colour kInk{0, 0, 0, 255};

}  // namespace

std::string FormatProfileRow(int indent, const char* marker, const char* name, int calls,
                             double milliseconds)
{
    char row[256];
    const double perCall = calls > 0 ? milliseconds / calls : 0.0;
    // A name too long for its column is cut, so that a space always parts it from the calls.
    const int nameColumns = std::max(kNameColumns - indent, 1);
    snprintf(row, sizeof row, "%*s%-*.*s %6d x %6.2f = %5.0f", indent + 1, marker, nameColumns,
             nameColumns, name, calls, perCall, milliseconds);
    return row;
}

// Rows are 12 pixels apart, or further with a taller document font, so they never overlap.
int ProfileWindow::RowHeight()
{
    return std::max(kRowHeight, g_mainFont.m_charHeight);
}

// The characters of a row, whatever its indent.
int ProfileWindow::RowColumns()
{
    return static_cast<int>(FormatProfileRow(0, "|", "", 0, 0.0).size());
}

ProfileWindow::ProfileWindow(Widget* parent)
    : Widget("ProfileWindow", parent, 20, 20)
{
    // It always starts hidden; F6 shows it for this run only.
    m_hiddenState = HiddenState::Hidden;
}

void ProfileWindow::Render()
{
    ProfileSection section("Profiler");
    if (g_keyUps[kF6]) {
        m_hiddenState = IsHidden() ? HiddenState::Shown : HiddenState::Hidden;
    }
    g_profiler.m_flushBeforeTiming = !IsHidden();
    if (IsHidden()) {
        return;
    }

    // Wide enough for a row in the document font, whatever its size; the heading and the
    // "|Other" figures line up with the rows' columns.
    const int rowWidth = RowColumns() * g_mainFont.m_charWidth;
    m_width = std::max(m_width, 20 + rowWidth);
    DrawFilledBox(m_left, m_top, m_width, m_height, kPaper);
    SetTextColour(kInk);
    DrawTextLeft(g_mainFont, static_cast<float>(m_left + 3), static_cast<float>(m_top + 2),
                 "Flush: %s", g_profiler.m_flushBeforeTiming ? "Yes" : "No");
    DrawTextRight(g_mainFont, static_cast<float>(m_left + 10 + rowWidth),
                  static_cast<float>(m_top + 2), "%s", "calls x   avrg = total");
    m_y = m_top + 10;
    RenderChildren(g_profiler.RootElement(), 0, g_profiler.m_lengthOfLastSecond * 1000.0);
    m_height = m_y - m_top + 15;
    // The figures are the last second's: the next one's are shown as soon as it closes.
    RequestFrameAt(g_profiler.m_endOfSecond);
}

void ProfileWindow::RenderChildren(const ProfiledElement& element, int indent,
                                   double parentMilliseconds)
{
    if (!element.HasChildren()) {
        return;
    }
    const auto& children = element.Children();
    double listed = 0.0;
    for (int slot = children.OrderedFirst(); slot != -1; slot = children.OrderedNext(slot)) {
        ProfiledElement& child = *children.GetData(slot);
        // Sections that never took time are left out, but still count under "|Other".
        if (child.m_historyNumCalls <= 0 || child.m_historyTotalTime <= 0.0) {
            continue;
        }
        const double milliseconds = child.m_lastTotalTime * 1000.0;
        listed += milliseconds;
        const char* marker = !child.HasChildren() ? "|" : child.m_isExpanded ? "-" : "+";

        const InputManager* input = g_inputManager;
        if (input && input->m_lmbClicked && input->m_mouseX >= m_left &&
            input->m_mouseX < m_left + m_width && input->m_mouseY > m_y + RowHeight() &&
            input->m_mouseY < m_y + 2 * RowHeight()) {
            ReleaseAssert(&child != &g_profiler.RootElement(),
                          "ProfileWindow::RenderElementProfile child==root");
            child.m_isExpanded = !child.m_isExpanded;
        }

        m_y += RowHeight();
        const std::string row =
            FormatProfileRow(indent, marker, child.Name(), child.m_lastNumCalls, milliseconds);
        DrawTextLeft(g_mainFont, static_cast<float>(m_left + 10), static_cast<float>(m_y), "%s",
                     row.c_str());
        if (m_y > m_top + m_height) {
            m_height += RowHeight();
        }
        if (child.m_isExpanded && child.HasChildren()) {
            m_y += RowHeight() / 2;
            RenderChildren(child, indent + 2, milliseconds);
            m_y += RowHeight() / 2;
        }
    }
    m_y += RowHeight();
    const float otherX = static_cast<float>(m_left + 10 + indent * g_mainFont.m_charWidth);
    DrawTextLeft(g_mainFont, otherX, static_cast<float>(m_y), "%s", "|Other");
    DrawTextRight(g_mainFont, static_cast<float>(m_left + 10 + RowColumns() * g_mainFont.m_charWidth),
                  static_cast<float>(m_y), "%.0f", std::max(parentMilliseconds - listed, 0.0));
}
