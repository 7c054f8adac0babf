/*
 * Logs commands in a fixed-size ring and draws them as a scrolling list in columns for sender,
 * object, command and arguments. RecordCommand fills the next slot, storing indexes into shared
 * text tables instead of the names themselves, then hands the entry to the macro recorder.
 * Scrolling works on two values: commands and new rows change m_scrollTarget, while Advance limits
 * it and eases m_scroll towards it. Render draws from m_scroll, placing the columns afresh by the
 * widest texts still in the ring.
 */
#include "gui/command_history.h"

#include "command/command_result.h"
#include "config/prefs_manager.h"
#include "gui/gui_manager.h"
#include "gui/icon_button.h"
#include "gui/scoped_clip.h"
#include "gui/smooth_scroll.h"
#include "gui/vscroll_bar.h"
#include "lib/main_loop_link.h"
#include "lib/string_utils.h"
#include "platform/drawing.h"
#include "platform/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

constexpr double kBottomMargin = 100.0;  // the list scrolls until its last 100 pixels are at the top
constexpr int kColumnWidth = 150;
constexpr int kColumnGap = 8;  // at least this much space follows a column's widest text

// `widths` runs parallel to `texts`: as Intern only appends, a width once measured stays right for
// its index and only the new tail costs anything.
void MeasureNewTexts(const std::vector<std::string>& texts, std::vector<int>& widths)
{
    while (widths.size() < texts.size()) {
        const std::string& text = texts[widths.size()];
        widths.push_back(g_propFont.GetTextWidth(text.c_str(), static_cast<int>(text.size())));
    }
}

}  // namespace

CommandHistory::CommandHistory(const char* name, Widget* parent)
    : Widget(name, parent, 20, 20),
      m_ring(std::make_unique<CommandHistoryEntry[]>(kRingSize)),
      m_closeButton(std::make_unique<IconButton>("Close", "close_16x16.bmp", this)),
      m_vScrollBar(std::make_unique<VScrollBar>(this))
{
    m_vScrollBar->SetPosition(0);
    m_vScrollBar->m_wheelStep = 30 * g_propFont.m_charHeight;
    // With nothing logged yet the columns start at 0, 150, 300 and 450.
    PlaceColumns();
}

// Defined here, where IconButton and VScrollBar are complete types, as their unique_ptr members
// need in order to delete them.
CommandHistory::~CommandHistory() = default;

// Case is ignored and the first spelling is kept: after "Copy", a "copy" gets the same index and
// shows as "Copy". A table stops growing at 65536 texts, the most a uint16_t can index; from then
// on an unknown text gets the last index, 65535.
uint16_t CommandHistory::Intern(std::vector<std::string>& table, const char* text)
{
    for (size_t i = 0; i < table.size(); ++i) {
        if (StringEqualsNoCase(table[i].c_str(), text)) {
            return static_cast<uint16_t>(i);
        }
    }
    if (table.size() > std::numeric_limits<uint16_t>::max()) {
        return std::numeric_limits<uint16_t>::max();
    }
    table.emplace_back(text);
    return static_cast<uint16_t>(table.size() - 1);
}

// The pointer holds only until Intern next appends to m_commands, which may move the strings.
const char* CommandHistory::CommandAt(int slot) const
{
    return m_commands[m_ring[slot].m_command].c_str();
}

// A lone control character is given by its bare name, one among other text in angle brackets: "\t"
// gives "Tab", "a\tb" gives "a<Tab>b" and a single byte 7 gives "0x07".
std::string ShownArguments(std::string_view arguments)
{
    const auto name = [](char c) -> std::string {
        if (c == '\t') {
            return "Tab";
        }
        if (c == '\r' || c == '\n') {
            return "Enter";
        }
        char hex[8];
        snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        return hex;
    };
    const auto isControl = [](char c) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
        // control characters, breaking up UTF-8 text.
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    };
    if (arguments.size() == 1 && isControl(arguments[0])) {
        return name(arguments[0]);
    }
    std::string shown;
    shown.reserve(arguments.size());
    for (char c : arguments) {
        if (isControl(c)) {
            // Appended a piece at a time: GCC 12 sees an overlap that is not there in
            // "<" + text (its -Wrestrict false positive on a literal before a temporary).
            shown += '<';
            shown += name(c);
            shown += '>';
        } else {
            shown += c;
        }
    }
    return shown;
}

// Null means the command came without arguments, which is kept apart from an empty text. The
// pointer holds until the slot is written again.
const char* CommandHistory::ArgumentsAt(int slot) const
{
    const auto& arguments = m_ring[slot].m_arguments;
    return arguments ? arguments->c_str() : nullptr;
}

void CommandHistory::RecordCommand(const char* sender, const char* object, const char* command,
                                   const char* arguments)
{
    const int slot = m_nextSlot;
    // Must be read before m_count goes up, or the entry that fills the last free slot would not
    // count as growth.
    const bool listGrows = m_count < kRingSize;
    m_count = std::min(m_count + 1, kRingSize);
    m_nextSlot = slot + 1 == kRingSize ? 0 : slot + 1;

    CommandHistoryEntry& entry = m_ring[slot];
    entry.m_sender = Intern(m_names, sender ? sender : "");
    entry.m_object = Intern(m_names, object ? object : "");
    entry.m_command = Intern(m_commands, command ? command : "");
    entry.m_arguments = arguments ? std::optional<std::string>(arguments) : std::nullopt;

    // While the newest row sits at the bottom edge of the view, the view follows the list.
    // Once the ring is full the rows move up under the view instead, so it stays put.
    const int lineHeight = g_propFont.m_charHeight;
    // m_count - 1 is the new row's index. With 10-pixel lines, a height of 200 and a target of
    // 100, row 30 would start right at the bottom edge, so the target moves to 110; with the view
    // scrolled elsewhere the numbers differ and it stays.
    if (listGrows && lineHeight > 0 &&
        m_count - 1 == static_cast<int>((m_height + m_scrollTarget) / lineHeight)) {
        m_scrollTarget += lineHeight;
    }

    // Comes after the entry is filled, since these accessors read the texts back from the ring.
    m_macro.Record(SenderAt(slot), ObjectAt(slot), CommandAt(slot), ArgumentsAt(slot),
                   g_commandSender.KeyModifiersOfCommand());
}

// The words HandleCommand acts on; it answers "nothing" to every other one as well.
bool CommandHistory::HandlesCommand(const char* command)
{
    return IsAmong(command, {"VScroll", "ToggleMacroRecording", "PlayMacro"});
}

char* CommandHistory::HandleCommand(const char*, const char* command, const char* arguments)
{
    if (StringEqualsNoCase(command, "VScroll")) {
        // The amount is relative and may carry the target outside the list; Advance brings it back
        // before m_scroll moves.
        m_scrollTarget += ParseDecimal(arguments ? arguments : "");
    } else if (StringEqualsNoCase(command, "ToggleMacroRecording")) {
        m_macro.ToggleRecording();
    } else if (StringEqualsNoCase(command, "PlayMacro")) {
        m_macro.Play();
    }
    return g_nothing;
}

void CommandHistory::ScrollSmoothly()
{
    const double rate = g_prefsManager ? g_prefsManager->GetFloat("ScrollRate") * 3.0 : 0.0;
    // Only the vertical position scrolls; the horizontal one is a dummy held at 0.
    double noHorizontalScroll = 0.0;
    if (SmoothScroll(m_scroll, m_scrollTarget, noHorizontalScroll, 0.0, rate, g_advanceTime)) {
        RequestFrames();
    }
}

void CommandHistory::Advance()
{
    if (IsHidden()) {
        return;
    }
    if (m_closeButton->WasClicked() && g_guiManager) {
        // The button hides the widget named "OutputWindow", not this one.
        if (Widget* output = g_guiManager->GetWidgetByName("OutputWindow")) {
            output->ToggleHidden();
        }
    }
    const double listHeight = static_cast<double>(m_count) * g_propFont.m_charHeight;
    // The order of the two limits matters: 50 rows of 10 pixels allow a target up to 400, but 5
    // rows give 50 - 100 = -50, which the second limit lifts to 0.
    if (listHeight < m_scrollTarget + kBottomMargin) {
        m_scrollTarget = listHeight - kBottomMargin;
    }
    m_scrollTarget = std::max(m_scrollTarget, 0.0);
    ScrollSmoothly();
    m_vScrollBar->Advance();
}

void CommandHistory::PlaceColumns()
{
    // Both tables must be measured first, as the loop below looks widths up by interned index.
    MeasureNewTexts(m_names, m_nameWidths);
    MeasureNewTexts(m_commands, m_commandWidths);
    // Slots 0 to m_count - 1 hold every logged entry, whether or not the ring has wrapped.
    std::array<int, 3> widest{};
    for (int slot = 0; slot < m_count; ++slot) {
        const CommandHistoryEntry& entry = m_ring[slot];
        widest[0] = std::max(widest[0], m_nameWidths[entry.m_sender]);
        widest[1] = std::max(widest[1], m_nameWidths[entry.m_object]);
        widest[2] = std::max(widest[2], m_commandWidths[entry.m_command]);
    }
    m_columnLeft[0] = 0;
    for (size_t column = 1; column < m_columnLeft.size(); ++column) {
        // A widest text of 100 pixels leaves the next column 150 further on, one of 200 pushes it
        // to 208. Columns move back once the wide entry has left the ring.
        m_columnLeft[column] =
            m_columnLeft[column - 1] + std::max(kColumnWidth, widest[column - 1] + kColumnGap);
    }
}

void CommandHistory::Render()
{
    if (!g_guiManager) {
        return;
    }
    const int lineHeight = std::max(1, g_propFont.m_charHeight);
    const int barWidth = m_vScrollBar->m_width;
    const bool focused = g_guiManager->m_focus == this;
    g_guiManager->FillBackground(m_left, m_top, m_width - barWidth + 1, m_height, focused);

    // Only the rows from the first visible one are drawn; the container's clip cuts the rest.
    SetTextColour(g_guiManager->m_colours[GuiColour::TextNormal]);
    const int first = static_cast<int>(m_scroll / lineHeight);
    // The first row may start above the view: with 10-pixel lines, m_top 100 and m_scroll 25, row
    // 2 is drawn at 95.
    int y = static_cast<int>(lineHeight * first + m_top - m_scroll);
    const int bottom = m_top + m_height;
    PlaceColumns();
    const auto x = [this](int column) {
        return static_cast<float>(m_left + m_columnLeft[static_cast<size_t>(column)]);
    };
    for (int row = first; row < m_count && y < bottom; ++row) {
        // Oldest first: once the ring is full its oldest entry is the next to be replaced.
        const int slot = m_count < kRingSize ? row : (m_nextSlot + row) % kRingSize;
        const float top = static_cast<float>(y);
        g_propFont.DrawText(x(0), top, SenderAt(slot), 9999);
        g_propFont.DrawText(x(1), top, ObjectAt(slot), 9999);
        g_propFont.DrawText(x(2), top, CommandAt(slot), 9999);
        if (const char* arguments = ArgumentsAt(slot)) {
            const std::string shown = ShownArguments(arguments);
            g_propFont.DrawText(x(3), top, shown.c_str(), static_cast<int>(shown.size()));
        }
        y += lineHeight;
    }

    {
        ScopedClip clip(m_left, m_top, m_width, m_height);
        // Placed and drawn after the rows, so that the button lies over them.
        m_closeButton->SetRect(m_left + m_width - 35, m_top + 4, 16, 16);
        m_closeButton->Render();
    }

    m_vScrollBar->SetRect(m_left + m_width - barWidth, m_top, barWidth, m_height - barWidth);
    m_vScrollBar->SetTotal(m_count * lineHeight + m_height);
    m_vScrollBar->SetPage(m_height);
    m_vScrollBar->Render();
    // The bar shows where the view is heading, while the rows above follow m_scroll.
    m_vScrollBar->SetPosition(static_cast<int>(m_scrollTarget));

    // Fills the corner below the scroll bar, which ends barWidth short of the bottom.
    DrawFilledBox(m_left + m_width - barWidth, m_top + m_height - barWidth, barWidth, barWidth - 1,
                  g_guiManager->m_colours[focused ? GuiColour::FocusedBackground
                                                  : GuiColour::Background]);
}
