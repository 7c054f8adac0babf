#include "gui/status_bar.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "gui/command_history.h"
#include "gui/gui_manager.h"
#include "gui/scoped_clip.h"
#include "gui/status_bar_sources.h"
#include "lib/hi_res_time.h"
#include "lib/main_loop_link.h"
#include "lib/profile_section.h"
#include "lib/string_utils.h"
#include "lib/utf8_cut.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "system/format_file_date.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

StatusBar* g_statusBar = nullptr;
// This hook and the next start empty and are set from elsewhere. They are tested before each call,
// since calling an empty std::function throws.
std::function<DocumentStatus(Widget& docView)> g_describeDocumentStatus;
std::function<const char*()> g_debuggerStatusText;

namespace {

constexpr int kHeight = 13;
// A message 0.5 seconds old survives a key release, one 1.2 seconds old goes with the next
// release, and one 10.1 seconds old goes without any input.
constexpr double kMinimumShowSeconds = 1.0;
constexpr double kLongestShowSeconds = 10.0;
constexpr int kTextIndent = 10;
constexpr int kFieldGap = 40;
constexpr Colour kErrorFill{200, 0, 0, 255};
constexpr Colour kMessageText{255, 255, 255, 255};

bool AnyReleaseThisFrame(const InputManager& input)
{
    return input.m_numKeyUps > 0 || input.m_lmbUnClicked || input.m_mmbUnClicked ||
           input.m_rmbUnClicked;
}

}  // namespace

StatusBar::StatusBar(Widget* parent)
    : Widget("StatusBar", parent, 20, kHeight)
{
    // As a child that cannot be resized, the bar keeps its 13 pixels when a stacking container
    // shares out its length.
    m_resizable = false;
    m_focusable = false;
    g_commandSender.RegisterReceiver(this);
    g_statusBar = this;
}

StatusBar::~StatusBar()
{
    g_commandSender.UnregisterReceiver(this);
    // The global is cleared only while it still points here, so that a status bar created later
    // stays reachable when an earlier one goes.
    if (g_statusBar == this) {
        g_statusBar = nullptr;
    }
}

void StatusBar::SetMessage(bool isError, const char* format, va_list arguments)
{
    FormatUtf8Cut(m_message, sizeof m_message, format, arguments);
    m_messageTime = GetHighResTime();
    m_isError = isError;
    RequestFrameAt(0.0);
}

void StatusBar::ShowMessage(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    SetMessage(false, format, arguments);
    va_end(arguments);
}

void StatusBar::ShowError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    SetMessage(true, format, arguments);
    va_end(arguments);
}

char* StatusBar::HandleCommand(const char*, const char* command, const char* arguments)
{
    // "%s" needs a real string, so a missing argument becomes an empty text.
    const char* text = arguments ? arguments : "";
    if (StringEqualsNoCase(command, "ShowMessage")) {
        // The text goes in as an argument of "%s", so a percent sign in it, as in "50% done", is
        // not taken for a conversion.
        ShowMessage("%s", text);
        return g_nothing;
    }
    if (StringEqualsNoCase(command, "ShowError")) {
        ShowError("%s", text);
        return g_nothing;
    }
    return nullptr;
}

void StatusBar::Advance()
{
    if (m_message[0] == '\0') {
        return;
    }
    const double age = GetHighResTime() - m_messageTime;
    const bool released = g_inputManager && AnyReleaseThisFrame(*g_inputManager);
    if ((age > kMinimumShowSeconds && released) || age > kLongestShowSeconds) {
        m_message[0] = '\0';
    } else {
        RequestFrameAt(m_messageTime + kLongestShowSeconds);
    }
}

void StatusBar::Render()
{
    ProfileSection section("StatusBar");
    if (!g_guiManager) {
        return;
    }
    const Colour* palette = g_guiManager->m_colours;
    DrawFilledBox(m_left, m_top, m_width, m_height, palette[GuiColour::Frame]);

    // A message takes the left end, as wide as its text; the figures keep the right end and
    // give up their least important fields (the leftmost) when the message needs the room.
    int fieldsLeft = m_left;
    if (m_message[0] != '\0') {
        const int length = static_cast<int>(strnlen(m_message, sizeof m_message));
        // The box has 10 pixels on either side of the text but never outgrows the bar. A text 100
        // pixels wide gives a box of 120, and the fields may then start 160 pixels from the bar's
        // left end. When the box fills the bar, the limit lies past the right end and no field is
        // drawn.
        const int width =
            std::min(g_propFont.GetTextWidth(m_message, length) + 2 * kTextIndent, m_width);
        DrawFilledBox(m_left, m_top, width, m_height,
                      m_isError ? kErrorFill : palette[GuiColour::FrameContrast3]);
        SetTextColour(kMessageText);
        // Cuts off a text that is wider than the box after the limit above.
        ScopedClip clip(m_left, m_top, width, m_height);
        g_propFont.DrawText(static_cast<float>(m_left + kTextIndent), static_cast<float>(m_top),
                            m_message, length);
        fieldsLeft = m_left + width + kFieldGap;
    } else if (g_debuggerStatusText) {
        SetTextColour(palette[GuiColour::TextFrame]);
        // A null state draws nothing and leaves the whole bar to the fields.
        if (const char* state = g_debuggerStatusText()) {
            fieldsLeft += DrawTextLeft(g_propFont, static_cast<float>(m_left),
                                       static_cast<float>(m_top), "Status: %s", state) +
                          kFieldGap;
        }
    }
    // The message branch leaves its white text colour set, so the fields' colour has to be set
    // again.
    SetTextColour(palette[GuiColour::TextFrame]);
    RenderFields(fieldsLeft);
}

void StatusBar::RenderFields(int leftLimit)
{
    // Right-aligned from the bar's right end leftwards, 40 pixels apart, while they fit.
    int right = m_left + m_width - kTextIndent;
    bool full = false;
    const auto field = [&](const char* text) {
        const int width = g_propFont.GetTextWidth(text, static_cast<int>(strlen(text)));
        full = full || right - width < leftLimit;
        if (full) {
            return;
        }
        DrawTextRight(g_propFont, static_cast<float>(right), static_cast<float>(m_top), "%s",
                      text);
        right -= width + kFieldGap;
    };

    auto* history = dynamic_cast<CommandHistory*>(g_commandSender.FindReceiver("CommandHistory"));
    const bool recording = history && history->IsRecording();
    Widget* view = GetCurrentDocView();
    if (!view || !g_describeDocumentStatus) {
        if (recording) {
            field("REC");
        }
        return;
    }
    const DocumentStatus status = g_describeDocumentStatus(*view);

    char text[128];
    snprintf(text, sizeof text, "Ln %d, Col %d", status.m_cursorLine + 1,
             status.m_cursorColumn + 1);
    field(text);
    if (recording) {
        field("REC");
    }
    if (status.m_overwrite) {
        field("OVR");
    }
    if (status.m_hasFileTime) {
        if (status.m_deletedOnDisk) {
            field("Deleted on disk");
        } else {
            char date[kFileDateTextSize];
            FormatFileDate(status.m_fileTime, date);
            snprintf(text, sizeof text, "Modified: %s", date);
            field(text);
        }
        char size[32];
        FormatWithThousands(size, status.m_sizeBytes);
        snprintf(text, sizeof text, "Size: %s", size);
        field(text);
        if (status.m_readOnly) {
            field("Read Only");
        }
    }
    field(status.m_dosLineEndings ? "DOS" : "Unix");
    field(status.m_windows1252 ? "Windows-1252" : "UTF-8");
    char lines[32];
    FormatWithThousands(lines, status.m_numLines);
    snprintf(text, sizeof text, "Lines: %s", lines);
    field(text);
    if (status.m_hasSelection) {
        snprintf(text, sizeof text, "Selection: Bytes %d, Lines %d", status.m_selectionBytes,
                 status.m_selectionLines);
        field(text);
    }
}
