#include "gui/status_bar.h"

#include "command/command_result.h"
#include "command/command_sender.h"
#include "gui/gui_manager.h"
#include "gui/status_bar_sources.h"
#include "lib/hi_res_time.h"
#include "lib/profile_section.h"
#include "lib/string_utils.h"
#include "lib/utf8_cut.h"
#include "platform/drawing.h"
#include "platform/font.h"
#include "platform/input_manager.h"
#include "system/format_file_date.h"

#include <cstdio>

StatusBar* g_statusBar = nullptr;
std::function<DocumentStatus(Widget& docView)> g_describeDocumentStatus;
std::function<const char*()> g_debuggerStatusText;

namespace {

constexpr int kHeight = 13;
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
    m_resizable = false;
    m_focusable = false;
    g_commandSender.RegisterReceiver(this);
    g_statusBar = this;
}

StatusBar::~StatusBar()
{
    g_commandSender.UnregisterReceiver(this);
    if (g_statusBar == this) {
        g_statusBar = nullptr;
    }
}

void StatusBar::SetMessage(bool isError, const char* format, va_list arguments)
{
    FormatUtf8Cut(m_message, sizeof m_message, format, arguments);
    m_messageTime = GetHighResTime();
    m_isError = isError;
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
    const char* text = arguments ? arguments : "";
    if (StringEqualsNoCase(command, "ShowMessage")) {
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
    }
}

void StatusBar::Render()
{
    ProfileSection section("StatusBar");
    if (!g_guiManager) {
        return;
    }
    const Colour* palette = g_guiManager->m_colours;
    if (m_message[0] != '\0') {
        DrawFilledBox(m_left, m_top, m_width, m_height,
                      m_isError ? kErrorFill : palette[GuiColour::FrameContrast3]);
        SetTextColour(kMessageText);
        g_propFont.DrawText(static_cast<float>(m_left + kTextIndent), static_cast<float>(m_top),
                            m_message, static_cast<int>(sizeof m_message));
        return;
    }

    DrawFilledBox(m_left, m_top, m_width, m_height, palette[GuiColour::Frame]);
    SetTextColour(palette[GuiColour::TextFrame]);
    RenderDocumentFields();
    if (g_debuggerStatusText) {
        if (const char* state = g_debuggerStatusText()) {
            DrawTextLeft(g_propFont, static_cast<float>(m_left), static_cast<float>(m_top),
                         "Status: %s", state);
        }
    }
}

void StatusBar::RenderDocumentFields()
{
    Widget* view = GetCurrentDocView();
    if (!view || !g_describeDocumentStatus) {
        return;
    }
    const DocumentStatus status = g_describeDocumentStatus(*view);

    // Right-aligned from the bar's right end leftwards, 40 pixels apart.
    int right = m_width - kTextIndent;
    const auto field = [&](const char* text) {
        const int width = DrawTextRight(g_propFont, static_cast<float>(right),
                                        static_cast<float>(m_top), "%s", text);
        right -= width + kFieldGap;
    };

    char text[128];
    snprintf(text, sizeof text, "Ln %d, Col %d", status.m_cursorLine + 1,
             status.m_cursorColumn + 1);
    field(text);
    if (status.m_hasFileTime) {
        char date[kFileDateTextSize];
        FormatFileDate(status.m_fileTime, date);
        snprintf(text, sizeof text, "Modified: %s", date);
        field(text);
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
